#pragma once
// Records the message boxes and questions that would have been shown, and answers the questions
// from a queue; installed for the lifetime of the object.

#include "core/Umsgroutines.h"

#include <QString>
#include <deque>
#include <memory>
#include <vector>

struct TRecordedMessage
{
    eMessageKind Kind; // Question for both kinds of question
    QString Caption;   // the question window's explanation for AskQuestion
    QString Text;
    QString Title; // the question window's caption for AskQuestion (empty: the application title)
};

class TRecordingPresenter
{
public:
    TRecordingPresenter();
    ~TRecordingPresenter();
    const std::vector<TRecordedMessage> &Messages() const;
    void Clear();
    // Queues the answer to the next question of either kind. An unanswered question is answered
    // No (Cancel where the box has Cancel). For AskQuestion, Yes is true and tickDoNotAsk ticks the
    // box before answering.
    void Answer(eAnswer answer, bool tickDoNotAsk = false);

private:
    struct TSink;
    std::shared_ptr<TSink> m_sink;
    std::shared_ptr<IMessagePresenter> m_previous;
};
