// The effect editor page of the main window: the source of the chosen effect and its editors,
// the live still preview, the generation of a variant's frames into the editor preview, and OK
// and Cancel, which insert the frames into the selected spot or drop them.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FR_EffectSettings.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/FR_Main.h"
#include "ui/FR_MovieContentExtractor.h"
#include "ui/FR_MovieExplorer.h"
#include "ui/FR_Preview.h"
#include "ui/FR_SWFContentExtractor.h"
#include "ui/FR_SWFExplorer.h"
#include "ui/FR_TextProperties.h"
#include "ui/Utabvisibility.h"
#include "ui/logic/Ueffectflow.h"

#include <QFileInfo>
#include <QLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace {
constexpr int MsgNoFramesGenerated = 74;
constexpr int MsgChooseSpot = 291;
constexpr int MsgSpotWouldOverflow = 395;

// The still preview does not depend on the variant; these stand for any.
constexpr int PreviewEffect = 0, PreviewVariant = 1;

// The explorer of a source, made and docked into its page the first time the source is chosen.
template <typename TExplorer>
TExplorer &ExplorerOnPage(std::unique_ptr<TExplorer> &explorer, QWidget *page,
                          const std::function<void()> &changed)
{
    if (!explorer) {
        explorer = std::make_unique<TExplorer>();
        page->layout()->addWidget(explorer.get());
        explorer->OnFileChange = [changed](QObject *) { changed(); };
    }
    return *explorer;
}
} // namespace

void TfMain::SetUpEffectEditor()
{
    const std::pair<QRadioButton *, void (TfMain::*)()> sources[] = {
        {rbText, &TfMain::rbTextClick},
        {rbImage, &TfMain::rbImageClick},
        {rbTwoPictures, &TfMain::rbTwoPicturesClick},
        {rbSWF, &TfMain::rbSWFClick},
        {rbMovie, &TfMain::rbMovieClick}};
    // Each runs when its button becomes checked.
    for (const auto &[button, handler] : sources)
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    SetActionHandler(acInsertFramesOk, &TfMain::acInsertFramesOkExecute);
    SetActionHandler(acInsertFramesCancel, &TfMain::acInsertFramesCancelExecute);
    FEffectSettings->OnChange = [this](QObject *) { EditorInputChanged(); };
    TEffectGenerator &generator = *DM->Generator;
    generator.OnPicturesFromFlash = [this](QObject *) { ExtractSWFFrames(); };
    generator.OnPicturesFromMovie = [this](QObject *) { ExtractMovieFrames(); };
}

void TfMain::ApplyEffectEditorLanguage()
{
    RefreshEffectTiles();
    if (FCurrentEffect != -1)
        ShowEffectVariants(FCurrentEffect);
    if (FImageExplorer)
        FImageExplorer->ApplyLanguage();
    if (FSWFExplorer)
        FSWFExplorer->ApplyLanguage();
    if (FMovieExplorer)
        FMovieExplorer->ApplyLanguage();
}

void TfMain::EffectTileClick(int effectNumber, int)
{
    if (!CompositionChangeAllowed() || m_generating)
        return;
    if (!SelectedSpot()) {
        ShowInfoMessage(LngMessages[MsgChooseSpot]);
        return;
    }
    const int index = effectNumber - 1;
    TEffect &effect = DM->Generator->Effects[size_t(index)];
    TEffectCreationHelper &inputs = *DM->Generator->Creation;
    inputs.EffectId = effect.Id;
    if (effect.Id == eefManyLines) {
        RunManyLines();
        return;
    }
    inputs.PictureSet = effect.PictureSet;
    FillEffectOptionLists(index);
    ShowEffectVariants(index);
    FCurrentEffect = index;
    // A dark display in place of what the preview showed last; then the still of the inputs.
    DropGeneratedFrames();
    ShowEffectInputs(index);
    UpdateLivePreview(true);
    if (FImageExplorer)
        FImageExplorer->SetMultiSelect(inputs.PictureSet);
    pcMain->setCurrentWidget(tbEditor);
}

