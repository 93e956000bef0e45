/*
 * Replaces the file dialog presenter with a sink for the object's lifetime and restores the
 * replaced one on destruction. The sink records every request and answers them from a queue, first
 * in first out, one answer per request.
 */
#include "tests/support/TRecordingFileDialogs.h"

#include <deque>

struct TRecordingFileDialogs::TSink : IFileDialogPresenter
{
    std::vector<TFileDialogRequest> requests;
    std::deque<QString> answers;

    QString ChooseFile(const TFileDialogRequest &request) override
    {
        requests.push_back(request);
        // An empty queue yields an empty path, which cancels the dialog.
        if (answers.empty())
            return QString();
        const QString next = answers.front();
        answers.pop_front();
        return next;
    }
};

TRecordingFileDialogs::TRecordingFileDialogs() : m_sink(std::make_shared<TSink>())
{
    m_previous = SetFileDialogPresenter(m_sink);
}

TRecordingFileDialogs::~TRecordingFileDialogs()
{
    SetFileDialogPresenter(m_previous);
}

const std::vector<TFileDialogRequest> &TRecordingFileDialogs::Requests() const
{
    return m_sink->requests;
}

void TRecordingFileDialogs::Answer(const QString &path)
{
    m_sink->answers.push_back(path);
}
