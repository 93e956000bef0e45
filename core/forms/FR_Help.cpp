/*
 * Builds the help window and its painted title strip, loads topics from the program's resources
 * and places the window beside the one that opened it. ShowTopic fills the text from a resource
 * named by the topic and the loaded language code. ShowHelp translates the window, ties it to any
 * active modal window so that window does not block it, places it when hidden and brings it up.
 * PlaceBeside opens a two-second span in which moveEvent and resizeEvent call KeepInside, which
 * pulls the framed window back inside the screen's free area; after that span, moves are left
 * alone.
 */
#include "core/forms/FR_Help.h"

#include "core/Ulngmessages.h"
#include "core/Uresources.h"
#include "core/Utlanguagechanger.h"
#include "core/Uwindowplacement.h"
#include "core/forms/Utformtranslator.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
const QColor Cream(255, 251, 240);
const QColor Border(51, 66, 175);
const QColor GradientTop(219, 224, 232);
const QColor GradientBottom(186, 193, 202);
const QColor TitleColor(39, 171, 222);
constexpr int MinimumWidth = 250;
// Index into LngMessages of the title drawn on the strip.
constexpr int HelpTitleMessage = 166;
// How long after showing a frame the window manager adds is still moved back into the free area;
// later moves are the operator's.
constexpr int KeepInsideMs = 2000;

// How far the window manager's frame reaches past the client area on each side.
QMargins FrameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The larger of the two on each side.
QMargins Widest(const QMargins &a, const QMargins &b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}
} // namespace

QSize THelpTitleStrip::sizeHint() const
{
    // One text line plus twelve pixels high, and as wide as the window's minimum width.
    return {MinimumWidth, fontMetrics().height() + 12};
}

void THelpTitleStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Cream);
    p.setPen(Border);
    // A one-pixel pen draws one pixel past the rectangle on the right and bottom, so the border
    // rectangle is taken one pixel in.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect inside = r.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(inside.topLeft(), inside.bottomLeft());
    gradient.setColorAt(0, GradientTop);
    gradient.setColorAt(1, GradientBottom);
    p.fillRect(inside, gradient);
    p.setPen(TitleColor);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, LngMessages[HelpTitleMessage]);
}

TfHelp::TfHelp(const TLanguageChanger &changer, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_changer(changer),
      m_title(new THelpTitleStrip(this)), m_picture(new QLabel(this)), m_text(new QTextBrowser(this))
{
    // Called before the picture is read from the ":/help" resources below.
    EnsureResources();
    setObjectName(QStringLiteral("fHelp"));
    setWindowTitle(QStringLiteral("Help"));
    setMinimumWidth(MinimumWidth);
    resize(360, 420);
    m_title->setObjectName(QStringLiteral("pbTitle"));
    m_picture->setObjectName(QStringLiteral("imgHelp"));
    m_picture->setPixmap(QIcon(QStringLiteral(":/help/help.svg")).pixmap(32, 32));
    m_text->setObjectName(QStringLiteral("reHelp"));
    m_text->setReadOnly(true);
    // Links in a topic are not followed, so the text stays on the topic shown.
    m_text->setOpenLinks(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addWidget(m_title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
}

QString TfHelp::TopicResource(const QString &topic, const QString &languageCode)
{
    // For topic "fCompoSetting" and code "EN" this gives ":/help/ID_HLP_fCompoSetting_EN".
    return QStringLiteral(":/help/ID_HLP_%1_%2").arg(topic, languageCode);
}

void TfHelp::ShowTopic(const QString &topic)
{
    // The language the program speaks, which the settings may not hold yet on a first start.
    const QString code = m_changer.LoadedCode();
    QFile file(TopicResource(topic, code));
    // An empty code, or a topic with no resource in that language, leaves the window empty rather
    // than showing another language's text.
    if (code.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_text->clear();
        return;
    }
    m_text->setHtml(QString::fromUtf8(file.readAll()));
    // A hidden window stays hidden here; ShowHelp shows it.
    if (isVisible())
        raise();
}

void TfHelp::ShowHelp()
{
    TranslateControl(m_changer, this, objectName());
    QWidget *modal = QApplication::activeModalWidget();
    FollowModalWindow(modal);
    // With a modal window open, that window is the opener, so the help window is placed beside it.
    const QWidget *opener = modal ? modal : QApplication::activeWindow();
    // A window that is already shown keeps the place the operator gave it.
    if (!isVisible())
        PlaceBeside(opener == this ? nullptr : opener);
    show();
    raise();
    activateWindow();
}

void TfHelp::FollowModalWindow(QWidget *modal)
{
    // winId creates the native window, so windowHandle below is not null.
    winId();
    windowHandle()->setTransientParent(modal && modal != this ? modal->windowHandle() : nullptr);
}

void TfHelp::PlaceBeside(const QWidget *opener)
{
    const QScreen *screen = opener ? opener->screen() : this->screen();
    if (!screen)
        return;
    // Before the window manager has framed this window, its frame is taken as wide as the
    // opener's.
    const QMargins margins =
        opener ? Widest(FrameMargins(*this), FrameMargins(*opener)) : FrameMargins(*this);
    // FrameBeside works on outer frames, so the window's size is grown by the margins here and
    // shrunk back before resize.
    const QRect frame = FrameBeside(screen->availableGeometry(), opener ? opener->frameGeometry() : QRect(),
                                    size().grownBy(margins));
    // Never below the minimum width of 250, even when the free area is narrower.
    resize(frame.size().shrunkBy(margins).expandedTo(minimumSize()));
    move(frame.topLeft());
    m_keepInsideUntil.setRemainingTime(KeepInsideMs);
}

void TfHelp::KeepInside()
{
    const QScreen *screen = this->screen();
    if (m_keepInsideUntil.hasExpired() || !isVisible() || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    // A frame wider or taller than the area is first cut to it, so the clamp range never inverts.
    // A frame 400 wide at left 1800 in an area from 0 to 1919 moves to left 1520 (1919 - 400 + 1).
    const QSize size = frame.size().boundedTo(area.size());
    const QPoint topLeft(std::clamp(frame.left(), area.left(), area.right() - size.width() + 1),
                         std::clamp(frame.top(), area.top(), area.bottom() - size.height() + 1));
    // resize takes the client size, so the frame margins are taken off again.
    resize(size.shrunkBy(FrameMargins(*this)).expandedTo(minimumSize()));
    move(topLeft);
}

void TfHelp::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc closes the window; with a modifier the key goes on to the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfHelp::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    KeepInside();
}

void TfHelp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    KeepInside();
}

QString TfHelp::Text() const
{
    return m_text->toPlainText();
}
