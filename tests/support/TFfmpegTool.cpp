#include "tests/support/TFfmpegTool.h"

#include <QProcess>

namespace {
bool Run(const QString &program, const QStringList &args, QByteArray *output, QString *error)
{
    QProcess p;
    p.start(program, args);
    // Generous: a loaded machine may take long, and a hung tool ends the test rather than CI.
    const bool finished = p.waitForStarted(60000) && p.waitForFinished(600000);
    if (output)
        *output = p.readAllStandardOutput();
    const bool ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error =
            program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return ok;
}
} // namespace

bool RunFfmpeg(const QStringList &args, QByteArray *output, QString *error)
{
    return Run(QStringLiteral("ffmpeg"),
               QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + args, output, error);
}

QByteArray RunFfprobe(const QStringList &args)
{
    QByteArray out;
    return Run(QStringLiteral("ffprobe"), QStringList{"-hide_banner", "-loglevel", "error"} + args, &out,
               nullptr)
               ? out
               : QByteArray();
}

QByteArray DecodeToBgr24(const QString &path, const QString &filter)
{
    QStringList args{"-i", path};
    if (!filter.isEmpty())
        args << "-vf" << filter;
    args << "-f"
         << "rawvideo"
         << "-pix_fmt"
         << "bgr24"
         << "-";
    QByteArray out;
    return RunFfmpeg(args, &out) ? out : QByteArray();
}
