/*
 * Builds named actions and the push buttons that mirror them, and places those buttons in
 * right-aligned rows or bottom panels. Each button copies its action's state at creation and again
 * on every changed signal, and a click triggers the action. Toolbar captions are shortened by
 * breaking them into two lines.
 */
#include "core/forms/Uformactions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>

QAction *MakeAction(QObject *parent, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QPushButton *MakeActionButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a button does not become the default just by taking focus, so Enter
    // stays with the button that MakeButtonRow chooses.
    button->setAutoDefault(false);
    const auto follow = [button, action] {
        button->setText(action->text());
        // A hint equal to the caption would only repeat it, so the button shows none.
        button->setToolTip(action->toolTip() == action->text() ? QString() : action->toolTip());
        button->setEnabled(action->isEnabled());
        // An italic or bold action shows so on its button; other buttons keep their window's font.
        QFont font = button->font();
        font.setItalic(action->font().italic());
        font.setBold(action->font().bold());
        // The font is set only when it differs, so a plain button goes on inheriting its window's
        // font.
        if (font != button->font())
            button->setFont(font);
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QHBoxLayout *MakeButtonRow(QWidget *parent, std::initializer_list<TActionButton> buttons,
                           QAction *defaultAction)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right edge.
    row->addStretch(1);
    for (const TActionButton &b : buttons) {
        QPushButton *button = MakeActionButton(parent, b.Name, b.Action);
        button->setDefault(b.Action == defaultAction);
        row->addWidget(button);
    }
    return row;
}

QWidget *MakeButtonPanel(QWidget *parent, const char *name, std::initializer_list<TActionButton> left,
                         std::initializer_list<TActionButton> right, QAction *defaultAction)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    QHBoxLayout *row = MakeButtonRow(panel, right, defaultAction);
    row->setContentsMargins(0, 0, 0, 0);
    // The left buttons are inserted at increasing positions before the stretch, so they keep their
    // given order at the left edge.
    int at = 0;
    for (const TActionButton &b : left)
        row->insertWidget(at++, MakeActionButton(panel, b.Name, b.Action));
    panel->setLayout(row);
    return panel;
}

namespace {
// The caption in two lines split at the blank that makes the wider line narrowest; the caption
// as it is when it has no blank.
QString TwoLines(const QString &caption, const QFontMetrics &metrics)
{
    QString best = caption;
    int bestWidth = metrics.horizontalAdvance(caption);
    // Each blank is tried as the split point. For "Save all files", the split after "Save all" is
    // compared with the split after "Save", and a split is taken only if its wider line is
    // narrower than the best found so far, starting from the whole caption.
    for (qsizetype at = caption.indexOf(QLatin1Char(' ')); at >= 0;
         at = caption.indexOf(QLatin1Char(' '), at + 1)) {
        const int wider = std::max(metrics.horizontalAdvance(caption.left(at)),
                                   metrics.horizontalAdvance(caption.mid(at + 1)));
        if (wider < bestWidth) {
            bestWidth = wider;
            best = caption.left(at) + QLatin1Char('\n') + caption.mid(at + 1);
        }
    }
    return best;
}
} // namespace

void FitToolBarCaptions(QToolBar *bar, int width)
{
    QList<QAction *> actions;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator())
            continue;
        // An empty icon text makes the action show its own text again, so each call starts from
        // one-line captions.
        action->setIconText(QString());
        actions << action;
    }
    const QFontMetrics metrics = bar->fontMetrics();
    // The sort is stable, so captions of equal width keep their toolbar order.
    std::stable_sort(actions.begin(), actions.end(), [&metrics](const QAction *a, const QAction *b) {
        return metrics.horizontalAdvance(a->iconText()) > metrics.horizontalAdvance(b->iconText());
    });
    for (QAction *action : actions) {
        // The bar's width is checked before each break, so only as many captions are broken as the
        // width needs.
        if (bar->sizeHint().width() <= width)
            return;
        action->setIconText(TwoLines(action->iconText(), metrics));
    }
}
