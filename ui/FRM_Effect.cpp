/*
 * A self-painted effect tile: a black ground with a border, a vertical gradient, a bold title, a
 * wrapped description and a picture. SetPicture only records the file. ReadPicture loads the first
 * frame once, on the first call that needs it: painting the picture band, HasPicture or the
 * pointer entering. Entering starts a QMovie whose frames replace the still through
 * ShowMovieFrame, and leaving drops the movie and brings the still back. The title's face is
 * cached per tile until the title, width or font changes, while word widths and the bold face are
 * cached once for all tiles.
 */
#include "ui/FRM_Effect.h"

#include "ui/logic/Ueffecttiles.h"

#include <QEnterEvent>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>
#include <optional>

namespace {
// The constructor starts every tile at this size. WrapDescription later changes only the height.
constexpr int DesignWidth = 197, DesignHeight = 164;
// The border line is drawn 4 pixels in and the gradient starts 5 pixels in, so the gradient never
// covers the border.
constexpr int GradientInset = 5, BorderInset = 4;
constexpr int TitleTop = 8, TitleHeight = 16;
// A title too long for its tile is set smaller, in half points down to this, rather than cut.
constexpr qreal SmallestTitlePoints = 6;
constexpr int PictureTop = 24, PictureWidth = 128, PictureHeight = 64;
const QColor HoverTitle(89, 134, 214);
} // namespace

TfrmEffect::TfrmEffect(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // PBPaint fills the whole tile first, so Qt need not clear the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DesignWidth, DesignHeight);
}

TfrmEffect::~TfrmEffect() = default;

void TfrmEffect::SetTitle(const QString &title)
{
    m_title = title;
    m_titleFont.reset();
    update();
}

void TfrmEffect::SetDescription(const QString &description)
{
    m_description = description;
    update();
}

QString TfrmEffect::Title() const
{
    return m_title;
}

QString TfrmEffect::Description() const
{
    return m_description;
}

void TfrmEffect::SetPicture(const QString &fileName)
{
    // The old movie goes first, so none of its frames can replace what the new file shows.
    m_movie.reset();
    m_pictureFile = fileName;
    // Clearing the flag makes the next ReadPicture read the new file. The flag starts true, so a
    // tile never given a picture reads nothing.
    m_pictureRead = false;
    m_still = m_shown = QPixmap();
    m_stillScale = m_shownScale = 1;
    update();
}

bool TfrmEffect::HasPicture() const
{
    ReadPicture();
    return !m_still.isNull();
}

// The first frame only: the others are read while the picture plays.
void TfrmEffect::ReadPicture() const
{
    // A file is read at most once per SetPicture. A failed read empties the name, so hovering
    // starts no movie and later calls return here.
    if (m_pictureRead)
        return;
    m_pictureRead = true;
    TTileStill first = ReadTilePicture(m_pictureFile);
    if (first.IsNull()) {
        m_pictureFile.clear();
    } else {
        m_still = m_shown = QPixmap::fromImage(std::move(first.Pixels));
        m_stillScale = m_shownScale = first.Scale;
    }
}

bool TfrmEffect::Animating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

void TfrmEffect::SetColors(const QColor &normalTop, const QColor &hoverTop, const QColor &border)
{
    // m_top is set to the normal colour even for a tile under the pointer, until the pointer
    // enters again.
    m_normalTop = m_top = normalTop;
    m_hoverTop = hoverTop;
    m_border = border;
    update();
}

namespace {
// The widths of the words that the tiles' descriptions have been wrapped with, in one face.
struct TMeasuredWords
{
    // The metrics the widths were measured with: tiles of one face share them, so comparing them
    // is cheaper than naming the face.
    std::optional<QFontMetrics> Metrics;
    QString Face;
    QHash<QString, int> Widths;
};

TMeasuredWords &MeasuredWords(const QFontMetrics &metrics, const QWidget &tile)
{
    // The cache is shared by every tile. The post routine is added only on first use and empties
    // the cache while the application is destroyed.
    static TMeasuredWords words;
    if (words.Metrics && *words.Metrics == metrics)
        return words;
    if (!words.Metrics)
        qAddPostRoutine([] { words = {}; });
    // The face key plus the DPI decides whether the cached widths still hold. A new metrics object
    // of the same face keeps them, while another face clears them.
    const QString face =
        tile.font().key() + QStringLiteral("@%1x%2").arg(tile.logicalDpiX()).arg(tile.logicalDpiY());
    if (face != words.Face) {
        words.Face = face;
        words.Widths.clear();
    }
    words.Metrics = metrics;
    return words;
}
// The tiles share their face: the bold of it for their titles is made once.
const QFont &BoldOf(const QFont &face)
{
    // Only one face and its bold are kept, so a tile with another face replaces the pair.
    static std::optional<std::pair<QFont, QFont>> bold;
    if (!bold || bold->first != face) {
        if (!bold)
            qAddPostRoutine([] { bold.reset(); });
        QFont title = face;
        title.setBold(true);
        bold.emplace(face, title);
    }
    return bold->second;
}
} // namespace

