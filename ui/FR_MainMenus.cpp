// The actions of the main window and its menus.

#include "ui/FR_MainForm.h"

#include "core/forms/uDM.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// Every action made here is parented to the form and recorded in c.Actions, with the given name as
// its object name.
QAction *Action(QMainWindow *form, TMainComponents &c, const char *name)
{
    auto *action = new QAction(form);
    action->setObjectName(QString::fromLatin1(name));
    c.Actions.push_back(action);
    return action;
}

// An action with a picture of an image list, kept by index as the lists are addressed.
QAction *Action(QMainWindow *form, TMainComponents &c, const char *name, const TImageList &images,
                int imageIndex)
{
    QAction *action = Action(form, c, name);
    action->setProperty("ImageIndex", imageIndex);
    action->setIcon(images.Icon(imageIndex));
    return action;
}

QMenu *Menu(QWidget *parent, const char *name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}
} // namespace

void BuildMainActions(QMainWindow *form, TMainComponents &c)
{
    // Indexes 0 to 3 of this list picture the edit, preview, send and instant modes, in that
    // order.
    const TImageList &modes = DM->il64x32;
    c.acEdit = Action(form, c, "acEdit", modes, 0);
    c.acPreview = Action(form, c, "acPreview", modes, 1);
    c.acSend = Action(form, c, "acSend", modes, 2);
    c.acInstant = Action(form, c, "acInstant", modes, 3);
    // One work mode is always chosen: the modes are one choice of several.
    auto *workModes = new QActionGroup(form);
    for (QAction *a : {c.acEdit, c.acPreview, c.acSend, c.acInstant}) {
        a->setCheckable(true);
        workModes->addAction(a);
        // Pictures made for the toolbar tabs, too wide for a menu.
        a->setIconVisibleInMenu(false);
    }

    // alCompoMode: the tag is the mode, the picture that of its kind.
    const TImageList &small = DM->il24x24Std;
    c.acModeAuto = Action(form, c, "acModeAuto", small, 2);
    c.acModeDay = Action(form, c, "acModeDay", small, 0);
    c.acModeWeek = Action(form, c, "acModeWeek", small, 1);
    c.acModeManual1 = Action(form, c, "acModeManual1", small, 3);
    c.acModeManual2 = Action(form, c, "acModeManual2", small, 3);
    // Tags follow the list order: Auto 0, Day 1, Week 2, Manual1 3, Manual2 4; both manual modes
    // share picture 3.
    int tag = 0;
    for (QAction *a : {c.acModeAuto, c.acModeDay, c.acModeWeek, c.acModeManual1, c.acModeManual2})
        a->setData(tag++);

    // These file, configuration and help actions carry no picture.
    c.acNew = Action(form, c, "acNew");
    c.acOpen = Action(form, c, "acOpen");
    c.acMergeCompo = Action(form, c, "acMergeCompo");
    c.acSave = Action(form, c, "acSave");
    c.acSaveAs = Action(form, c, "acSaveAs");
    c.acExport = Action(form, c, "acExport");
    c.acExportBySpot = Action(form, c, "acExportBySpot");
    c.acExportToAvi = Action(form, c, "acExportToAvi");
    c.acClose = Action(form, c, "acClose");
    // Data 0 and 1 tell the two export actions apart; acExportToAvi is given no data.
    c.acExport->setData(0);
    c.acExportBySpot->setData(1);
    c.acDisplays = Action(form, c, "acDisplays");
    c.acCompoSettings = Action(form, c, "acCompoSettings");
    c.acEstMemAmount = Action(form, c, "acEstMemAmount");
    c.acAbout = Action(form, c, "acAbout");
    c.acHelp = Action(form, c, "acHelp");
    c.acOpenConfFolder = Action(form, c, "acOpenConfFolder");
    // Without a menu entry, the shortcut works only through the window.
    form->addAction(c.acOpenConfFolder);

    // Spot and frame actions take their pictures from the same small list as the composition
    // modes, by the indexes given.
    c.acAddSpot = Action(form, c, "acAddSpot", small, 4);
    c.acDeleteSpot = Action(form, c, "acDeleteSpot", small, 5);
    c.acSpotUp = Action(form, c, "acSpotUp", small, 6);
    c.acSpotDown = Action(form, c, "acSpotDown", small, 7);
    c.acSortSpots = Action(form, c, "acSortSpots", small, 8);
    c.acSpotList = Action(form, c, "acSpotList", small, 20);
    // Hidden from the start, and put in no menu here.
    c.acSpotList->setVisible(false);
    c.acDeleteFrames = Action(form, c, "acDeleteFrames", small, 9);
    c.acSelectAllFrames = Action(form, c, "acSelectAllFrames", small, 10);
    // Of the selection actions, only select-all carries a shortcut of its own: Ctrl+A.
    c.acSelectAllFrames->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    c.acSetFrameTime = Action(form, c, "acSetFrameTime", small, 11);
    c.acDuplicateSelectedFrames = Action(form, c, "acDuplicateSelectedFrames", small, 12);
    c.acSelectOdd = Action(form, c, "acSelectOdd");
    c.acSelectEven = Action(form, c, "acSelectEven");
    c.acSelectEvenFromCursor = Action(form, c, "acSelectEvenFromCursor");
    c.acSelectOddFromCursor = Action(form, c, "acSelectOddFromCursor");
    // The tag restarts at 0: SelectOdd 0, SelectEven 1, SelectEvenFromCursor 2,
    // SelectOddFromCursor 3.
    tag = 0;
    for (QAction *a : {c.acSelectOdd, c.acSelectEven, c.acSelectEvenFromCursor, c.acSelectOddFromCursor})
        a->setData(tag++);
    c.acEditSpecialFrame = Action(form, c, "acEditSpecialFrame", small, 13);
    // The two insert-frames actions are named and listed but put in no menu here.
    c.acInsertFramesOk = Action(form, c, "acInsertFramesOk");
    c.acInsertFramesCancel = Action(form, c, "acInsertFramesCancel");

    // menuBar() makes the bar if the window has none yet.
    QMenuBar *bar = form->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    c.mFile = Menu(bar, "mFile");
    c.mFile->addActions({c.acNew, c.acOpen, c.acMergeCompo});
    c.mFile->addSeparator();
    c.mFile->addActions({c.acSave, c.acSaveAs});
    // The export submenu hangs inside File, after Save and Save As.
    c.mExport = Menu(c.mFile, "mExport");
    c.mExport->addActions({c.acExport, c.acExportBySpot, c.acExportToAvi});
    c.mFile->addMenu(c.mExport);
    c.mFile->addSeparator();
    c.mFile->addAction(c.acClose);
    c.mOperationMode = Menu(bar, "mOperationMode");
    // acInstant belongs to the work-mode group but is left out of this menu.
    c.mOperationMode->addActions({c.acEdit, c.acPreview, c.acSend});
    c.mConfiguration = Menu(bar, "mConfiguration");
    c.mConfiguration->addAction(c.acDisplays);
    c.mConfiguration->addSeparator();
    c.mConfiguration->addActions({c.acCompoSettings, c.acEstMemAmount});
    c.mHelp = Menu(bar, "mHelp");
    c.mHelp->addActions({c.acAbout, c.acHelp});
    // The language menu is created empty here.
    c.mLanguage = Menu(bar, "mLanguage");
    // The bar shows the menus in this order: File, Operation mode, Configuration, Help, Language.
    for (QMenu *m : {c.mFile, c.mOperationMode, c.mConfiguration, c.mHelp, c.mLanguage})
        bar->addMenu(m);

    // The composition mode menu is parented to the form and not added to the bar.
    c.pmCompoMode = Menu(form, "pmCompoMode");
    c.pmCompoMode->addActions({c.acModeAuto, c.acModeDay, c.acModeWeek, c.acModeManual1, c.acModeManual2});

    // Opened by the frames strip itself.
    c.PopupMenu = Menu(form, "PopupMenu");
    c.PopupMenu->addActions({c.acSetFrameTime, c.acDuplicateSelectedFrames, c.acDeleteFrames});
    // The selection submenu gathers select-all with the four tagged odd and even choices.
    c.mSelection = Menu(c.PopupMenu, "mSelection");
    c.mSelection->addActions({c.acSelectAllFrames, c.acSelectOdd, c.acSelectEven, c.acSelectEvenFromCursor,
                              c.acSelectOddFromCursor});
    c.PopupMenu->addMenu(c.mSelection);
    // The special-frame action comes last, below the selection submenu.
    c.PopupMenu->addAction(c.acEditSpecialFrame);
}
