/*
 * The main window builds its components, wires the toolbar actions to handlers, docks the preview,
 * sending, text, picture-chooser and effect-settings panels into its pages, and derives the work
 * mode from the page shown. Enablement goes through m_actionStates, which holds each action's
 * handled mark and condition together with the state UpdateActionStates sets. The constructor sets
 * the language and runs first-start setup before docking pages and opening the start file; a
 * refused start sets DM->StartAborted and returns early. The destructor detaches everything the
 * longer-lived data module and generator still point to.
 */
#include "ui/FR_Main.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/FR_Question.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_DisplayList.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_EstMemAmount.h"
#include "devices/forms/FR_Sending.h"
#include "generation/Uteffectgenerator.h"
#include "platform/Usystemlanguage.h"
#include "ui/FR_About.h"
#include "ui/FR_EffectSettings.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/FR_MovieExplorer.h"
#include "ui/FR_Preview.h"
#include "ui/FR_SWFExplorer.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/FR_TextProperties.h"
#include "ui/TMainStatusBar.h"
#include "ui/TProgramStyle.h"
#include "ui/TSpotListView.h"
#include "ui/TWorkModeBar.h"
#include "ui/Ufirstshow.h"
#include "ui/logic/Uframesstrip.h"
#include "ui/logic/Umainstart.h"
#include "ui/uTTDragObject.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace {
const QString Section = QStringLiteral("fMain");
constexpr int MsgProgram = 0;
constexpr int MsgRights = 1;
constexpr int MsgError = 172;
constexpr int MsgParametersCaption = 206;
constexpr int MsgSetParameters = 207;
constexpr int MsgParametersRequired = 208;
constexpr int MsgFirstModeName = 261;
constexpr int MsgManualNotOpened = 418;
constexpr int ImageSpotListDaily = 21, ImageSpotListWeekly = 22, ImageSpotList = 20;
// Minimum window size, lowered to the screen's available room in FitMinimumToScreen.
constexpr int MainMinimumWidth = 1024, MainMinimumHeight = 768;

// The panel fills the page, edge to edge.
void DockFilling(QWidget *page, QWidget *panel)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}
} // namespace

