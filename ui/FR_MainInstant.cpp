// The main window's text panels and its instant page.

#include "core/forms/uDM.h"
#include "ui/FR_Main.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/FR_TextProperties.h"

#include <QLayout>
#include <QVBoxLayout>

void TfMain::CreateTextPanels()
{
    FTextProperties = std::make_unique<TfTextProperties>(this);
    FTwoPicturesTextProperties = std::make_unique<TfTextProperties>(this);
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
    FTwoPicturesTextProperties->FillFontList();
    (new QVBoxLayout(tbTwoPicturesText1))->addWidget(FTwoPicturesTextProperties.get());
    FTwoPicturesTextProperties->LoadSettings(inputs.Text2);
    FTwoPicturesTextProperties->SetBackgroundTabVisible(false);
    FTwoPicturesTextProperties->ApplyLanguage();
    tbInstant->layout()->addWidget(FStandaloneSending.get());
    FStandaloneSending->ApplyLanguage();
    FStandaloneSending->show();
}

void TfMain::ApplyTextPanelsLanguage()
{
    for (TfTextProperties *panel : {FTextProperties.get(), FTwoPicturesTextProperties.get()}) {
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
