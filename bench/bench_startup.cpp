// The start of the program up to its shown main window (data module, settings, fonts, generator,
// every page built and translated) beside the start of a bare main window with one label, both in
// the same benchmark run.
//
// FirstWindowThenStart shows the bare window as the first window of a fresh process and then
// starts the program in that process: the bare window pays what any first window of a process
// pays (the fonts, the style, the platform), the program what its own start adds. ColdStart runs
// each in a fresh process of its own, from main() to the painted window, as the operator meets
// them. WarmStart builds both again and again in one process and shows the program's own start
// phase by phase.

#include "BenchFloor.h"

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/forms/uDM.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_Main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {
const char ChildOption[] = "--child=";

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The moment the last window came up painted: the start ends there, before the window is closed
// and destroyed again.
struct TShownAt
{
    double Wall = 0, Cpu = 0;
} ShownAt;

// Shows the window and lets it come up; exposing the window paints it.
void ShowAndPaint(QWidget &window)
{
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ShownAt = {MonotonicSeconds(), ProcessCpuSeconds()};
}

void WriteSettings()
{
    // A program set up before, so the start asks nothing.
    const QString folder = EnsureFolder(SettingsFolderPath(GetAppVersion()));
    QFile settings(QDir(folder).filePath(QStringLiteral("config.xml")));
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings file");
    settings.write(
        "<TVXPX5><DefaultSettings Width=\"8\" Height=\"4\" DisplayType=\"0\" BoardType=\"2\" Mode=\"0\"/>"
        "<AppSettings><LangId>EN</LangId></AppSettings></TVXPX5>");
}

double BareWindowSeconds()
{
    QElapsedTimer timer;
    timer.start();
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("TVX Pixmere 5"), &window));
    window.resize(1024, 768);
    ShowAndPaint(window);
    return double(timer.nsecsElapsed()) / 1e9;
}

struct TStartTimes
{
    double DataModule = 0, Window = 0, Show = 0;
};

double ProgramStartSeconds(TStartTimes *times = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    auto dm = std::make_unique<TDM>();
    const double dataModule = double(timer.nsecsElapsed()) / 1e9;
    auto window = std::make_unique<TfMain>(QStringList{QStringLiteral("pixmere5")});
    window->resize(1024, 768);
    const double built = double(timer.nsecsElapsed()) / 1e9;
    ShowAndPaint(*window);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (DM->StartAborted || DM->FontBitmaps.back().Width() == 0)
        qFatal("the start did not run as the program's does");
    if (times) {
        times->DataModule += dataModule;
        times->Window += built - dataModule;
        times->Show += seconds - built;
    }
    return seconds;
}

// One start in this process, timed from main() to the painted window, printed for the parent: the
// time that passed and the processor time that the process (all its threads) took. "pair" shows the bare
// window first, as the first window of the process, and then starts the program in the same process; it
// prints the two windows' times.
int RunChild(const char *kind, int argc, char **argv, const QElapsedTimer &sinceMain, double cpuAtMain)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVX Pixmere 5"));
    if (std::strcmp(kind, "pair") == 0) {
        const double wall = MonotonicSeconds(), cpu = ProcessCpuSeconds();
        BareWindowSeconds();
        const TShownAt bare = ShownAt;
        const double wall2 = MonotonicSeconds(), cpu2 = ProcessCpuSeconds();
        ProgramStartSeconds();
        std::printf("%.9f %.9f %.9f %.9f\n", bare.Wall - wall, bare.Cpu - cpu, ShownAt.Wall - wall2,
                    ShownAt.Cpu - cpu2);
        return 0;
    }
    const double wallAtMain = MonotonicSeconds() - double(sinceMain.nsecsElapsed()) / 1e9;
    if (std::strcmp(kind, "bare") == 0)
        BareWindowSeconds();
    else
        ProgramStartSeconds();
    std::printf("%.9f %.9f\n", ShownAt.Wall - wallAtMain, ShownAt.Cpu - cpuAtMain);
    return 0;
}

struct TChildTimes
{
    double Wall = 1e9, Cpu = 1e9;
    void Keep(double wall, double cpu)
    {
        Wall = std::min(Wall, wall);
        Cpu = std::min(Cpu, cpu);
    }
};

QList<double> RunChildOnce(const char *kind)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildOption) + QLatin1String(kind)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("the %s start failed: %s", kind, child.readAllStandardError().constData());
    QList<double> times;
    for (const QByteArray &t : child.readAllStandardOutput().trimmed().split(' '))
        times << t.toDouble();
    return times;
}

// The best of the runs: other work on the machine only ever adds to a start. The ratio is taken
// of the processor time, which a busy machine does not stretch; the time that passed is shown
// beside it.
void Report(benchmark::State &state, const TChildTimes &program, const TChildTimes &bare)
{
    state.counters["bare_window_wall_ms"] = bare.Wall * 1e3;
    state.counters["wall_ms"] = program.Wall * 1e3;
    state.counters["wall_ratio"] = program.Wall / bare.Wall;
    ReportRatio(state, program.Cpu, bare.Cpu, "bare_window");
}

// In a fresh process, the bare window as its first window, then the program's start.
void BM_FirstWindowThenStart(benchmark::State &state)
{
    TChildTimes program, bare;
    for (auto _ : state) {
        const QList<double> t = RunChildOnce("pair");
        bare.Keep(t.value(0), t.value(1));
        program.Keep(t.value(2), t.value(3));
    }
    Report(state, program, bare);
}

// Each in a fresh process of its own, from main() on.
void BM_ColdStart(benchmark::State &state)
{
    TChildTimes program, bare;
    for (auto _ : state) {
        const QList<double> b = RunChildOnce("bare");
        bare.Keep(b.value(0), b.value(1));
        const QList<double> p = RunChildOnce("program");
        program.Keep(p.value(0), p.value(1));
    }
    Report(state, program, bare);
}

void BM_WarmStart(benchmark::State &state)
{
    // Both kinds once, so that neither pays for the first window of the process.
    BareWindowSeconds();
    ProgramStartSeconds();
    double program = 0, bare = 0;
    TStartTimes times;
    int64_t runs = 0;
    for (auto _ : state) {
        bare += BareWindowSeconds();
        program += ProgramStartSeconds(&times);
        ++runs;
    }
    state.counters["data_module_ms"] = times.DataModule * 1e3 / double(runs);
    state.counters["window_ms"] = times.Window * 1e3 / double(runs);
    state.counters["show_ms"] = times.Show * 1e3 / double(runs);
    ReportRatio(state, program / double(runs), bare / double(runs), "bare_window");
}
} // namespace

int main(int argc, char **argv)
{
    const double cpuAtMain = ProcessCpuSeconds();
    QElapsedTimer sinceMain;
    sinceMain.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strncmp(argv[1], ChildOption, std::strlen(ChildOption)) == 0)
        return RunChild(argv[1] + std::strlen(ChildOption), argc, argv, sinceMain, cpuAtMain);

    // The children inherit the home and its settings.
    TTempHome home;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVX Pixmere 5"));
    WriteSettings();
    benchmark::RegisterBenchmark("FirstWindowThenStartToShownMainWindow", BM_FirstWindowThenStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("ColdStartToShownMainWindow", BM_ColdStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("WarmStartToShownMainWindow", BM_WarmStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
