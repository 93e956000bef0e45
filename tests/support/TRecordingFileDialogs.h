#pragma once
// Records the file dialogs that would have been shown and answers them from a queue; installed
// for the lifetime of the object. An unanswered dialog is cancelled.

#include "core/Ufiledialogs.h"

#include <QString>
#include <memory>
#include <vector>

class TRecordingFileDialogs
{
public:
    TRecordingFileDialogs();
    ~TRecordingFileDialogs();
    const std::vector<TFileDialogRequest> &Requests() const;
    // Queues the path chosen in the next dialog; an empty path cancels it.
    void Answer(const QString &path);

private:
    struct TSink;
    std::shared_ptr<TSink> m_sink;
    std::shared_ptr<IFileDialogPresenter> m_previous;
};