void TfMain::FillEffectOptionLists(int effectIndex)
{
    const TSizeHelper &size = DM->Composition.Size;
    FillStripOptions(DM->Generator->Effects[size_t(effectIndex)], size.PixelWidth, size.PixelHeight);
}

void TfMain::ShowEffectInputs(int effectIndex)
{
    TEffect &effect = DM->Generator->Effects[size_t(effectIndex)];
    const uint8_t mask = effect.ContentMask;
    rbText->setVisible(mask & eckText);
    rbImage->setVisible(mask & eckPicture);
    rbTwoLInes->setVisible(mask & eckTwoLines);
    rbTwoPictures->setVisible(mask & eckTwoPictures);
    rbSWF->setVisible(mask & eckFlash);
    rbMovie->setVisible(mask & eckMovie);
    TextProperties().SetBackgroundTabVisible(HasTextBackground(effect.Id));
    TextProperties().RefreshSelectedFrame();

    const uint8_t source = FirstSource(mask);
    const bool hasSettings = !effect.Settings.empty();
    QRadioButton *button = nullptr;
    QWidget *page = nullptr;
    switch (source) {
    case eckText:
        button = rbText;
        page = tbText;
        break;
    case eckPicture:
        button = rbImage;
        page = tbImageExplorer;
        break;
    case eckTwoPictures:
        button = rbTwoPictures;
        page = tbTwoImages;
        break;
    case eckFlash:
        button = rbSWF;
        page = tbSWFExplorer;
        break;
    case eckMovie:
        button = rbMovie;
        page = tbMovieExplorer;
        break;
    default:
        break;
    }
    if (button) {
        // Its handler runs only when it was not checked before.
        button->setChecked(true);
        pcEditors->setCurrentWidget(page);
    }
    if (source == eckText) {
        TextProperties().SetEffectSettingsTabVisible(hasSettings);
        if (hasSettings) {
            TextProperties().EffectSettingsPage()->layout()->addWidget(FEffectSettings.get());
            FEffectSettings->Build(effect.Settings);
        }
    } else if (source == eckTwoPictures) {
        SetTabShown(pcTwoImages, tbTwoPicturesEffectSettings, hasSettings);
        if (hasSettings) {
            TextProperties().SetEffectSettingsTabVisible(false);
            tbTwoPicturesEffectSettings->layout()->addWidget(FEffectSettings.get());
            FEffectSettings->Build(effect.Settings);
        }
    }
    pEditors->setFixedHeight(EditorsHeight(source, hasSettings, FEffectSettings->NeededHeight()));
    pEffectInputChoice->setVisible(SourceChoiceVisible(mask));
}

bool TfMain::DockTextPanel(QWidget *page)
{
    QWidget *panel = &TextProperties();
    if (panel->parentWidget() == page)
        return false;
    if (QWidget *old = panel->parentWidget(); old && old->layout())
        old->layout()->removeWidget(panel);
    if (!page->layout())
        MainForm::Lay(page, false);
    page->layout()->addWidget(panel);
    panel->show();
    return true;
}

void TfMain::rbTextClick()
{
    pcEditors->setCurrentWidget(tbText);
    pEditors->setFixedHeight(EditorsHeight(eckText, false, 0));
    if (DockTextPanel(tbText)) {
        TextProperties().LoadSettings(DM->Generator->Creation->Text1);
        // Shown again only for effects that draw the text's background.
        TextProperties().SetBackgroundTabVisible(
            FCurrentEffect < 0 || HasTextBackground(DM->Generator->Effects[size_t(FCurrentEffect)].Id));
    }
    ShowSourceStill();
}

bool TfMain::DockTextPanelOnExplorer(TfPreviewExplorer &explorer)
{
    if (!DockTextPanel(explorer.SettingsPage()))
        return false;
    // The explorer's picture is the background.
    TextProperties().SetBackgroundTabVisible(false);
    explorer.SetSettingsTabVisible(true);
    return true;
}

