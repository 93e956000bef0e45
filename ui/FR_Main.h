#pragma once
// The main window. It hosts the pages of the four work modes (edit and preview, the effect
// editor, sending, instant), the work-mode tabs, the menus, the composition-mode button, the
// language menu and the status bar, and it decides the start: the first-run setup of the display
// settings and the composition file named on the command line.
//
// The window is one class told in several parts, each in units of its own: the start, pages,
// work modes, language and status bar here; the spot list in FR_MainSpots.cpp; the file actions
// in FR_MainFile.cpp; the frames strip and the effect chooser and editor in theirs. A part
// declares its methods below, defines them in its units and connects each of its actions with
// SetActionHandler, so that the rules of what is enabled when (ui/logic/Umainactions.h) cover it.

#include "core/Utspot.h"
#include "platform/TBitmap24.h"
#include "platform/TRandomSource.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_MainForm.h"
#include "ui/logic/Umainactions.h"
#include "ui/logic/Umainwheel.h"
#include "ui/logic/Umainworkmodes.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <memory>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QRect;
class QTimer;
class QTreeWidgetItem;
class TfEffectSettings;
class TfImageChooser;
class TfImageExplorer;
class TfMovieExplorer;
class TfPreviewExplorer;
class TfSWFExplorer;
struct TEditorSources;
struct TEffectTextOptions;
class TfPreview;
class TfSending;
class TfStandaloneSending;
class TfTextProperties;
class TTDragObject;

class TfMain : public QMainWindow, protected TMainComponents
{
    Q_OBJECT
public:
    // arguments: the program's command line; a single argument names the composition to open.
    explicit TfMain(const QStringList &arguments, QWidget *owner = nullptr);
    ~TfMain() override;

    // The composition mode's texts on the status bar and the mode button.
    void UpdateStatusTexts();
    void UpdateStatusPanelWidths();
    void UpdateSpotListIcon();
    void BuildLanguageMenu();
    void LanguageMenuClick(QAction *item);

    // The work mode shown: the checked work-mode action.
    eMainWorkMode WorkMode() const;
    // A docked sending window (the sending page's or the instant page's) is sending: nothing may
    // change the composition or the displays.
    bool IsSending() const;
    // Applies the rules of what is enabled when to every action of the window.
    void UpdateActionStates();

