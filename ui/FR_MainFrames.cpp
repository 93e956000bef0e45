// The frames strip of the main window: the frames of the selected spot as a row of painted cells,
// their selection, their reordering by dragging, and the actions of the strip's popup menu.

#include "ui/FR_Main.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Udrawnicons.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FR_FrameTime.h"
#include "ui/TPaintBox.h"
#include "ui/Upreviewcanvas.h"
#include "ui/Uspecialframeeditors.h"
#include "ui/logic/Uframesstrip.h"
#include "ui/uTTDragObject.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>

using namespace FramesStrip;

namespace {
// Renders the drop arrow from its SVG resource at the SVG's own size; pbFramesDragOver calls it
// only once the first drop position appears, and the result is kept in FDropArrow.
QPixmap DropArrow()
{
    QSvgRenderer renderer(QStringLiteral(":/pictures/ID_DROP_ARROW"));
    return DrawSvgPicture(renderer, renderer.defaultSize());
}

// Indices into LngMessages for the strip's messages, its delete question, the drag caption and the
// duplicate limit warning.
constexpr int MsgDeleteQuestion = 168;
constexpr int MsgNoFrames = 178;
constexpr int MsgFrame = 226;
constexpr int MsgChooseSpot = 273;
constexpr int MsgDuplicateLimit = 379;
// Added to the composition's pixel height to give the paint box's height, leaving room for the
// picture's top offset of 10 and the number line below it; for a composition 32 pixels high the
// strip is 72 high.
constexpr int StripExtraHeight = 40;
// How long the left button must stay down on the strip before tmpbFramesTimer starts a drag; a
// release sooner stops the timer, so the press counts as a click.
constexpr int DragDelayMs = 200;
// FramesTimer's period: while a special frame is visible, the strip is repainted once a second.
constexpr int SpecialRepaintMs = 1000;
// The drag image of many frames shows a pile of the first ones; more would only cost time.
constexpr int DragPileMax = 16;
const QColor Silver(192, 192, 192);

// Pointers into spot.Frames in strip order; they are read before anything changes the vector,
// since an insertion or deletion could leave them dangling.
std::vector<const TFrm *> SelectedFrames(const TSpot &spot)
{
    std::vector<const TFrm *> frames;
    for (const TFrm &f : spot.Frames)
        if (f.Selected)
            frames.push_back(&f);
    return frames;
}
} // namespace

// Sends the paint box's paint, resize, mouse and key events to the strip handlers below, and
// connects the scroll bar, the drag delay timer, the special frame repaint timer and the popup
// menu's actions.
void TfMain::SetUpFramesStrip()
{
    QFont font(QStringLiteral("Tahoma"), 10);
    font.setBold(true);
    pbFrames->setFont(font);
    pbFrames->setFocusPolicy(Qt::ClickFocus);
    pbFrames->OnPaint = [this](QPainter &p) { pbFramesPaint(p); };
    pbFrames->OnResize = [this] { pFramesResize(); };
    pbFrames->OnMouseDown = [this](QMouseEvent &e) { pbFramesMouseDown(e); };
    pbFrames->OnMouseMove = [this](QMouseEvent &e) { pbFramesMouseMove(e); };
    pbFrames->OnMouseUp = [this](QMouseEvent &e) { pbFramesMouseUp(e); };
    pbFrames->OnDblClick = [this](QMouseEvent &e) { pbFramesDblClick(e); };
    pbFrames->OnKeyDown = [this](QKeyEvent &e) { return pbFramesKeyDown(e); };
    connect(sbFrames, &QScrollBar::valueChanged, this, &TfMain::sbFramesChange);

    FramesTimer = new QTimer(this);
    FramesTimer->setObjectName(QStringLiteral("FramesTimer"));
    FramesTimer->setInterval(SpecialRepaintMs);
    connect(FramesTimer, &QTimer::timeout, this, &TfMain::FramesTimerTimer);
    tmpbFrames = new QTimer(this);
    tmpbFrames->setObjectName(QStringLiteral("tmpbFrames"));
    tmpbFrames->setInterval(DragDelayMs);
    connect(tmpbFrames, &QTimer::timeout, this, &TfMain::tmpbFramesTimer);
    m_dragAngles.Randomize();

    connect(PopupMenu, &QMenu::aboutToShow, this, &TfMain::PopupMenuPopup);
    SetActionHandler(acDeleteFrames, &TfMain::acDeleteFramesExecute);
    SetActionHandler(acSelectAllFrames, &TfMain::acSelectAllFramesExecute);
    SetActionHandler(acDuplicateSelectedFrames, &TfMain::acDuplicateSelectedFramesExecute);
    SetActionHandler(acSetFrameTime, &TfMain::acSetFrameTimeExecute);
    SetActionHandler(acEditSpecialFrame, &TfMain::acEditSpecialFrameExecute);
    // The four selection actions share one handler, which reads the kind of selection from the
    // action's data, so the lambda passes along the action that fired.
    for (QAction *parity : {acSelectOdd, acSelectEven, acSelectEvenFromCursor, acSelectOddFromCursor}) {
        connect(parity, &QAction::triggered, this, [this, parity] { acSelectOddExecute(parity); });
        m_actionStates.SetHandled(parity->objectName());
    }
    for (QAction *exportAction : {acExport, acExportBySpot}) {
        connect(exportAction, &QAction::triggered, this,
                [this, exportAction] { acExportExecute(exportAction); });
        m_actionStates.SetHandled(exportAction->objectName());
    }
}

