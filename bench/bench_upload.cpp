// Uploading 2000 noise frames of 128 x 128 pixels (sent raw) to the display simulator on
// 127.0.0.1, against a plain TCP transfer of the same bytes; the protocol's waits are not slept.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "devices/uTDataSender.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TRecordingSenderReport.h"
#include "tests/support/TUploadFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {
// 8 × 16 boards make the 128 × 128 pixel composition.
constexpr int Across = 8, Down = 16; // boards: 128 x 128 pixels
constexpr int Frames = 2000;
// Bytes added per frame to the byte count used for the plain TCP transfer.
constexpr size_t PacketHeader = 8;

void BM_UploadToSimulator(benchmark::State &state)
{
    TComposition composition;
    SizeComposition(composition, Across, Down);
    composition.AddSpot();
    const int pixels = composition.Size.PixelCount();
    for (uint32_t i = 0; i < Frames; ++i)
        composition.Spots[0].Frames.push_back(NoiseFrame(pixels, i));
    // 128 × 128 = 16384 pixels, × 3 + 8 = 49160 bytes per frame, × 2000 = 98,320,000 bytes.
    const size_t bytes = size_t(Frames) * (size_t(pixels) * 3 + PacketHeader);

    // The machine is shared: the fastest upload is set against the fastest plain transfer.
    double best = 1e9, bestFloor = 1e9;
    for (auto _ : state) {
        TSimOptions options;
        options.KeepPixels = false;
        TDisplaySimulator simulator(options);
        std::vector<TPX5Display> displays = {SimDisplay(simulator.Port(), Across, Down)};
        std::vector<uint8_t> buffer;
        TRecordingSenderReport report;
        TSenderSeams seams;
        // The protocol's waits return at once, so only transfer and processing are timed.
        seams.Sleep = [](int) {};
        QElapsedTimer clock;
        clock.start();
        // The sender starts on construction, after the clock has started.
        new TDataSender(&report, &composition, nullptr, &buffer, 0, QString(), dcComposition, &displays,
                        seams);
        // Fails the run after 120000 ms or unless exactly one SpotSent entry was recorded.
        if (!report.RunUntilFinished(120000) || report.CountStarting("SpotSent") != 1) {
            state.SkipWithError("upload did not complete");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // Needed because the benchmark is registered with UseManualTime.
        state.SetIterationTime(seconds);
        // Measured after each upload. A non-positive result is not kept, and if none is kept the
        // ratio is given 0.
        const double floor = LoopbackTcpSeconds(bytes);
        best = std::min(best, seconds);
        if (floor > 0)
            bestFloor = std::min(bestFloor, floor);
    }
    ReportRatio(state, best, bestFloor < 1e9 ? bestFloor : 0, "loopback_tcp");
    // With Iterations(3) this is 3 × 98,320,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
} // namespace

BENCHMARK(BM_UploadToSimulator)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Called before any benchmark sizes a composition in boards.
    InitBoardDimensions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
