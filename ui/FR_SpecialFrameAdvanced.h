#pragma once
// The advanced special-frame editor: all four elements of one frame (time, date, temperature and
// analogue clock) with their visibility, size, format, colours and position, dragged with the
// mouse over a scaled picture of the display; the order in which they are drawn; and the frame's
// background (gradient, one colour or a picture). It makes new special frames and edits existing
// ones. The elements are drawn over the display picture by the special-frame painters; the frame's
// own pixels receive only the background.

#include "core/Utappsettings.h"
#include "core/Utfrm.h"
#include "platform/TBitmap24.h"
#include "ui/logic/Uspecialframerules.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class TColorBox;
class TfImageChooser;

// A picture shown at its own size over the display, fuchsia transparent.
class TElementImage : public QWidget
{
    Q_OBJECT
public:
    TElementImage(QWidget *parent, int element);
    int Element() const { return m_element; }
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_element;
    QImage m_picture;
};

// The background picture enlarged by the scale, one square of screen pixels a display pixel.
class TDisplayBox : public QWidget
{
    Q_OBJECT
public:
    explicit TDisplayBox(QWidget *parent);
    void SetPicture(const TBitmap24 &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

class TfSpecialFrameAdvanced : public QDialog
{
    Q_OBJECT
public:
    // frame is the caller's special frame: the editor writes into its special settings while it
    // runs and, on OK, its background into the pixels. editMode: the frame exists and is edited.
    TfSpecialFrameAdvanced(QWidget *owner, bool editMode, TFrm &frame);
    ~TfSpecialFrameAdvanced() override;

    // A new special frame of the composition's display, made in the editor; its time 3000 ms.
    // Nothing when cancelled.
    static std::optional<TFrm> NewFrame(QWidget *owner);
    // Edits a copy of the frame; on OK the frame becomes the edited copy and the result is true.
    static bool EditFrame(QWidget *owner, TFrm &frame);

    int Scale() const { return m_scale; }
    const TBitmap24 &Background() const { return m_background; }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TElementControls
    {
        QWidget *Page = nullptr;
        QCheckBox *Show = nullptr;
        QCheckBox *ShowIcon = nullptr;  // text elements
        QCheckBox *ShowFrame = nullptr; // text elements
        QComboBox *Size = nullptr;
        QComboBox *Format = nullptr; // the clock's shape list
        TColorBox *Color = nullptr;  // text elements
        TElementImage *Image = nullptr;
        TBitmap24 Work;
    };

    void BuildTextPage(int element, const char *page, const char *prefix, const QStringList &formats);
    void BuildClockPage();
    void BuildBackgroundPage();
    void BuildDisplay();
    void BuildOrderList();
    void Open();
    void LoadFromFrame();
    void LoadFromSettings(bool withLook);
    void ConnectHandlers();

    TSpecialFrame &Frame() { return *m_frame.SpecialFrame; }
    QSize ElementSize(int element) const;

    // Reads the element's controls into the frame and sizes its pictures.
    void ReadElement(int element);
    void ShowClick(int element, bool on);
    void ElementChanged(int element, bool evenWhenOff);
    void RedrawElement(int element);
    void RedrawElements();
    void PlaceElement(int element);
    void ApplyScale();
    void CentreElement(int element, bool horizontal);

    TElementList OrderList() const;
    void OrderChanged();
    void MoveOrderEntry(int step);
    void UpdateOrderItems();

    TBackgroundSettings BackgroundFromControls() const;
    void RebuildBackground();
    void ShowGradientDirection();
    void SwapGradientColors();
    void BackgroundTypeClick();

    void StoreSettings();
    void DefaultSettingsClick();
    void acOkExecute();

    TFrm &m_frame;
    bool m_editMode;
    int m_width;
    int m_height;
    uint8_t m_displayType;
    bool m_opened = false;
    TBitmap24 m_background;
    int m_scale = 1;
    uint8_t m_gradientDirection = 1;
    std::array<TElementControls, SpecialFrameElementCount> m_elements;
    // Dragging: the element, the grab point inside its picture.
    int m_dragElement = -1;
    QPoint m_grab;
    int m_menuElement = -1;

    QTabWidget *pcOptions;
    QWidget *tbBackground;
    TColorBox *cbClockFrameColor;
    TColorBox *cbClockBodyColor;
    TColorBox *cbHourColor;
    TColorBox *cbMinuteColor;
    TColorBox *cbSecondColor;
    QCheckBox *cbClockTransparent;
    QSlider *tbOpacity;
    QRadioButton *rbGradient;
    QRadioButton *rbColor;
    QRadioButton *rbPicture;
    QTabWidget *pcBackground;
    TColorBox *cbColor1;
    TColorBox *cbColor2;
    TColorBox *cbColor3;
    QToolButton *btnGradientDirection;
    QToolButton *btnSwapColors;
    TfImageChooser *m_chooser;
    QScrollArea *sbDisplay;
    QWidget *pDisplay;
    TDisplayBox *pbDisplay;
    QSlider *tbScale;
    QListWidget *lbOrder;
    QMenu *pmElement;
    QTimer *tmRedraw;
};
