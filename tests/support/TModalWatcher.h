#pragma once
// Acts on the dialogs of one type while they are shown, so that a test gets past the exec() of a
// window it does not hold: each tick hands every visible dialog of the type to the action.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <typename T> class TModalWatcher
{
public:
    // The action returns true when it has done its work on the dialog (counted in Handled).
    explicit TModalWatcher(std::function<bool(T &)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<T *>(widget);
                    dialog && dialog->isVisible() && m_action(*dialog))
                    ++m_handled;
        });
        m_timer.start(10);
    }
    int Handled() const { return m_handled; }

private:
    std::function<bool(T &)> m_action;
    QTimer m_timer;
    int m_handled = 0;
};
