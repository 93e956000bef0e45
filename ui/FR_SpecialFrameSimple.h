#pragma once
// The simple special-frame editor: one element (time, date, temperature or analogue clock), its
// format or clock shape picked from a list, the pictogram on or off, and the two colours of a
// vertical gradient behind it. The element is sized and centred in the display by itself.

#include "core/Utfrm.h"
#include "core/Utspecialframe.h"
#include "platform/TBitmap24.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QFrame;
class QListWidget;
class QTimer;
class TPictureView;

class TfSpecialFrameSimple : public QDialog
{
    Q_OBJECT
public:
    // The template shows exactly one element (TimeShown, DateShown or TempShown 2, or ClockStyle 1).
    TfSpecialFrameSimple(QWidget *owner, int pixelHeight, int pixelWidth, const TSpecialFrame &templ);

    // Opens the editor for a new frame of the composition that shows the template's element. On
    // OK: a special frame of the display's size with the element, its time 3000 ms and its pixels
    // the gradient. Nothing when cancelled, or when the display cannot hold the element (a clock
    // needs 23 pixels either way), which is reported before the editor would open.
    static std::optional<TFrm> NewFrame(QWidget *owner, const TSpecialFrame &templ);

    const TSpecialFrame &SpecialFrame() const { return m_frame; }
    uint32_t Color1() const { return m_color1; }
    uint32_t Color2() const { return m_color2; }
    const TBitmap24 &Preview() const { return m_preview; }

private:
    void FillStyles();
    void ApplyStyle();
    void ShowIconClick(bool checked);
    void ChooseColor(int panel);
    void RedrawPreview();
    void acOkExecute();
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_width;
    int m_height;
    TSpecialFrame m_frame;
    TBitmap24 m_preview;
    uint32_t m_color1 = 0x955901;
    uint32_t m_color2 = 0x462A01;
    bool m_redrawAllowed = false;

    QListWidget *lbStyles;
    QCheckBox *cbShowIcon;
    QFrame *pnColor1;
    QFrame *pnColor2;
    TPictureView *pbPreview;
    QTimer *tmRedraw;
};