TfMain::TfMain(const QStringList &arguments, QWidget *owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("fMain"));
    UseProgramStyle();
    // The system's own face at 8 points, set before the components so that they are made in it.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    BuildMainComponents(this, *this);
    FitMinimumToScreen();

    SetActionHandler(acEdit, &TfMain::acEditExecute);
    SetActionHandler(acPreview, &TfMain::acPreviewExecute);
    SetActionHandler(acSend, &TfMain::acSendExecute);
    SetActionHandler(acInstant, &TfMain::acInstantExecute);
    // The five composition-mode actions share one handler, which reads the mode from the action's
    // data, and they are marked handled just as SetActionHandler marks the others.
    for (QAction *mode : {acModeAuto, acModeDay, acModeWeek, acModeManual1, acModeManual2}) {
        connect(mode, &QAction::triggered, this, [this, mode] { acModeAutoExecute(mode); });
        m_actionStates.SetHandled(mode->objectName());
    }
    SetActionHandler(acAbout, &TfMain::acAboutExecute);
    SetActionHandler(acHelp, &TfMain::acHelpExecute);
    SetActionHandler(acOpenConfFolder, &TfMain::acOpenConfFolderExecute);
    SetActionHandler(acClose, &TfMain::acCloseExecute);
    SetActionHandler(acDisplays, &TfMain::acDisplaysExecute);
    SetActionHandler(acEstMemAmount, &TfMain::acEstMemAmountExecute);
    SetUpFileActions();
    connect(btnCompoMode, &QToolButton::clicked, this, &TfMain::btnCompoModeClick);
    // Changing the page changes the editor-shown part of the action state, so enablement is
    // recomputed.
    connect(pcMain, &QStackedWidget::currentChanged, this, &TfMain::UpdateActionStates);
    // Every wheel turn in the window comes here first.
    qApp->installEventFilter(this);
    // The raster engine splits a long fill (a scroll bar's groove, a large gradient) over the
    // shared pool's threads, and its first such fill starts them all. For this window's sizes
    // that costs more processor time than it saves: one worker runs the pieces in turn.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    // Both previews, the sending window and the effect settings exist before the language is set
    // below, even when the start is later aborted.
    FPreview = std::make_unique<TfPreview>(this);
    FEditorPreview = std::make_unique<TfPreview>(this);
    FSending = std::make_unique<TfSending>(this, nullptr, dcComposition);
    connect(FSending.get(), &TfSending::SendingChanged, this, &TfMain::UpdateActionStates);
    CreateTextPanels();
    FEffectSettings = std::make_unique<TfEffectSettings>();
    SetUpSpotList();
    SetUpFramesStrip();

    setWindowTitle(QString::fromLatin1(Identity::ApplicationTitle));
    acOpenConfFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12));
    BuildLanguageMenu();

    // A first start speaks the system's language, and keeps it.
    if (DM->AppSettings.LanguageCode.isEmpty())
        DM->AppSettings.LanguageCode = LanguageCodeForLocale(SystemMessagesLocale());
    // SetLanguage loads the code stored in the settings; the menu check marks and the window's
    // texts then follow it.
    DM->SetLanguage();
    MarkLanguageInUse();
    TranslateControl(DM->LanguageChanger, this, Section);

    // An unconfigured program runs the first-start steps. Refusing them aborts the start, and the
    // return below leaves the pages undocked.
    if (!DM->Configured && !RunFirstRunSetup())
        DM->StartAborted = true;
    if (DM->StartAborted)
        return;

    DockPages();
    SetUpEffectEditor();
    CreateEffectTiles();
    UpdateFramesPanelHeight();
    FCellWidth = FrameCellWidthFor(DM->Composition.Size.PixelWidth, FrameCellWidth());
    pcMain->setCurrentWidget(tbEdtAndPrv);
    pcTwoImages->setCurrentIndex(0);
    pcEffAndPrev->setCurrentWidget(tbEffects);
    CheckWorkMode(eMainWorkMode::Edit);
    FSpotDigits = 1;
    UpdateStatusTexts();

    // A composition file given among the arguments is opened, and failing to open it aborts the
    // start; without one, a single spot is added to the composition.
    if (const std::optional<QString> file = StartFileArgument(arguments)) {
        if (!OpenCompositionFile(*file))
            DM->StartAborted = true;
    } else {
        DM->Composition.AddSpot();
        RefreshSpotList();
    }
    UpdateActionStates();
}

TfMain::~TfMain()
{
    m_destroying = true;
    // The language list outlives the window; its items are the window's.
    for (TLangData &lang : DM->LanguageChanger.Languages) {
        // Only items still parented to the language menu are deleted, and the pointer is cleared
        // so the outliving list keeps no dangling item.
        if (lang.MenuItem && lang.MenuItem->parent() == mLanguage) {
            delete lang.MenuItem;
            lang.MenuItem = nullptr;
        }
    }
    FWorkSpot.Frames.clear();
    // The generator outlives the window: nothing of the window may stay in its catalogue or its
    // callbacks. The panels docked into the explorers go before the explorers.
    DM->Generator->OnPicturesFromFlash = nullptr;
    DM->Generator->OnPicturesFromMovie = nullptr;
    for (TEffect &effect : DM->Generator->Effects)
        for (TEffectVar &variant : effect.Variants)
            variant.Tile = nullptr;
    FEffectSettings.reset();
    FTextProperties.reset();
    FImageExplorer.reset();
    FSWFExplorer.reset();
    FMovieExplorer.reset();
}

void TfMain::FitMinimumToScreen()
{
    const QScreen *shown = screen();
    if (!shown)
        return;
    // Before the window is framed, the margins are unknown and count as zero.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = shown->availableGeometry().size().shrunkBy(frame);
    // Example: an available area of 1366 x 728 with 8-pixel side and bottom frames and a 30-pixel
    // title bar leaves 1350 x 690 of room, so the minimum becomes 1024 x 690.
    const QSize least = QSize(MainMinimumWidth, MainMinimumHeight).boundedTo(room);
    // Set only on a change, so the many show and move events reset nothing needlessly.
    if (minimumSize() != least)
        setMinimumSize(least);
}

