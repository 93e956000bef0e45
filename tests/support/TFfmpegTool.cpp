/*
 * Runs the ffmpeg and ffprobe programs as child processes and builds damaged or unusual movies
 * from their output. Most makers let ffmpeg write a whole movie to a side file, read it into
 * memory, delete it and write an edited copy to the requested path.
 */
#include "tests/support/TFfmpegTool.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {
bool Run(const QString &program, const QStringList &args, QByteArray *output, QString *error)
{
    QProcess p;
    p.start(program, args);
    // Generous: a loaded machine may take long, and a hung tool ends the test rather than CI.
    const bool finished = p.waitForStarted(60000) && p.waitForFinished(600000);
    if (output)
        *output = p.readAllStandardOutput();
    // A crash, a timeout or a nonzero exit all count as failure; standard output is still handed
    // back whatever happened.
    const bool ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error =
            program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return ok;
}
} // namespace

bool RunFfmpeg(const QStringList &args, QByteArray *output, QString *error)
{
    // -nostdin keeps ffmpeg from reading the test's standard input.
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

namespace {
// 2 s at 25 frames a second of 64 x 32 pictures.
const QStringList TwoSeconds = {"-f", "lavfi", "-i", "testsrc=size=64x32:rate=25:duration=2"};

// A movie the ffmpeg program makes with the arguments, in the container of path's extension,
// changed by the edit before it is written to path; an edit that empties it fails.
bool MakeChangedMovie(const QString &path, const QStringList &args,
                      const std::function<void(QByteArray &)> &edit)
{
    // The side file keeps path's extension, so ffmpeg picks the same container: a.avi is made as
    // a.avi.whole.avi.
    const QString whole = path + QStringLiteral(".whole.") + QFileInfo(path).suffix();
    if (!RunFfmpeg(args + QStringList{whole}))
        return false;
    QFile in(whole), out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = in.readAll();
    // The side file is deleted before the edit, so only path remains whether the edit succeeds or
    // empties the bytes.
    in.remove();
    edit(bytes);
    return !bytes.isEmpty() && out.write(bytes) == bytes.size();
}

bool MakeChangedMovie(const QString &path, const std::function<void(QByteArray &)> &edit)
{
    return MakeChangedMovie(path, TwoSeconds + QStringList{"-c:v", "mjpeg", "-q:v", "3"}, edit);
}

void SetU32(QByteArray &bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}
} // namespace

bool MakeCutMovie(const QString &path)
{
    return MakeChangedMovie(path, [](QByteArray &bytes) { bytes.truncate(bytes.size() / 2); });
}

bool MakeUnderstatedMovie(const QString &path)
{
    return MakeChangedMovie(path, [](QByteArray &bytes) {
        // The main header's total frames and the stream header's length.
        const qsizetype main = bytes.indexOf("avih"), stream = bytes.indexOf("strh");
        if (main < 0 || stream < 0) {
            bytes.clear();
            return;
        }
        // Each chunk's data starts 8 bytes after its name, past the name and size; total frames is
        // the fifth 32-bit field of the main header and the length the ninth of the stream header.
        SetU32(bytes, main + 8 + 16, 10);
        SetU32(bytes, stream + 8 + 32, 10);
    });
}

bool MakeVariableRateMovie(const QString &path)
{
    // The select keeps a frame that is among the first 20 or whose number is a multiple of 4, and
    // vfr keeps each kept frame's own timestamp instead of filling the gaps.
    return RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x32:rate=30:duration=3", "-vf",
                      "select='lt(n,20)+not(mod(n,4))'", "-vsync", "vfr", "-c:v", "mjpeg", "-q:v", "3",
                      path});
}

bool MakeCutMovie(const QString &path, const QString &encoder, int percent)
{
    return MakeChangedMovie(path,
                            {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-c:v", encoder},
                            [percent](QByteArray &bytes) { bytes.truncate(bytes.size() * percent / 100); });
}

bool MakeBitFlippedMp4(const QString &path)
{
    return MakeChangedMovie(path, TwoSeconds + QStringList{"-c:v", "libx264"}, [](QByteArray &bytes) {
        // The box of picture data: its size, then its name.
        const qsizetype name = bytes.indexOf("mdat");
        // The box's 4-byte big-endian size sits just before its name, so a name before byte 4
        // leaves no room for one.
        if (name < 4) {
            bytes.clear();
            return;
        }
        qsizetype size = 0;
        for (qsizetype i = name - 4; i < name; ++i)
            size = size << 8 | qsizetype(uint8_t(bytes[i]));
        // The flips run from just after the name to the box's end, capped at the file's end; size
        // bytes 00 00 10 00 give 4096.
        const qsizetype end = std::min(bytes.size(), name - 4 + size);
        for (qsizetype at = name + 4; at < end; at += 7)
            bytes[at] = char(bytes[at] ^ 0x10);
    });
}

bool MakeJumpingMovie(const QString &path)
{
    QByteArray joined;
    for (const char *offset : {"0", "3600"}) {
        const QString part = path + QStringLiteral(".part.ts");
        // Both passes write the same side file; transport streams join by plain concatenation, and
        // the offset stamps the second pass 3600 seconds later.
        if (!RunFfmpeg(TwoSeconds + QStringList{"-c:v", "mpeg2video", "-output_ts_offset", offset, part}))
            return false;
        QFile in(part);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        joined += in.readAll();
        in.remove();
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(joined) == joined.size();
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
    // ffmpeg writes to "-", its standard output, which Run captures; each 64 x 32 frame takes 6144
    // bytes.
    QByteArray out;
    return RunFfmpeg(args, &out) ? out : QByteArray();
}
