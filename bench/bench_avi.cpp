// AVI export of 2000 uncompressed frames of 128 x 128 pixels, beside a raw write of the same frame
// bytes from where they lie in memory, flushed to disk the same way, on the same disk in the same
// run.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "generation/Utexporttoavi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int FrameCount = 2000;

class TFixedPrompts : public IAviExportPrompts
{
public:
    bool AskFrameRate(QString &text) override
    {
        text = QStringLiteral("25");
        return true;
    }
    bool ChooseEncoder(const std::vector<TAviEncoder> &, int &chosen) override
    {
        chosen = 0; // uncompressed
        return true;
    }
};

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Writes every frame's pixel bytes in turn to a new file and flushes it to disk.
double RawFrameWriteSeconds(const QString &path, const TComposition &compo)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    for (const TSpot &spot : compo.Spots)
        for (const TFrm &frame : spot.Frames)
            f.write(reinterpret_cast<const char *>(frame.Pixels.data()), qint64(frame.Pixels.size()));
    f.flush();
    ::fdatasync(f.handle());
    f.close();
    const double s = Seconds(t);
    QFile::remove(path);
    return s;
}

void BM_ExportAvi(benchmark::State &state)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX"));
    TComposition compo;
    compo.SetDisplaySettings(4, 4, edtRectangle, ebtTVX10); // 128 x 128 pixels
    compo.AddSpot();
    const int pixels = compo.Size.PixelCount();
    auto &frames = compo.Spots.back().Frames;
    frames.reserve(FrameCount);
    for (int f = 0; f < FrameCount; ++f) {
        uint8_t *p = frames.emplace_back(pixels, 40).Pixels.data();
        for (int i = 0; i < pixels * 3; ++i)
            p[i] = uint8_t(i * 31 + f);
    }
    const QString path = dir.filePath(QStringLiteral("bench.avi"));
    TFixedPrompts prompts;
    for (auto _ : state) {
        // The best of a few turns of each, so both meet the disk and the machine alike.
        double exported = 1e9, raw = 1e9;
        bool ok = true;
        size_t bytes = 0;
        for (int turn = 0; turn < 8; ++turn) {
            QElapsedTimer t;
            t.start();
            ok = TExportToAvi(path, compo, prompts).Export() && ok;
            exported = std::min(exported, Seconds(t));
            bytes = size_t(QFileInfo(path).size());
            QFile::remove(path);
            raw = std::min(raw, RawFrameWriteSeconds(dir.filePath(QStringLiteral("raw.bin")), compo));
        }
        state.SetIterationTime(exported);
        if (!ok)
            state.SkipWithError("export failed");
        ReportRatio(state, exported, raw, "RawWrite");
        std::printf("export %d frames %.3f s, raw write %.3f s, ratio %.2f (file %zu bytes)\n", FrameCount,
                    exported, raw, exported / raw, bytes);
    }
}
} // namespace

BENCHMARK(BM_ExportAvi)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InitBoardDimensions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