    // Spot list: rebuilt after every change of spots or frames.
    // Rebuilds the rows; the spot at `chosen` (when given) becomes the selected one, else the
    // selection stays on its row.
    void RefreshSpotList(int chosen = -1);
    void UpdateSpotActions();
    // Frames strip: the frames of the selected spot.
    void UpdateFramesScrollBar();
    void UpdateFramesPanelHeight();
    void UpdateFrameActions();
    int FrameCellWidth() const;
    void ExportFramesToFolders(bool bySpot);
    // The effect chooser: the tiles of the edit page, after a language switch their texts again,
    // and the variant tiles of an effect in the editor.
    void CreateEffectTiles();
    void RefreshEffectTiles();
    void ShowEffectVariants(int effectIndex);
    // File actions (FR_MainFile.cpp). Opens a composition file, asking first when its display
    // settings differ from the composition's; false when it was refused, could not be checked or
    // failed to load.
    bool OpenCompositionFile(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Marks the language loaded in the Language menu.
    void MarkLanguageInUse();
    void acEditExecute();
    void acPreviewExecute();
    void acSendExecute();
    void acInstantExecute();
    // The handler of the five composition-mode actions.
    void acModeAutoExecute(QAction *mode);
    void acAboutExecute();
    void acHelpExecute();
    void acOpenConfFolderExecute();
    void acCloseExecute();
    void acDisplaysExecute();
    void acEstMemAmountExecute();
    void btnCompoModeClick();

    // Connects the action to its handler; actions without one stay disabled.
    void SetActionHandler(QAction *action, void (TfMain::*handler)());
    // The action's own condition (more than one spot, frames to delete ...), on top of the rules.
    void SetActionCondition(QAction *action, bool holds);
    void SwitchWorkMode(eMainWorkMode mode);
    void ShowWorkModeView(const TWorkModeView &view);
    void CheckWorkMode(eMainWorkMode mode);
    bool RunFirstRunSetup();
    // The least size of the window: 1024 x 768, or the free area of its screen with room for the
    // window's frame where that is smaller; the pages scroll where they do not fit.
    void FitMinimumToScreen();
    void WatchScreen();
    void DockPages();
    bool RouteWheel(QWidget *target, int delta);
    // The text panels and the instant page (FR_MainInstant.cpp).
    void CreateTextPanels();
    void DockTextPanels();
    void ApplyTextPanelsLanguage();
    // The panels of the effect editor that wait for their first use: the text panels of the first
    // and the second text input and the two pictures' choosers. Each is built, docked, bound and
    // translated on its first call; every user goes through these.
    TfTextProperties &TextProperties();
    TfTextProperties &TwoPicturesTextProperties();
    std::unique_ptr<TfTextProperties> MakeTextPanel(QWidget *page, TEffectTextOptions &options);
    TfImageChooser &FirstPictureChooser();
    TfImageChooser &SecondPictureChooser();
    TfImageChooser &PictureChooser(std::unique_ptr<TfImageChooser> &chooser, QWidget *page);
    // Entering the instant mode draws the shared text input anew; leaving it shows the text typed
    // there in the effect editor's panel, which would otherwise store its older text back.
    void InstantModeSwitched(eMainWorkMode from, eMainWorkMode to);

    // Unbinds the preview while spots or frames change and binds the selected spot again after
    // it, playing on when it played; the composition's change marker is the changer's business.
    class TSpotChange
    {
    public:
        explicit TSpotChange(TfMain &window);
        ~TSpotChange();
        TSpotChange(const TSpotChange &) = delete;
        TSpotChange &operator=(const TSpotChange &) = delete;

    private:
        TfMain &m_window;
        bool m_playing;
    };

    // Spot list (FR_MainSpots.cpp).
    void SetUpSpotList();
    int SelectedSpotIndex() const;
    TSpot *SelectedSpot();
    // Shows the selected spot in the frames strip; a new selection starts at its first frame.
    void ShowSelectedSpot(bool fromStart);
    bool CompositionChangeAllowed() const;
    void lvSpotsSelectItem();
    void lvSpotsDrawItem(QPainter &painter, const QRect &rect, QTreeWidgetItem *item, bool selected);
    void lvSpotsDblClick();
    void lvSpotsDragDrop(QTreeWidgetItem *target);
    void acAddSpotExecute();
    void acDeleteSpotExecute();
    void acSpotUpExecute();
    void acSpotDownExecute();
    void acSortSpotsExecute();
    void acSpotListExecute();
    void SelectSpot(int index);

    // Frames strip (FR_MainFrames.cpp).
    void SetUpFramesStrip();
    int PointerCell() const;
    int PointerFrame() const;
    void pFramesResize();
    void pbFramesPaint(QPainter &painter);
    void DrawStripMessage(QPainter &painter, const QString &text);
    void sbFramesChange();
    void pbFramesMouseDown(QMouseEvent &event);
    void pbFramesMouseMove(QMouseEvent &event);
    void pbFramesMouseUp(QMouseEvent &event);
    void pbFramesDblClick(QMouseEvent &event);
    bool pbFramesKeyDown(QKeyEvent &event);
    void pbFramesStartDrag();
    void pbFramesDragOver(int x);
    void pbFramesEndDrag(bool dropped);
    QPixmap FramesDragImage(const TSpot &spot);
    void PopupMenuPopup();
    void FramesTimerTimer();
    void tmpbFramesTimer();
    void acDeleteFramesExecute();
    void acSelectAllFramesExecute();
    void acDuplicateSelectedFramesExecute();
    // The handler of the four odd and even selections, by the action's tag.
    void acSelectOddExecute(QAction *action);
    void acSetFrameTimeExecute();
    void acEditSpecialFrameExecute();
    // The handler of both bitmap exports; the tag says by spot.
    void acExportExecute(QAction *action);

    // File actions (FR_MainFile.cpp).
    void SetUpFileActions();
    // The unsaved-changes question; false when the action or the closing must not go on.
    bool QuerySaveChanges();
    void acNewExecute();
    void acOpenExecute();
    void acMergeCompoExecute();
    void acSaveExecute();
    void acSaveAsExecute();
    void acExportToAviExecute();
    void acCompoSettingsExecute();
    // False when the save failed or its dialog was cancelled.
    bool SaveComposition();
    bool SaveCompositionAs();
    bool WriteComposition(const QString &fileName);

    // Effect chooser and editor (FR_MainEffects.cpp, FR_MainGenerate.cpp).
    void SetUpEffectEditor();
    void ApplyEffectEditorLanguage();
    TfrmEffect *AddEffectTile(QWidget *box, const QString &title, const QString &description,
                              const QString &name, int effectNumber, int variantIndex, const QString &picture,
                              int left, int top, int width, TfrmEffect::TClickHandler onClick,
                              const TTileColors *colors = nullptr);
    void LayOutEffectRows();
    void EffectTileClick(int effectNumber, int variantIndex);
    // The many-lines effect makes its frames in an editor of its own.
    void RunManyLines();
    void SpecialFrameTileClick(int effectNumber, int kind);
    void AddSpecialFrame(int kind);
    void GenerateEffectFrames(int effectIndex, int variantIndex);
    void ShowEffectInputs(int effectIndex);
    void FillEffectOptionLists(int effectIndex);
    uint8_t GetContentKind() const;
    uint8_t CollectEffectInputs(int effectIndex, int variantIndex);
    TEditorSources EditorSources();
    void UpdateLivePreview(bool rebuild = false);
    // The still of the source just chosen; a dark display while its inputs are missing. The
    // frames generated before are dropped either way.
    void ShowSourceStill(bool rebuild = false);
    // Empties the generated frames and the editor preview together: a dark display, no count.
    void DropGeneratedFrames();
    void EditorInputChanged();
    void TwoPictureInputChanged();
    void ExplorerInputChanged();
    void SwapTwoPictures();
    void ExtractSWFFrames();
    void ExtractMovieFrames();
    void rbTextClick();
    void rbImageClick();
    void rbTwoPicturesClick();
    void rbSWFClick();
    void rbMovieClick();
    // Moves the text panel onto the page unless it is there; true when it moved.
    bool DockTextPanel(QWidget *page);
    // Onto the explorer's settings tab, without a background tab of its own; true when it moved.
    bool DockTextPanelOnExplorer(TfPreviewExplorer &explorer);
    void acInsertFramesOkExecute();
    void acInsertFramesCancelExecute();
    // Back to the edit page from the editor, without the frames it generated.
    void LeaveEditor();
    void SetGenerating(bool generating);

    std::unique_ptr<TfPreview> FPreview;
    std::unique_ptr<TfPreview> FEditorPreview;
    std::unique_ptr<TfSending> FSending;
    // Bound to the generator's first and second text inputs.
    std::unique_ptr<TfTextProperties> FTextProperties;
    std::unique_ptr<TfTextProperties> FTwoPicturesTextProperties;
    std::unique_ptr<TfStandaloneSending> FStandaloneSending;
    // The pictures of two-picture effects, and the settings of the chosen effect.
    std::unique_ptr<TfImageChooser> FFirstPictureChooser, FSecondPictureChooser;
    std::unique_ptr<TfEffectSettings> FEffectSettings;
    QPixmap FDropArrow;
    // The frames just generated in the effect editor.
    TSpot FWorkSpot;

    int FCellWidth = 0;
    int FFramesPerView = 0;
    int FDropIndex = -1;
    int FContextFrame = 0;
    bool FDraggingFrames = false;
    bool FBusy = false;
    int FSpotDigits = 1;
    int FCurrentEffect = -1;
    std::array<TfrmEffect *, 5> FSpecialTiles{};
    // Made the first time their source is chosen.
    std::unique_ptr<TfImageExplorer> FImageExplorer;
    std::unique_ptr<TfSWFExplorer> FSWFExplorer;
    std::unique_ptr<TfMovieExplorer> FMovieExplorer;
    // Frames are being generated: the tiles, OK, Cancel and the live preview wait.
    bool m_generating = false;

    QTimer *FramesTimer;
    QTimer *tmpbFrames;
    TBitmap24 m_stripBitmap;
    // Where the pointer was over the strip at its last press, move or release.
    int m_pointerX = 0;
    bool m_leftDown = false;
    // A drag cancelled with the button still down: its release is no click.
    bool m_swallowRelease = false;
    std::unique_ptr<TTDragObject> m_drag;
    TRandomSource m_dragAngles;
    bool m_destroying = false;
    bool m_screenWatched = false;
    QMetaObject::Connection m_screenArea;

    TMainActionStates m_actionStates;
    TWheelRouter m_wheel;
};
