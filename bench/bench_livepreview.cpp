// A keystroke in the effect editor of the main window to its still preview of a 256 x 64 display:
// the text panel's values stored, the text laid out and drawn over its background, and the
// picture shown in the editor preview, at the display's own size (zoom 1) and at the zoom the
// preview fits with the LED grid over it, against copying the frame's bytes once.

#include "BenchFloor.h"
#include "BenchKeystrokes.h"

#include "core/Uglobaldefs.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TTempHome.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_Main.h"
#include "ui/FR_Preview.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

namespace {
constexpr int ModulesAcross = 16, ModulesDown = 8; // 256 x 64 pixels of one-board modules

struct TBenchData
{
    TTempHome home;
    TDM dm;
    TBenchData()
    {
        InitBoardDimensions();
        dm.AppSettings.LanguageCode = QStringLiteral("EN");
        dm.Configured = true;
        dm.Composition.SetDisplaySettings(ModulesAcross, ModulesDown, edtRectangle, ebtTVX30);
        dm.Generator->SetDisplayGeometry(&dm.Composition.Size);
    }
};
std::unique_ptr<TBenchData> BenchData;

void BM_Keystroke(benchmark::State &state, bool ownSize, bool paint)
{
    TfMain window(QStringList{QStringLiteral("pixmere5")});
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    // The static text effect opens the editor on the text.
    auto *tile = window.findChild<QScrollArea *>(QStringLiteral("sbEffects"))
                     ->findChild<TfrmEffect *>(QStringLiteral("FRM00"));
    QTest::mouseClick(tile, Qt::LeftButton);
    // The editor's own text box; the instant page and the hidden panel of two pictures have one too.
    QPlainTextEdit *text = nullptr;
    for (QPlainTextEdit *box : window.findChildren<QPlainTextEdit *>(QStringLiteral("mText")))
        if (box->isVisible())
            text = box;
    auto *preview = window.findChild<QWidget *>(QStringLiteral("pEditor"))->findChild<TfPreview *>();
    const double best = BestKeystrokeSeconds(state, text, preview, ownSize, paint);
    const size_t frameBytes = size_t(DM->Composition.Size.PixelCount()) * 3;
    state.counters["frame_bytes"] = double(frameBytes);
    ReportRatio(state, best, MemcpySeconds(frameBytes), "memcpy");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData = std::make_unique<TBenchData>();
    RegisterKeystrokeBenchmarks("EditorKeystroke/256x64", BM_Keystroke);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchData.reset();
    return 0;
}