void TfMain::WatchScreen()
{
    // Once: the window's own surface exists from its first showing on.
    if (m_screenWatched || !windowHandle())
        return;
    m_screenWatched = true;
    const auto watch = [this](QScreen *now) {
        // The connection to the previous screen is dropped first, so only changes to the current
        // screen's available area reach FitMinimumToScreen.
        disconnect(m_screenArea);
        if (now)
            m_screenArea =
                connect(now, &QScreen::availableGeometryChanged, this, &TfMain::FitMinimumToScreen);
        FitMinimumToScreen();
    };
    connect(windowHandle(), &QWindow::screenChanged, this, watch);
    // Called once by hand for the screen the window is on now, which screenChanged would not
    // report.
    watch(windowHandle()->screen());
}

void TfMain::showEvent(QShowEvent *event)
{
    // Runs on every show; WatchScreen itself acts only once.
    WatchScreen();
    FitMinimumToScreen();
    QMainWindow::showEvent(event);
}

void TfMain::moveEvent(QMoveEvent *event)
{
    // A window manager tells the frame's size once it has framed the window.
    FitMinimumToScreen();
    QMainWindow::moveEvent(event);
}

bool TfMain::RunFirstRunSetup()
{
    TFirstRunSteps steps;
    steps.AskToSetUp = [] {
        return TfQuestion::Ask(LngMessages[MsgSetParameters], LngMessages[MsgParametersRequired], false,
                               nullptr, LngMessages[MsgParametersCaption]);
    };
    steps.ChooseDisplay = [this]() -> std::optional<TDisplayChoice> {
        TfDisplaysKindAndSize dialog(this, true);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The dialog's kind and board type are narrowed to one byte each.
        return TDisplayChoice{dialog.GetWidth(), dialog.GetHeight(), uint8_t(dialog.GetKind()),
                              uint8_t(dialog.GetBoardType())};
    };
    steps.SaveSettings = [] { DM->SaveConfig(); };
    // A false return leaves Configured unchanged, and the constructor then aborts the start.
    if (!::RunFirstRunSetup(DM->Composition, *DM->Generator, steps))
        return false;
    DM->Configured = true;
    return true;
}

void TfMain::DockPages()
{
    tbPreview->layout()->addWidget(FPreview.get());
    FEditorPreview->SetPlayerVisible(false);
    // pEditor's layout must be a QBoxLayout for this cast; the editor's preview takes its stretch
    // and hides the player.
    static_cast<QBoxLayout *>(pEditor->layout())->addWidget(FEditorPreview.get(), 1);
    // Docked, the sending window is a page and translates itself.
    FSending->setParent(tbSending, Qt::Widget);
    MarkSelfTranslating(FSending.get());
    tbSending->layout()->addWidget(FSending.get());
    FSending->show();
    FSending->ApplyLanguage();
    DockTextPanels();
    // The two picture choosers are built on the first showing of their pages, through
    // PictureChooser.
    CallOnFirstShow(tbTwoPictures1, [this] { FirstPictureChooser(); });
    CallOnFirstShow(tbTwoPictures2, [this] { SecondPictureChooser(); });
    DockFilling(tbTwoPicturesEffectSettings, FEffectSettings.get());
    FEffectSettings->ApplyLanguage();
}

TfImageChooser &TfMain::FirstPictureChooser()
{
    return PictureChooser(FFirstPictureChooser, tbTwoPictures1);
}

TfImageChooser &TfMain::SecondPictureChooser()
{
    return PictureChooser(FSecondPictureChooser, tbTwoPictures2);
}

TfImageChooser &TfMain::PictureChooser(std::unique_ptr<TfImageChooser> &chooser, QWidget *page)
{
    // Built only once; later calls return the same chooser, so the first-show callback and every
    // other caller share it.
    if (!chooser) {
        chooser = std::make_unique<TfImageChooser>();
        DockFilling(page, chooser.get());
        // Both two-picture pages offer the fill and the swap, and their changes and swaps go to
        // the main window's handlers.
        chooser->SetBackgroundFillAvailable(true);
        chooser->SetSwapVisible(true);
        chooser->OnChange = [this](QObject *) { TwoPictureInputChanged(); };
        chooser->OnSwap = [this](QObject *) { SwapTwoPictures(); };
        chooser->ApplyLanguage();
        chooser->show();
    }
    return *chooser;
}

