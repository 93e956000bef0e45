// Reading a 10-second 640 x 360 movie scaled to 256 x 64, and extracting it into the frame
// generator of a 256 x 64 display (as it is, and with a line of text drawn over every frame),
// beside the ffmpeg program decoding and scaling the same movie to raw BGR24 frames in the same
// run.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/Utsizehelper.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TMovieReader.h"
#include "tests/support/TRecordingExtraction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Across and Down give both ffmpeg's scale filter and the reader's frame their size, so the two
// sides make the same pixels.
constexpr int Across = 256;
constexpr int Down = 64;
// Each benchmark iteration runs ffmpeg and our code this many times in turns, and keeps the best
// of each.
constexpr int Runs = 3;

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Puts the quiet, overwrite and no-stdin options before args. It is true only if ffmpeg finishes
// within 600000 ms (ten minutes), exits normally and returns code 0.
bool Ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Members are set up in declaration order: the directory first, then the path inside it, then made
// runs ffmpeg. testsrc2 at 25 fps for 10 s gives 250 frames, which the read and extract checks
// expect; made is false if ffmpeg failed.
struct TMovie
{
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("movie.avi"));
    bool made =
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=25:d=10", "-c:v", "mpeg4", "-q:v", "3", path});
};

// The movie is made on the first call and then shared by both benchmarks and by the ffmpeg floor,
// so it is encoded only once per program.
TMovie &Movie()
{
    static const std::unique_ptr<TMovie> movie = std::make_unique<TMovie>();
    return *movie;
}

// The best of a few runs of each, taken in turns, so both meet the machine in the same state.
std::pair<double, double> BestOfTurns(const std::function<bool()> &ours, const std::function<bool()> &floor,
                                      bool &ok)
{
    // Any measured run is far below 1e9 seconds, so the first run of each side replaces it.
    double best = 1e9, bestFloor = 1e9;
    ok = true;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        // The call comes before && ok, so every run still happens after a failure; ok stays false
        // once any call has returned false.
        ok = floor() && ok;
        bestFloor = std::min(bestFloor, Seconds(t));
        t.restart();
        ok = ours() && ok;
        best = std::min(best, Seconds(t));
    }
    return {best, bestFloor};
}

bool FfmpegDecodesAndScales()
{
    // The output is discarded in /dev/null, so the floor is decoding and area scaling alone.
    return Ffmpeg({"-i", Movie().path, "-vf", QStringLiteral("scale=%1:%2:flags=area").arg(Across).arg(Down),
                   "-f", "rawvideo", "-pix_fmt", "bgr24", "/dev/null"});
}

void BM_ReadMovie(benchmark::State &state)
{
    if (!Movie().made) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    // Iterations(1) runs this body once; the best-of-turns timing happens inside it.
    for (auto _ : state) {
        int frames = 0;
        bool ok = false;
        const auto [read, floor] = BestOfTurns(
            [&] {
                TMovieReader reader;
                TBitmap24 frame(Across, Down);
                frames = 0;
                if (!reader.Open(Movie().path))
                    return false;
                while (reader.ReadFrame(frame))
                    ++frames;
                // 10 s at 25 fps is 250 frames; any other count counts as a failure.
                return frames == 250;
            },
            FfmpegDecodesAndScales, ok);
        state.SetIterationTime(read);
        if (!ok)
            state.SkipWithError("reading failed");
        ReportRatio(state, read, floor, "Ffmpeg");
        std::printf("read %d frames %.3f s, ffmpeg %.3f s, ratio %.2f\n", frames, read, floor, read / floor);
    }
}

void BM_ExtractMovie(benchmark::State &state)
{
    if (!Movie().made) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    TSizeHelper size;
    size.Set(16, 8, edtRectangle, ebtTVX30); // 256 x 64 pixels
    TEffectGenerator gen;
    gen.SetDisplayGeometry(&size);
    gen.Creation->EffectId = eefPicturesFromMovie;
    gen.Creation->ContentKind = eckMovie;
    // Argument 1: a line of text over every frame, drawn by the generator on the main thread.
    if (state.range(0))
        gen.Creation->Text1.Text = QStringLiteral("PX5 movie");
    gen.Creation->Picture1.Path = Movie().path;
    // When the generator calls this hook, a TRecordingExtraction runs the extraction on gen; the
    // QObject argument is not used.
    gen.OnPicturesFromMovie = [&gen](QObject *) {
        TRecordingExtraction extraction;
        extraction.Run(&gen);
    };
    for (auto _ : state) {
        bool ok = false;
        const auto [extract, floor] = BestOfTurns(
            [&] {
                // Clearing first means the size check counts only this run's frames.
                gen.Frames.clear();
                uint8_t result = 0;
                gen.Generate(result);
                return result == 0 && gen.Frames.size() == 250;
            },
            FfmpegDecodesAndScales, ok);
        state.SetIterationTime(extract);
        if (!ok)
            state.SkipWithError("extraction failed");
        ReportRatio(state, extract, floor, "Ffmpeg");
        // The frame count printed is the one left by the last extraction run.
        std::printf("extract %zu frames%s %.3f s, ffmpeg %.3f s, ratio %.2f\n", gen.Frames.size(),
                    state.range(0) ? " with text" : "", extract, floor, extract / floor);
    }
}
} // namespace

// Each benchmark takes only the time it sets itself; BM_ExtractMovie runs once without text (0)
// and once with it (1).
BENCHMARK(BM_ReadMovie)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractMovie)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitBoardDimensions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
