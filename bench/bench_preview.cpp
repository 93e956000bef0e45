// The preview player and the special-frame painters against copying the pixels they produce, and
// the playback timing of the preview on the real clock.

#include "BenchFloor.h"

#include "core/Utcomposition.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_Preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {
// Size of the composition TBenchData sets up, and so the pixel count that NoiseFrame fills.
constexpr int W = 256, H = 64;

// Fills every byte of the frame's Pixels from a xorshift sequence. The same seed always gives the
// same bytes, and different seeds give different noise. time is passed on to the TFrm constructor
// unchanged.
TFrm NoiseFrame(uint32_t seed, uint32_t time)
{
    TFrm frame(W * H, time);
    // Seed 0 starts the state at 1. A xorshift state of zero would stay zero and give a blank
    // frame.
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t &b : frame.Pixels) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }
    return frame;
}

// A data module in a home of its own, with a 256 x 64 composition and the fonts loaded.
struct TBenchData
{
    // Declared before dm, so the home is constructed first and destroyed last, and the data
    // module's whole lifetime lies inside it.
    TTempHome home;
    TDM dm;
    TBenchData()
    {
        dm.StartAborted = true;
        dm.LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        dm.Composition.Size.PixelWidth = W;
        dm.Composition.Size.PixelHeight = H;
        // Spot() reads Spots[0], so this spot must exist before any benchmark calls it.
        dm.Composition.AddSpot();
    }
    TSpot &Spot() { return dm.Composition.Spots[0]; }
};

// Made after the application object and gone before it.
std::unique_ptr<TBenchData> BenchData;
// Only valid between the make_unique and the reset in main, which surround every benchmark run.
TBenchData &Data()
{
    return *BenchData;
}

// A preview of the spot at zoom 4 with the round-LED grid, playing.
struct TBenchPreview
{
    TfPreview preview;
    QTimer *timer;
    TBenchPreview()
    {
        preview.resize(1200, 500);
        preview.show();
        preview.SetSpot(&Data().dm.Composition, 0);
        // Each step clicks the preview's own zoom buttons until Zoom() reads 4, whichever side of
        // 4 the preview starts on.
        while (preview.Zoom() > 4)
            preview.findChild<QToolButton *>(QStringLiteral("btnZoomOut"))->click();
        while (preview.Zoom() < 4)
            preview.findChild<QToolButton *>(QStringLiteral("btnZoomIn"))->click();
        // Kept so Tick can fire the timeout itself and BM_PlaybackTiming can count the real
        // firings.
        timer = preview.findChild<QTimer *>(QStringLiteral("Timer"));
        preview.Play();
    }
    // Emits timeout as if the interval had passed. The per-tick work is measured without waiting
    // for the timer.
    void Tick() { QMetaObject::invokeMethod(timer, "timeout"); }
    const QImage &Picture() const
    {
        return preview.findChild<TPreviewImage *>(QStringLiteral("imgPreview"))->Image();
    }
};

void BM_PreviewTick(benchmark::State &state, bool paint)
{
    // Three frames of differing noise with the same time value, replacing whatever frames the spot
    // held before.
    Data().Spot().Frames = {NoiseFrame(1, 100), NoiseFrame(2, 100), NoiseFrame(3, 100)};
    TBenchPreview b;
    auto *image = b.preview.findChild<TPreviewImage *>(QStringLiteral("imgPreview"));
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        b.Tick();
        // repaint draws at once, so the paint variant also times drawing the picture onto the
        // widget.
        if (paint)
            image->repaint();
        seconds += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
    }
    // Paused before the picture is read, so it no longer changes. Its byte count sizes the memcpy
    // that the mean tick time is set against.
    b.preview.Pause();
    const QImage &picture = b.Picture();
    state.counters["zoom"] = b.preview.Zoom();
    ReportRatio(state, seconds / double(runs), MemcpySeconds(size_t(picture.sizeInBytes())), "memcpy");
}

void BM_SpecialElements(benchmark::State &state)
{
    TSpecialFrame sf;
    sf.TimeShown = sf.DateShown = sf.TempShown = 2;
    sf.ClockStyle = 3;
    sf.TimeSize = sf.DateSize = sf.TempSize = 6;
    sf.TimeFormat = 1;
    sf.DateFormat = 2;
    sf.TempFormat = 1;
    sf.ClockSize = 6;
    // Width and height both come from the same side for size 6, matching ClockSize.
    sf.ClockWidth = sf.ClockHeight = SpecialFrameClockSide(6);
    sf.DateY = 32;
    sf.TempX = 120;
    sf.ClockX = 190;
    // One bitmap is reused, so every iteration draws into the same pixels.
    TBitmap24 frame(W, H);
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        DrawSpecialFrameElements(*Data().dm.SpecialFrameDrawing, frame, sf);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        benchmark::DoNotOptimize(frame.Bits());
        ++runs;
    }
    ReportRatio(state, seconds / double(runs), MemcpySeconds(frame.ByteCount()), "memcpy");
}

// 1000 frames of 17 ms played by the preview on the real clock should take 17 s.
void BM_PlaybackTiming(benchmark::State &state)
{
    // Expected total is 1000 × 17 / 1000 = 17.0 s. A run of 17.34 s gives error_percent 2.
    constexpr int Frames = 1000, FrameMs = 17;
    std::vector<TFrm> frames;
    for (int i = 0; i < Frames; ++i)
        frames.push_back(NoiseFrame(uint32_t(i % 7), FrameMs));
    Data().Spot().Frames = std::move(frames);
    for (auto _ : state) {
        TBenchPreview b;
        // The constructor already started playback. Pausing here lets the clock start at the Play
        // below.
        b.preview.Pause();
        int ticks = 0;
        // The preview is the context object, so the connection ends when the preview is destroyed
        // at the end of the iteration.
        QObject::connect(b.timer, &QTimer::timeout, &b.preview, [&] { ++ticks; });
        QElapsedTimer clock;
        clock.start();
        b.preview.Play();
        // The 1000th tick ends the last frame and shows the first again.
        while (ticks < Frames)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        b.preview.Pause();
        const double expected = Frames * FrameMs / 1000.0;
        state.counters["seconds"] = seconds;
        state.counters["expected_s"] = expected;
        state.counters["error_percent"] = (seconds - expected) / expected * 100;
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Created after app and reset before app goes out of scope, matching the lifetime rule above.
    BenchData = std::make_unique<TBenchData>();
    benchmark::RegisterBenchmark("PreviewTick/256x64/zoom4_grid", BM_PreviewTick, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PreviewTick/256x64/zoom4_grid_and_paint", BM_PreviewTick, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpecialElements/four_font6/256x64", BM_SpecialElements)
        ->Unit(benchmark::kMicrosecond);
    // One iteration, since a single run already takes about 17 s.
    benchmark::RegisterBenchmark("PlaybackTiming/1000x17ms", BM_PlaybackTiming)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchData.reset();
    return 0;
}
