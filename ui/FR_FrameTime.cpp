/*
 * A modal dialog edits a display time in milliseconds: the edit takes up to nine digits, a label
 * below repeats the value in seconds as it is typed, and OK passes the text to CheckFrameTimeField
 * with the special-frame flag. A refused value shows the message whose number the check returns
 * and keeps the dialog open with focus on the edit. m_number therefore holds the time the dialog
 * was opened with until an OK is accepted.
 */
#include "ui/FR_FrameTime.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Unumberfields.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/Uwindowtitle.h"
#include "core/forms/uDM.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfFrameTime::TfFrameTime(QWidget *owner, bool specialFrame, int currentMs)
    : QDialog(owner), m_special(specialFrame), m_number(currentMs)
{
    setObjectName(QStringLiteral("fFrameTime"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    edTime = new QLineEdit(this);
    edTime->setObjectName(QStringLiteral("edTime"));
    // Nine digits under a digits-only validator keep the text a non-negative whole number below
    // one billion, so toLongLong in ShowSeconds cannot overflow; the range itself is left to
    // CheckFrameTimeField.
    edTime->setMaxLength(9);
    edTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edTime));
    auto *ms = new QLabel(QStringLiteral("[ms]"), this);
    ms->setObjectName(QStringLiteral("Label2"));
    lbSeconds = new QLabel(this);
    lbSeconds->setObjectName(QStringLiteral("lbSeconds"));
    lbSeconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *seconds = new QLabel(QStringLiteral("[s]"), this);
    seconds->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(edTime, 1, 0);
    grid->addWidget(ms, 1, 1);
    grid->addWidget(lbSeconds, 2, 0);
    grid->addWidget(seconds, 2, 1);

    QAction *acOk = MakeAction(this, "acOk");
    QAction *acCancel = MakeAction(this, "acCancel");
    connect(acOk, &QAction::triggered, this, &TfFrameTime::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    outer->addLayout(MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));
    // Connected before the setText below, so the seconds label is filled for the opening value as
    // well.
    connect(edTime, &QLineEdit::textChanged, this, &TfFrameTime::ShowSeconds);

    edTime->setText(QString::number(currentMs));
    edTime->selectAll();
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fFrameTime"));
    FitWidthToTitle(this);
}

void TfFrameTime::ShowSeconds(const QString &text)
{
    // Milliseconds times 0.001 in the locale's number format with three decimals: 1500 shows as
    // 1.500, or 1,500 where the comma is the decimal sign. An empty edit empties the label.
    lbSeconds->setText(text.isEmpty() ? QString() : QLocale().toString(text.toLongLong() * 0.001, 'f', 3));
}

void TfFrameTime::acOkExecute()
{
    int ms = 0;
    // A non-zero result is the message number of the refusal; zero means ms holds the accepted
    // value.
    if (const int message = CheckFrameTimeField(edTime->text(), m_special, ms)) {
        ShowErrorMessage(LngMessages[message]);
        edTime->setFocus();
        return;
    }
    m_number = ms;
    accept();
}
