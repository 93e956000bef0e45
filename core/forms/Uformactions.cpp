#include "core/forms/Uformactions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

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
    button->setAutoDefault(false);
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setToolTip(action->toolTip() == action->text() ? QString() : action->toolTip());
        button->setEnabled(action->isEnabled());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QHBoxLayout *MakeButtonRow(QWidget *parent, std::initializer_list<TActionButton> buttons, QAction *defaultAction)
{
    auto *row = new QHBoxLayout;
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
    int at = 0;
    for (const TActionButton &b : left)
        row->insertWidget(at++, MakeActionButton(panel, b.Name, b.Action));
    panel->setLayout(row);
    return panel;
}