void TfrmEffect::WrapDescription()
{
    const int labelWidth = width() - 2 * TileDescriptionInset;
    const QFontMetrics metrics = fontMetrics();
    // The chooser's tiles share their face and most of their words: each word is measured once.
    QHash<QString, int> &wordWidths = MeasuredWords(metrics, *this).Widths;
    // Each word is measured once and then looked up, for this tile and every later tile of the
    // same face.
    const int lines =
        DescriptionLineCount(m_description, labelWidth, [&metrics, &wordWidths](const QString &text) {
            auto it = wordWidths.constFind(text);
            if (it == wordWidths.constEnd())
                it = wordWidths.insert(text, metrics.horizontalAdvance(text));
            return *it;
        });
    // Only the height changes, so resizeEvent keeps the cached title face.
    resize(width(), TileHeight(lines, metrics.height()));
}

void TfrmEffect::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    FrameMouseEnter();
}

void TfrmEffect::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    FrameMouseLeave();
}

void TfrmEffect::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TfrmEffect::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a left release inside the tile, so dragging out before
    // releasing cancels it.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        FrameClick();
}

void TfrmEffect::paintEvent(QPaintEvent *event)
{
    // What lies outside the area to paint is not laid out or read: a tile scrolled partly out
    // of sight reads its picture once that comes into sight.
    const QRect dirty = event->rect();
    QPainter painter(this);
    PBPaint(painter);
    const QRect titleArea = TitleArea();
    if (dirty.intersects(titleArea)) {
        painter.setFont(TitleFont());
        PaintText(painter, titleArea, Qt::AlignHCenter | Qt::AlignTop, m_title, m_titleColor);
        painter.setFont(font());
    }
    const QRect descriptionArea = DescriptionArea();
    if (dirty.intersects(descriptionArea))
        PaintText(painter, descriptionArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_description,
                  Qt::white);
    // Returning before ReadPicture keeps a tile whose picture band is out of sight from reading
    // its file.
    if (!dirty.intersects(QRect(0, PictureTop, width(), PictureHeight)))
        return;
    ReadPicture();
    if (!m_shown.isNull()) {
        QPixmap picture = m_shown;
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        const QRect area = PictureRect();
        // The clip keeps a scaled picture out of the title and the description.
        painter.setClipRect(area);
        // At scale 1 the style centres the pixmap at its own size. Otherwise the size in logical
        // pixels is multiplied, so a 64 x 32 still of ratio 1 and scale 2 is drawn 128 x 64,
        // centred.
        if (m_shownScale == 1)
            style()->drawItemPixmap(&painter, area, Qt::AlignCenter, picture);
        else
            painter.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                                   picture.size() / picture.devicePixelRatio() * m_shownScale,
                                                   area),
                               picture);
    }
}

QRect TfrmEffect::TitleArea() const
{
    return QRect(TileDescriptionInset, TitleTop, width() - 2 * TileDescriptionInset, TitleHeight);
}

QRect TfrmEffect::DescriptionArea() const
{
    // The height is clamped so that a tile shorter than the description's top gives an empty area
    // and not a negative height.
    return QRect(TileDescriptionInset, TileDescriptionTop, width() - 2 * TileDescriptionInset,
                 std::max(0, height() - TileDescriptionTop - TileBottomMargin));
}

