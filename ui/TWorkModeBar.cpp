/*
 * Draws the work-mode buttons as tabs, and the bar behind them. Each TWorkModeButton paints its
 * shape, picture and caption from image lists it holds by reference from the bar, so those lists
 * must outlive both. A button takes its picture index from its action's ImageIndex property. Hover
 * is tracked with enter and leave events, backed by a timer that checks the pointer. TWorkModeBar
 * packs the buttons at its left and bottom. It fills its background with a gradient that runs from
 * grey into the window colour, with a line along its foot.
 */
#include "ui/TWorkModeBar.h"

#include "core/forms/TImageList.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor GradientStart(214, 214, 214);
const QColor LineColor(160, 160, 160);
const QColor UncheckedFill(192, 192, 192);
constexpr int UncheckedDrop = 4;
// Radius of the rounded tab corners, in pixels.
constexpr int Corner = 8; // a 16 x 16 corner
// Milliseconds between pointer checks while the button is hovered.
constexpr int PointerCheckInterval = 150;
} // namespace

TWorkModeButton::TWorkModeButton(const TImageList &images, const TImageList &disabledImages, QWidget *parent)
    : QToolButton(parent), m_images(images), m_disabledImages(disabledImages)
{
    setAttribute(Qt::WA_Hover);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::NoFocus);
    m_pointerCheck.setInterval(PointerCheckInterval);
    connect(&m_pointerCheck, &QTimer::timeout, this, &TWorkModeButton::CheckPointer);
}

QSize TWorkModeButton::sizeHint() const
{
    // The caption gets 6 pixels of room on each side. With 32 x 32 images and a caption 50 wide,
    // the width is max(40, 62) = 62 and the height is 32 + font height + 8.
    const int captionWidth = fontMetrics().horizontalAdvance(text()) + 12;
    return {std::max(m_images.Size().width() + 8, captionWidth),
            m_images.Size().height() + fontMetrics().height() + 8};
}

void TWorkModeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool checked = isChecked();
    // Unchecked tabs are drawn UncheckedDrop (4) pixels lower, so the checked tab stands above
    // them.
    const int a = checked ? 0 : UncheckedDrop;
    // The lower corners lie below the button, so only the upper ones show.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(LineColor);
    p.setBrush(checked ? palette().color(QPalette::Window) : UncheckedFill);
    // The shape is 30 pixels taller than the button, which clips away its lower rounded corners.
    // The half-pixel offset puts the one-pixel antialiased outline on pixel centres.
    p.drawRoundedRect(QRectF(r.left() + 0.5, r.top() + a + 0.5, r.width(), r.height() + 30), Corner, Corner);
    p.setRenderHint(QPainter::Antialiasing, false);

    // A button without a default action uses index -1.
    const int index = defaultAction() ? defaultAction()->property("ImageIndex").toInt() : -1;
    const QRect imageRect(QPoint(r.left() + 4, r.top() + a + 2), m_images.Size());
    const QIcon disabled = m_disabledImages.Icon(index);
    // A disabled button uses the disabled list's picture when that list has one at the index.
    // Otherwise it draws the normal picture in Qt's disabled mode.
    if (isEnabled() || disabled.isNull())
        m_images.Icon(index).paint(&p, imageRect, Qt::AlignCenter,
                                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
    else
        disabled.paint(&p, imageRect);

    p.setPen(m_hovered && isEnabled() ? Qt::blue : Qt::black);
    // The caption's bottom follows the tab's drop: 6 pixels above the foot when checked, 2 pixels
    // above when unchecked.
    const QRect captionRect(r.left(), r.top(), r.width(), r.height() + a - 6);
    p.drawText(captionRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, text());

    p.setPen(LineColor);
    const int bottom = r.bottom();
    // A checked tab gets two inset lines near its foot; an unchecked one gets a single full-width
    // line.
    if (checked) {
        p.drawLine(r.left() + 5, bottom - 1, r.right() - 5, bottom - 1);
        p.drawLine(r.left() + 5, bottom - 3, r.right() - 5, bottom - 3);
    } else {
        p.drawLine(r.left(), bottom - 1, r.right(), bottom - 1);
    }
}

void TWorkModeButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    SetHovered(true);
}

void TWorkModeButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    SetHovered(false);
}

void TWorkModeButton::SetHovered(bool hovered)
{
    // The timer runs only while hovered; a new enter restarts it.
    if (hovered)
        m_pointerCheck.start();
    else
        m_pointerCheck.stop();
    // Skips the repaint when the state does not change, as when a leave follows a timer that
    // already cleared the hover.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void TWorkModeButton::CheckPointer()
{
    // Maps the global pointer position into the button; a pointer outside clears the hover and
    // stops the timer.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        SetHovered(false);
}

TWorkModeBar::TWorkModeBar(const TImageList &images, const TImageList &disabledImages, QWidget *parent)
    : QWidget(parent), m_images(images), m_disabledImages(disabledImages), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // Buttons are packed to the left and bottom, so the tabs stand on the bar's foot line.
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

TWorkModeButton *TWorkModeBar::AddAction(QAction *action)
{
    // Each button shares the bar's image lists by reference.
    auto *button = new TWorkModeButton(m_images, m_disabledImages, this);
    button->setDefaultAction(action);
    m_layout->addWidget(button);
    return button;
}

void TWorkModeBar::SetIndent(int indent)
{
    // Only the left margin changes; the other margins stay 0.
    m_layout->setContentsMargins(indent, 0, 0, 0);
}

void TWorkModeBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, GradientStart);
    gradient.setColorAt(1, palette().color(QPalette::Window));
    p.fillRect(r, gradient);
    p.setPen(LineColor);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}
