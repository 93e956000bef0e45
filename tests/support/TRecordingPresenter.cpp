/*
 * Installs a sink as the message presenter for the object's lifetime and puts the previous
 * presenter back in the destructor. The sink records every message and question and answers
 * questions from a queue of answer and tick pairs. Clear empties the record but keeps any queued
 * answers.
 */
#include "tests/support/TRecordingPresenter.h"

struct TRecordingPresenter::TSink : IMessagePresenter
{
    struct TQueued
    {
        eAnswer answer;
        bool tick;
    };
    std::vector<TRecordedMessage> messages;
    std::deque<TQueued> answers;

    void Show(eMessageKind kind, const QString &caption, const QString &text) override
    {
        messages.push_back({kind, caption, text, {}});
    }
    TQueued Next(eAnswer fallback)
    {
        // With nothing queued, the fallback answer is used and the box is not ticked.
        if (answers.empty())
            return {fallback, false};
        const TQueued next = answers.front();
        answers.pop_front();
        return next;
    }
    eAnswer Ask(eMessageKind, const QString &caption, const QString &text, eAnswerButtons buttons) override
    {
        messages.push_back({eMessageKind::Question, caption, text, {}});
        const eAnswer answer =
            Next(buttons == eAnswerButtons::YesNoCancel ? eAnswer::Cancel : eAnswer::No).answer;
        // A queued Cancel becomes No on a Yes/No box, which has no Cancel button.
        return buttons == eAnswerButtons::YesNo && answer == eAnswer::Cancel ? eAnswer::No : answer;
    }
    bool AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain,
                     const QString &caption) override
    {
        messages.push_back({eMessageKind::Question, explanation, question, caption});
        const TQueued next = Next(eAnswer::No);
        const bool yes = next.answer == eAnswer::Yes;
        // askAgain is cleared only for a Yes where the box is shown and ticked; otherwise it is
        // left as it was.
        if (yes && showDoNotAsk && next.tick && askAgain)
            *askAgain = false;
        return yes;
    }
};

TRecordingPresenter::TRecordingPresenter() : m_sink(std::make_shared<TSink>())
{
    m_previous = SetMessagePresenter(m_sink);
}

TRecordingPresenter::~TRecordingPresenter()
{
    SetMessagePresenter(m_previous);
}

const std::vector<TRecordedMessage> &TRecordingPresenter::Messages() const
{
    return m_sink->messages;
}

void TRecordingPresenter::Clear()
{
    m_sink->messages.clear();
}

void TRecordingPresenter::Answer(eAnswer answer, bool tickDoNotAsk)
{
    m_sink->answers.push_back({answer, tickDoNotAsk});
}