void TfMain::rbImageClick()
{
    TfImageExplorer &explorer =
        ExplorerOnPage(FImageExplorer, tbImageExplorer, [this] { ExplorerInputChanged(); });
    if (DockTextPanelOnExplorer(explorer))
        TextProperties().LoadSettings(DM->Generator->Creation->Text1);
    explorer.SetMultiSelect(DM->Generator->Creation->PictureSet);
    pcEditors->setCurrentWidget(tbImageExplorer);
    pEditors->setFixedHeight(EditorsHeight(eckPicture, false, 0));
    ShowSourceStill();
}

void TfMain::rbTwoPicturesClick()
{
    DockTextPanel(tbTwoPicturesText);
    pcEditors->setCurrentWidget(tbTwoImages);
    ShowSourceStill(true);
}

void TfMain::rbSWFClick()
{
    DockTextPanelOnExplorer(ExplorerOnPage(FSWFExplorer, tbSWFExplorer, [this] { ExplorerInputChanged(); }));
    pcEditors->setCurrentWidget(tbSWFExplorer);
    ShowSourceStill();
}

void TfMain::rbMovieClick()
{
    DockTextPanelOnExplorer(
        ExplorerOnPage(FMovieExplorer, tbMovieExplorer, [this] { ExplorerInputChanged(); }));
    pcEditors->setCurrentWidget(tbMovieExplorer);
    ShowSourceStill();
}

uint8_t TfMain::GetContentKind() const
{
    return ContentKindOf({rbText->isChecked(), rbImage->isChecked(), rbTwoPictures->isChecked(),
                          rbSWF->isChecked(), rbMovie->isChecked()});
}

TEditorSources TfMain::EditorSources()
{
    TEditorSources sources;
    if (FImageExplorer) {
        sources.PictureFile = FImageExplorer->FileName();
        FImageExplorer->GetSelectedFiles(sources.SelectedPictures);
        sources.PicturePlacement = FImageExplorer->Placement();
        sources.PictureBackColor = FImageExplorer->BackColor();
    }
    const auto option = [](const TfImageChooser &c) {
        return TPictureOption{c.Path(), c.Placement(), c.BackColor(), c.ColorOnly()};
    };
    sources.First = option(FirstPictureChooser());
    sources.Second = option(SecondPictureChooser());
    if (FSWFExplorer) {
        sources.FlashFile = FSWFExplorer->FileName();
        sources.FlashBackColor = FSWFExplorer->BackColor();
    }
    if (FMovieExplorer)
        sources.MovieFile = FMovieExplorer->FileName();
    return sources;
}

uint8_t TfMain::CollectEffectInputs(int effectIndex, int variantIndex)
{
    TEffectCreationHelper &inputs = *DM->Generator->Creation;
    const uint8_t kind = GetContentKind();
    PrepareEffectInputs(DM->Generator->Effects[size_t(effectIndex)], variantIndex, kind, inputs);
    if (kind == 0)
        return ercNoSource;
    if (kind == eckText)
        return TextProperties().StoreSettings();
    const uint8_t result = CollectSourceInputs(kind, EditorSources(), inputs,
                                               [](const QString &path) { return QFileInfo::exists(path); });
    if (result != ercSuccess)
        return result;
    // The text goes over the pictures too; its own checks do not stop them.
    TextProperties().StoreSettings();
    return ercSuccess;
}

void TfMain::SetGenerating(bool generating)
{
    m_generating = generating;
    UpdateActionStates();
}

void TfMain::GenerateEffectFrames(int effectIndex, int variantIndex)
{
    if (m_generating)
        return;
    uint8_t result = CollectEffectInputs(effectIndex, variantIndex);
    QStringList unread;
    if (result == ercSuccess) {
        TEffectGenerator &generator = *DM->Generator;
        // While an extractor runs, the frames before are not shown as if they were still there.
        DropGeneratedFrames();
        SetGenerating(true);
        generator.Generate(result);
        SetGenerating(false);
        unread = generator.UnreadPictures;
        FEditorPreview->SetSpot(nullptr);
        if (result == ercSuccess)
            generator.AddFramesToSpot(FWorkSpot, false);
        else
            // What a failed renderer left behind must not reach a spot.
            generator.Frames.clear();
        FEditorPreview->SetSpot(&FWorkSpot);
        FEditorPreview->Play();
    }
    // A picture that could not be read is named, whether it failed the generation or was left out.
    if (!unread.isEmpty() && (result == ercSuccess || result == ercFileError))
        ShowErrorMessage(UnreadPicturesText(unread));
    else if (result != ercSuccess)
        ShowErrorCodeMessage(result);
}

