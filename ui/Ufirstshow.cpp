/*
 * Runs a call once, on the widget's first Show event, through an event filter that is a child of
 * the widget. If the widget is never shown, the filter is destroyed along with it. On the first
 * show the filter removes itself, takes the call out, schedules its own deletion and then runs the
 * call.
 */
#include "ui/Ufirstshow.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {
class TFirstShowFilter : public QObject
{
public:
    TFirstShowFilter(QWidget *widget, std::function<void()> call) : QObject(widget), m_call(std::move(call))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_call) {
            watched->removeEventFilter(this);
            // Once only, even when the call shows the widget again.
            const std::function<void()> call = std::move(m_call);
            m_call = nullptr;
            deleteLater();
            call();
        }
        // Returns false always, so every event still reaches the widget.
        return false;
    }

private:
    std::function<void()> m_call;
};
} // namespace

void CallOnFirstShow(QWidget *widget, std::function<void()> call)
{
    new TFirstShowFilter(widget, std::move(call));
}
