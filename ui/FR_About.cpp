/*
 * Shows a frameless, fixed-size about dialog: the background is painted once into a pixmap and
 * drawn again on every paint event, and the logo, a close cross and five wrapped text lines are
 * placed from top to bottom with a running y position. Return, Enter, Escape, Space or a press on
 * the close label accept the dialog. A left press anywhere else stores the pointer's offset from
 * the window's top-left corner, and later mouse moves use it to drag the window. The logo and the
 * texts let mouse events through, so presses on them reach the dialog.
 */
#include "ui/FR_About.h"

#include "core/Uresources.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {
// The dialog takes this size through setFixedSize, so the painted pixmap always covers the whole
// window.
constexpr QSize BackgroundSize(480, 300);
constexpr int CloseSize = 20;

// Deep blue with a band of LED dots along the bottom.
QPixmap BackgroundPicture()
{
    QPixmap picture(BackgroundSize);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, BackgroundSize.height());
    gradient.setColorAt(0, QColor(16, 32, 72));
    gradient.setColorAt(1, QColor(4, 8, 24));
    p.fillRect(picture.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int x = 8; x < BackgroundSize.width(); x += 12) {
            // Hue follows x across the width and shifts 20 degrees per row, e.g. x = 240 on row 2
            // gives 240 * 300 / 480 + 40 = 190.
            const int hue = (x * 300 / BackgroundSize.width() + row * 20) % 360;
            // Brightness rises by row: 120, 165 and 210.
            p.setBrush(QColor::fromHsv(hue, 200, 120 + 45 * row));
            // The three rows of 3-pixel dots sit at 260, 272 and 284 on the 300-pixel height.
            p.drawEllipse(QPoint(x, BackgroundSize.height() - 40 + 12 * row), 3, 3);
        }
    p.setPen(QColor(90, 120, 190));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the outline's right and bottom edges inside the 480 x 300
    // pixmap.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

QPixmap ClosePicture()
{
    QPixmap picture(CloseSize, CloseSize);
    // Only the cross is drawn, so the transparent fill lets the background show around it.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 230, 255), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The two strokes make a cross inset 5 pixels from each edge of the 20-pixel square.
    p.drawLine(5, 5, CloseSize - 5, CloseSize - 5);
    p.drawLine(CloseSize - 5, 5, 5, CloseSize - 5);
    return picture;
}

// Places the line at y and moves y below it.
QLabel *AddLine(QWidget *parent, const char *name, const QString &text, int &y, int points, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #e8eeff;"));
    label->setWordWrap(true);
    const int width = BackgroundSize.width() - 48;
    // The label is as tall as its wrapped text needs at the given width, but never shorter than
    // one line of its font.
    const int height = std::max(label->heightForWidth(width), QFontMetrics(font).height());
    label->setGeometry(24, y, width, height);
    // Moves y past this label plus a 6-pixel gap, so the next line starts below it.
    y += height + 6;
    // Pressing a text drags the window like its background.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

TFAbout::TFAbout(QWidget *owner, const QString &additional, const QString &rights, const QString &version,
                 const QString &applicationName, const QString &fifth)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_background(BackgroundPicture())
{
    setObjectName(QStringLiteral("FAbout"));
    setFixedSize(m_background.size());
    // Runs before the logo is loaded from its resource path below.
    EnsureResources();
    imLogo = new QLabel(this);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    imLogo->setPixmap(QPixmap(QStringLiteral(":/pictures/ID_LOGO")));
    imLogo->adjustSize();
    imLogo->move(24, 24);
    imLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    imClose = new QLabel(this);
    imClose->setObjectName(QStringLiteral("imClose"));
    imClose->setPixmap(ClosePicture());
    // Sets the close cross 8 pixels in from the top-right corner.
    imClose->setGeometry(width() - CloseSize - 8, 8, CloseSize, CloseSize);
    imClose->setCursor(Qt::PointingHandCursor);
    // Presses on the close label are routed through eventFilter, which accepts the dialog.
    imClose->installEventFilter(this);

    // Text starts below the logo, which is given at least 40 pixels: a 64-pixel logo gives y = 24
    // + 64 + 16 = 104, and a shorter one still gives 80.
    int y = 24 + std::max(imLogo->height(), 40) + 16;
    AddLine(this, "lbApplicationName", applicationName, y, 14, true);
    AddLine(this, "lbVersion", version, y, 10, false);
    AddLine(this, "lbRights", rights, y, 9, false);
    AddLine(this, "lbAdditional", additional, y, 9, false);
    AddLine(this, "lbFifth", fifth, y, 9, false);
    // Centres on the owner's screen, or on the primary screen when there is no owner; with no
    // screen at all the position is left as it is.
    if (QScreen *s = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFAbout::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, m_background);
}

void TFAbout::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        // All four keys accept the dialog; every other key keeps QDialog's handling.
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TFAbout::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    m_dragging = true;
    // The offset stays fixed while dragging, so the point under the cursor stays under it.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TFAbout::mouseMoveEvent(QMouseEvent *event)
{
    // The window follows only while the left button is still held; a move without it ends the
    // drag.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        m_dragging = false;
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imClose && event->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true consumes the press, so the label does nothing further with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