void TfMain::SetActionHandler(QAction *action, void (TfMain::*handler)())
{
    connect(action, &QAction::triggered, this, handler);
    m_actionStates.SetHandled(action->objectName());
    // Only this action's state changes; the others keep theirs.
    action->setEnabled(m_actionStates.Enabled(action->objectName()));
}

void TfMain::SetActionCondition(QAction *action, bool holds)
{
    m_actionStates.SetCondition(action->objectName(), holds);
    // Only this action is refreshed; the others keep the enablement from the last
    // UpdateActionStates.
    action->setEnabled(m_actionStates.Enabled(action->objectName()));
}

bool TfMain::IsSending() const
{
    // Either the docked sending page or the standalone sending window, where one exists, counts as
    // sending.
    return (FSending && FSending->IsSending()) || (FStandaloneSending && FStandaloneSending->IsSending());
}

void TfMain::UpdateActionStates()
{
    // The three facts in the order the state takes them: sending, editor page shown, generating.
    m_actionStates.SetState({IsSending(), pcMain->currentWidget() == tbEditor, m_generating});
    for (QAction *action : Actions)
        action->setEnabled(m_actionStates.Enabled(action->objectName()));
    // A tile changes the composition; the editor's tiles wait for the generation under way.
    sbEffects->widget()->setEnabled(CompositionChangeAllowed());
    sbEditorEffects->widget()->setEnabled(!m_generating);
    // The mode button follows acModeAuto's enablement.
    btnCompoMode->setEnabled(acModeAuto->isEnabled());
}

eMainWorkMode TfMain::WorkMode() const
{
    // Not stored: the page shown tells it, as the checked action does.
    if (pcMain->currentWidget() == tbSending)
        return eMainWorkMode::Send;
    if (pcMain->currentWidget() == tbInstant)
        return eMainWorkMode::Instant;
    if (pcMain->currentWidget() == tbEdtAndPrv && pcEffAndPrev->currentWidget() == tbPreview)
        return eMainWorkMode::Preview;
    return eMainWorkMode::Edit;
}

void TfMain::CheckWorkMode(eMainWorkMode mode)
{
    QAction *const actions[] = {acEdit, acPreview, acSend, acInstant};
    // Each mode's action is checked only when its index equals the mode, so the array must list
    // the actions in eMainWorkMode order.
    for (int i = 0; i < MainWorkModeCount; ++i)
        actions[i]->setChecked(i == int(mode));
    ToolBar1->update();
    ToolBar3->update();
}

void TfMain::ShowWorkModeView(const TWorkModeView &view)
{
    // Each part of the view is optional, and a part that is not set keeps what is shown.
    if (view.ShowPreview)
        pcEffAndPrev->setCurrentWidget(*view.ShowPreview ? tbPreview : tbEffects);
    if (view.ShowEditControls)
        for (QWidget *w : {pFrameControl, scbFrames, static_cast<QWidget *>(tbSpots), pCompoMode})
            w->setVisible(*view.ShowEditControls);
    // The page index is the enum's value, so the enum must follow pcMain's page order; the assert
    // checks two of its values.
    static_assert(int(eMainPage::EditAndPreview) == 0 && int(eMainPage::Instant) == 3);
    pcMain->setCurrentIndex(int(view.Page));
}

void TfMain::SwitchWorkMode(eMainWorkMode mode)
{
    const bool spotSelected = !lvSpots->selectedItems().isEmpty();
    const TWorkModeSwitch change = WorkModeSwitch(mode, spotSelected, DM->Composition.GetFrameCount());
    if (!change.Allowed) {
        // The clicked action has toggled its own check; the mode shown stays.
        CheckWorkMode(WorkMode());
        if (change.Message != 0)
            ShowErrorMessage(LngMessages[change.Message]);
        return;
    }
    // Read before the view changes, since WorkMode derives the mode from the page shown.
    const eMainWorkMode previous = WorkMode();
    ShowWorkModeView(change.View);
    CheckWorkMode(mode);
    InstantModeSwitched(previous, mode);
    if (mode == eMainWorkMode::Preview) {
        // Preview plays the first of the selected spots.
        FPreview->SetSpot(&DM->Composition, lvSpots->indexOfTopLevelItem(lvSpots->selectedItems().first()));
        FPreview->Play();
    }
}

