/*
 * Sends every message and question box through one process-wide presenter. Until another is
 * installed, that presenter is a silent one that shows nothing and answers in the negative. The
 * helpers caption their boxes with the application name, except plain messages. Result codes
 * become warning texts through a table of message numbers, with fallbacks for codes that have no
 * message.
 */
#include "core/Umsgroutines.h"

#include "core/Ulngmessages.h"

#include <QCoreApplication>

namespace {
// Default presenter: swallows messages and never reports a Yes.
class TSilentPresenter : public IMessagePresenter
{
public:
    void Show(eMessageKind, const QString &, const QString &) override {}
    // Without a presenter nobody can answer, so nothing goes ahead.
    eAnswer Ask(eMessageKind, const QString &, const QString &, eAnswerButtons buttons) override
    {
        // A Yes/No/Cancel caller gets Cancel rather than No, so it stops instead of taking its No
        // branch.
        return buttons == eAnswerButtons::YesNoCancel ? eAnswer::Cancel : eAnswer::No;
    }
    bool AskQuestion(const QString &, const QString &, bool, bool *, const QString &) override
    {
        // Answers No and leaves *askAgain untouched.
        return false;
    }
};

std::shared_ptr<IMessagePresenter> &Presenter()
{
    // A function-local static is created on first use; returning it by reference lets
    // SetMessagePresenter replace it in place for every helper.
    static std::shared_ptr<IMessagePresenter> presenter = std::make_shared<TSilentPresenter>();
    return presenter;
}

void ShowMessage(eMessageKind kind, const QString &text)
{
    Presenter()->Show(kind, QCoreApplication::applicationName(), text);
}
} // namespace

std::shared_ptr<IMessagePresenter> SetMessagePresenter(std::shared_ptr<IMessagePresenter> presenter)
{
    // The old presenter is copied before the slot is overwritten, so a caller such as a test can
    // put it back.
    auto previous = Presenter();
    // A null argument installs a fresh silent presenter, so Presenter() never yields null.
    Presenter() = presenter ? std::move(presenter) : std::make_shared<TSilentPresenter>();
    return previous;
}

void ShowInfoMessage(const QString &text)
{
    ShowMessage(eMessageKind::Info, text);
}
void ShowWarningMessage(const QString &text)
{
    ShowMessage(eMessageKind::Warning, text);
}
void ShowErrorMessage(const QString &text)
{
    ShowMessage(eMessageKind::Error, text);
}
void ShowPlainMessage(const QString &text)
{
    // A plain box gets an empty caption.
    Presenter()->Show(eMessageKind::Plain, QString(), text);
}

eAnswer AskYesNo(const QString &text, eMessageKind icon)
{
    return Presenter()->Ask(icon, QCoreApplication::applicationName(), text, eAnswerButtons::YesNo);
}

eAnswer AskYesNoCancel(const QString &text)
{
    return Presenter()->Ask(eMessageKind::Question, QCoreApplication::applicationName(), text,
                            eAnswerButtons::YesNoCancel);
}

bool AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain,
                 const QString &caption)
{
    return Presenter()->AskQuestion(question, explanation, showDoNotAsk, askAgain, caption);
}

void ErrorCodeToText(uint8_t code, QString &text)
{
    // Message numbers by result code; 0 where the code has no message of its own.
    static const int messages[20] = {23, 24, 25, 26, 27, 28, 0,  29, 30, 31,
                                     32, 33, 34, 0,  35, 36, 37, 38, 39, 47};
    // Codes 6 and 13, and every code from 20 (ercNoSource) up, have no entry here and leave text
    // as it was passed.
    if (code < 20 && messages[code] != 0)
        text = LngMessages[messages[code]];
}

void ShowErrorCodeMessage(uint8_t code)
{
    // Starts empty, so an empty text after the call means the table had no message for the code.
    QString text;
    ErrorCodeToText(code, text);
    if (text.isEmpty()) {
        // Codes without a message of their own still say something the operator can act on.
        if (code == ercMissingInput || code == ercNoSource)
            text = LngMessages[30];
        else if (code == ercFrameListFull)
            text = LngMessages[216];
        else
            text = LngMessages[172] + QStringLiteral(": ") + QString::number(code);
    }
    // Every code ends as a warning, even the fallback: an unlisted code 25 gives message 172
    // followed by ": 25".
    ShowWarningMessage(text);
}