// The width the number line under a cell needs: the font's advance of FrameCellWidthText for the
// spot's frame count, plus FrameCellTextMargin; with no spot selected it is NoSpotCellWidth.
int TfMain::FrameCellWidth() const
{
    const int index = SelectedSpotIndex();
    if (index < 0)
        return NoSpotCellWidth;
    const int frames = DM->Composition.Spots[size_t(index)].GetFrameCount();
    return QFontMetrics(pbFrames->font()).horizontalAdvance(FrameCellWidthText(frames)) + FrameCellTextMargin;
}

// The panel takes the taller of the strip with its scroll bar and the toolbar's preferred height,
// so neither gets cut; e.g. strip 72 plus bar 16 gives 88, and a toolbar wanting 100 makes the
// panel 100.
void TfMain::UpdateFramesPanelHeight()
{
    pbFrames->setFixedHeight(DM->Composition.Size.PixelHeight + StripExtraHeight);
    const int strip = pbFrames->height() + sbFrames->sizeHint().height();
    scbFrames->setFixedHeight(std::max(strip, tlbFrames->sizeHint().height()));
}

// With no spot, FFramesPerView becomes 0, so every click fails the PointerCell() >= FFramesPerView
// test and the scroll range collapses to nothing.
void TfMain::UpdateFramesScrollBar()
{
    const TSpot *spot = SelectedSpot();
    if (!spot) {
        FFramesPerView = 0;
        sbFrames->setRange(0, 0);
        return;
    }
    const int count = spot->GetFrameCount();
    FFramesPerView = FramesPerView(count, pbFrames->width(), FCellWidth);
    sbFrames->setRange(0, FramesScrollMaximum(count, FFramesPerView));
    // At least 1, so paging still moves when not even one cell fits in the width.
    sbFrames->setPageStep(std::max(1, FFramesPerView));
}

void TfMain::UpdateFrameActions()
{
    const TSpot *spot = SelectedSpot();
    // Delete and Select all are enabled only while the selected spot has at least one frame.
    const bool frames = spot && !spot->Frames.empty();
    SetActionCondition(acDeleteFrames, frames);
    SetActionCondition(acSelectAllFrames, frames);
}

void TfMain::ShowSelectedSpot(bool fromStart)
{
    // The cell width must be set first, since UpdateFramesScrollBar works out how many cells fit
    // from FCellWidth; without fromStart the scroll position stays, clamped by the new range.
    FCellWidth = FrameCellWidthFor(DM->Composition.Size.PixelWidth, FrameCellWidth());
    UpdateFramesScrollBar();
    if (fromStart)
        sbFrames->setValue(0);
    pbFrames->update();
    UpdateFrameActions();
}

void TfMain::pFramesResize()
{
    // Only the count of cells that fit is refreshed here, which paint and the click tests read.
    if (const TSpot *spot = SelectedSpot())
        FFramesPerView = FramesPerView(spot->GetFrameCount(), pbFrames->width(), FCellWidth);
}

void TfMain::sbFramesChange()
{
    pbFrames->update();
}

// The visible cell under the last pointer x; every mouse handler stores m_pointerX before anything
// else, so popup and double-click actions see the position of the click that started them.
int TfMain::PointerCell() const
{
    return FrameCellAt(m_pointerX, FCellWidth);
}

