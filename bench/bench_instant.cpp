// A keystroke on the instant page to its preview at 256 x 64: the panel's values stored, the text
// laid out and drawn, the still frame shown enlarged in the preview and kept as the page's frame,
// against copying the frame's bytes once.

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

void BM_Keystroke(benchmark::State &state, bool paint)
{
    TfStandaloneSending page;
    page.resize(1280, 700);
    page.show();
    QCoreApplication::processEvents();
    auto *text = page.findChild<QPlainTextEdit *>(QStringLiteral("mText"));
    text->setPlainText(QStringLiteral("Sale 50%"));
    text->moveCursor(QTextCursor::End);
    auto *image = page.findChild<TPreviewImage *>(QStringLiteral("imgPreview"));
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        // Typing and taking back one letter keeps the text as long as it was.
        const Qt::Key key = runs % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(text, key);
        if (paint)
            image->repaint();
        seconds += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
    }
    const TFrm &frame = page.Composition().Spots.at(0).Frames.at(0);
    state.counters["frame_bytes"] = double(frame.Pixels.size());
    ReportRatio(state, seconds / double(runs), MemcpySeconds(frame.Pixels.size()), "memcpy");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData = std::make_unique<TBenchData>();
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/to_preview", BM_Keystroke, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("InstantKeystroke/256x64/to_preview_painted", BM_Keystroke, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchData.reset();
    return 0;
}