void TfMain::acEditExecute()
{
    SwitchWorkMode(eMainWorkMode::Edit);
}
void TfMain::acPreviewExecute()
{
    SwitchWorkMode(eMainWorkMode::Preview);
}
void TfMain::acSendExecute()
{
    SwitchWorkMode(eMainWorkMode::Send);
}
void TfMain::acInstantExecute()
{
    SwitchWorkMode(eMainWorkMode::Instant);
}

void TfMain::acModeAutoExecute(QAction *mode)
{
    // The mode code comes from the action's data; it is saved to the configuration at once, and
    // the spot list is redrawn for it.
    DM->Composition.SetMode(uint8_t(mode->data().toInt()));
    UpdateStatusTexts();
    DM->SaveConfig();
    RefreshSpotList();
}

void TfMain::btnCompoModeClick()
{
    // The mode menu opens below the button's left edge.
    pmCompoMode->popup(btnCompoMode->mapToGlobal(btnCompoMode->rect().bottomLeft()));
}

void TfMain::UpdateStatusTexts()
{
    const TSizeHelper &size = DM->Composition.Size;
    sbMain->Panel(2)->setText(DisplaySizeText(size.Width, size.Height, size.PixelWidth, size.PixelHeight));
    sbMain->Panel(4)->setText(DisplayTypeName(size.DisplayType));
    sbMain->Panel(6)->setText(BoardTypeName(size.BoardType));
    UpdateStatusPanelWidths();
    UpdateSpotListIcon();
    const QAction *modes[] = {acModeAuto, acModeDay, acModeWeek, acModeManual1, acModeManual2};
    const int mode = DM->Composition.Mode;
    // A mode beyond the named ones leaves the button's text and icon as they were. Mode n takes
    // message MsgFirstModeName + n, so mode 2 uses message 263.
    if (mode < CompositionModeCount) {
        btnCompoMode->setText(LngMessages[MsgFirstModeName + mode]);
        btnCompoMode->setIcon(modes[mode]->icon());
    }
}

void TfMain::UpdateStatusPanelWidths()
{
    sbMain->UpdatePanelWidths();
}

void TfMain::UpdateSpotListIcon()
{
    int index = -1;
    switch (DM->Composition.Mode) {
    case ecmDaily:
        index = ImageSpotListDaily;
        break;
    case ecmWeekly:
        index = ImageSpotListWeekly;
        break;
    case ecmAutomatic:
    case ecmManual1:
    case ecmManual2:
        index = ImageSpotList;
        break;
    // Any other mode keeps the icon already set.
    default:
        return;
    }
    // The index is also kept as a property of the action.
    acSpotList->setProperty("ImageIndex", index);
    acSpotList->setIcon(DM->il24x24Std.Icon(index));
}

void TfMain::BuildLanguageMenu()
{
    std::vector<TLangData> &languages = DM->LanguageChanger.Languages;
    // The language in use is marked: one of several.
    auto *group = new QActionGroup(mLanguage);
    for (size_t i = 0; i < languages.size(); ++i) {
        auto *item = new QAction(languages[i].Name, mLanguage);
        // Items are named MENULANG0, MENULANG1 and so on, by their place in the list.
        item->setObjectName(QStringLiteral("MENULANG%1").arg(i));
        item->setCheckable(true);
        group->addAction(item);
        item->setIcon(DM->il16x16.Icon(languages[i].ImageIndex));
        connect(item, &QAction::triggered, this, [this, item] { LanguageMenuClick(item); });
        mLanguage->addAction(item);
        // The language record points to its menu item; LanguageMenuClick finds the language by
        // this pointer, and the destructor deletes the item.
        languages[i].MenuItem = item;
    }
}

void TfMain::MarkLanguageInUse()
{
    for (const TLangData &lang : DM->LanguageChanger.Languages)
        if (lang.MenuItem)
            lang.MenuItem->setChecked(lang.Code == DM->LanguageChanger.LoadedCode());
}