int TfMain::PointerFrame() const
{
    // The cell plus the scroll position gives the frame index: cell 2 with the scroll bar at 10 is
    // frame 12.
    return PointerCell() + sbFrames->value();
}

void TfMain::DrawStripMessage(QPainter &p, const QString &text)
{
    const QRect area = pbFrames->rect();
    QFont font = pbFrames->font();
    // The text starts at half the strip's height in points and shrinks by 2 while it is too wide,
    // stopping once the size falls below 10; a strip 72 high starts at 36 and may end at 8.
    int size = std::max(1, area.height() / 2);
    font.setPointSize(size);
    while (QFontMetrics(font).horizontalAdvance(text) > area.width() && size >= 10) {
        size -= 2;
        font.setPointSize(size);
    }
    p.setFont(font);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    p.setPen(QColor(32, 32, 32));
    // A dark copy 2 pixels right and up, then the silver text over it, gives a shadow.
    p.drawText(area.translated(2, -2), flags, text);
    p.setPen(Silver);
    p.drawText(area, flags, text);
}

void TfMain::pbFramesPaint(QPainter &p)
{
    const QRect area = pbFrames->rect();
    p.fillRect(area, Qt::black);
    TSpot *spot = SelectedSpot();
    // An empty strip stops the repaint timer and names what is missing: a spot, or frames in the
    // chosen spot.
    if (!spot || spot->Frames.empty()) {
        FramesTimer->stop();
        DrawStripMessage(p, LngMessages[spot ? MsgNoFrames : MsgChooseSpot]);
        return;
    }
    const TSizeHelper &size = DM->Composition.Size;
    // One bitmap is reused for every cell and reallocated only when the composition's size
    // changes.
    if (m_stripBitmap.Width() != size.PixelWidth || m_stripBitmap.Height() != size.PixelHeight)
        m_stripBitmap.Resize(size.PixelWidth, size.PixelHeight);
    const int textCell = FrameCellWidth();
    const int bitmapWidth = m_stripBitmap.Width();
    // Centres a picture narrower than the number line: with textCell 60 and bitmap width 32, shift
    // is (50 - 32) / 2 = 9.
    const int shift = bitmapWidth < textCell - 10 ? (textCell - 10 - bitmapWidth) / 2 : 0;
    const QRect textLine(0, m_stripBitmap.Height() + 15, std::max(bitmapWidth, textCell - 10),
                         std::max(1, area.height() - Margin - m_stripBitmap.Height() - 15));
    const int textFlags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    bool special = false;
    int x = Margin;
    // VisibleFrames is given FDraggingFrames too; each cell advances x by FCellWidth + CellGap.
    for (const int f : VisibleFrames(*spot, sbFrames->value(), FFramesPerView, FDraggingFrames)) {
        const TFrm &frame = spot->Frames[size_t(f)];
        QColor fill = Qt::black, time(104, 104, 104);
        // A selected frame takes the grey fill and black time even when it is special.
        if (frame.Selected) {
            fill = QColor(127, 127, 127);
            time = Qt::black;
        } else if (frame.Special) {
            fill = QColor(229, 120, 109);
            time = QColor(128, 0, 0);
        }
        p.setPen(QColor(60, 60, 60));
        p.setBrush(fill);
        p.drawRoundedRect(QRect(QPoint(x, Margin), QPoint(x + FCellWidth, area.height() - Margin)), 5, 5);

        // The shared bitmap is overwritten with this frame's bits before drawing, so it holds one
        // cell's picture at a time; a special frame's elements are drawn over it.
        FrameBitsToBitmap(frame, m_stripBitmap);
        if (frame.Special && frame.SpecialFrame)
            DrawSpecialFrameElements(*DM->SpecialFrameDrawing, m_stripBitmap, *frame.SpecialFrame);
        p.drawImage(x + 5 + shift, 10, m_stripBitmap.Image());

        const QRect text = textLine.translated(x + 5, 0);
        p.setPen(Qt::white);
        // The frame number is shown counting from 1 on the left, its time on the right.
        p.drawText(text, Qt::AlignLeft | textFlags, QString::number(f + 1));
        p.setPen(time);
        p.drawText(text, Qt::AlignRight | textFlags, QString::number(frame.Time));
        special = special || frame.Special;
        x += FCellWidth + CellGap;
    }
    // The special frames show the running clock.
    if (!special)
        FramesTimer->stop();
    else if (!FramesTimer->isActive())
        FramesTimer->start();

    // FDropIndex counts visible cells, so the arrow is centred on the gap's left edge: with cells
    // 60 wide and gap 4, index 2 puts it at 128 minus half the arrow's width, at the strip's
    // bottom.
    if (FDropIndex != -1)
        p.drawPixmap((FCellWidth + CellGap) * FDropIndex - FDropArrow.width() / 2,
                     area.height() - FDropArrow.height(), FDropArrow);
}

