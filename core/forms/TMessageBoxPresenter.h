#pragma once
// Shows the program's messages and questions in modal boxes over the active window.

#include "core/Umsgroutines.h"

class TMessageBoxPresenter : public IMessagePresenter
{
public:
    void Show(eMessageKind kind, const QString &caption, const QString &text) override;
    eAnswer Ask(eMessageKind icon, const QString &caption, const QString &text,
                eAnswerButtons buttons) override;
    // Shows the program's question window.
    bool AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain,
                     const QString &caption) override;
};
