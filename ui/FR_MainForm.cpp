/*
 * Builds the main window's widget tree into the pointers of TMainComponents. BuildMainActions runs
 * first. Then come a top bar of work-mode toolbars, a scrolled page stack of four pages and a
 * status bar. The edit-and-preview page stacks a frames strip above a row that holds the spots
 * panel and a page stack of effect tiles and preview. Each widget gets its object name through
 * Named, and boxes and pages come from Lay, AddPage and TileBox, defined at the end, so every page
 * already has a layout when the builders add to page->layout().
 */
#include "ui/FR_MainForm.h"

#include "core/forms/uDM.h"
#include "ui/TMainStatusBar.h"
#include "ui/TPageStack.h"
#include "ui/TPaintBox.h"
#include "ui/TSpotListView.h"
#include "ui/TWorkModeBar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using MainForm::AddPage;
using MainForm::Lay;
using MainForm::Named;

namespace {
// Fixed sizes in pixels: top bar height, instant bar indent, spots panel width, frames panel
// height and the spot list's smallest column width.
constexpr int TopBarHeight = 52;
constexpr int InstantIndent = 240;
constexpr int SpotsWidth = 255;
constexpr int FramesPanelHeight = 120;
constexpr int SpotColumnMinimum = 16;

// Icons take the size of DM's 24x24 list and show without text; the actions keep the order given.
QToolBar *ActionBar(QWidget *parent, const char *name, std::initializer_list<QAction *> actions)
{
    auto *bar = Named(new QToolBar(parent), name);
    bar->setIconSize(DM->il24x24Std.Size());
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction *a : actions)
        bar->addAction(a);
    return bar;
}

void BuildTopBar(QWidget *parent, TMainComponents &c)
{
    c.Panel2 = Named(new QWidget(parent), "Panel2");
    c.Panel2->setFixedHeight(TopBarHeight);
    QBoxLayout *layout = Lay(c.Panel2, true);
    // ToolBar1 holds the edit, preview and send actions; ToolBar3, indented by InstantIndent and
    // stretched over the remaining width, holds the instant action.
    c.ToolBar1 = Named(new TWorkModeBar(DM->il64x32, DM->il64x32Disabled, c.Panel2), "ToolBar1");
    for (QAction *a : {c.acEdit, c.acPreview, c.acSend})
        c.ToolBar1->AddAction(a);
    c.ToolBar3 = Named(new TWorkModeBar(DM->il64x32, DM->il64x32Disabled, c.Panel2), "ToolBar3");
    c.ToolBar3->SetIndent(InstantIndent);
    c.ToolBar3->AddAction(c.acInstant);
    layout->addWidget(c.ToolBar1);
    layout->addWidget(c.ToolBar3, 1);
}

void BuildFramesPanel(TMainComponents &c)
{
    // c.tbEdtAndPrv and its layout from AddPage must already exist.
    c.scbFrames = Named(new QWidget(c.tbEdtAndPrv), "scbFrames");
    c.scbFrames->setFixedHeight(FramesPanelHeight);
    QBoxLayout *box = Lay(c.scbFrames, true);
    c.pFrameControl = Named(new QWidget(c.scbFrames), "pFrameControl");
    QBoxLayout *control = Lay(c.pFrameControl, true);
    c.tlbFrames = ActionBar(c.pFrameControl, "tlbFrames", {c.acDeleteFrames, c.acSelectAllFrames});
    c.tlbFrames->setOrientation(Qt::Vertical);
    c.pFrames = Named(new QWidget(c.pFrameControl), "pFrames");
    QBoxLayout *frames = Lay(c.pFrames, false);
    c.pbFrames = Named(new TPaintBox(c.pFrames), "pbFrames");
    c.sbFrames = Named(new QScrollBar(Qt::Horizontal, c.pFrames), "sbFrames");
    // The range starts empty, so the bar cannot scroll until other code sets it; the paint box
    // takes all spare width beside the bar's height.
    c.sbFrames->setRange(0, 0);
    frames->addWidget(c.pbFrames, 1);
    frames->addWidget(c.sbFrames);
    control->addWidget(c.tlbFrames);
    control->addWidget(c.pFrames, 1);
    box->addWidget(c.pFrameControl);
}