void TfMain::FramesTimerTimer()
{
    // Skipped while FBusy is set or the window is being destroyed.
    if (!FBusy && !m_destroying)
        pbFrames->update();
}

void TfMain::pbFramesMouseDown(QMouseEvent &event)
{
    m_pointerX = int(event.position().x());
    // Any button updates the pointer position; only the left one arms the drag timer.
    if (event.button() != Qt::LeftButton)
        return;
    m_leftDown = true;
    tmpbFrames->start();
}

void TfMain::pbFramesMouseMove(QMouseEvent &event)
{
    m_pointerX = int(event.position().x());
    if (!m_drag)
        return;
    // The drag image follows the pointer everywhere, but only over the strip does it scroll and
    // place the drop arrow; leaving the strip removes the arrow.
    const bool over = pbFrames->rect().contains(event.position().toPoint());
    m_drag->MoveTo(event.globalPosition().toPoint(), over);
    if (over) {
        pbFramesDragOver(m_pointerX);
    } else if (FDropIndex != -1) {
        // Nothing lands outside the strip, so no arrow says otherwise.
        FDropIndex = -1;
        pbFrames->update();
    }
}

void TfMain::pbFramesMouseUp(QMouseEvent &event)
{
    m_pointerX = int(event.position().x());
    // Stopping the timer on every release means a short click never turns into a drag.
    tmpbFrames->stop();
    if (event.button() == Qt::LeftButton) {
        m_leftDown = false;
        // pbFramesEndDrag sets m_swallowRelease when Esc ended a drag while the button was still
        // held; that later release is dropped here so it is not taken for a click.
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return;
        }
    }
    // During a drag only the left release ends it, and it drops only when released inside the
    // strip.
    if (m_drag) {
        if (event.button() == Qt::LeftButton)
            pbFramesEndDrag(pbFrames->rect().contains(event.position().toPoint()));
        return;
    }
    TSpot *spot = SelectedSpot();
    // Releases outside the strip or past the last cell that fits are ignored.
    if (!spot || PointerCell() >= FFramesPerView || !pbFrames->rect().contains(event.position().toPoint()))
        return;
    const int p = PointerFrame();
    const bool isFrame = p >= 0 && p < spot->GetFrameCount();
    switch (event.button()) {
    // A right click makes the frame the context frame, updates the selection through
    // ContextClickFrame and opens the popup menu at the pointer.
    case Qt::RightButton:
        if (!isFrame)
            return;
        FContextFrame = p;
        ContextClickFrame(*spot, p);
        pbFrames->update();
        PopupMenu->popup(event.globalPosition().toPoint());
        break;
    // A middle click selects just this frame and runs Delete, which still asks before deleting.
    case Qt::MiddleButton:
        if (!isFrame)
            return;
        SelectOnlyFrame(*spot, p);
        acDeleteFrames->trigger();
        pbFrames->update();
        break;
    case Qt::LeftButton:
        // Ignored while a drag is being started; a click that ClickFrame reports becomes the
        // context frame, which the double-click's acEditSpecialFrame then uses.
        if (FDraggingFrames)
            return;
        if (ClickFrame(*spot, p, event.modifiers() & Qt::ShiftModifier,
                       event.modifiers() & Qt::ControlModifier))
            FContextFrame = p;
        // The text panel's background of the selected frame follows it.
        DM->Composition.CurrentSpot = SelectedSpotIndex();
        pbFrames->update();
        break;
    default:
        break;
    }
}

void TfMain::pbFramesDblClick(QMouseEvent &event)
{
    m_pointerX = int(event.position().x());
    acEditSpecialFrame->trigger();
}

bool TfMain::pbFramesKeyDown(QKeyEvent &event)
{
    // Returns true only when Esc cancels a drag; other keys go on to normal handling.
    if (!m_drag || event.key() != Qt::Key_Escape)
        return false;
    pbFramesEndDrag(false);
    return true;
}

