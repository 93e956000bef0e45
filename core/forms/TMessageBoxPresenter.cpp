/*
 * Shows messages and questions as modal boxes over the active window, each widened to fit its
 * title, and maps the pressed button back to the program's answers. A question that offers a
 * do-not-ask choice goes to the program's own question window instead.
 */
#include "core/forms/TMessageBoxPresenter.h"

#include "core/forms/FR_Question.h"
#include "core/forms/Uwindowtitle.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Each message kind gets its standard icon; a value outside the switch shows no icon.
QMessageBox::Icon IconOf(eMessageKind kind)
{
    switch (kind) {
    case eMessageKind::Info:
        return QMessageBox::Information;
    case eMessageKind::Warning:
        return QMessageBox::Warning;
    case eMessageKind::Error:
        return QMessageBox::Critical;
    case eMessageKind::Question:
        return QMessageBox::Question;
    case eMessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void TMessageBoxPresenter::Show(eMessageKind kind, const QString &caption, const QString &text)
{
    QMessageBox box(IconOf(kind), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    FitWidthToTitle(&box);
    box.exec();
}

eAnswer TMessageBoxPresenter::Ask(eMessageKind icon, const QString &caption, const QString &text,
                                  eAnswerButtons buttons)
{
    // Yes and No are offered in every case; YesNoCancel adds Cancel.
    QMessageBox::StandardButtons choice = QMessageBox::Yes | QMessageBox::No;
    if (buttons == eAnswerButtons::YesNoCancel)
        choice |= QMessageBox::Cancel;
    QMessageBox box(IconOf(icon), caption, text, choice, QApplication::activeWindow());
    FitWidthToTitle(&box);
    // A Yes/No question asks before something is deleted or overwritten: Enter keeps it.
    if (buttons == eAnswerButtons::YesNo)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return eAnswer::Yes;
    case QMessageBox::No:
        return eAnswer::No;
    // Any result other than Yes or No, such as closing the box, counts as Cancel when Cancel was
    // offered and as No otherwise.
    default:
        return buttons == eAnswerButtons::YesNoCancel ? eAnswer::Cancel : eAnswer::No;
    }
}

bool TMessageBoxPresenter::AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk,
                                       bool *askAgain, const QString &caption)
{
    // An empty caption keeps the window's own title.
    TfQuestion window(QApplication::activeWindow());
    if (!caption.isEmpty())
        window.setWindowTitle(caption);
    return window.Exec(question, explanation, showDoNotAsk, askAgain);
}
