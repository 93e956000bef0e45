#pragma once
// The components of the main window, created in code with the names that the language file,
// the tests and the other parts of the window find them by. The window inherits them, so its
// handlers name them as the form does.

#include "core/forms/Uformactions.h"

#include <QString>
#include <vector>

class QAction;
class QBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class TMainStatusBar;
class TPaintBox;
class TSpotListView;
class TWorkModeBar;

struct TMainComponents
{
    // Work modes (ToolBar1, ToolBar3 and the Operation mode menu).
    QAction *acEdit, *acPreview, *acSend, *acInstant;
    // Composition modes, listed by pmCompoMode; each action's tag is its mode.
    QAction *acModeAuto, *acModeDay, *acModeWeek, *acModeManual1, *acModeManual2;
    // File.
    QAction *acNew, *acOpen, *acMergeCompo, *acSave, *acSaveAs, *acExport, *acExportBySpot, *acExportToAvi,
        *acClose;
    // Configuration and Help; acOpenConfFolder has a shortcut and no menu entry.
    QAction *acDisplays, *acCompoSettings, *acEstMemAmount, *acAbout, *acHelp, *acOpenConfFolder;
    // Spots (tbSpots; acSpotList has no button), frames (tlbFrames), the effect editor's buttons.
    QAction *acAddSpot, *acDeleteSpot, *acSpotUp, *acSpotDown, *acSortSpots, *acSpotList;
    QAction *acDeleteFrames, *acSelectAllFrames;
    // The frames strip's popup menu; the four odd and even selections carry their kind as tag.
    QAction *acSetFrameTime, *acDuplicateSelectedFrames, *acSelectOdd, *acSelectEven, *acSelectEvenFromCursor,
        *acSelectOddFromCursor, *acEditSpecialFrame;
    QAction *acInsertFramesOk, *acInsertFramesCancel;

    QMenu *mFile, *mExport, *mOperationMode, *mConfiguration, *mHelp, *mLanguage, *pmCompoMode;
    QMenu *PopupMenu, *mSelection;

    QWidget *Panel2;
    TWorkModeBar *ToolBar1, *ToolBar3;
    QStackedWidget *pcMain;
    QWidget *tbEdtAndPrv, *tbEditor, *tbSending, *tbInstant;

    // The edit and preview page.
    QWidget *scbFrames, *pFrameControl, *pFrames;
    TPaintBox *pbFrames;
    QToolBar *tlbFrames;
    QScrollBar *sbFrames;
    QWidget *pSpots, *pCompoMode;
    QLabel *lbCompoMode, *lbSumOfDuration, *lbFrameCount;
    QToolButton *btnCompoMode;
    QToolBar *tbSpots;
    TSpotListView *lvSpots;
    QStackedWidget *pcEffAndPrev;
    QWidget *tbEffects, *tbPreview;
    QScrollArea *sbEffects;

    // The effect editor page.
    QWidget *pEffectsChoice, *pEffectInputChoice;
    QRadioButton *rbText, *rbImage, *rbTwoLInes, *rbTwoPictures, *rbSWF, *rbMovie;
    QLabel *lbChooseEffect;
    QScrollArea *sbEditorEffects;
    QWidget *pEditor, *pEditors;
    QStackedWidget *pcEditors;
    QWidget *tbText, *tbImageExplorer, *tbTwoLines, *tbSWFExplorer, *tbTwoImages, *tbMovieExplorer;
    QTabWidget *pcTwoImages;
    QWidget *tbTwoPictures1, *tbTwoPictures2, *tbTwoPicturesText, *tbTwoPicturesText1,
        *tbTwoPicturesEffectSettings;

    TMainStatusBar *sbMain;

    // The actions of the window, in the order they were made.
    std::vector<QAction *> Actions;
};

// Creates the components on the window; the window's own handlers are connected by the window.
void BuildMainComponents(QMainWindow *form, TMainComponents &c);
// The actions and the menus; part of BuildMainComponents.
void BuildMainActions(QMainWindow *form, TMainComponents &c);
// The effect editor page; part of BuildMainComponents.
void BuildEditorPage(TMainComponents &c);

// What the builders of the window's parts share.
namespace MainForm {
using ::Named;
// Lays the widget's children out in a row or a column, without margins unless given.
QBoxLayout *Lay(QWidget *widget, bool row, int margin = 0, int spacing = 0);
// A page of the page control, its children laid out from the top.
QWidget *AddPage(QStackedWidget *pages, const char *name);
// A black box that scrolls the effect tiles up and down.
QScrollArea *TileBox(QWidget *parent, const char *name);
} // namespace MainForm
