// Saving a composition of about 1 GB of frames (16 spots of 1280 frames of 128 x 128 pixels) over
// the file of an earlier save, beside a raw write that replaces a file of the same size the same
// way; loading it beside a raw sequential read of the file; and the peak memory of the load
// against the pixel bytes it holds.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/Utcompoloader.h"
#include "core/Utcomposition.h"
#include "platform/TFrameMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr int SpotCount = 16;
constexpr int FramesPerSpot = 1280;

struct TBench
{
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX")};
    TComposition compo;
    size_t pixelBytes = 0;
    QString Path() const { return dir.filePath(QStringLiteral("bench.tvxpx5")); }
};

TBench &Bench()
{
    // Destroyed at exit, which removes the temporary folder with the 1 GB file.
    static const std::unique_ptr<TBench> bench = [] {
        InitBoardDimensions();
        auto b = std::make_unique<TBench>();
        b->compo.SetDisplaySettings(4, 4, edtRectangle, ebtTVX10); // 128 x 128 pixels
        const int pixels = b->compo.Size.PixelCount();
        for (int s = 0; s < SpotCount; ++s) {
            b->compo.AddSpot();
            auto &frames = b->compo.Spots.back().Frames;
            frames.reserve(FramesPerSpot);
            for (int f = 0; f < FramesPerSpot; ++f) {
                frames.emplace_back(pixels, 40);
                uint8_t *p = frames.back().Pixels.data();
                for (size_t i = 0; i < frames.back().Pixels.size(); ++i)
                    p[i] = uint8_t(i * 31 + f + s);
            }
        }
        b->pixelBytes = size_t(SpotCount) * FramesPerSpot * size_t(pixels) * 3;
        return b;
    }();
    return *bench;
}

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Seconds to obtain and first touch the given bytes as frame-sized blocks of fresh memory: what
// any load into memory pays beside the read itself, and the raw read into one reused buffer does
// not. Taken as a load takes its frames' memory (from arenas on huge pages), or as blocks of the
// heap on ordinary pages.
double FreshMemorySeconds(size_t bytes, size_t blockBytes, bool asALoad)
{
    std::optional<TFrameArenaScope> arena;
    if (asALoad)
        arena.emplace(bytes);
    std::vector<TFramePixels> blocks;
    blocks.reserve(bytes / blockBytes + 1);
    QElapsedTimer t;
    t.start();
    for (size_t done = 0; done < bytes; done += blockBytes)
        blocks.emplace_back(std::min(blockBytes, bytes - done), uint8_t(1));
    const double s = Seconds(t);
    benchmark::DoNotOptimize(blocks.back().data());
    return s;
}

void BM_SaveComposition(benchmark::State &state)
{
    TBench &b = Bench();
    if (!b.compo.SaveToFile(b.Path())) {
        state.SkipWithError("first save failed");
        return;
    }
    const size_t fileBytes = size_t(QFileInfo(b.Path()).size());
    for (auto _ : state) {
        // The disk's flush and rename times drift from one replacement to the next: both sides get
        // the same rounds, and the fastest save is taken against the fastest raw replacement.
        constexpr int Rounds = 3;
        double bestSave = 0, bestRaw = 0;
        for (int round = 0; round < Rounds; ++round) {
            const double raw = RawReplaceSeconds(b.dir.path(), fileBytes);
            // The timed save replaces a file that itself replaced one, as the raw floor's write
            // does: the memory a replaced file gives back, and dropping the cached pages of the
            // file that is replaced, count the same on both sides.
            if (!b.compo.SaveToFile(b.Path())) {
                state.SkipWithError("untimed save failed");
                return;
            }
            QElapsedTimer t;
            t.start();
            const bool ok = b.compo.SaveToFile(b.Path());
            const double save = Seconds(t);
            if (!ok) {
                state.SkipWithError("save failed");
                return;
            }
            bestSave = round == 0 ? save : std::min(bestSave, save);
            bestRaw = round == 0 ? raw : std::min(bestRaw, raw);
            std::printf("round %d: save %.3f s, raw replace %.3f s\n", round + 1, save, raw);
        }
        state.SetIterationTime(bestSave);
        ReportRatio(state, bestSave, bestRaw, "RawReplace");
        std::printf("save %.3f s, raw replace %.3f s, ratio %.2f (%zu pixel bytes, file %zu bytes)\n",
                    bestSave, bestRaw, bestSave / bestRaw, b.pixelBytes, fileBytes);
    }
}

void BM_LoadComposition(benchmark::State &state)
{
    TBench &b = Bench();
    for (auto _ : state) {
        const double raw = RawReadSeconds(b.dir.path(), size_t(QFileInfo(b.Path()).size()));
        TComposition loaded;
        const long rssBefore = StatusKb("VmRSS");
        const long hugeBefore = StatusKb("AnonHugePages", "/proc/self/smaps_rollup");
        const bool reset = ResetPeak();
        QElapsedTimer t;
        t.start();
        const bool ok = LoadComposition(loaded, b.Path());
        const double load = Seconds(t);
        const long peak = StatusKb("VmHWM");
        const long huge = StatusKb("AnonHugePages", "/proc/self/smaps_rollup") - hugeBefore;
        state.SetIterationTime(load);
        if (!ok || loaded.GetFrameCount() != SpotCount * FramesPerSpot ||
            loaded.Spots.back().Frames.back().Pixels != b.compo.Spots.back().Frames.back().Pixels)
            state.SkipWithError("load failed");
        const size_t frameBytes = b.compo.Spots[0].Frames[0].Pixels.size();
        const double fresh = FreshMemorySeconds(b.pixelBytes, frameBytes, true);
        const double small = FreshMemorySeconds(b.pixelBytes, frameBytes, false);
        const double peakRatio = double(peak - rssBefore) * 1024.0 / double(b.pixelBytes);
        ReportRatio(state, load, raw, "RawRead");
        state.counters["FreshMemory_ms"] = fresh * 1e3;
        state.counters["FreshSmallPages_ms"] = small * 1e3;
        state.counters["ratio_to_read_and_memory"] = load / (raw + fresh);
        state.counters["ratio_to_read_and_small_pages"] = load / (raw + small);
        state.counters["peak_MB"] = double(peak - rssBefore) / 1024.0;
        state.counters["peak_ratio"] = peakRatio;
        state.counters["huge_pages_MB"] = double(huge) / 1024.0;
        std::printf("load %.3f s, raw read %.3f s, ratio %.2f; fresh memory for the frames %.3f s as a load "
                    "takes it (%.3f s on small pages), ratio to read + memory %.2f (%.2f)\n",
                    load, raw, load / raw, fresh, small, load / (raw + fresh), load / (raw + small));
        std::printf("peak memory %.1f MB over %.1f MB of pixels, ratio %.3f, %.1f MB of it on huge pages%s\n",
                    double(peak - rssBefore) / 1024.0, double(b.pixelBytes) / 1048576.0, peakRatio,
                    double(huge) / 1024.0, reset ? "" : " (peak not reset: upper bound)");
    }
}

} // namespace

BENCHMARK(BM_SaveComposition)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadComposition)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
