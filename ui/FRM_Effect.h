#pragma once
// One tile of the effect chooser: a title, a picture of the effect that plays while the pointer
// is over the tile, and a description wrapped to the tile's width, on a blue gradient inside a
// thin border, all painted by the tile itself (the chooser holds many tiles). A click hands the tile's two
// numbers (effect number and variant index) to its click handler; what they mean depends on where the tile
// stands.

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMovie;

struct TTileColors
{
    QColor NormalTop, HoverTop, Border;
};

class TfrmEffect : public QWidget
{
    Q_OBJECT
public:
    using TClickHandler = std::function<void(int effectNumber, int variantIndex)>;

    explicit TfrmEffect(QWidget *parent = nullptr);
    ~TfrmEffect() override;

    void SetTitle(const QString &title);
    void SetDescription(const QString &description);
    QString Title() const;
    QString Description() const;
    // The picture of the tile, when the file exists; an animated one plays only while the
    // pointer is over the tile. The picture area takes its width, centred across the tile. The
    // file is read when the picture is first needed: most tiles of the chooser are not on screen.
    void SetPicture(const QString &fileName);
    bool HasPicture() const;
    bool Animating() const;
    void SetColors(const QColor &normalTop, const QColor &hoverTop, const QColor &border);
    // Makes the tile as tall as its description needs at the tile's width.
    void WrapDescription();
    // Where the title and the description are drawn, and the title's face: the tiles' bold,
    // smaller for a title too long for the tile.
    QRect TitleArea() const;
    QRect DescriptionArea() const;
    const QFont &TitleFont() const;

    int EffectNumber = 0;
    int VariantIndex = 0;
    bool Clicked = false;
    TClickHandler OnClick;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FrameClick();
    void FrameMouseEnter();
    void FrameMouseLeave();
    void PBPaint(QPainter &painter);
    void PaintText(QPainter &painter, const QRect &area, int alignment, const QString &text,
                   const QColor &color);
    QRect PictureRect() const;
    void ReadPicture() const;
    void ShowMovieFrame();

    QColor m_normalTop{89, 135, 214};
    QColor m_hoverTop{3, 56, 147};
    QColor m_top{89, 135, 214};
    QColor m_bottom{3, 56, 147};
    QColor m_border{102, 180, 255};
    QColor m_titleColor{Qt::white};
    bool m_pressed = false;
    QString m_title, m_description;
    // The title's face, made when first needed after the title, the width or the font changed.
    mutable std::optional<QFont> m_titleFont;
    // The picture is read on first use; a file that cannot be read leaves the name empty.
    mutable QString m_pictureFile;
    mutable bool m_pictureRead = true;
    // The still's pixels are shown m_stillScale times their size.
    mutable QPixmap m_still;
    mutable int m_stillScale = 1;
    // What the picture area shows: the still picture, or the movie's frame while it plays.
    mutable QPixmap m_shown;
    mutable int m_shownScale = 1;
    std::unique_ptr<QMovie> m_movie;
};