void TfMain::LanguageMenuClick(QAction *item)
{
    const std::vector<TLangData> &languages = DM->LanguageChanger.Languages;
    const auto lang = std::find_if(languages.begin(), languages.end(),
                                   [item](const TLangData &l) { return l.MenuItem == item; });
    // A click on an item that belongs to no language changes nothing.
    if (lang == languages.end())
        return;
    // The new code is stored in the settings before SetLanguage, which loads it; every docked
    // panel is then translated in turn.
    DM->AppSettings.LanguageCode = lang->Code;
    DM->SetLanguage();
    MarkLanguageInUse();
    TranslateControl(DM->LanguageChanger, this, Section);
    FPreview->ApplyLanguage();
    FEditorPreview->ApplyLanguage();
    // Choosers not built yet take the language when they are.
    for (TfImageChooser *chooser : {FFirstPictureChooser.get(), FSecondPictureChooser.get()})
        if (chooser)
            chooser->ApplyLanguage();
    FEffectSettings->ApplyLanguage();
    FSending->ApplyLanguage();
    ApplyEffectEditorLanguage();
    ApplyTextPanelsLanguage();
    UpdateStatusTexts();
    RefreshSpotList();
}

void TfMain::acAboutExecute()
{
    TFAbout about(this, QString(), LngMessages[MsgRights], DM->AppVersion,
                  QString::fromLatin1(Identity::ApplicationTitle), LngMessages[MsgProgram]);
    about.exec();
}

void TfMain::acHelpExecute()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    // The manual in the settings' language is tried first, then the English one, and the first
    // that exists is opened.
    for (const QString &code : {DM->AppSettings.LanguageCode, QStringLiteral("EN")}) {
        const QString manual = folder.filePath(QStringLiteral("TVX Pixmere %1.pdf").arg(code));
        if (QFileInfo::exists(manual)) {
            // A desktop without a program for PDF files says so only on the standard error.
            if (!ShellOpen(manual))
                ShowErrorMessage(
                    FormatMessage(MsgManualNotOpened, qUtf8Printable(QDir::toNativeSeparators(manual))));
            return;
        }
    }
    // Neither manual exists.
    ShowErrorMessage(LngMessages[MsgError]);
}

void TfMain::acOpenConfFolderExecute()
{
    ShellOpen(DM->AppDataDir);
}

void TfMain::acCloseExecute()
{
    close();
}

void TfMain::acDisplaysExecute()
{
    // Disabled while either sending window sends: its sender reads the display list.
    {
        // Scoped so that the list dialog is destroyed before the sending windows reread the
        // display list.
        TfDisplayList list(this);
        list.exec();
    }
    FSending->FillDisplayList();
    if (FStandaloneSending)
        FStandaloneSending->RefreshDisplays();
}

void TfMain::acEstMemAmountExecute()
{
    EstimateMemoryUsage(this);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // The sender reads the composition and the display list until it ends; frames waiting in the
    // effect editor leave it only through its OK or Cancel.
    if (IsSending() || pcMain->currentWidget() == tbEditor || !QuerySaveChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *target = qobject_cast<QWidget *>(watched);
        // Only the vertical part is routed; a routed turn is consumed and never reaches the widget
        // under the mouse.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (target && RouteWheel(target, wheel->angleDelta().y()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfMain::RouteWheel(QWidget *target, int delta)
{
    // Horizontal turns have no vertical part; they stay with the control.
    if (delta == 0 || target->window() != this || !isVisible())
        return false;
    // A widget counts as inside an area when it is that area or one of its descendants.
    auto inside = [target](const QWidget *area) { return area == target || area->isAncestorOf(target); };
    if (inside(sbEditorEffects) || inside(sbEffects)) {
        // The turn scrolls whichever tile area holds the widget, by a step m_wheel computes from
        // the delta and FFramesPerView.
        QScrollBar *bar = (inside(sbEditorEffects) ? sbEditorEffects : sbEffects)->verticalScrollBar();
        bar->setValue(bar->value() + m_wheel.Scroll(eWheelTarget::EffectTiles, delta, FFramesPerView));
        return true;
    }
    // On the edit page every other turn pages the frames strip; the other pages keep their own.
    if (!inside(tbEdtAndPrv))
        return false;
    sbFrames->setValue(sbFrames->value() + m_wheel.Scroll(eWheelTarget::Frames, delta, FFramesPerView));
    return true;
}
