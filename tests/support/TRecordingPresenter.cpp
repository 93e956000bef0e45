#include "tests/support/TRecordingPresenter.h"

struct TRecordingPresenter::TSink : IMessagePresenter
{
    std::vector<TRecordedMessage> messages;
    void Show(eMessageKind kind, const QString &caption, const QString &text) override
    {
        messages.push_back({kind, caption, text});
    }
};

TRecordingPresenter::TRecordingPresenter() : m_sink(std::make_shared<TSink>())
{
    m_previous = SetMessagePresenter(m_sink);
}

TRecordingPresenter::~TRecordingPresenter() { SetMessagePresenter(m_previous); }

const std::vector<TRecordedMessage> &TRecordingPresenter::Messages() const { return m_sink->messages; }

void TRecordingPresenter::Clear() { m_sink->messages.clear(); }
