/*
 * Shows a tooltip frame under a field with an error icon, a bold title and a text. It hides after
 * six seconds, or at the field's first key press or loss of focus. ShowAt moves the event filter
 * from any earlier field to the new one, and eventFilter removes it again when it hides the
 * balloon.
 */
#include "core/forms/TBalloonHint.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace {
constexpr int ShownMs = 6000;
}

TBalloonHint::TBalloonHint(QWidget *owner) : QFrame(owner, Qt::ToolTip)
{
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("TBalloonHint { background: #ffffe1; border: 1px solid #767676; }"));
    auto *layout = new QGridLayout(this);
    m_icon = new QLabel(this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    layout->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_text, 1, 1);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(ShownMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void TBalloonHint::ShowAt(QWidget *field, const QString &title, const QString &text)
{
    if (m_field)
        m_field->removeEventFilter(this);
    m_field = field;
    m_title->setText(title);
    m_text->setText(text);
    // Sized to the new texts before it is placed.
    adjustSize();
    // A quarter of the field's width in from its left and just under its bottom edge, mapped to
    // screen coordinates because the balloon is a top-level tooltip.
    move(field->mapToGlobal(QPoint(field->width() / 4, field->height())));
    show();
    field->installEventFilter(this);
    m_hideTimer.start();
}

QString TBalloonHint::Title() const
{
    return m_title->text();
}

QString TBalloonHint::Text() const
{
    return m_text->text();
}

bool TBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut)) {
        m_field->removeEventFilter(this);
        m_field = nullptr;
        hide();
    }
    // The event still reaches the field, so the key press still types.
    return QFrame::eventFilter(watched, event);
}
