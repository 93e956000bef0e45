// The spot list of the main window: its rows, totals and actions. The selected spot feeds the
// frames strip and the preview.

#include "ui/FR_Main.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/uDM.h"
#include "ui/FR_Preview.h"
#include "ui/FR_SpotEdit.h"
#include "ui/FR_SpotList.h"
#include "ui/TSpotListView.h"
#include "ui/logic/Uspotlist.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {
// Indexes into LngMessages for the delete question, the too-many-spots error and the frame-count
// label drawn on each row.
constexpr int MsgDeleteSpotQuestion = 456;
constexpr int MsgTooManySpots = 179;
constexpr int MsgFrame = 226;
// Between a spot's name and its frame count.
constexpr int NameGap = 6;
// Cream is the list's background; the two fills and the two pens draw a row's rounded box,
// selected or not.
const QColor Cream(255, 251, 240);
const QColor SelectedFill(204, 204, 255), Fill(224, 224, 224);
const QColor Navy(0, 0, 128), Grey(128, 128, 128);

QFont ListFont(int points, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"), points);
    font.setBold(bold);
    return font;
}
} // namespace

// Remembers whether the preview was playing and takes the spot away from it, so the composition
// can change while the preview holds none.
TfMain::TSpotChange::TSpotChange(TfMain &window) : m_window(window), m_playing(window.FPreview->IsPlaying())
{
    window.FPreview->SetSpot(nullptr);
}

// On leaving the scope, the preview gets the spot selected by then and plays again if it played
// before; with no selection it stays without a spot.
TfMain::TSpotChange::~TSpotChange()
{
    const int index = m_window.SelectedSpotIndex();
    if (index < 0)
        return;
    m_window.FPreview->SetSpot(&DM->Composition, index);
    if (m_playing)
        m_window.FPreview->Play();
}

void TfMain::SetUpSpotList()
{
    lvSpots->setColumnCount(TSpotRow::ColumnCount);
    // One row drawn whole: the other columns only hold their texts.
    for (int c = 1; c < TSpotRow::ColumnCount; ++c)
        lvSpots->setColumnHidden(c, true);
    // Column 0 takes the whole width of the view.
    lvSpots->header()->setStretchLastSection(false);
    lvSpots->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvSpots->setFont(ListFont(8));
    QPalette palette = lvSpots->palette();
    palette.setColor(QPalette::Base, Cream);
    lvSpots->setPalette(palette);
    lvSpots->OnDrawItem = [this](QPainter &p, const QRect &r, QTreeWidgetItem *item, bool selected) {
        lvSpotsDrawItem(p, r, item, selected);
    };
    // A drag starts only when the composition may be changed.
    lvSpots->OnStartDrag = [this] { return CompositionChangeAllowed(); };
    lvSpots->OnDragDrop = [this](QTreeWidgetItem *target) { lvSpotsDragDrop(target); };
    connect(lvSpots, &QTreeWidget::itemSelectionChanged, this, &TfMain::lvSpotsSelectItem);
    connect(lvSpots, &QTreeWidget::itemDoubleClicked, this, &TfMain::lvSpotsDblClick);

    SetActionHandler(acAddSpot, &TfMain::acAddSpotExecute);
    SetActionHandler(acDeleteSpot, &TfMain::acDeleteSpotExecute);
    SetActionHandler(acSpotUp, &TfMain::acSpotUpExecute);
    SetActionHandler(acSpotDown, &TfMain::acSpotDownExecute);
    SetActionHandler(acSortSpots, &TfMain::acSortSpotsExecute);
    SetActionHandler(acSpotList, &TfMain::acSpotListExecute);
}

// Gives -1 when nothing is selected or when the selected row lies at or beyond the composition's
// spot count, as it can between a change and the next rebuild.
int TfMain::SelectedSpotIndex() const
{
    const QList<QTreeWidgetItem *> selected = lvSpots->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int index = lvSpots->indexOfTopLevelItem(selected.first());
    return index < DM->Composition.GetSpotCount() ? index : -1;
}

TSpot *TfMain::SelectedSpot()
{
    const int index = SelectedSpotIndex();
    return index < 0 ? nullptr : &DM->Composition.Spots[size_t(index)];
}

bool TfMain::CompositionChangeAllowed() const
{
    return ::CompositionChangeAllowed(m_actionStates.State());
}

