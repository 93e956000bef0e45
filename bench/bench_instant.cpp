// A keystroke on the instant page to its preview of a 256 x 64 display: the panel's values stored,
// the text laid out and drawn, the still frame kept as the page's frame and shown in the preview,
// at its own size (zoom 1) and at the zoom the page fits with the LED grid over it, against
// copying the frame's bytes once.

#include "BenchFloor.h"
#include "BenchKeystrokes.h"

#include "core/Uglobaldefs.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_Preview.h"
#include "ui/FR_StandaloneSending.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {
constexpr int ModulesAcross = 16, ModulesDown = 8; // 256 x 64 pixels of one-board modules

struct TBenchData
{
    TTempHome home;
    TDM dm;
    TBenchData()
    {
        dm.StartAborted = true;
        InitBoardDimensions();
        dm.Composition.SetDisplaySettings(ModulesAcross, ModulesDown, edtRectangle, ebtTVX30);
        dm.Generator->SetDisplayGeometry(&dm.Composition.Size);
    }
};
std::unique_ptr<TBenchData> BenchData;

void BM_Keystroke(benchmark::State &state, bool ownSize, bool paint)
{
    TfStandaloneSending page;
    page.resize(1280, 700);
    page.show();
    QCoreApplication::processEvents();
    auto *text = page.findChild<QPlainTextEdit *>(QStringLiteral("mText"));
    const double best = BestKeystrokeSeconds(state, text, page.findChild<TfPreview *>(), ownSize, paint);
    const TFrm &frame = page.Composition().Spots.at(0).Frames.at(0);
    state.counters["frame_bytes"] = double(frame.Pixels.size());
    ReportRatio(state, best, MemcpySeconds(frame.Pixels.size()), "memcpy");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData = std::make_unique<TBenchData>();
    RegisterKeystrokeBenchmarks("InstantKeystroke/256x64", BM_Keystroke);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchData.reset();
    return 0;
}