void BuildSpotsPanel(QWidget *parent, TMainComponents &c)
{
    c.pSpots = Named(new QWidget(parent), "pSpots");
    c.pSpots->setFixedWidth(SpotsWidth);
    // A panel of fixed width, stacked top to bottom: the mode row, the spot toolbar, the list
    // taking the spare height, and a summary row of duration and right-aligned frame count.
    QBoxLayout *layout = Lay(c.pSpots, false, 2, 2);

    c.pCompoMode = Named(new QWidget(c.pSpots), "pCompoMode");
    QBoxLayout *mode = Lay(c.pCompoMode, true, 2, 4);
    c.lbCompoMode = Named(new QLabel(c.pCompoMode), "lbCompoMode");
    c.btnCompoMode = Named(new QToolButton(c.pCompoMode), "btnCompoMode");
    c.btnCompoMode->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    c.btnCompoMode->setIconSize(DM->il24x24Std.Size());
    c.btnCompoMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mode->addWidget(c.lbCompoMode);
    mode->addWidget(c.btnCompoMode, 1);

    c.tbSpots = ActionBar(c.pSpots, "tbSpots",
                          {c.acAddSpot, c.acDeleteSpot, c.acSpotUp, c.acSpotDown, c.acSortSpots});
    c.lvSpots = Named(new TSpotListView(c.pSpots), "lvSpots");
    // Given, the header need not measure every glyph of the font for it.
    c.lvSpots->header()->setMinimumSectionSize(SpotColumnMinimum);

    auto *summary = Named(new QWidget(c.pSpots), "pSpotsSummary");
    QBoxLayout *sums = Lay(summary, true, 4);
    c.lbSumOfDuration = Named(new QLabel(summary), "lbSumOfDuration");
    c.lbFrameCount = Named(new QLabel(summary), "lbFrameCount");
    c.lbFrameCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sums->addWidget(c.lbSumOfDuration);
    sums->addWidget(c.lbFrameCount);

    layout->addWidget(c.pCompoMode);
    layout->addWidget(c.tbSpots);
    layout->addWidget(c.lvSpots, 1);
    layout->addWidget(summary);
}

void BuildEditAndPreviewPage(TMainComponents &c)
{
    BuildFramesPanel(c);
    auto *body = new QWidget(c.tbEdtAndPrv);
    // The frames panel goes above this body, which is a row of the spots panel and the
    // effects-and-preview page stack, the stack taking the spare width.
    QBoxLayout *row = Lay(body, true, 0, 2);
    BuildSpotsPanel(body, c);
    c.pcEffAndPrev = Named(new TPageStack(body), "pcEffAndPrev");
    c.tbEffects = AddPage(c.pcEffAndPrev, "tbEffects");
    c.sbEffects = MainForm::TileBox(c.tbEffects, "sbEffects");
    c.tbEffects->layout()->addWidget(c.sbEffects);
    c.tbPreview = AddPage(c.pcEffAndPrev, "tbPreview");
    row->addWidget(c.pSpots);
    row->addWidget(c.pcEffAndPrev, 1);
    c.tbEdtAndPrv->layout()->addWidget(c.scbFrames);
    c.tbEdtAndPrv->layout()->addWidget(body);
}
} // namespace

void BuildMainComponents(QMainWindow *form, TMainComponents &c)
{
    // The actions are made first because the bars built below read them from c.
    BuildMainActions(form, c);
    auto *central = new QWidget(form);
    QBoxLayout *layout = Lay(central, false);
    BuildTopBar(central, c);
    // On a screen smaller than a page the page scrolls, rather than the window outgrowing it.
    auto *pages = Named(new QScrollArea(central), "sbPages");
    // Being resizable, the area lets the page stack fill the viewport and scroll only when its
    // minimum size exceeds it.
    pages->setWidgetResizable(true);
    pages->setFrameShape(QFrame::NoFrame);
    c.pcMain = Named(new TPageStack(pages), "pcMain");
    // In the order of eMainPage.
    c.tbEdtAndPrv = AddPage(c.pcMain, "tbEdtAndPrv");
    c.tbEditor = AddPage(c.pcMain, "tbEditor");
    c.tbSending = AddPage(c.pcMain, "tbSending");
    c.tbInstant = AddPage(c.pcMain, "tbInstant");
    BuildEditAndPreviewPage(c);
    BuildEditorPage(c);
    // BuildTopBar left Panel2 outside any layout; it is placed here, above the pages.
    layout->addWidget(c.Panel2);
    pages->setWidget(c.pcMain);
    layout->addWidget(pages, 1);
    form->setCentralWidget(central);

    c.sbMain = Named(new TMainStatusBar(form), "sbMain");
    form->setStatusBar(c.sbMain);
}

QBoxLayout *MainForm::Lay(QWidget *widget, bool row, int margin, int spacing)
{
    // Passing the widget installs the layout on it, and the margin is the same on all four sides.
    auto *layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QWidget *MainForm::AddPage(QStackedWidget *pages, const char *name)
{
    auto *page = Named(new QWidget(pages), name);
    // Each page gets a vertical layout so callers can add to page->layout(); pages take their
    // indices in the order they are added.
    Lay(page, false);
    pages->addWidget(page);
    return page;
}

QScrollArea *MainForm::TileBox(QWidget *parent, const char *name)
{
    auto *box = Named(new QScrollArea(parent), name);
    // The surface fills the viewport and grows past it only up to the minimum size FitTileBox
    // sets, which is what brings in the scroll bars.
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    // The rows of tiles may be wider than the box: every tile stays in reach.
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *tiles = new QWidget(box);
    QPalette black = tiles->palette();
    black.setColor(QPalette::Window, Qt::black);
    tiles->setPalette(black);
    // Without auto-fill, the black Window colour would not be painted.
    tiles->setAutoFillBackground(true);
    box->setWidget(tiles);
    return box;
}
