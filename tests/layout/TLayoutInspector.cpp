/*
 * Walks a shown window's widget tree and records layout faults as readable text. The window is
 * checked against the screen's free area, the room for its title and its least size, and every
 * visible widget is checked against its parent and against the room its text needs. InspectLayout
 * makes one TInspection for the free area, runs Window on the window, and returns what Fault
 * collected. Tree inspects what is showing, then switches each outer tab widget through its other
 * pages, letting events settle so the geometry is current, and restores the page that was shown.
 * Fault adds where the widget sits and drops repeats, so a widget inspected on several passes is
 * reported once.
 */
#include "tests/layout/TLayoutInspector.h"

#include "core/forms/Uwindowtitle.h"
#include "tests/support/TFormTestHelpers.h"
#include "ui/FRM_Effect.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {
// The tab bar measures a tab as it lays the tabs out; the measure is its own business.
struct TTabBarMeasure : QTabBar
{
    using QTabBar::tabSizeHint;
};

// Removes every '&', so mnemonic markers do not show in messages; a literal "&&" loses both
// characters.
QString Quoted(const QString &text)
{
    return QLatin1Char('"') + QString(text).remove(QLatin1Char('&')) + QLatin1Char('"');
}

// The widget by the names of its named ancestors below the window, and its class.
QString Where(const QWidget *widget)
{
    // Walks up from the widget to just below its window, skipping unnamed widgets and Qt's
    // internal "qt_" names.
    QStringList names;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    // names is built by prepending, so removeFirst drops the outermost names and the three nearest
    // remain.
    while (names.size() > 3)
        names.removeFirst();
    // An unnamed widget is named by its class. For example, window "frmMain", panels "pnl" and
    // "grp" and an unnamed label give "frmMain/pnl/grp/QLabel".
    if (widget->objectName().isEmpty())
        names << QString::fromLatin1(widget->metaObject()->className());
    return widget->window()->objectName() + QLatin1Char('/') + names.join(QLatin1Char('/'));
}

// Inside a scroll area's viewport a widget may lie anywhere: scrolling brings it into view.
bool IsViewport(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent) : nullptr;
    return area && area->viewport() == widget;
}

