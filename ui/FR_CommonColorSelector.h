#pragma once
// A colour chosen on a hue strip and a saturation-value square (see Ucolorpicker), shown beside
// them with its six hexadecimal digits (red, green, blue).

#include "ui/TCommonSelector.h"
#include "ui/logic/Ucolorpicker.h"

#include <QImage>

class QFrame;
class QLineEdit;
class TfCommonColorSelector;

// The two paint boxes of the picker; they hand their mouse to the picker.
class TPickerBox : public QWidget
{
    Q_OBJECT
public:
    TPickerBox(TfCommonColorSelector *picker, bool strip, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TfCommonColorSelector *m_picker;
    bool m_strip;
};

class TfCommonColorSelector : public TCommonSelector
{
    Q_OBJECT
public:
    explicit TfCommonColorSelector(QWidget *parent = nullptr);
    // Shows the colour without reporting; the colour is kept exactly, however coarse its
    // positions on the strip and the square.
    void SetColor(uint32_t color);
    uint32_t Color() const { return m_color; }
    const TPickerPositions &Positions() const { return m_positions; }

private:
    friend class TPickerBox;
    void PaintStrip(QPainter &p) const;
    void PaintSquare(QPainter &p) const;
    void StripMouse(QPoint pos);
    void SquarePress(QPoint pos);
    void SquareMove(QPoint pos);
    void SquareRelease(QPoint pos);
    void TakeColor();
    void ShowColor();

    TPickerPositions m_positions;
    uint32_t m_color = 0x0000FF;
    QImage m_strip;
    QImage m_square;
    TPickerBox *pbColor;
    TPickerBox *pbPicker;
    QFrame *pSelColor;
    QLineEdit *edRGB;
};
