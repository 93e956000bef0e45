// The main window's text panels and its instant page.

#include "core/forms/uDM.h"
#include "ui/FR_Main.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/FR_TextProperties.h"
#include "ui/Ufirstshow.h"

#include <QLayout>
#include <QVBoxLayout>

void TfMain::CreateTextPanels()
{
    FTextProperties = std::make_unique<TfTextProperties>(this);
    FStandaloneSending = std::make_unique<TfStandaloneSending>(this);
    connect(FStandaloneSending.get(), &TfStandaloneSending::SendingChanged, this,
            &TfMain::UpdateActionStates);
}

void TfMain::DockTextPanels()
{
    TEffectCreationHelper &inputs = *DM->Generator->Creation;
    FTextProperties->FillFontList();
    tbText->layout()->addWidget(FTextProperties.get());
    FTextProperties->LoadSettings(inputs.Text1);
    FTextProperties->ApplyLanguage();
    new QVBoxLayout(tbTwoPicturesText1);
    CallOnFirstShow(tbTwoPicturesText1, [this] { TwoPicturesTextProperties(); });
    tbInstant->layout()->addWidget(FStandaloneSending.get());
    FStandaloneSending->ApplyLanguage();
    FStandaloneSending->show();
}

TfTextProperties &TfMain::TwoPicturesTextProperties()
{
    if (!FTwoPicturesTextProperties) {
        FTwoPicturesTextProperties = std::make_unique<TfTextProperties>(this);
        TfTextProperties &panel = *FTwoPicturesTextProperties;
        panel.FillFontList();
        tbTwoPicturesText1->layout()->addWidget(&panel);
        panel.LoadSettings(DM->Generator->Creation->Text2);
        panel.SetBackgroundTabVisible(false);
        panel.OnChange = [this](QObject *) { EditorInputChanged(); };
        panel.ApplyLanguage();
        panel.show();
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
        FTextProperties->LoadSettings(DM->Generator->Creation->Text1);
}