// An index with no row gives a null item and selects nothing.
void TfMain::SelectSpot(int index)
{
    if (QTreeWidgetItem *item = lvSpots->topLevelItem(index)) {
        lvSpots->setCurrentItem(item);
        item->setSelected(true);
        lvSpots->scrollToItem(item);
    }
}

// A non-negative chosen row wins; otherwise the previous selection, or row 0 when there was none,
// is kept. Example: after deleting the last of four spots, the old row 3 is no longer below the
// count of 3, so selected is -1 and row 0 gets selected.
void TfMain::RefreshSpotList(int chosen)
{
    const int selected = SelectedSpotIndex();
    const int keep = chosen >= 0 ? chosen : std::max(selected, 0);
    const TComposition &composition = DM->Composition;
    uint64_t duration = 0;
    {
        // The rebuild is no new choice of the operator: the strip keeps its place.
        const QSignalBlocker blocker(lvSpots);
        lvSpots->clear();
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < composition.GetSpotCount(); ++i) {
            const TSpot &spot = composition.Spots[size_t(i)];
            const TSpotRow row = SpotRow(spot, i);
            auto *item = new QTreeWidgetItem;
            for (int c = 0; c < TSpotRow::ColumnCount; ++c)
                item->setText(c, row.Texts[c]);
            items.push_back(item);
            // Durations add up in 64 bits for the total label.
            duration += spot.GetDuration();
        }
        lvSpots->addTopLevelItems(items);
        SelectSpot(keep);
    }
    lbSumOfDuration->setText(DurationToStr(duration));
    lbFrameCount->setText(QString::number(composition.GetFrameCount()));
    UpdateSpotActions();
    // A list without a selection gets its first spot selected, as a click would.
    if (selected < 0 && SelectedSpotIndex() >= 0)
        lvSpotsSelectItem();
    else
        ShowSelectedSpot(false);
}

// The four actions share one condition, taken from SpotActionsEnabled for the whole composition.
void TfMain::UpdateSpotActions()
{
    const bool several = SpotActionsEnabled(DM->Composition);
    for (QAction *action : {acDeleteSpot, acSpotUp, acSpotDown, acSortSpots})
        SetActionCondition(action, several);
}

void TfMain::lvSpotsSelectItem()
{
    ShowSelectedSpot(true);
    const int index = SelectedSpotIndex();
    if (index < 0)
        return;
    FPreview->SetSpot(&DM->Composition, index);
    // Plays at once only when both the preview tab and the edit-and-preview page are shown.
    if (pcEffAndPrev->currentWidget() == tbPreview && pcMain->currentWidget() == tbEdtAndPrv)
        FPreview->Play();
}

void TfMain::lvSpotsDrawItem(QPainter &p, const QRect &r, QTreeWidgetItem *item, bool selected)
{
    // The rounded box spans from 5 pixels right of the row's left edge to 5 left of the viewport's
    // right, and from 2 below the row's top to 3 above its bottom.
    const int clientWidth = lvSpots->viewport()->width();
    const QRect inner(QPoint(r.left() + 5, r.top() + 2), QPoint(clientWidth - 5, r.bottom() - 3));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(selected ? Navy : Grey);
    p.setBrush(selected ? SelectedFill : Fill);
    p.drawRoundedRect(inner, 5, 5);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);

    const QFont numberFont = ListFont(22);
    p.setFont(numberFont);
    // The number column fits FSpotDigits nines in the 22-point font; for example 3 digits of
    // 17-pixel nines end it at 10 + 51 = 61.
    const int numberRight = 10 + FSpotDigits * QFontMetrics(numberFont).horizontalAdvance(QLatin1Char('9'));
    p.drawText(QRect(QPoint(10, r.top()), QPoint(numberRight, r.bottom())),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, item->text(TSpotRow::Number));

    const int top = r.top() + 10;
    const int middle = (top + inner.bottom()) / 2;
    const QRect upper(QPoint(numberRight + 5, top), QPoint(clientWidth - 10, middle));
    const QRect lower(QPoint(numberRight + 5, middle), QPoint(clientWidth - 10, inner.bottom()));
    const int line = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    const QFont countFont = ListFont(10);
    const QString count = LngMessages[MsgFrame] + item->text(TSpotRow::FrameCount);
    p.setFont(countFont);
    p.drawText(upper, Qt::AlignRight | line, count);
    // A long name ends with an ellipsis before the frame count.
    const QFont nameFont = ListFont(12, true);
    // The name gets the upper half's width less the count text and NameGap; a negative room
    // becomes 0.
    const int nameRoom = upper.width() - QFontMetrics(countFont).horizontalAdvance(count) - NameGap;
    p.setFont(nameFont);
    p.drawText(
        upper, Qt::AlignLeft | line,
        QFontMetrics(nameFont).elidedText(item->text(TSpotRow::Name), Qt::ElideRight, std::max(0, nameRoom)));
    p.setFont(countFont);

    // The row's texts are read back from the item's columns, so the time and repeat texts come
    // from what the list holds, worded for the composition's mode.
    TSpotRow row;
    for (int c = 0; c < TSpotRow::ColumnCount; ++c)
        row.Texts[c] = item->text(c);
    const uint8_t mode = DM->Composition.Mode;
    p.drawText(lower, Qt::AlignLeft | line, SpotRowTimeText(row, mode));
    p.drawText(lower, Qt::AlignRight | line, SpotRowRepeatText(row, mode));
}

