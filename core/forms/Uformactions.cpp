#include "core/forms/Uformactions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

QAction *MakeAction(QObject *parent, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton *MakeActionButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(90);
    button->setDefaultAction(action);
    return button;
}

QWidget *MakeButtonPanel(QWidget *parent, const char *name, std::initializer_list<TNamedAction> left,
                         std::initializer_list<TNamedAction> right)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (const auto &[buttonName, action] : left)
        buttons->addWidget(MakeActionButton(panel, buttonName, action));
    buttons->addStretch(1);
    for (const auto &[buttonName, action] : right)
        buttons->addWidget(MakeActionButton(panel, buttonName, action));
    return panel;
}
