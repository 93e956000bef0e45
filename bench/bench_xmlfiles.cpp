// Reading the XML files: the largest display list the program writes within the file bound (four
// two-sided displays of 255 x 255 boards a side), and the costliest files that the bounds let
// through, each beside a raw sequential read of the same file, with the peak memory the reading
// takes.

#include "BenchFloor.h"

#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Uxmlfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {
QTemporaryDir &Folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX"));
    return dir;
}

QString WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = Folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray LargestList()
{
    InitBoardDimensions();
    std::vector<TPX5Display> list(4);
    for (size_t d = 0; d < list.size(); ++d) {
        list[d].Name = QStringLiteral("Display %1").arg(d + 1);
        list[d].SetGeometry(255, 255, edtRectangleDouble, ebtTVX30); // 255 x 255 boards a side
        for (size_t i = 0; i < list[d].Boards.size(); ++i)
            list[d].Boards[i].Adress = QByteArray::number(0x100000 + uint(i), 16).toUpper().toStdString();
    }
    return XmlFileBytes(WriteDisplayList(QStringLiteral("5.18"), list));
}

// A file of elements, attributes and other nodes up to the given numbers.
QByteArray Crowded(qint64 elements, int attributesEach, qint64 comments, const QByteArray &text = {})
{
    QByteArray element = "<a";
    for (int i = 0; i < attributesEach; ++i)
        element += QByteArray(" ") + char('a' + i) + "=\"\"";
    element += "/>";
    return "<r>" + element.repeated(elements - 1) + QByteArray("<!---->").repeated(comments - 1) + text +
           "</r>";
}

void Measure(benchmark::State &state, const char *what, const QString &path,
             const std::function<bool()> &read)
{
    const size_t bytes = size_t(QFileInfo(path).size());
    for (auto _ : state) {
        const double raw = RawReadSeconds(Folder().path(), bytes);
        // What making the file took and gave back goes back to the system, so the peak is the
        // reading's own.
        malloc_trim(0);
        const long before = StatusKb("VmRSS");
        ResetPeak();
        QElapsedTimer t;
        t.start();
        const bool ok = read();
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        const long peak = StatusKb("VmHWM") - before;
        state.SetIterationTime(seconds);
        if (!ok)
            state.SkipWithError("the file did not read as expected");
        ReportRatio(state, seconds, raw, "RawRead");
        state.counters["file_MB"] = double(bytes) / 1048576.0;
        state.counters["peak_MB"] = double(peak) / 1024.0;
        std::printf("%s: %.1f MB read in %.3f s (raw read %.3f s, ratio %.1f), peak memory %.1f MB\n", what,
                    double(bytes) / 1048576.0, seconds, raw, seconds / raw, double(peak) / 1024.0);
    }
}

void BM_LargestDisplayList(benchmark::State &state)
{
    static const QString path = WriteFile(QStringLiteral("displays.xml"), LargestList());
    Measure(state, "largest display list", path, [] {
        TXmlTree tree;
        std::vector<TPX5Display> list;
        return LoadXmlFile(path, tree).Status == eXmlLoad::Loaded && ReadDisplayList(tree, list) == 0 &&
               list.size() == 4;
    });
}

// Every count at its bound: elements with four attributes each, and comments.
void BM_CrowdedDisplayList(benchmark::State &state)
{
    const TXmlLimits &b = XmlBounds::Records;
    static const QString path =
        WriteFile(QStringLiteral("crowded.tvxpx5c"), Crowded(b.Elements, 4, b.OtherNodes));
    Measure(state, "crowded display list", path, [] {
        TXmlTree tree;
        std::vector<TPX5Display> list;
        return LoadXmlFile(path, tree).Status == eXmlLoad::Loaded && ReadDisplayList(tree, list) == 0;
    });
}

// Displays of the largest size, each with no boards where it claims 130,050 of them, as many as
// the file bound takes.
void BM_DisplaysWithoutTheirBoards(benchmark::State &state)
{
    static const QString path = [] {
        InitBoardDimensions();
        const QByteArray display = R"(<D Port="0" Width="255" Height="255" DisplayType="1" BoardType="0" )"
                                   R"(Checked="false"><Boards/></D>)";
        const int count = int((XmlBounds::MaxFileSize - 100) / display.size());
        return WriteFile(QStringLiteral("unboarded.tvxpx5c"),
                         "<TVXPX5><Displays>" + display.repeated(count) + "</Displays></TVXPX5>");
    }();
    Measure(state, "displays without their boards", path, [] {
        TXmlTree tree;
        std::vector<TPX5Display> list;
        return LoadXmlFile(path, tree).Status == eXmlLoad::Loaded && ReadDisplayList(tree, list) > 0 &&
               list.empty();
    });
}

// In UTF-16, which is decoded and read in UTF-8: half the counts of the bounds, and text of
// characters that take three bytes in UTF-8 up to the file bound.
void BM_Utf16DisplayList(benchmark::State &state)
{
    const TXmlLimits &b = XmlBounds::Records;
    static const QString path = [&b] {
        const QString crowded = QString::fromLatin1(Crowded(b.Elements / 2, 4, b.OtherNodes / 2));
        const qsizetype room = qsizetype(b.Bytes / 2) - crowded.size() - 1;
        QString text = crowded;
        text.insert(text.size() - 4, QString(room, QChar(0x6587)));
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return WriteFile(QStringLiteral("utf16.tvxpx5c"), encoder.encode(text));
    }();
    Measure(state, "UTF-16 display list", path, [] {
        TXmlTree tree;
        std::vector<TPX5Display> list;
        return LoadXmlFile(path, tree).Status == eXmlLoad::Loaded && ReadDisplayList(tree, list) == 0;
    });
}

// Every count at its bound, an attribute to each element, and text up to the bound of the file
// as it is written again (each element and comment on a line of its own, indented), which its
// reading checks.
void BM_CrowdedSettings(benchmark::State &state)
{
    const TXmlLimits &b = XmlBounds::Settings;
    static const QString path =
        WriteFile(QStringLiteral("config.xml"),
                  Crowded(b.Elements, 1, b.OtherNodes, QByteArray(int(b.Bytes) - 250000, 't')));
    Measure(state, "crowded settings", path, [] {
        QDomDocument doc;
        return LoadXmlFile(path, doc).Status == eXmlLoad::Loaded;
    });
}
} // namespace

BENCHMARK(BM_LargestDisplayList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedDisplayList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplaysWithoutTheirBoards)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16DisplayList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedSettings)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
