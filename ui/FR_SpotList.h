#pragma once
// The spot list as a picture: the hour grid of a day (daily mode) or a week (weekly mode), or a
// box for each spot with its name, frame count, duration and repeats. The picture is painted
// where it is seen, so even the longest list needs no bitmap of its full height.

#include <QDialog>
#include <QWidget>

#include <cstdint>

class QPainter;
class QScrollArea;
class TComposition;

class TSpotListPicture : public QWidget
{
    Q_OBJECT
public:
    TSpotListPicture(const TComposition &composition, QWidget *parent = nullptr);
    static QSize PictureSize(uint8_t mode, int spotCount);
    // The box of spot i in the automatic and manual modes.
    static QRect SpotBox(int spot);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PaintDay(QPainter &p) const;
    void PaintWeek(QPainter &p) const;
    void PaintSpots(QPainter &p, const QRect &exposed) const;

    const TComposition &m_composition;
};

class TfSpotList : public QDialog
{
    Q_OBJECT
public:
    // Shows the data module's composition.
    explicit TfSpotList(QWidget *owner);

private:
    QScrollArea *sbPicture;
};
