// Reading a 10-second 640 x 360 movie scaled to 256 x 64, beside the ffmpeg program decoding and
// scaling the same movie to raw BGR24 frames in the same run.

#include "BenchFloor.h"

#include "platform/TMovieReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr int Across = 256;
constexpr int Down = 64;
constexpr int Runs = 3;

double Seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

bool Ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct TMovie
{
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("movie.avi"));
    bool made = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=25:d=10", "-c:v", "mpeg4", "-q:v", "3", path});
};

TMovie &Movie()
{
    static const std::unique_ptr<TMovie> movie = std::make_unique<TMovie>();
    return *movie;
}

// The best of a few runs of each, taken in turns, so both meet the machine in the same state.
std::pair<double, double> BestOfTurns(const std::function<bool()> &ours, const std::function<bool()> &floor,
                                      bool &ok)
{
    double best = 1e9, bestFloor = 1e9;
    ok = true;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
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
    return Ffmpeg({"-i", Movie().path, "-vf", QStringLiteral("scale=%1:%2:flags=area").arg(Across).arg(Down),
                   "-f", "rawvideo", "-pix_fmt", "bgr24", "/dev/null"});
}

void BM_ReadMovie(benchmark::State &state)
{
    if (!Movie().made) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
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
} // namespace

BENCHMARK(BM_ReadMovie)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
