#pragma once
// Controls disabled while their work runs (a check, a search, a query, a send). A control that
// has the keyboard focus when it is disabled hands it on to the next one, where the operator's
// next Enter or Space would act on something else; these controls take it back when they are
// enabled again, so the key acts where it did before the work.

#include <QPointer>
#include <initializer_list>
#include <vector>

class QObject;
class QWidget;

class TBusyControls
{
public:
    TBusyControls() = default;
    // Actions (the focus may lie on any widget that shows one) and widgets.
    explicit TBusyControls(std::initializer_list<QObject *> controls);

    void SetEnabled(bool enabled);

private:
    // The control's widget that has its window's focus; nullptr for none.
    static QWidget *FocusedWidget(QObject *control);

    std::vector<QPointer<QObject>> m_controls;
    QPointer<QWidget> m_focus;
};
