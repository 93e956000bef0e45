// Rendering every frame of an ffmpeg-written 256 x 64 Flash file with our player against FFmpeg's
// own decoding of the same file to raw 24-bit frames through its libraries, in the same run.

#include "BenchFloor.h"

#include "platform/swf/TSwfPlayer.h"
#include "tests/support/TFfmpegSwf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>

namespace {
// Number of frames the Flash file is written with, checked both on decoding and in the player.
constexpr int Frames = 100;

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_RenderEveryFrame(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.swf"));
    if (!MakeFfmpegSwf(path, 256, 64, Frames, 25)) {
        state.SkipWithError("ffmpeg could not write the Flash file");
        return;
    }
    // Best of five FFmpeg decodes, because other load on the machine only ever adds time.
    double floor = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const std::vector<TBitmap24> decoded = DecodeWithFfmpeg(path);
        floor = std::min(floor, Seconds(t));
        // The floor is only meaningful if FFmpeg saw all 100 frames.
        if (decoded.size() != size_t(Frames)) {
            state.SkipWithError("FFmpeg did not decode every frame");
            return;
        }
    }
    TBitmap24 target(256, 64);
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Construction and Open are inside the timed region, so each run includes opening the
        // file.
        TSwfPlayer player;
        player.Open(path);
        for (int i = 0; i < player.FrameCount(); ++i) {
            player.Render(i, target, 0);
            benchmark::DoNotOptimize(target.Bits());
        }
        seconds += Seconds(t);
        ++runs;
        // Checked after timing, so a short file still shows as an error rather than a fast run.
        if (player.FrameCount() != Frames)
            state.SkipWithError("the player did not find every frame");
    }
    state.counters["frames"] = Frames;
    // Mean full-file render time against the FFmpeg floor.
    ReportRatio(state, seconds / double(runs), floor, "ffmpeg");
}
BENCHMARK(BM_RenderEveryFrame)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