void TfMain::UpdateLivePreview(bool rebuild)
{
    // The inputs belong to the generation under way until it ends.
    if (m_generating || CollectEffectInputs(PreviewEffect, PreviewVariant) != ercSuccess)
        return;
    TBitmap24 still;
    DM->Generator->RenderPreview(still, &rebuild);
    FEditorPreview->ShowBitmap(still);
    DM->Generator->Frames.clear();
}

void TfMain::ShowSourceStill(bool rebuild)
{
    // The frames of a generation under way are shown when it ends.
    if (m_generating)
        return;
    // What the preview showed, a still or generated frames, belongs to the source before; OK must
    // not insert frames that are no longer shown, also when the new source has no still yet.
    DropGeneratedFrames();
    UpdateLivePreview(rebuild);
}

void TfMain::DropGeneratedFrames()
{
    // The preview lets go of the frames before they go, and is bound again to the emptied work
    // spot, which gives it the dark display of the composition's size.
    FEditorPreview->Pause();
    FEditorPreview->SetSpot(nullptr);
    FWorkSpot.Frames.clear();
    DM->Generator->Frames.clear();
    FWorkSpot.SetDisplaySize(&DM->Composition.Size);
    FEditorPreview->SetSpot(&FWorkSpot);
    FEditorPreview->ClearView();
}

void TfMain::EditorInputChanged()
{
    UpdateLivePreview();
}

void TfMain::TwoPictureInputChanged()
{
    UpdateLivePreview(true);
}

void TfMain::ExplorerInputChanged()
{
    UpdateLivePreview();
}

void TfMain::SwapTwoPictures()
{
    TEffectCreationHelper &inputs = *DM->Generator->Creation;
    SwapPictures(inputs);
    FirstPictureChooser().SetPicture(inputs.Picture1.BackColor, inputs.Picture1.Placement,
                                     inputs.Picture1.Path);
    SecondPictureChooser().SetPicture(inputs.Picture2.BackColor, inputs.Picture2.Placement,
                                      inputs.Picture2.Path);
    TwoPictureInputChanged();
}

void TfMain::ExtractSWFFrames()
{
    TfSWFContentExtractor::Run(this, *DM->Generator);
}

void TfMain::ExtractMovieFrames()
{
    TfMovieContentExtractor::Run(this, *DM->Generator);
}

void TfMain::acInsertFramesOkExecute()
{
    TEffectGenerator &generator = *DM->Generator;
    TSpot *spot = SelectedSpot();
    const size_t spotFrames = spot ? spot->Frames.size() : 0;
    switch (InsertOutcome(spot != nullptr, spotFrames, generator.Frames.size())) {
    case eInsertOutcome::NoFrames:
        ShowWarningMessage(LngMessages[MsgNoFramesGenerated]);
        return;
    case eInsertOutcome::OverLimit:
        // The operator keeps the frames and may drop them with Cancel or pick a shorter variant.
        ShowWarningMessage(FormatMessage(MsgSpotWouldOverflow, int(spotFrames + generator.Frames.size())));
        return;
    case eInsertOutcome::Inserted: {
        const TSpotChange change(*this);
        generator.AddFramesToSpot(*spot, true);
        spot->SetModified();
        break;
    }
    case eInsertOutcome::NoSpot:
        break;
    }
    RefreshSpotList();
    LeaveEditor();
}

void TfMain::acInsertFramesCancelExecute()
{
    LeaveEditor();
}

void TfMain::LeaveEditor()
{
    if (FMovieExplorer)
        FMovieExplorer->StopPreview();
    FEditorPreview->SetSpot(nullptr);
    FWorkSpot.Frames.clear();
    DM->Generator->Frames.clear();
    pcMain->setCurrentWidget(tbEdtAndPrv);
}
