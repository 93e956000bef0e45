#pragma once
// Records the message boxes that would have been shown; installed for the lifetime of the object.

#include "core/Umsgroutines.h"

#include <QString>
#include <memory>
#include <vector>

struct TRecordedMessage
{
    eMessageKind Kind;
    QString Caption;
    QString Text;
};

class TRecordingPresenter
{
public:
    TRecordingPresenter();
    ~TRecordingPresenter();
    const std::vector<TRecordedMessage> &Messages() const;
    void Clear();

private:
    struct TSink;
    std::shared_ptr<TSink> m_sink;
    std::shared_ptr<IMessagePresenter> m_previous;
};
