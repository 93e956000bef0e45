#pragma once
// The many-lines editor: a block of text lines, each with its own text, font, colour, style,
// size, alignment, spacing and line effect, over a gradient, a colour or a picture. The preview
// shows the block at rest; Generate (F9) makes the frames that move the lines a pixel a frame
// and plays them. The rules of the lines and their frames are in ui/logic/Umanylines.h.

#include "core/Utspot.h"
#include "platform/TBitmap24.h"
#include "ui/logic/Umanylines.h"

#include <QDialog>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QImage;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TColorBox;
class TfImageChooser;
class TfPreview;

class TfManyLines : public QDialog
{
    Q_OBJECT
public:
    explicit TfManyLines(QWidget *owner);
    ~TfManyLines() override;

    // Shows the editor modally, maximised. On OK, true with the generated frames in their
    // order (none when nothing was generated) for the caller's spot; on Cancel false, with the
    // generator's frames emptied.
    static bool Run(QWidget *owner, std::vector<TFrm> &frames);

    const TSpot &Spot() const { return m_spot; }
    const TMLHolder &Holder() const { return m_holder; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildContentPage();
    QWidget *BuildBackgroundPage();
    QWidget *BuildBottomBar();
    void ConnectLineControls();

    void RedrawPreview();
    // False when the background's picture could not be read.
    bool DrawBackground();
    void PaintSeparators(TfPreview *sender, QImage &overlay);
    // The selected line (and its row), or null (-1) when no line is selected.
    int SelectedRow() const;
    TMLSingleLine *SelectedLine();
    // Changes the selected line and redraws; nothing without a selection.
    template <typename TChange> void ChangeLine(TChange change);
    void LineSelected();
    void SelectFontItem(const TFontSpec &font);
    void UpdateLineActions();

    void acAddLineExecute();
    void acDeleteLineExecute();
    void acLineUpExecute();
    void acLineDownExecute();
    void MoveSelectedLine(int row, int to);
    void acFlipExecute();
    void acGradientExecute();
    void BackgroundKindClick();
    void acGenerateExecute();

    TEffectImageOptions m_options;
    TBitmap24 m_work;
    TBitmap24 m_background;
    TBitmap24 m_previewBitmap;
    TMLHolder m_holder;
    TSpot m_spot;

    QTabWidget *pcOptions;
    QListWidget *lvLines;
    QLineEdit *edText;
    QComboBox *cbFont;
    TColorBox *cbColor;
    QSpinBox *seSize;
    QSpinBox *seSpace;
    QComboBox *cbEffect;
    QRadioButton *rbGradient;
    QRadioButton *rbColor;
    QRadioButton *rbPicture;
    QStackedWidget *pcBackground;
    TColorBox *cbColor1;
    TColorBox *cbColor2;
    TColorBox *cbColor3;
    QSpinBox *seOffset;
    QCheckBox *cbShowLine;
    TColorBox *cbLineColor;
    TfPreview *m_preview;
    TfImageChooser *m_chooser;

    QAction *acAddLine;
    QAction *acDeleteLine;
    QAction *acLineUp;
    QAction *acLineDown;
    QAction *acFontBold;
    QAction *acFontItalic;
    QAction *acFontUnderline;
    QAction *acFontStrikeOut;
    QAction *acTextAlignLeft;
    QAction *acTextAlignCenter;
    QAction *acTextAlignRight;
    QAction *acFlip;
    QAction *acGradient;
    QAction *acGenerate;
    QAction *acOK;
    QAction *acCancel;
};
