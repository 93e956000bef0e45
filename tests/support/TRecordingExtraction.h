#pragma once
// Drives a movie extraction as its progress dialog would: starts the thread, waits in an event
// loop for its end and records what it reported.

#include "generation/uTMovieExtractorThread.h"

#include <QEventLoop>
#include <functional>

class TRecordingExtraction : public IMovieExtractionReport
{
public:
    void MovieOpened(const QString &info, int frameCount) override;
    void FrameRead(const TBitmap24 &frame) override;
    void Progress(int position, int maximum) override;
    void MovieRead(const QString &info, int frameCount) override;
    void ExtractionEnded() override;
    // Starts a thread and returns when it has reported its end.
    void Run(TEffectGenerator *generator);

    // As the movie was opened, then as its frames came.
    QString Info;
    int Maximum = -1;
    QString ReadInfo;
    int ReadCount = -1;
    // The largest maximum that Progress gave.
    int ProgressMaximum = -1;
    int Reads = 0;
    int Position = 0;
    int Ends = 0;
    TBitmap24 Thumbnail;
    // The running thread; null once it has ended.
    TMovieExtractorThread *Thread = nullptr;
    std::function<void(int)> OnProgress;
    std::function<void()> OnStarted;

private:
    QEventLoop m_loop;
};
