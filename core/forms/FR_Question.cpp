/*
 * Builds the question dialog and lays it out by hand from the length of its texts instead of
 * through layouts. Prepare fills the labels, estimates the lines each text wraps to with
 * CountLines, and sets every child's geometry and the window's fixed size from those counts. Exec
 * then runs the dialog modally. Ask leaves the showing to AskQuestion. done clears the caller's
 * flag, through the pointer Prepare stored, when Yes is chosen with the visible box ticked.
 */
#include "core/forms/FR_Question.h"

#include "core/Umsgroutines.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/Uwindowtitle.h"
#include "core/forms/uDM.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {
const QColor Cream(255, 251, 240);
constexpr int Margin = 8;
constexpr int PictureSize = 32;
constexpr int MinimumWidth = 360;
constexpr int FooterHeight = 44;
} // namespace

TfQuestion::TfQuestion(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fQuestion"));
    setWindowTitle(QApplication::applicationName());
    QPalette cream = palette();
    cream.setColor(QPalette::Window, Cream);
    setPalette(cream);
    // The palette colour fills the background only with autofill on; this makes the whole dialog
    // cream.
    setAutoFillBackground(true);

    pHeader = new QWidget(this);
    pHeader->setObjectName(QStringLiteral("pHeader"));
    imQuestion = new QLabel(pHeader);
    imQuestion->setObjectName(QStringLiteral("imQuestion"));
    imQuestion->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(PictureSize, PictureSize));
    lbQuestion = new QLabel(pHeader);
    lbQuestion->setObjectName(QStringLiteral("lbQuestion"));
    lbQuestion->setWordWrap(true);
    lbQuestion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont large = lbQuestion->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    lbQuestion->setFont(large);

    lbExplanation = new QLabel(this);
    lbExplanation->setObjectName(QStringLiteral("lbExplanation"));
    lbExplanation->setWordWrap(true);
    lbExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cbDoNotAsk = new QCheckBox(this);
    cbDoNotAsk->setObjectName(QStringLiteral("cbDoNotAsk"));

    pFooter = new QWidget(this);
    pFooter->setObjectName(QStringLiteral("pFooter"));
    auto *footer = new QHBoxLayout(pFooter);
    footer->addStretch(1);
    btnYes = new QPushButton(pFooter);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    // Enter answers Yes.
    btnYes->setDefault(true);
    btnNo = new QPushButton(pFooter);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    footer->addWidget(btnYes);
    footer->addWidget(btnNo);
    // accept and reject both end in done below, where the box is read.
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fQuestion"));
}

bool TfQuestion::Ask(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain,
                     const QString &caption)
{
    // AskQuestion decides how the question is shown; the caption is passed only to it.
    return AskQuestion(question, explanation, showDoNotAsk, askAgain, caption);
}

int TfQuestion::CountLines(const QString &text, const QFontMetrics &metrics, int width)
{
    int lines = 0;
    // Each kind of line ending starts a new paragraph, so an empty line between paragraphs counts
    // as a line of its own.
    for (const QString &paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        ++lines;
        int sum = 0;
        bool lineHasWord = false;
        // Runs of spaces are skipped, and each word is measured with one trailing space.
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int advance = metrics.horizontalAdvance(word + QLatin1Char(' '));
            // A word that would reach the width starts a new line, unless it is the first on its
            // line. With width 100 and words of advance 60, 50 and 30, the second starts line two
            // (60 + 50 >= 100) and the third joins it (50 + 30 < 100).
            if (lineHasWord && sum + advance >= width) {
                ++lines;
                sum = 0;
            }
            sum += advance;
            lineHasWord = true;
        }
    }
    return lines;
}

void TfQuestion::Prepare(const QString &question, const QString &explanation, bool showDoNotAsk,
                         bool *askAgain)
{
    lbQuestion->setText(question);
    lbExplanation->setText(explanation);
    cbDoNotAsk->setVisible(showDoNotAsk);
    cbDoNotAsk->setChecked(false);
    m_askAgain = askAgain;

    // Before it is shown the dialog may have no screen, so the primary screen is used; with no
    // screen at all, the width rests on the other two bounds.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // As wide as a quarter of the screen, and at least as wide as the title bar needs.
    const int clientWidth = std::max({s ? s->geometry().width() / 4 : 0, MinimumWidth, TitleBarWidth(this)});
    const int questionLeft = Margin + PictureSize + Margin;
    const int questionWidth = clientWidth - questionLeft - Margin;
    const QFontMetrics questionMetrics(lbQuestion->font());
    // Lines are counted within ten pixels less than the label's width, so a word that only just
    // fits in the label is counted on a new line.
    const int questionLines = CountLines(question, questionMetrics, questionWidth - 10);
    // Never lower than the picture, plus six pixels, and the picture is centred vertically in that
    // height.
    const int headerHeight = std::max(questionLines * questionMetrics.height(), PictureSize) + 6;
    pHeader->setGeometry(0, Margin, clientWidth, headerHeight);
    imQuestion->setGeometry(Margin, (headerHeight - PictureSize) / 2, PictureSize, PictureSize);
    lbQuestion->setGeometry(questionLeft, 0, questionWidth, headerHeight);

    // bottom() is the header's last pixel row, so the explanation starts three pixels below it.
    const int explanationTop = pHeader->geometry().bottom() + 1 + 3;
    const int explanationWidth = clientWidth - 2 * Margin;
    const QFontMetrics metrics(lbExplanation->font());
    const int explanationLines =
        explanation.isEmpty() ? 0 : CountLines(explanation, metrics, explanationWidth - 10);
    // Each explanation line is given 1.3 line heights, and an empty explanation takes no height.
    const int explanationHeight = int(metrics.height() * explanationLines * 1.3);
    lbExplanation->setGeometry(Margin, explanationTop, explanationWidth, explanationHeight);
    int bottom = explanationTop + explanationHeight;
    if (showDoNotAsk) {
        const int boxHeight = cbDoNotAsk->sizeHint().height();
        cbDoNotAsk->setGeometry(Margin, bottom + 3, explanationWidth, boxHeight);
        bottom += boxHeight + 3;
    }
    // The footer sits ten pixels below the last text or the box, and the window ends with the
    // footer.
    pFooter->setGeometry(0, bottom + 10, clientWidth, FooterHeight);
    setFixedSize(clientWidth, bottom + 10 + FooterHeight);
}

bool TfQuestion::Exec(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain)
{
    Prepare(question, explanation, showDoNotAsk, askAgain);
    // Esc or the close button rejects the dialog, which counts as No.
    return exec() == QDialog::Accepted;
}

// isVisibleTo(this) counts the box as shown whenever Prepare made it visible, whether or not the
// dialog itself is on screen at that moment.
void TfQuestion::done(int result)
{
    // Only a Yes may stop the question: unasked, the caller goes ahead as if Yes was answered.
    if (result == QDialog::Accepted && m_askAgain && cbDoNotAsk->isVisibleTo(this) && cbDoNotAsk->isChecked())
        *m_askAgain = false;
    QDialog::done(result);
}
