#pragma once
// The text properties panel: one text input of a generation, that is the text, its colours and
// shadow, the font with its size mode, styles and smoothing, its place on the display, a pixel
// offset and the background behind it. It is bound to one TEffectTextOptions at a time, owned
// elsewhere: LoadSettings shows a record and StoreSettings writes the panel's values back, while
// the placement, shadow direction, styles, offset and background kind go into the bound record
// the moment they are used. Every edit calls OnChange, through which the owner refreshes its
// preview; loading a record calls nothing.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TColorBox;
class TPictureView;
class TPropertyCell;
class TfImageChooser;
struct TEffectTextOptions;

class TfTextProperties : public QWidget
{
    Q_OBJECT
public:
    explicit TfTextProperties(QWidget *owner = nullptr);

    // Fills the font list with the installed families and selects the panel's default face.
    void FillFontList();
    // Binds the panel to the record and shows all of it, the grids and style buttons included.
    void LoadSettings(TEffectTextOptions &options);
    // Writes the panel's values into the bound record: 0, or 8 (and nothing written) when the size
    // box is empty.
    uint8_t StoreSettings();
    // Picture inputs bring their own background.
    void SetBackgroundTabVisible(bool visible);
    // The page into which the owner docks the settings of the chosen effect; hidden until shown.
    QWidget *EffectSettingsPage() const { return tbEffectSettings; }
    void SetEffectSettingsTabVisible(bool visible);
    // With the selected frame as the background, takes that frame again (it may have changed).
    void RefreshSelectedFrame();
    void ApplyLanguage();
    // The colour names anew, after a language switch.
    void RefreshColorBoxes();

    std::function<void(QObject *sender)> OnChange;

private:
    void BuildTextColorPage();
    void BuildBackgroundPage();
    void BuildFontPage();
    void BuildAlignmentPage();
    void Build3DPage();
    void BuildOffsetPage();
    QAction *Action(const char *name, const char *icon, bool checkable = false);
    // A cell of a grid: a click marks it and writes its tag into the bound record's field.
    TPropertyCell *GridCell(QWidget *page, const char *prefix, int tag, QSize size,
                            void (TfTextProperties::*mark)(int), uint8_t TEffectTextOptions::*field);

    void Notify(QObject *sender);
    void BackgroundChosen(QRadioButton *button, int tag);
    void BuildFrameBackground();
    void ShowGradientDirection();
    void MarkAlignment(int tag);
    void MarkShadow(int tag);
    void ShowStyles(uint8_t styles);
    void StyleToggled(QAction *action, uint8_t bit);
    // Both offsets back to 0 when dx and dy are.
    void MoveText(QAction *action, int dx, int dy);
    void StepFontSize(int step);
    void SelectFont(const QString &name);

    bool m_loading = false;
    TEffectTextOptions *m_options = nullptr;
    // Top-left, centre-left, bottom-left, top-centre, ... bottom-right: the left column first.
    std::array<TPropertyCell *, 9> m_alignment{};
    // Top-left, top-right, bottom-left, bottom-right.
    std::array<TPropertyCell *, 4> m_shadow{};

    QPlainTextEdit *mText;
    QTabWidget *pcProperties;
    QWidget *tbTextColor, *tbImgBackground, *tbTextSize, *tbTextAlignment, *tbText3D, *tbOffset,
        *tbEffectSettings;
    TColorBox *cbTextColor, *cbShadowColor, *cbColor1, *cbColor2, *cbColor3;
    QRadioButton *rbGradient, *rbColor, *rbPicture, *rbSelectedFrame;
    QStackedWidget *pcBackground;
    TfImageChooser *m_chooser;
    TPictureView *imSelFrame;
    QComboBox *cbTextFont, *cbQuality;
    QRadioButton *rbTextAlignAuto, *rbTextAlignW, *rbTextAlignH, *rbTextAlignGivenSize;
    QLineEdit *edTextFontSize;
    QCheckBox *chb3D;
    QAction *acFlip, *acGradient, *acFontSizeMinus, *acFontSizePlus;
    QAction *acBold, *acItalic, *acStrikeOut, *acUnderline;
    QAction *acTextLeft, *acTextRight, *acTextUp, *acTextDown, *acTextRevert;
};
