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

// Runs the step once, on the first visible window of type T; for a modal window shown by the
// call that follows.
template <typename T> void WhenShown(std::function<void(T &)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<T *>(w); form && form->isVisible()) {
                timer->stop();
                timer->deleteLater();
                step(*form);
                return;
            }
    });
    timer->start();
}
