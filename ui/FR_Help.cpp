/*
 * A tool window stays on top and shows one help topic at a time: a painted title strip with a
 * picture beside it, over a read-only rich-text browser that does not follow links. ShowTopic
 * reads the topic's HTML from the Qt resources by topic name and loaded language code, and
 * ShowHelp translates, shows and raises the window. The language changer is held by reference, so
 * it has to outlive the window.
 */
#include "ui/FR_Help.h"

#include "core/Ulngmessages.h"
#include "core/Uresources.h"
#include "core/Utlanguagechanger.h"
#include "core/forms/Utformtranslator.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const QColor Cream(255, 251, 240);
const QColor Border(51, 66, 175);
const QColor GradientTop(219, 224, 232);
const QColor GradientBottom(186, 193, 202);
const QColor TitleColor(39, 171, 222);
constexpr int MinimumWidth = 250;
constexpr int HelpTitleMessage = 166;
} // namespace

// As wide as the window's minimum, and one text line tall plus 12 pixels of room for the border
// and the gradient.
QSize THelpTitleStrip::sizeHint() const { return {MinimumWidth, fontMetrics().height() + 12}; }

void THelpTitleStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Cream);
    p.setPen(Border);
    // Shrinking by one pixel at the right and bottom keeps the one-pixel outline inside the
    // widget, because drawRect with a pen reaches one pixel past the rectangle's right and bottom
    // edges.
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
    // For topic fCompoSetting and code EN this gives :/help/ID_HLP_fCompoSetting_EN.
    return QStringLiteral(":/help/ID_HLP_%1_%2").arg(topic, languageCode);
}

void TfHelp::ShowTopic(const QString &topic)
{
    // The language the program speaks, which the settings may not hold yet on a first start.
    const QString code = m_changer.LoadedCode();
    QFile file(TopicResource(topic, code));
    // With no language loaded, the open is never attempted. Either failure clears the page, so the
    // topic shown before it does not remain.
    if (code.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_text->clear();
        return;
    }
    m_text->setHtml(QString::fromUtf8(file.readAll()));
    // A hidden window stays hidden here; only ShowHelp shows it.
    if (isVisible())
        raise();
}

void TfHelp::ShowHelp()
{
    TranslateControl(m_changer, this, objectName());
    show();
    raise();
}

QString TfHelp::Text() const { return m_text->toPlainText(); }
