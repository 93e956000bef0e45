/*
 * A fixed-size dialog in which the two points A and B of the brightness sensor curve are dragged
 * on a plot. DrawBackground paints the grid, axes, numbers and captions once into a pixmap shown
 * by imBkg. Over it sit a line widget joining the points and two handle widgets, and PlaceHandles
 * positions all three from m_curve. The dialog filters the handles' mouse events: a press records
 * the handle, the pointer and the point, each move hands the offset since the press to
 * m_curve.Drag and then re-places everything, and the release ends the drag.
 */
#include "devices/forms/FR_DisplayBrightnessSensor.h"

#include "core/Ulngmessages.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor HandleColor(0, 170, 255);
constexpr QSize PictureSize(500, 400);
constexpr QPoint PicturePlace(10, 10);
constexpr QSize HandleSize(13, 9);
constexpr int HandleGap = 4;
// Padding around the line's box. It keeps the 3.5-pixel pen and its round caps inside the widget,
// including a level or upright line, whose bare box would be only one pixel across.
constexpr int LineMargin = 10;
constexpr int PanelHeight = 40;

// The line from A to B, drawn in a box that spans both points.
class TSensorLine : public QWidget
{
public:
    explicit TSensorLine(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pbLine"));
        // Clicks on the line pass through to whatever lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The ends in the parent's coordinates.
    void SetEnds(QPoint a, QPoint b)
    {
        // For example, a=(100,50) and b=(40,200) give the box (40,50)-(100,200), padded to
        // (30,40)-(110,210). The ends then become (70,10) and (10,160) inside the widget.
        const QRect box = QRect(a, b).normalized().adjusted(-LineMargin, -LineMargin, LineMargin, LineMargin);
        setGeometry(box);
        m_a = a - box.topLeft();
        m_b = b - box.topLeft();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = HandleColor;
        // Partly transparent, so the grid shows through the line.
        color.setAlpha(175);
        painter.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(m_a, m_b);
    }

private:
    QPoint m_a, m_b;
};

class TSensorHandle : public QWidget
{
public:
    TSensorHandle(QWidget *parent, const char *name) : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setFixedSize(HandleSize);
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), HandleColor);
        painter.setPen(HandleColor.darker(120));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The handle's centre, in its parent's coordinates, for a point.
QPoint HandleCentre(TSensorPoint point)
{
    // PicturePosition gives a place on the picture, and the picture's top-left sits at
    // PicturePlace in the dialog, where the handles live.
    return PicturePlace + TBrightnessSensorCurve::PicturePosition(point);
}
} // namespace

