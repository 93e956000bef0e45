/*
 * Picks a colour from a hue strip and a saturation-value square, both TPickerBox widgets that
 * paint by calling back into the selector and pass their left-button mouse positions to it. The
 * selector keeps the three positions, the strip image, and a square image that is rendered again
 * whenever the hue changes. Mouse positions are clamped to the picker, turned into a colour with
 * PickerColor, shown in the swatch and the hex field, and reported through Notify. SetColor goes
 * the other way: it derives the positions from a colour and shows them without reporting.
 */
#include "ui/FR_CommonColorSelector.h"

#include "core/forms/Uicons.h"

#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <algorithm>

namespace {
uint8_t Clamped(int position)
{
    // Clamps a mouse coordinate to the picker, so a drag beyond an edge stays on the edge, e.g. -5
    // becomes 0.
    return uint8_t(std::clamp(position, 0, PickerSide - 1));
}
} // namespace

TPickerBox::TPickerBox(TfCommonColorSelector *picker, bool strip, QWidget *parent)
    : QWidget(parent), m_picker(picker), m_strip(strip)
{
    // The strip has the square's height but its own narrower width.
    setFixedSize(strip ? PickerStripWidth : PickerSide, PickerSide);
    setCursor(Qt::CrossCursor);
}

void TPickerBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_strip)
        m_picker->PaintStrip(p);
    else
        m_picker->PaintSquare(p);
}

void TPickerBox::mousePressEvent(QMouseEvent *event)
{
    // Only the left button picks; other buttons are ignored.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (m_strip)
        m_picker->StripMouse(pos);
    else
        m_picker->SquarePress(pos);
}

void TPickerBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (m_strip)
        m_picker->StripMouse(pos);
    else
        m_picker->SquareMove(pos);
}

void TPickerBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the square reacts to a release; the strip has already taken its colour on press and on
    // each move.
    if (event->button() == Qt::LeftButton && !m_strip)
        m_picker->SquareRelease(event->position().toPoint());
}

TfCommonColorSelector::TfCommonColorSelector(QWidget *parent)
    : TCommonSelector(QSize(385, 267), parent), m_strip(PickerStripImage()), m_square(NewPickerSquare())
{
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcColor"));
    pages->setTabPosition(QTabWidget::West);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsHSV"));
    pages->addTab(page, ResourceIcon("color_tab"), QString());
    pages->setGeometry(rect());

    // Both boxes call back into this selector but are placed on the tab page.
    pbColor = new TPickerBox(this, false, page);
    pbColor->setObjectName(QStringLiteral("pbColor"));
    pbColor->move(4, 2);
    pbPicker = new TPickerBox(this, true, page);
    pbPicker->setObjectName(QStringLiteral("pbPicker"));
    pbPicker->move(4 + PickerSide + 4, 2);
    // The swatch and the hex field share a column 8 pixels to the right of the strip.
    const int right = pbPicker->geometry().right() + 8;
    pSelColor = new QFrame(page);
    pSelColor->setObjectName(QStringLiteral("pSelColor"));
    pSelColor->setFrameShape(QFrame::Box);
    pSelColor->setAutoFillBackground(true);
    pSelColor->setGeometry(right, 2, 56, 48);
    edRGB = new QLineEdit(page);
    edRGB->setObjectName(QStringLiteral("edRGB"));
    edRGB->setReadOnly(true);
    edRGB->setMaxLength(6);
    edRGB->setAlignment(Qt::AlignCenter);
    edRGB->setGeometry(right, 56, 56, edRGB->sizeHint().height());

    // Renders the square for the starting hue before the first paint, and shows the default colour
    // without reporting it.
    RenderPickerSquare(m_square, m_positions.Hue);
    ShowColor();
}

void TfCommonColorSelector::PaintStrip(QPainter &p) const
{
    p.drawImage(0, 0, m_strip);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    const int y = m_positions.Hue;
    // Draws a 3-pixel-high marker centred on the hue's row, from y - 1 to y + 1.
    p.drawRect(QRect(0, y - 1, PickerStripWidth - 1, 2));
}

void TfCommonColorSelector::PaintSquare(QPainter &p) const
{
    p.drawImage(0, 0, m_square);
    const int x = m_positions.Saturation, y = m_positions.Value;
    // A wide white line under a thin black one keeps the crosshair visible on both light and dark
    // parts of the square.
    for (const auto &[color, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(0, y, PickerSide - 1, y);
        p.drawLine(x, 0, x, PickerSide - 1);
    }
}

void TfCommonColorSelector::StripMouse(QPoint pos)
{
    // Above or below the strip the hue stops at its ends.
    m_positions.Hue = Clamped(pos.y());
    // A new hue changes every colour in the square, so the square is rendered again before both
    // boxes repaint.
    RenderPickerSquare(m_square, m_positions.Hue);
    pbColor->update();
    pbPicker->update();
    TakeColor();
}

// A press only moves the crosshair; the colour is taken on the following move or on release.
void TfCommonColorSelector::SquarePress(QPoint pos)
{
    m_positions.Saturation = Clamped(pos.x());
    m_positions.Value = Clamped(pos.y());
    pbColor->update();
}

void TfCommonColorSelector::SquareMove(QPoint pos)
{
    // Unlike press and release, a coordinate outside the box leaves that axis unchanged, so
    // dragging past the right edge keeps the last saturation reached inside.
    if (pos.x() >= 0 && pos.x() < pbColor->width())
        m_positions.Saturation = Clamped(pos.x());
    if (pos.y() >= 0 && pos.y() < pbColor->height())
        m_positions.Value = Clamped(pos.y());
    pbColor->update();
    TakeColor();
}

void TfCommonColorSelector::SquareRelease(QPoint pos)
{
    m_positions.Saturation = Clamped(pos.x());
    m_positions.Value = Clamped(pos.y());
    pbColor->update();
    TakeColor();
}

void TfCommonColorSelector::TakeColor()
{
    m_color = PickerColor(m_positions);
    ShowColor();
    Notify();
}

void TfCommonColorSelector::ShowColor()
{
    // Red is in the lowest byte, so the default 0x0000FF is pure red and is shown as FF0000.
    const QColor color(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF);
    QPalette palette = pSelColor->palette();
    palette.setColor(QPalette::Window, color);
    pSelColor->setPalette(palette);
    // Each channel is written as two uppercase hexadecimal digits, padded with a leading zero.
    edRGB->setText(QStringLiteral("%1%2%3")
                       .arg(color.red(), 2, 16, QLatin1Char('0'))
                       .arg(color.green(), 2, 16, QLatin1Char('0'))
                       .arg(color.blue(), 2, 16, QLatin1Char('0'))
                       .toUpper());
}

void TfCommonColorSelector::SetColor(uint32_t color)
{
    m_color = color;
    // Only the positions are derived; m_color keeps the given value even where the positions
    // cannot express it exactly.
    m_positions = PickerPositions(m_color);
    ShowColor();
    RenderPickerSquare(m_square, m_positions.Hue);
    pbColor->update();
    pbPicker->update();
}
