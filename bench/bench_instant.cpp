// A keystroke on the instant page to its preview of a 256 x 64 display: the panel's values stored,
// the text laid out and drawn, the still frame kept as the page's frame and shown in the preview,
// at its own size (zoom 1) and at the zoom the page fits with the LED grid over it, against
// copying the frame's bytes once.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/forms/uDM.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_Preview.h"
#include "ui/FR_StandaloneSending.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>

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
    text->setPlainText(QStringLiteral("Sale 50%"));
    text->moveCursor(QTextCursor::End);
    auto *image = page.findChild<TPreviewImage *>(QStringLiteral("imgPreview"));
    // The first picture fitted the zoom; the operator may zoom out to the display's own pixels.
    auto *preview = page.findChild<TfPreview *>();
    while (ownSize && preview->Zoom() > 1)
        preview->findChild<QToolButton *>(QStringLiteral("btnZoomOut"))->click();
    // The machine is shared: the best mean of a batch of keystrokes is what the code costs.
    constexpr int Batch = 64;
    double best = 1e9;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            // Typing and taking back one letter keeps the text as long as it was.
            QTest::keyClick(text, i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
            if (paint)
                image->repaint();
        }
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9 / Batch);
    }
    const TFrm &frame = page.Composition().Spots.at(0).Frames.at(0);
    state.counters["frame_bytes"] = double(frame.Pixels.size());
    state.counters["zoom"] = preview->Zoom();
    ReportRatio(state, best, MemcpySeconds(frame.Pixels.size()), "memcpy");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData = std::make_unique<TBenchData>();
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/preview_zoom1", BM_Keystroke, true, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/preview_zoom1_painted", BM_Keystroke, true, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/preview_fitted_grid", BM_Keystroke, false, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/preview_fitted_grid_painted", BM_Keystroke, false,
                                 true)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchData.reset();
    return 0;
}
