/*
 * Draws a composition's spots as one fixed-size widget inside a scroll area. PictureSize fixes the
 * size from the mode and the spot count. paintEvent branches by mode to a daily hour grid, a
 * weekly grid with day headings, or a column of spot boxes. The grids are repainted whole, clipped
 * to the exposed area, while the spot boxes are drawn only for the exposed band. The widget keeps
 * a reference to the composition and reads it on every paint, so that composition must outlive it.
 */
#include "ui/FR_SpotList.h"

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor GridBackground(224, 224, 224);
const QColor Silver(192, 192, 192);
const QColor Navy(0, 0, 128);
const QColor BoxFill(204, 204, 255);
// Twenty-four hours of 75 px make 1800 px, so the daily grid runs from 5 to 1805 and the weekly
// one from 40 to 1840.
constexpr int HourHeight = 75;
constexpr int DayWidth = 300;
constexpr int BoxPitch = 53;

QFont PointFont(int points, bool bold = false)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Each label is 20 px high and centred on its hour line.
void PaintHourLabels(QPainter &p, int top)
{
    p.setPen(Qt::black);
    p.setFont(PointFont(8));
    for (int hour = 0; hour < 24; ++hour) {
        const int y = top + HourHeight * hour;
        p.drawText(QRect(20, y - 10, 44, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::asprintf("%02d:00", hour));
    }
}
} // namespace

TSpotListPicture::TSpotListPicture(const TComposition &composition, QWidget *parent)
    : QWidget(parent), m_composition(composition)
{
    setObjectName(QStringLiteral("imSpots"));
    // The size is fixed from the spot count at construction; spots added later do not enlarge it.
    setFixedSize(sizeHint());
}

QSize TSpotListPicture::PictureSize(uint8_t mode, int spotCount)
{
    if (mode == ecmDaily)
        return {610, 1810};
    // The weekly width is 7 × 300 + 77 = 2177 px: the 67 px hour column plus seven days and a
    // margin.
    if (mode == ecmWeekly)
        return {7 * DayWidth + 77, 1850};
    // The list allows five more pitches than the boxes need; for example, 3 spots give 8 × 53 =
    // 424 px.
    return {300, (spotCount + 5) * BoxPitch};
}

QRect TSpotListPicture::SpotBox(int spot)
{
    // Spot 0 spans (5,5) to (299,53) and spot 1 starts at y 58, leaving 5 px between boxes.
    return QRect(QPoint(5, BoxPitch * spot + 5), QPoint(299, BoxPitch * (spot + 1)));
}

QSize TSpotListPicture::sizeHint() const
{
    return PictureSize(m_composition.Mode, m_composition.GetSpotCount());
}

void TSpotListPicture::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    if (m_composition.Mode == ecmDaily) {
        PaintDay(p);
    } else if (m_composition.Mode == ecmWeekly) {
        PaintWeek(p);
    } else {
        PaintSpots(p, event->rect());
    }
}

void TSpotListPicture::PaintDay(QPainter &p) const
{
    p.fillRect(rect(), GridBackground);
    p.setPen(Silver);
    for (int x : {65, 67, 605})
        p.drawLine(x, 5, x, 1805);
    for (int hour = 0; hour < 24; ++hour)
        p.drawLine(67, 5 + HourHeight * hour, 605, 5 + HourHeight * hour);
    p.drawLine(67, 1804, 605, 1804);
    PaintHourLabels(p, 5);
}

void TSpotListPicture::PaintWeek(QPainter &p) const
{
    p.fillRect(rect(), GridBackground);
    p.setPen(Silver);
    p.drawLine(65, 5, 65, 1845);
    for (int day = 0; day <= 7; ++day)
        p.drawLine(67 + DayWidth * day, 5, 67 + DayWidth * day, 1845);
    p.drawLine(67, 38, 67 + 7 * DayWidth, 38);
    for (int hour = 0; hour < 24; ++hour)
        p.drawLine(67, 40 + HourHeight * hour, 67 + 7 * DayWidth, 40 + HourHeight * hour);
    p.drawLine(67, 1844, 67 + 7 * DayWidth, 1844);
    p.setPen(Qt::gray);
    p.setFont(PointFont(14));
    for (int day = 0; day < 7; ++day)
        p.drawText(QRect(67 + DayWidth * day, 5, DayWidth, 35), Qt::AlignCenter, WeekDayNames(day));
    PaintHourLabels(p, 40);
}