void TfMain::tmpbFramesTimer()
{
    // Stopping itself makes the timer fire once per press; no drag starts if the button was
    // released, a drag is on, the window is closing or the composition may not change.
    tmpbFrames->stop();
    if (m_destroying || !m_leftDown || m_drag || !CompositionChangeAllowed())
        return;
    FDraggingFrames = true;
    pbFramesStartDrag();
}

void TfMain::pbFramesStartDrag()
{
    // The frames picked up leave the strip for a moment.
    pbFrames->repaint();
    // Set before the repaint, FDraggingFrames reaches VisibleFrames; grabbing an unselected frame
    // replaces the selection with it, grabbing a selected one drags the whole selection.
    TSpot *spot = SelectedSpot();
    if (spot) {
        const int p = PointerFrame();
        if (p >= 0 && p < spot->GetFrameCount() && !spot->Frames[size_t(p)].Selected) {
            spot->SelectAllFrames(false);
            spot->Frames[size_t(p)].Selected = true;
        }
        // Pressing past the last frame with nothing selected starts no drag; FDraggingFrames is
        // cleared afterwards either way.
        if (std::any_of(spot->Frames.begin(), spot->Frames.end(), FrameIsSelected)) {
            m_drag = std::make_unique<TTDragObject>(pbFrames, FramesDragImage(*spot));
            m_drag->MoveTo(QCursor::pos(), true);
            // Esc cancels the drag.
            pbFrames->setFocus();
        }
    }
    FDraggingFrames = false;
}

QPixmap TfMain::FramesDragImage(const TSpot &spot)
{
    const int w = DM->Composition.Size.PixelWidth, h = DM->Composition.Size.PixelHeight;
    const std::vector<const TFrm *> frames = SelectedFrames(spot);
    TBitmap24 picture(w, h);
    const bool one = frames.size() == 1;
    // One frame gets a 5 pixel border; several get room for a rotated pile and a caption, e.g. 82
    // by 96 for a 32 by 16 composition.
    QPixmap image(one ? QSize(w + 10, h + 10) : QSize(w + 50, h + 80));
    QPainter p(&image);
    p.setPen(Silver);
    p.setBrush(QColor(0, 128, 255));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    if (one) {
        FrameBitsToBitmap(*frames.front(), picture);
        p.drawImage(5, 5, picture.Image());
        return image;
    }
    // From the last to the first, so the first lies on top of the pile.
    const size_t shown = std::min(frames.size(), size_t(DragPileMax));
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // Each picture of the pile is turned about the image centre by m_dragAngles.Below(40) minus 20
    // degrees.
    for (size_t i = shown; i-- > 0;) {
        p.save();
        p.translate(centre);
        p.rotate(int(m_dragAngles.Below(40)) - 20);
        p.translate(-centre);
        p.setPen(Qt::white);
        p.setBrush(Qt::NoBrush);
        p.drawRect(24, 24, w + 1, h + 1);
        FrameBitsToBitmap(*frames[i], picture);
        p.drawImage(25, 25, picture.Image());
        p.restore();
    }
    QFont font(QStringLiteral("Verdana"), 10);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, h + 60, image.width() - 10, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               LngMessages[MsgFrame] + QString::number(frames.size()));
    p.setPen(Silver);
    p.setBrush(Qt::NoBrush);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void TfMain::pbFramesDragOver(int x)
{
    // Scrolls first when DragScrollStep asks for it, then places the drop index, repainting only
    // when it changes.
    if (const int step = DragScrollStep(x, pbFrames->width(), sbFrames->value(), sbFrames->maximum()))
        sbFrames->setValue(sbFrames->value() + step);
    if (!SelectedSpot())
        return;
    const int index = DragDropIndex(x, FCellWidth, FFramesPerView, FDropIndex);
    if (index != FDropIndex) {
        // Drawn on the first drag of a run: most runs drag no frame.
        if (index != -1 && FDropArrow.isNull())
            FDropArrow = DropArrow();
        FDropIndex = index;
        pbFrames->update();
    }
}

void TfMain::pbFramesEndDrag(bool dropped)
{
    m_drag.reset();
    // Remembers a release still to come, so pbFramesMouseUp can ignore it.
    m_swallowRelease = m_leftDown;
    if (FDropIndex != -1) {
        // The visible drop cell plus the scroll position is the frame to insert before: arrow at
        // cell 3 with the scroll bar at 20 means before frame 23.
        const int before = FDropIndex + sbFrames->value();
        FDropIndex = -1;
        // Only a drop onto the strip moves frames; Esc or a drop elsewhere leaves them.
        TSpot *spot = SelectedSpot();
        if (dropped && spot && CompositionChangeAllowed()) {
            const TSpotChange change(*this);
            // The spot is marked modified only when MoveSelectedFrames reports that frames moved.
            if (MoveSelectedFrames(*spot, before))
                spot->SetModified();
        }
    }
    pbFrames->update();
}

