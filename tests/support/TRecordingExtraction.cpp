/*
 * Stores each report of a movie extraction in public fields. Run creates a TMovieExtractorThread
 * and blocks in a local event loop until ExtractionEnded clears Thread and quits that loop.
 */
#include "tests/support/TRecordingExtraction.h"

#include <algorithm>

void TRecordingExtraction::MovieOpened(const QString &info, int frameCount)
{
    Info = info;
    Maximum = frameCount;
}

void TRecordingExtraction::FrameRead(const TBitmap24 &frame)
{
    ++Reads;
    Thumbnail = frame;
}

void TRecordingExtraction::Progress(int position, int maximum)
{
    Position = position;
    // Keeps the largest maximum seen, so a later, smaller one does not lower it.
    ProgressMaximum = std::max(ProgressMaximum, maximum);
    if (OnProgress)
        OnProgress(position);
}

void TRecordingExtraction::MovieRead(const QString &info, int frameCount)
{
    ReadInfo = info;
    ReadCount = frameCount;
}

void TRecordingExtraction::ExtractionEnded()
{
    ++Ends;
    Thread = nullptr;
    m_loop.quit();
}

void TRecordingExtraction::Run(TEffectGenerator *generator)
{
    Thread = new TMovieExtractorThread(this, generator);
    // Runs once Thread is set, so the callback can already reach the running thread.
    if (OnStarted)
        OnStarted();
    m_loop.exec();
}
