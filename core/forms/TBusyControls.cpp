/*
 * Holds guarded pointers to actions and widgets and turns them off and on together. When
 * disabling, SetEnabled first notes which of them holds its window's focus, or which widget
 * showing one of the actions does. When enabling, it gives the focus back to that widget if the
 * widget can still take it, then forgets it. Controls deleted in between drop out through their
 * guarded pointers.
 */
#include "core/forms/TBusyControls.h"

#include <QAction>
#include <QWidget>

TBusyControls::TBusyControls(std::initializer_list<QObject *> controls)
{
    for (QObject *control : controls)
        m_controls.emplace_back(control);
}

QWidget *TBusyControls::FocusedWidget(QObject *control)
{
    const auto focused = [](QObject *object) -> QWidget * {
        auto *widget = qobject_cast<QWidget *>(object);
        // The window's focus widget, also while a message box or another window is active.
        return widget && widget->window()->focusWidget() == widget ? widget : nullptr;
    };
    if (auto *action = qobject_cast<QAction *>(control)) {
        for (QObject *shown : action->associatedObjects())
            if (QWidget *widget = focused(shown))
                return widget;
        return nullptr;
    }
    return focused(control);
}

void TBusyControls::SetEnabled(bool enabled)
{
    // The focus is looked for before anything is disabled, because a disabled widget gives its
    // focus away.
    if (!enabled)
        for (const QPointer<QObject> &control : m_controls)
            if (QWidget *widget = control ? FocusedWidget(control) : nullptr)
                m_focus = widget;
    for (const QPointer<QObject> &control : m_controls) {
        if (auto *action = qobject_cast<QAction *>(control.data()))
            action->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(control.data()))
            widget->setEnabled(enabled);
    }
    if (enabled && m_focus) {
        if (m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus(Qt::OtherFocusReason);
        // Forgotten even when it could not take the focus back, so a later enable does not move
        // the focus.
        m_focus.clear();
    }
}