int TextWidth(const QWidget *widget, const QString &text)
{
    // Measured with mnemonics shown, so "&Save" counts as "Save" with its underline and not with
    // the ampersand.
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

class TInspection
{
public:
    explicit TInspection(const QRect &available) : m_available(available) {}

    void Window(QWidget *window)
    {
        // Frame geometry includes the window manager's frame, so this is the area the window
        // really takes on screen.
        const QRect frame = window->frameGeometry();
        if (!m_available.contains(frame))
            Fault(window, QStringLiteral("the window (%1 x %2 at %3, %4 with its frame) reaches out of the "
                                         "screen's free area (%5 x %6 at %7, %8)")
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(m_available.width())
                              .arg(m_available.height())
                              .arg(m_available.x())
                              .arg(m_available.y()));
        // The difference between the framed size and the client size turns the client-side
        // minimums into on-screen sizes.
        const QSize frameExtra = frame.size() - window->size();
        // Each dimension takes the larger of the set minimum and the layout's minimum hint, since
        // the window cannot shrink below either.
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint()) + frameExtra;
        if (least.width() > m_available.width() || least.height() > m_available.height())
            Fault(window,
                  QStringLiteral("the window's least size (%1 x %2 with its frame) is larger than the "
                                 "screen's free area (%3 x %4)")
                      .arg(least.width())
                      .arg(least.height())
                      .arg(m_available.width())
                      .arg(m_available.height()));
        // The window manager's title bar is as wide as the window, and cuts a caption longer
        // than that.
        const bool titled = (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog) &&
                            !window->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (titled && !window->windowTitle().isEmpty() && frame.width() < TitleBarWidth(window))
            Fault(window,
                  QStringLiteral("the title %1 needs %2 pixels with the window manager's buttons, the "
                                 "window is %3 wide")
                      .arg(Quoted(window->windowTitle()))
                      .arg(TitleBarWidth(window))
                      .arg(frame.width()));
        // Made as small as it allows, the window must still hold what it lays out.
        const QSize contents = window->minimumSizeHint();
        // A window whose minimum equals its maximum is fixed in size, so the operator cannot
        // shrink it below its contents.
        const bool resizable = window->minimumSize() != window->maximumSize();
        if (resizable &&
            (window->minimumWidth() < contents.width() || window->minimumHeight() < contents.height()))
            Fault(window,
                  QStringLiteral("the window can be made %1 x %2, smaller than its contents (%3 x %4)")
                      .arg(window->minimumWidth())
                      .arg(window->minimumHeight())
                      .arg(contents.width())
                      .arg(contents.height()));
        // The window's own checks come first, then every visible widget in it.
        Tree(window);
    }

    QStringList Faults() const { return m_faults; }

private:
    // The widget and what shows of it, then each other page of the tab widgets among it.
    void Tree(QWidget *root)
    {
        Visible(root);
        for (QTabWidget *tabs : OuterTabWidgets(root)) {
            // Remembered so that the page the operator sees is back in front after the other pages
            // have been inspected.
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // Hidden or disabled tabs cannot be opened by the operator, so their pages are not
                // inspected.
                if (i == shown || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                // Switching pages posts layout events; without settling, the new page's geometry
                // would still be stale.
                Settle();
                // The recursion also reaches tab widgets nested in this page and all of their
                // pages.
                Tree(tabs->widget(i));
            }
            if (tabs->currentIndex() != shown) {
                tabs->setCurrentIndex(shown);
                Settle();
            }
            // The shown page was inspected by Visible already, but its nested tab widgets still
            // have hidden pages, so each gets a pass of its own. Any repeated faults from that
            // pass are dropped by Fault.
            if (QWidget *page = tabs->widget(shown))
                for (QTabWidget *inner : OuterTabWidgets(page))
                    Tree(inner);
        }
    }

    static void Settle()
    {
        // Several rounds, so that events posted while earlier events are handled are processed
        // too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The visible tab widgets below the root that no other one below the root holds.
    static QList<QTabWidget *> OuterTabWidgets(QWidget *root)
    {
        QList<QTabWidget *> outer;
        // findChildren searches all descendants; tab widgets that belong to another window are
        // left to that window.
        for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible() || tabs->window() != root->window())
                continue;
            bool nested = false;
            // Any tab widget between this one and the root makes it nested, so it is reached
            // through that outer tab widget's pages instead.
            for (QWidget *w = tabs->parentWidget(); w && w != root; w = w->parentWidget())
                nested = nested || qobject_cast<QTabWidget *>(w);
            if (!nested)
                outer << tabs;
        }
        return outer;
    }

    void Visible(QWidget *widget)
    {
        // A hidden widget and everything below it are skipped, because none of it shows.
        if (!widget->isVisible())
            return;
        Widget(widget);
        for (QObject *child : widget->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            // Child windows have their own geometry outside this widget, so they are not walked as
            // part of it.
            if (w && !w->isWindow())
                Visible(w);
        }
    }

    void Widget(QWidget *widget)
    {
        // The placement and scroll checks apply to every widget; the type checks below are
        // exclusive and tried in this order.
        Placement(widget);
        if (auto *area = qobject_cast<QScrollArea *>(widget))
            Reach(area);
        if (auto *label = qobject_cast<QLabel *>(widget))
            Label(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            Button(button);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            Group(group);
        else if (auto *bar = qobject_cast<QTabBar *>(widget))
            Tabs(bar);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            Header(header);
        else if (auto *toolBar = qobject_cast<QToolBar *>(widget))
            Overflow(toolBar, toolBar->actions(), "qt_toolbar_ext_button", "its toolbar's");
        else if (auto *menuBar = qobject_cast<QMenuBar *>(widget))
            Overflow(menuBar, menuBar->actions(), "qt_menubar_ext_button", "the menu bar's");
        else if (auto *tile = qobject_cast<TfrmEffect *>(widget))
            Tile(tile);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            Combo(combo);
    }

    // Wholly inside its parent, unless a scroll area's viewport holds it.
    void Placement(QWidget *widget)
    {
        QWidget *parent = widget->parentWidget();
        // A widget whose parent is a scroll area's viewport may lie anywhere, and an empty widget
        // shows nothing to place.
        if (widget->isWindow() || !parent || IsViewport(parent) || widget->size().isEmpty())
            return;
        // The parent's rect starts at 0, 0, matching the child's geometry, which is in parent
        // coordinates.
        const QRect inside = parent->rect();
        if (inside.contains(widget->geometry()))
            return;
        const QRect g = widget->geometry();
        Fault(widget,
              QStringLiteral("lies outside %1 (%2 x %3 at %4, %5 in %6 x %7)")
                  .arg(parent->isWindow() ? QStringLiteral("its window") : QStringLiteral("its parent"))
                  .arg(g.width())
                  .arg(g.height())
                  .arg(g.x())
                  .arg(g.y())
                  .arg(inside.width())
                  .arg(inside.height()));
    }

    // Every part of the scrolled widget can be scrolled into view.
    void Reach(QScrollArea *area)
    {
        QWidget *content = area->widget();
        if (!content || !content->isVisible())
            return;
        const QSize view = area->viewport()->size();
        // The content's own rect united with its visible direct children, all in the content's
        // coordinates.
        QRect all = content->rect();
        for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                all = all.united(child->geometry());
        // A scroll bar that does not show scrolls nothing for the operator.
        const auto range = [](const QScrollBar *bar) { return bar->isVisible() ? bar->maximum() : 0; };
        // The visible width plus the scroll bar's maximum. For example, a viewport 200 tall with a
        // maximum of 300 reaches 500; if the content is 450 tall the reach is capped at 450, and a
        // child ending at row 479 is reported.
        const int reachX = view.width() + range(area->horizontalScrollBar());
        const int reachY = view.height() + range(area->verticalScrollBar());
        if (all.right() + 1 > std::min(reachX, content->width()) ||
            all.bottom() + 1 > std::min(reachY, content->height()) || all.left() < 0 || all.top() < 0)
            Fault(area, QStringLiteral("holds %1 x %2 pixels of which scrolling reaches %3 x %4")
                            .arg(all.right() + 1)
                            .arg(all.bottom() + 1)
                            .arg(std::min(reachX, content->width()))
                            .arg(std::min(reachY, content->height())));
    }

    void Label(QLabel *label)
    {
        if (label->text().isEmpty())
            return;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A word-wrapped label can wrap to any width, so only the height it needs at its
            // present width is checked.
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                Fault(label, QStringLiteral("%1 needs %2 pixels of height, has %3")
                                 .arg(Quoted(label->text()))
                                 .arg(needed)
                                 .arg(label->height()));
            return;
        }
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            Fault(label, QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                             .arg(Quoted(label->text()))
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(label->width())
                             .arg(label->height()));
        Q_UNUSED(room);
    }

    void Button(QAbstractButton *button)
    {
        if (button->text().isEmpty())
            return;
        int needed = 0, has = 0;
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            // A tool button's size hint already includes its icon, text and margins as its style
            // lays them out.
            needed = tool->sizeHint().width();
            has = tool->width();
        } else {
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            // Each button kind asks the style for the contents rect matching how it is drawn.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox *>(button))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton *>(button))
                contents = QStyle::SE_RadioButtonContents;
            // The default flags go into the option so the style computes the contents rect for the
            // button as it is actually drawn.
            if (auto *push = qobject_cast<QPushButton *>(button)) {
                if (push->isDefault())
                    option.features |= QStyleOptionButton::DefaultButton;
                if (push->autoDefault())
                    option.features |= QStyleOptionButton::AutoDefaultButton;
            }
            needed = TextWidth(button, button->text());
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            has = button->style()->subElementRect(contents, &option, button).width();
        }
        if (needed > has)
            Fault(button, QStringLiteral("%1 needs %2 pixels, has %3")
                              .arg(Quoted(button->text()))
                              .arg(needed)
                              .arg(has));
    }

    // The entry shown in a drop-down list of fixed entries, its picture included, and so the
    // widest entry once the list is sized to its entries (after a switch of language as well).
    void Combo(QComboBox *combo)
    {
        // The file dialogs' own lists of folders shorten long paths as they see fit.
        if (combo->isEditable() || combo->currentIndex() < 0 || combo->currentText().isEmpty() ||
            qobject_cast<QFileDialog *>(combo->window()))
            return;
        // A positive shortfall is reported; zero or less means the entry fits.
        if (const int shortfall = ComboEntryShortfall(*combo); shortfall > 0)
            Fault(combo,
                  QStringLiteral("%1 needs %2 more pixels").arg(Quoted(combo->currentText())).arg(shortfall));
    }

    void Group(QGroupBox *group)
    {
        if (group->title().isEmpty())
            return;
        // The option is filled like the one the group box paints with, so the style places the
        // title where it is drawn.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::Alignment(group->alignment());
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The reported need is the title's right edge plus one, which is the width the box must
        // have to hold it.
        if (!group->rect().contains(title))
            Fault(group, QStringLiteral("the title %1 needs %2 pixels, the box is %3 wide")
                             .arg(Quoted(group->title()))
                             .arg(title.right() + 1)
                             .arg(group->width()));
    }

    void Tabs(QTabBar *bar)
    {
        // tabSizeHint is protected, so it cannot be called on bar directly. Taking its address
        // through the derived struct gives a pointer to QTabBar's member, and that pointer can be
        // called on any QTabBar.
        const auto measure = static_cast<QSize (QTabBar::*)(int) const>(&TTabBarMeasure::tabSizeHint);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            const QSize needed = (bar->*measure)(i);
            // North and south shapes lay tabs side by side and are compared by width; west and
            // east shapes are compared by height.
            const bool across =
                bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
            const int has = across ? tab.width() : tab.height();
            const int wants = across ? needed.width() : needed.height();
            if (has < wants)
                Fault(bar, QStringLiteral("the tab %1 needs %2 pixels, has %3")
                               .arg(Quoted(bar->tabText(i)))
                               .arg(wants)
                               .arg(has));
            else if (!bar->rect().contains(tab))
                Fault(bar, QStringLiteral("the tab %1 lies out of sight").arg(Quoted(bar->tabText(i))));
        }
    }

    void Header(QHeaderView *header)
    {
        // Only horizontal headers with a model are checked; each column title's width is compared
        // with its section.
        if (header->orientation() != Qt::Horizontal || !header->model())
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            if (text.isEmpty())
                continue;
            // The text's advance plus the style's header margin on both sides.
            const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (needed > header->sectionSize(section))
                Fault(header, QStringLiteral("the column %1 needs %2 pixels, has %3")
                                  .arg(Quoted(text))
                                  .arg(needed)
                                  .arg(header->sectionSize(section)));
        }
    }

    void Overflow(QWidget *bar, const QList<QAction *> &actions, const char *extension, const char *whose)
    {
        // Qt names its overflow button so; the toolbar and menu bar show it only when some actions
        // do not fit.
        const auto *more =
            bar->findChild<QToolButton *>(QString::fromLatin1(extension), Qt::FindDirectChildrenOnly);
        if (!more || !more->isVisible())
            return;
        QStringList hidden;
        for (QAction *action : actions) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            QWidget *shown = nullptr;
            if (auto *tools = qobject_cast<QToolBar *>(bar))
                shown = tools->widgetForAction(action);
            // Toolbar actions have widgets whose visibility tells the story. For menu bar actions,
            // one counts as seen if its right edge lies left of the overflow button.
            const bool seen = shown
                                  ? shown->isVisible()
                                  : static_cast<QMenuBar *>(bar)->actionGeometry(action).right() < more->x();
            if (!seen)
                hidden << Quoted(action->text());
        }
        // Reported whenever the overflow button shows, naming the actions it hides.
        Fault(bar, QStringLiteral("%1 overflow hides %2")
                       .arg(QString::fromLatin1(whose), hidden.join(QStringLiteral(", "))));
    }

    void Tile(TfrmEffect *tile)
    {
        const QRect titleArea = tile->TitleArea();
        const QFontMetrics title(tile->TitleFont());
        const int titleWidth = title.horizontalAdvance(tile->Title());
        // The title must fit the area in both its advance and its font's line height.
        if (titleWidth > titleArea.width() || title.height() > titleArea.height())
            Fault(tile, QStringLiteral("the title %1 needs %2 x %3, has %4 x %5")
                            .arg(Quoted(tile->Title()))
                            .arg(titleWidth)
                            .arg(title.height())
                            .arg(titleArea.width())
                            .arg(titleArea.height()));
        const QRect descriptionArea = tile->DescriptionArea();
        // A bound 100000 pixels tall leaves the height free, so the result gives the height that
        // the wrapped, centred text needs at the area's width.
        const QRect description =
            tile->fontMetrics().boundingRect(QRect(0, 0, descriptionArea.width(), 100000),
                                             Qt::AlignHCenter | Qt::TextWordWrap, tile->Description());
        if (description.width() > descriptionArea.width() || description.height() > descriptionArea.height())
            Fault(tile, QStringLiteral("the description %1 needs %2 x %3, has %4 x %5")
                            .arg(Quoted(tile->Description()))
                            .arg(description.width())
                            .arg(description.height())
                            .arg(descriptionArea.width())
                            .arg(descriptionArea.height()));
    }

    void Fault(const QWidget *widget, const QString &what)
    {
        // Where the widget sits, then what is wrong with it.
        const QString fault = Where(widget) + QStringLiteral(": ") + what;
        // The same message from a widget inspected on several passes is kept only once, in the
        // order first found.
        if (!m_seen.contains(fault)) {
            m_seen.insert(fault);
            m_faults << fault;
        }
    }

    // The screen's free area in the same coordinates as the window's frame geometry.
    QRect m_available;
    QStringList m_faults;
    QSet<QString> m_seen;
};
} // namespace

QStringList InspectLayout(QWidget *window, const QRect &available)
{
    // A fresh inspection per call, so faults and the seen set never carry over between windows.
    TInspection inspection(available);
    inspection.Window(window);
    return inspection.Faults();
}
