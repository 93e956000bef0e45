/*
 * Shows the drag image in a frameless tool-tip window that takes no input or focus. It moves that
 * window with the pointer and switches the control's pointer shape. The destructor gives the
 * control back its own pointer.
 */
#include "ui/uTTDragObject.h"

#include <QLabel>

TTDragObject::TTDragObject(QWidget *control, const QPixmap &image) : m_control(control), m_image(image)
{
    m_view =
        std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                              Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    m_view->setObjectName(QStringLiteral("DragImage"));
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->setPixmap(m_image);
    m_view->resize(m_image.size());
}

TTDragObject::~TTDragObject()
{
    if (m_control)
        m_control->unsetCursor();
}

void TTDragObject::MoveTo(const QPoint &globalPos, bool accepted)
{
    // Hot spot at (0, 0): the image hangs below and to the right of the pointer.
    m_view->move(globalPos);
    // Hidden where the drop is refused, so only the forbidden pointer shows there.
    m_view->setVisible(accepted);
    m_control->setCursor(accepted ? Qt::BlankCursor : Qt::ForbiddenCursor);
}