const QFont &TfrmEffect::TitleFont() const
{
    if (m_titleFont)
        return *m_titleFont;
    QFont title = BoldOf(font());
    const int room = TitleArea().width();
    // The size drops half a point at a time while the title is too wide. From 9 points it steps to
    // 8.5, 8 and so on, stopping at 6 even if it is still too wide. A font set in pixels reports
    // -1 points and is not shrunk.
    for (qreal points = title.pointSizeF();
         points > SmallestTitlePoints && QFontMetrics(title).horizontalAdvance(m_title) > room;) {
        points -= 0.5;
        title.setPointSizeF(points);
    }
    return m_titleFont.emplace(title);
}

void TfrmEffect::resizeEvent(QResizeEvent *event)
{
    // Only a change of width can change which size fits. The height changes that WrapDescription
    // makes keep the cached face.
    if (event->oldSize().width() != width())
        m_titleFont.reset();
    QWidget::resizeEvent(event);
}

void TfrmEffect::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_titleFont.reset();
    QWidget::changeEvent(event);
}

// Text as a label of that area, alignment and colour draws it, clipped to the area. The style
// draws it with the painter's pen, so the palette needs no copy of its own for the colour.
void TfrmEffect::PaintText(QPainter &painter, const QRect &area, int alignment, const QString &text,
                           const QColor &color)
{
    // The text's own direction decides the alignment, mirrored for right-to-left text, and the
    // direction is forced, so the layout does not follow the widget's direction.
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.save();
    painter.setClipRect(area);
    painter.setPen(color);
    style()->drawItemText(
        &painter, area,
        int(QStyle::visualAlignment(direction, Qt::Alignment(alignment))) |
            (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft),
        palette(), isEnabled(), text, QPalette::NoRole);
    painter.restore();
}

QRect TfrmEffect::PictureRect() const
{
    // Without a still the area is 128 wide. Otherwise it is the still's width times its scale. The
    // height stays 64.
    const int pictureWidth = m_still.isNull() ? PictureWidth : m_still.width() * m_stillScale;
    return QRect((width() - pictureWidth) / 2, PictureTop, pictureWidth, PictureHeight);
}

void TfrmEffect::FrameClick()
{
    setFocus(Qt::MouseFocusReason);
    // The handler may rebuild the tiles, this one among them.
    const TClickHandler handler = OnClick;
    const int effect = EffectNumber, variant = VariantIndex;
    Clicked = true;
    if (handler)
        handler(effect, variant);
}

void TfrmEffect::FrameMouseEnter()
{
    m_top = m_hoverTop;
    m_titleColor = HoverTitle;
    // Reading first empties the name of an unreadable file, so no movie is made for it.
    ReadPicture();
    if (!m_pictureFile.isEmpty()) {
        m_movie = std::make_unique<QMovie>(m_pictureFile);
        // A count of 0 means the format cannot tell how many frames there are, so it is played. A
        // single-frame picture is not played, and its movie is discarded.
        if (m_movie->frameCount() > 1 || m_movie->frameCount() == 0) {
            m_movie->setSpeed(100);
            connect(m_movie.get(), &QMovie::frameChanged, this, &TfrmEffect::ShowMovieFrame);
            m_movie->start();
        } else {
            m_movie.reset();
        }
    }
    update();
}

void TfrmEffect::FrameMouseLeave()
{
    m_top = m_normalTop;
    m_titleColor = Qt::white;
    m_movie.reset();
    if (!m_still.isNull()) {
        m_shown = m_still;
        m_shownScale = m_stillScale;
    }
    update();
}

void TfrmEffect::ShowMovieFrame()
{
    m_shown = m_movie->currentPixmap();
    // Movie frames come at their own size, and only the picture area is repainted.
    m_shownScale = 1;
    update(PictureRect());
}

void TfrmEffect::PBPaint(QPainter &painter)
{
    painter.fillRect(rect(), Qt::black);
    painter.setPen(m_border);
    painter.setBrush(Qt::black);
    painter.drawRect(QRect(QPoint(BorderInset, BorderInset),
                           QPoint(width() - BorderInset - 1, height() - BorderInset - 1)));
    // The gradient runs top to bottom from m_top to m_bottom, 5 pixels in from every edge.
    const QRect area(QPoint(GradientInset, GradientInset),
                     QPoint(width() - GradientInset, height() - GradientInset) - QPoint(1, 1));
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(area, gradient);
}