void TSpotListPicture::PaintSpots(QPainter &p, const QRect &exposed) const
{
    p.fillRect(exposed, Qt::black);
    const int count = m_composition.GetSpotCount();
    if (count == 0)
        return;
    const QFont numberFont = PointFont(22);
    // The number column is as wide as the spot count's digit count in nines; 120 spots measure
    // "999", so every number right-aligns in one column.
    const int numberWidth =
        QFontMetrics(numberFont).horizontalAdvance(QString(QString::number(count).size(), '9'));
    const QFont nameFont = PointFont(12, true);
    const QFont smallFont = PointFont(10);
    const bool automatic = m_composition.Mode == ecmAutomatic;
    // Only the boxes in the exposed band are drawn.
    const int first = std::max(0, exposed.top() / BoxPitch - 1);
    const int last = std::min(count - 1, exposed.bottom() / BoxPitch + 1);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = first; i <= last; ++i) {
        const TSpot &spot = m_composition.Spots[size_t(i)];
        const QRect box = SpotBox(i);
        p.setPen(Navy);
        p.setBrush(BoxFill);
        p.drawRoundedRect(box, 10, 10, Qt::AbsoluteSize);
        const QRect number(10, box.top(), numberWidth, box.height());
        p.setPen(Navy);
        p.setFont(numberFont);
        p.drawText(number, Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        const int left = number.right() + 1 + 5;
        const int upperTop = box.top() + 10;
        const int middle = upperTop + (box.bottom() - upperTop) / 2;
        const QRect upper(QPoint(left, upperTop), QPoint(295, middle));
        const QRect lower(QPoint(left, middle), QPoint(295, box.bottom()));
        p.setPen(Qt::black);
        p.setFont(smallFont);
        const QString frames = LngMessages[226] + QLatin1Char(' ') + QString::number(spot.GetFrameCount());
        p.drawText(upper, Qt::AlignRight | Qt::AlignVCenter, frames);
        // The frame count is right-aligned first. The name gets the rest of the upper line, less 6
        // px, and is elided to fit.
        const int framesWidth = QFontMetrics(smallFont).horizontalAdvance(frames) + 6;
        p.setFont(nameFont);
        p.drawText(upper.adjusted(0, 0, -framesWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(spot.Name, Qt::ElideRight, upper.width() - framesWidth));
        p.setFont(smallFont);
        QString duration;
        spot.GetDurationText(duration);
        p.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter, duration);
        // Repeat counts are drawn only in automatic mode.
        if (automatic) {
            const QByteArray repeats = LngMessages[211].toUtf8();
            p.drawText(lower, Qt::AlignRight | Qt::AlignVCenter,
                       QString::asprintf("%s: %d", repeats.constData(), int(spot.RepeatCount)));
        }
    }
}

TfSpotList::TfSpotList(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSpotList"));
    setWindowState(Qt::WindowMaximized);
    auto *outer = new QVBoxLayout(this);
    sbPicture = new QScrollArea(this);
    sbPicture->setObjectName(QStringLiteral("sbPicture"));
    // The picture widget has no parent until the scroll area takes it as its widget.
    sbPicture->setWidget(new TSpotListPicture(DM->Composition));
    outer->addWidget(sbPicture, 1);
    QAction *acOk = MakeAction(this, "acOk");
    connect(acOk, &QAction::triggered, this, &QDialog::accept);
    outer->addLayout(MakeButtonRow(this, {{"btnOk", acOk}}, acOk));
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fSpotList"));
}
