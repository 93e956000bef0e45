#pragma once
// The picture chooser: one picture option, that is a picture file with its placement and
// background colour, or (where the owner allows it) the background colour alone. Docked by the
// two-picture pages, the text background, the many-lines editor and the special-frame editors.

#include <QFrame>
#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QToolButton;
class TColorBox;
class TPictureView;

// The line that shows the chosen path, shortened in the middle when it is long, and opens the
// picture dialog when clicked. Its caption (the window title, set by the language file) is
// what it shows while no picture is chosen.
class TPathLine : public QFrame
{
    Q_OBJECT
public:
    explicit TPathLine(QWidget *parent = nullptr);
    void SetPath(const QString &path);
    QString Path() const { return m_path; }
    // The text as shown.
    QString ShownText() const;
    QSize sizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_path;
};

class TfImageChooser : public QWidget
{
    Q_OBJECT
public:
    explicit TfImageChooser(QWidget *parent = nullptr);

    // Sets the colour and the placement; a file that exists and loads becomes the picture, any
    // other path empties it (an unreadable file is reported). Raises nothing.
    void SetPicture(uint32_t color, int placement, const QString &path);
    // Shows or hides the fill with the background colour; the colour-only flag becomes the
    // opposite of the argument.
    void SetBackgroundFillAvailable(bool available);
    // The "Replace pictures" action is hidden unless its owner shows it.
    void SetSwapVisible(bool visible);

    QString Path() const { return m_path; }
    // 0 fill, 1 fit, 2 stretch, 3 tile, 4 centre.
    int Placement() const { return m_placement; }
    uint32_t BackColor() const;
    bool ColorOnly() const { return m_colorOnly; }
    TColorBox *ColorBox() const { return m_color; }
    // Translates the chooser with its section and names the colours anew.
    void ApplyLanguage();

    // Every change of picture, placement, background colour or colour-only fill.
    std::function<void(QObject *sender)> OnChange;
    // The "Replace pictures" action.
    std::function<void(QObject *sender)> OnSwap;

private:
    void ChoosePicture();
    // Loads the file into the preview; false, with the preview as it was, when it does not load.
    bool ShowPicture(const QString &path);
    void SetPlacement(int placement);
    void FillWithBackground();
    void ShowColorFill();
    void ColorChanged();
    void Changed();

    QString m_path;
    int m_placement = 2;
    bool m_colorOnly = false;
    TPathLine *m_pathLine;
    TPictureView *m_view;
    QActionGroup *m_placements;
    TColorBox *m_color;
    QAction *m_fillBackground;
    QAction *m_swap;
    QToolButton *m_swapButton, *m_fillButton;
};