void TfMain::PopupMenuPopup()
{
    // Set frame time shows only when the spot has frames; Edit special frame only when the pointer
    // is over a visible special frame.
    acSetFrameTime->setVisible(false);
    const TSpot *spot = SelectedSpot();
    if (!spot)
        return;
    acSetFrameTime->setVisible(!spot->Frames.empty());
    const int p = PointerFrame();
    acEditSpecialFrame->setVisible(PointerCell() < FFramesPerView && p >= 0 && p < spot->GetFrameCount() &&
                                   spot->Frames[size_t(p)].Special);
}

void TfMain::acDeleteFramesExecute()
{
    TSpot *spot = SelectedSpot();
    // Nothing changes unless the operator answers Yes.
    if (!spot || AskYesNo(LngMessages[MsgDeleteQuestion]) != eAnswer::Yes)
        return;
    {
        const TSpotChange change(*this);
        spot->DeleteSelectedFrames();
        pbFrames->update();
        RefreshSpotList();
        // After deleting, the strip goes back to its first frame before the scroll range is
        // recomputed.
        sbFrames->setValue(0);
        UpdateFramesScrollBar();
    }
    DM->Composition.CurrentSpot = -1;
}

void TfMain::acSelectAllFramesExecute()
{
    if (TSpot *spot = SelectedSpot()) {
        spot->SelectAllFrames(true);
        pbFrames->update();
    }
}

void TfMain::acDuplicateSelectedFramesExecute()
{
    TSpot *spot = SelectedSpot();
    if (!spot)
        return;
    const size_t selected = SelectedFrames(*spot).size();
    if (selected == 0)
        return;
    // Refuses when the duplicates would pass MaxFrameCount: 100 frames with 20 selected need 120.
    if (spot->Frames.size() + selected > GlobalDefs::MaxFrameCount) {
        ShowWarningMessage(LngMessages[MsgDuplicateLimit]);
        return;
    }
    const TSpotChange change(*this);
    TEffectGenerator::DuplicateSelectedFrames(*spot);
    spot->SetModified();
    UpdateFramesScrollBar();
    pbFrames->update();
    RefreshSpotList();
}

void TfMain::acSelectOddExecute(QAction *action)
{
    if (TSpot *spot = SelectedSpot()) {
        // The kind of selection comes from the action's data; the frame under the pointer is
        // passed along for the kinds that count from it.
        SelectFramesByParity(*spot, eFrameParity(action->data().toInt()), PointerFrame());
        pbFrames->update();
    }
}

void TfMain::acSetFrameTimeExecute()
{
    TSpot *spot = SelectedSpot();
    if (!spot)
        return;
    const std::vector<const TFrm *> frames = SelectedFrames(*spot);
    if (frames.empty())
        return;
    uint32_t largest = 0;
    bool special = false;
    for (const TFrm *f : frames) {
        largest = std::max(largest, f->Time);
        special = special || f->Special;
    }
    // The dialog opens with the largest selected time, capped at INT32_MAX because it takes an
    // int.
    TfFrameTime dialog(this, special, int(std::min<uint32_t>(largest, INT32_MAX)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TSpotChange change(*this);
    const uint32_t time = uint32_t(dialog.GetNumber());
    bool changed = false;
    // Every selected frame gets the new time; the spot is marked modified only if one actually
    // changed, yet the strip and list refresh regardless.
    for (TFrm &f : spot->Frames)
        if (f.Selected && f.Time != time) {
            f.Time = time;
            changed = true;
        }
    if (changed)
        spot->SetModified();
    pbFrames->update();
    RefreshSpotList();
}

void TfMain::acEditSpecialFrameExecute()
{
    TSpot *spot = SelectedSpot();
    const int index = FContextFrame;
    // Works on FContextFrame, set by the last click, but only while the pointer is still inside
    // the visible cells and the frame is special.
    if (!spot || PointerCell() >= FFramesPerView || index < 0 || index >= spot->GetFrameCount() ||
        !spot->Frames[size_t(index)].Special)
        return;
    const TSpotChange change(*this);
    if (EditSpecialFrame(this, *spot, index))
        pbFrames->update();
}