TfDisplayBrightnessSensor::TfDisplayBrightnessSensor(QWidget *owner, int xA, int yA, int xB, int yB)
    : QDialog(owner), m_curve(xA, yA, xB, yB)
{
    setObjectName(QStringLiteral("fDisplayBrightnessSensor"));
    // 10*2+500 gives 520 wide, and 400+40+20 gives 460 high: the picture, the button panel and a
    // margin.
    setFixedSize(PicturePlace.x() * 2 + PictureSize.width(), PictureSize.height() + PanelHeight + 20);

    imBkg = new QLabel(this);
    imBkg->setObjectName(QStringLiteral("imBkg"));
    imBkg->setGeometry(QRect(PicturePlace, PictureSize));
    pbLine = new TSensorLine(this);
    S1 = new TSensorHandle(this, "S1");
    S2 = new TSensorHandle(this, "S2");
    // The dialog filters the handles' events so it can run the drags itself.
    for (QWidget *handle : {S1, S2})
        handle->installEventFilter(this);
    lbPos = new QLabel(this);
    lbPos->setObjectName(QStringLiteral("lbPos"));
    QPalette palette = lbPos->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 64, 128));
    lbPos->setPalette(palette);
    lbPos->hide();

    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acSetDefault = MakeAction(this, "acSetDefault");
    QFont italic = acSetDefault->font();
    italic.setItalic(true);
    acSetDefault->setFont(italic);
    connect(acOk, &QAction::triggered, this, &QDialog::accept);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acSetDefault, &QAction::triggered, this, &TfDisplayBrightnessSensor::acSetDefaultExecute);
    QWidget *panel = MakeButtonPanel(this, "pBottom", {{"btnSetDefault", acSetDefault}},
                                     {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    // The button panel sits 5 pixels under the picture and is as wide as the picture.
    panel->setGeometry(PicturePlace.x(), PicturePlace.y() + PictureSize.height() + 5, PictureSize.width(),
                       PanelHeight);

    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fDisplayBrightnessSensor"));
    // The background is drawn first, and then the handles and the line are placed over it.
    DrawBackground();
    PlaceHandles();
}

void TfDisplayBrightnessSensor::DrawBackground()
{
    QPixmap picture(PictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, PictureSize.width() - 1, PictureSize.height() - 1);

    const QPoint origin = TBrightnessSensorCurve::Origin;
    // The plot's top and right edges are the pixel positions of 100 percent on each axis.
    const int top = TBrightnessSensorCurve::PicturePosition({0, 100}).y();
    const int right = TBrightnessSensorCurve::PicturePosition({100, 0}).x();
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    // Dotted grid lines at 25, 50, 75 and 100 percent. Each one runs 3 pixels past its axis, which
    // leaves a tick mark.
    for (int percent = 25; percent <= 100; percent += 25) {
        const QPoint at = TBrightnessSensorCurve::PicturePosition({percent, percent});
        painter.drawLine(origin.x() - 3, at.y(), right, at.y());
        painter.drawLine(at.x(), top, at.x(), origin.y() + 3);
    }
    painter.setPen(QPen(QColor(128, 128, 128), 3));
    painter.drawLine(origin.x(), top, origin.x(), origin.y());
    painter.drawLine(origin.x(), origin.y(), right, origin.y());

    painter.setFont(QFont(QStringLiteral("Verdana"), 8));
    painter.setPen(QColor(128, 128, 128));
    // The numbers up the side end clear of a handle standing on the axis.
    const int sideNumbersRight = origin.x() - HandleSize.width() / 2 - HandleGap;
    for (int percent = 0; percent <= 100; percent += 25) {
        const QPoint at = TBrightnessSensorCurve::PicturePosition({percent, percent});
        const QString label = QString::number(percent);
        // The side numbers are right-aligned in a 20-pixel-high box centred on the grid line. The
        // bottom numbers are centred in a 40-wide box under theirs.
        painter.drawText(QRect(QPoint(20, at.y() - 10), QPoint(sideNumbersRight, at.y() + 9)),
                         Qt::AlignRight | Qt::AlignVCenter, label);
        painter.drawText(QRect(at.x() - 20, origin.y() + 5, 40, 15), Qt::AlignHCenter | Qt::AlignVCenter,
                         label);
    }
    QFont bold(QStringLiteral("Verdana"), 10);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(
        QRect(origin.x(), origin.y() + 20, right - origin.x(), PictureSize.height() - 10 - origin.y() - 20),
        Qt::AlignCenter, LngMessages[275]);
    painter.save();
    // The origin moves to x=20 halfway up the axis. After turning by -90 degrees, the caption
    // reads upwards, centred in a box as long as the axis.
    painter.translate(20, (top + origin.y()) / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-(origin.y() - top) / 2, -12, origin.y() - top, 24), Qt::AlignCenter,
                     LngMessages[276]);
    painter.restore();
    painter.end();
    imBkg->setPixmap(picture);
}

void TfDisplayBrightnessSensor::PlaceHandles()
{
    const QPoint a = HandleCentre(m_curve.A()), b = HandleCentre(m_curve.B());
    // Half the handle size, (6,4) for 13 by 9, so each handle's centre lands on its point.
    const QPoint half(HandleSize.width() / 2, HandleSize.height() / 2);
    S1->move(a - half);
    S2->move(b - half);
    // The cast holds because pbLine is always created as a TSensorLine in the constructor.
    static_cast<TSensorLine *>(pbLine)->SetEnds(a, b);
    // Stacking order: the line above the picture, and the handles above the line, so they stay
    // grabbable where they cross it.
    pbLine->raise();
    S1->raise();
    S2->raise();
}

bool TfDisplayBrightnessSensor::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWidget *>(watched);
    // Only the two handles are filtered, and only their press, move and release. Everything else
    // goes to the base filter.
    if (handle != S1 && handle != S2)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto which = handle == S1 ? TBrightnessSensorCurve::ehA : TBrightnessSensorCurve::ehB;
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        // A press other than left is not consumed, and no drag starts.
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragged = handle;
        // The global position is kept because the handle moves under the pointer during the drag,
        // which would make its local coordinates drift.
        m_pressPointer = mouse->globalPosition().toPoint();
        m_pressPoint = m_curve.Point(which);
        return true;
    case QEvent::MouseMove: {
        if (m_dragged != handle)
            return false;
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressPointer;
        // Each move passes the point as it was at the press together with the whole offset since
        // then, not a step since the last move.
        m_curve.Drag(which, m_pressPoint, moved.x(), moved.y());
        PlaceHandles();
        const TSensorPoint point = m_curve.Point(which);
        lbPos->setText(QStringLiteral("%1 %2").arg(point.x).arg(point.y));
        lbPos->adjustSize();
        // The values label is placed 3 pixels above the handle's top-left corner and brought to
        // the front.
        lbPos->move(handle->x(), handle->y() - 3 - lbPos->height());
        lbPos->show();
        lbPos->raise();
        return true;
    }
    // Only the release can reach here, since the check above lets just three event types through.
    default: // the release
        if (m_dragged != handle)
            return false;
        m_dragged = nullptr;
        lbPos->hide();
        return true;
    }
}

void TfDisplayBrightnessSensor::acSetDefaultExecute()
{
    // The handles are re-placed at once. The values label is not involved, because it only shows
    // during a drag.
    m_curve.SetDefault();
    PlaceHandles();
}
