#include "ui/FRM_Effect.h"

#include "ui/TPaintBox.h"
#include "ui/logic/Ueffecttiles.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace {
constexpr int DesignWidth = 197, DesignHeight = 164;
constexpr int GradientInset = 5, BorderInset = 4;
constexpr int TitleTop = 8, TitleHeight = 16;
constexpr int PictureTop = 24, PictureWidth = 128, PictureHeight = 64;
const QColor HoverTitle(89, 134, 214);

void Colour(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
} // namespace

TfrmEffect::TfrmEffect(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    PB = new TPaintBox(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->OnPaint = [this](QPainter &painter) { PBPaint(painter); };
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    Colour(lbTitle, Qt::white);
    lbDescription = new QLabel(this);
    lbDescription->setObjectName(QStringLiteral("lbDescription"));
    lbDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbDescription->setWordWrap(true);
    Colour(lbDescription, Qt::white);
    imEffect = new QLabel(this);
    imEffect->setObjectName(QStringLiteral("imEffect"));
    imEffect->setAlignment(Qt::AlignCenter);
    imEffect->setGeometry((DesignWidth - PictureWidth) / 2, PictureTop, PictureWidth, PictureHeight);
    // The tile takes every press itself, wherever on it.
    for (QWidget *part : std::initializer_list<QWidget *>{PB, lbTitle, lbDescription, imEffect})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(DesignWidth, DesignHeight);
}

TfrmEffect::~TfrmEffect() = default;

void TfrmEffect::SetTitle(const QString &title)
{
    lbTitle->setText(title);
}

void TfrmEffect::SetDescription(const QString &description)
{
    lbDescription->setText(description);
}

QString TfrmEffect::Title() const
{
    return lbTitle->text();
}

QString TfrmEffect::Description() const
{
    return lbDescription->text();
}

void TfrmEffect::SetPicture(const QString &fileName)
{
    m_movie.reset();
    m_pictureFile.clear();
    m_still = QPixmap();
    imEffect->clear();
    if (!QFileInfo::exists(fileName))
        return;
    QImageReader reader(fileName);
    const QImage first = reader.read();
    if (first.isNull())
        return;
    m_pictureFile = fileName;
    m_still = QPixmap::fromImage(first);
    imEffect->setPixmap(m_still);
    imEffect->setGeometry((width() - m_still.width()) / 2, PictureTop, m_still.width(), PictureHeight);
}

bool TfrmEffect::Animating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

void TfrmEffect::SetColors(const QColor &normalTop, const QColor &hoverTop, const QColor &border)
{
    m_normalTop = m_top = normalTop;
    m_hoverTop = hoverTop;
    m_border = border;
    PB->update();
}

void TfrmEffect::WrapDescription()
{
    const int labelWidth = width() - 2 * TileDescriptionInset;
    const QFontMetrics metrics = lbDescription->fontMetrics();
    const int lines = DescriptionLineCount(lbDescription->text(), labelWidth,
                                           [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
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
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        FrameClick();
}

void TfrmEffect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FrameResize();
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
    Colour(lbTitle, HoverTitle);
    if (!m_pictureFile.isEmpty()) {
        m_movie = std::make_unique<QMovie>(m_pictureFile);
        if (m_movie->frameCount() > 1 || m_movie->frameCount() == 0) {
            m_movie->setSpeed(100);
            connect(m_movie.get(), &QMovie::frameChanged, this, &TfrmEffect::ShowMovieFrame);
            m_movie->start();
        } else {
            m_movie.reset();
        }
    }
    PB->update();
}

void TfrmEffect::FrameMouseLeave()
{
    m_top = m_normalTop;
    Colour(lbTitle, Qt::white);
    m_movie.reset();
    if (!m_still.isNull())
        imEffect->setPixmap(m_still);
    PB->update();
}

void TfrmEffect::ShowMovieFrame()
{
    imEffect->setPixmap(m_movie->currentPixmap());
}

void TfrmEffect::PBPaint(QPainter &painter)
{
    painter.fillRect(PB->rect(), Qt::black);
    painter.setPen(m_border);
    painter.setBrush(Qt::black);
    painter.drawRect(QRect(QPoint(BorderInset, BorderInset), QPoint(width() - BorderInset - 1, height() - BorderInset - 1)));
    const QRect area(QPoint(GradientInset, GradientInset), m_bottomRight - QPoint(1, 1));
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(area, gradient);
}

void TfrmEffect::FrameResize()
{
    m_bottomRight = QPoint(width() - GradientInset, height() - GradientInset);
    PB->setGeometry(rect());
    lbTitle->setGeometry(TileDescriptionInset, TitleTop, width() - 2 * TileDescriptionInset, TitleHeight);
    lbDescription->setGeometry(TileDescriptionInset, TileDescriptionTop, width() - 2 * TileDescriptionInset,
                               std::max(0, height() - TileDescriptionTop - TileBottomMargin));
    const int pictureWidth = m_still.isNull() ? PictureWidth : m_still.width();
    imEffect->setGeometry((width() - pictureWidth) / 2, PictureTop, pictureWidth, PictureHeight);
}