void TfMain::acAddSpotExecute()
{
    TComposition &composition = DM->Composition;
    if (!CanAddSpot(composition)) {
        ShowErrorMessage(LngMessages[MsgTooManySpots]);
        return;
    }
    // The new spot is selected afterwards only when a spot was selected before; otherwise the
    // refresh selects row 0.
    const bool selected = SelectedSpotIndex() >= 0;
    {
        const TSpotChange change(*this);
        composition.AddSpot();
        // A new spot is something to save too.
        composition.Changed = true;
        // The digit count is updated before the refresh, since row drawing uses it.
        FSpotDigits = SpotDigits(composition);
        RefreshSpotList();
        if (selected)
            SelectSpot(composition.GetSpotCount() - 1);
    }
}

void TfMain::acDeleteSpotExecute()
{
    const int index = SelectedSpotIndex();
    if (index < 0)
        return;
    const TSpot &spot = DM->Composition.Spots[size_t(index)];
    // The question shows the 1-based number and the name; any answer but Yes keeps the spot.
    if (AskYesNo(FormatMessageTexts(MsgDeleteSpotQuestion, {QString::number(index + 1), spot.Name})) !=
        eAnswer::Yes)
        return;
    const TSpotChange change(*this);
    TComposition &composition = DM->Composition;
    composition.DeleteSpot(index);
    composition.Changed = true;
    FSpotDigits = SpotDigits(composition);
    RefreshSpotList();
}

void TfMain::acSpotUpExecute()
{
    const int index = SelectedSpotIndex();
    if (index <= 0)
        return;
    const TSpotChange change(*this);
    DM->Composition.MoveSpotUp(index);
    // Selecting the new row before the refresh makes the refresh keep it.
    SelectSpot(index - 1);
    RefreshSpotList();
}

void TfMain::acSpotDownExecute()
{
    const int index = SelectedSpotIndex();
    if (index < 0 || index + 1 >= DM->Composition.GetSpotCount())
        return;
    const TSpotChange change(*this);
    DM->Composition.MoveSpotDown(index);
    SelectSpot(index + 1);
    RefreshSpotList();
}

void TfMain::acSortSpotsExecute()
{
    // The spot's index after sorting, as returned by SortSpots, becomes the chosen row.
    const TSpotChange change(*this);
    // The selection goes with its spot.
    RefreshSpotList(DM->Composition.SortSpots(SelectedSpotIndex()));
}

void TfMain::lvSpotsDblClick()
{
    TSpot *spot = SelectedSpot();
    // Editing needs a selected spot and a composition that may change; the list is rebuilt only
    // when the dialog is accepted.
    if (!spot || !CompositionChangeAllowed())
        return;
    TfSpotEdit dialog(this, spot, DM->Composition.Mode);
    if (dialog.exec() == QDialog::Accepted)
        RefreshSpotList();
}

void TfMain::acSpotListExecute()
{
    TfSpotList dialog(this);
    dialog.exec();
}

void TfMain::lvSpotsDragDrop(QTreeWidgetItem *target)
{
    const int from = SelectedSpotIndex();
    const int to = lvSpots->indexOfTopLevelItem(target);
    // Dropping on its own row, outside any row, or while changes are barred does nothing.
    if (from < 0 || to < 0 || to == from || !CompositionChangeAllowed())
        return;
    const TSpotChange change(*this);
    // The selection goes with the dragged spot.
    DM->Composition.MoveSpot(from, to);
    RefreshSpotList(to);
}
