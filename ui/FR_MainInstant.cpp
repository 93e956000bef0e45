// The main window's text panels and its instant page.

#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FR_Main.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/FR_TextProperties.h"
#include "ui/Ufirstshow.h"

#include <QLayout>
#include <QVBoxLayout>

// Only the sending panel is built here; the two text property panels are built on demand by
// TextProperties() and TwoPicturesTextProperties().
void TfMain::CreateTextPanels()
{
    FStandaloneSending = std::make_unique<TfStandaloneSending>(this);
    // Any change in sending re-evaluates the window's action states.
    connect(FStandaloneSending.get(), &TfStandaloneSending::SendingChanged, this,
            &TfMain::UpdateActionStates);
}

void TfMain::DockTextPanels()
{
    // The panel is built through TextProperties() when this callback runs or another caller asks
    // for it; until then FTextProperties stays null.
    CallOnFirstShow(tbText, [this] { TextProperties(); });
    // MakeTextPanel adds the panel through page->layout(), so this page needs a layout before its
    // panel is built; the layout installs itself on the widget it is made with.
    new QVBoxLayout(tbTwoPicturesText1);
    CallOnFirstShow(tbTwoPicturesText1, [this] { TwoPicturesTextProperties(); });
    tbInstant->layout()->addWidget(FStandaloneSending.get());
    FStandaloneSending->ApplyLanguage();
    FStandaloneSending->show();
}

std::unique_ptr<TfTextProperties> TfMain::MakeTextPanel(QWidget *page, TEffectTextOptions &options)
{
    auto panel = std::make_unique<TfTextProperties>(this);
    panel->FillFontList();
    page->layout()->addWidget(panel.get());
    // OnChange is set only after LoadSettings, so loading the options reaches no
    // EditorInputChanged handler.
    panel->LoadSettings(options);
    panel->OnChange = [this](QObject *) { EditorInputChanged(); };
    panel->ApplyLanguage();
    panel->show();
    return panel;
}

TfTextProperties &TfMain::TextProperties()
{
    // Built on the first call; later calls return the same panel.
    if (!FTextProperties)
        FTextProperties = MakeTextPanel(tbText, DM->Generator->Creation->Text1);
    return *FTextProperties;
}

TfTextProperties &TfMain::TwoPicturesTextProperties()
{
    if (!FTwoPicturesTextProperties) {
        FTwoPicturesTextProperties = MakeTextPanel(tbTwoPicturesText1, DM->Generator->Creation->Text2);
        FTwoPicturesTextProperties->SetBackgroundTabVisible(false);
    }
    return *FTwoPicturesTextProperties;
}

void TfMain::ApplyTextPanelsLanguage()
{
    // A panel not built yet takes the language when it is.
    for (TfTextProperties *panel : {FTextProperties.get(), FTwoPicturesTextProperties.get()}) {
        if (!panel)
            continue;
        panel->RefreshColorBoxes();
        panel->ApplyLanguage();
    }
    FStandaloneSending->ApplyLanguage();
}

void TfMain::InstantModeSwitched(eMainWorkMode from, eMainWorkMode to)
{
    if (to == eMainWorkMode::Instant)
        FStandaloneSending->Refresh();
    else if (from == eMainWorkMode::Instant)
        TextProperties().LoadSettings(DM->Generator->Creation->Text1);
}
