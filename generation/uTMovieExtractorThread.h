#pragma once
// The worker behind the movie effect: reads every frame of the movie that the generator's first
// picture names, scales it to the display and hands it to the generator, which draws the text
// over it and adds it to its frames.
//
// The container's length and frame count serve while the frames come; a movie cut short or of
// variable frame rate does not hold to them, so once the frames are read their own time stamps
// give the time of every frame handed over and the count the progress ends at. A damaged movie
// gives the frames before the damage and says so in a warning box at the end; one that gives no
// frame at all gets the error box of a movie that cannot be opened.
//
// The worker only reads and scales, into a bitmap of its own. Everything that touches the
// generator or the window (the information line, the progress, the thumbnail, the text, adding
// the frame, error boxes) runs on the main thread while the worker waits, and the end is
// reported there too. Nothing on the main thread may wait for the worker: the worker may be
// waiting for the main thread.

#include "platform/TBitmap24.h"

#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>

class TEffectGenerator;

// What the extraction reports to its progress dialog; every call comes on the main thread.
class IMovieExtractionReport
{
public:
    virtual ~IMovieExtractionReport() = default;
    // The movie's information line (empty when its length is unknown) and its frame count, the
    // progress bar's maximum, as the file states them.
    virtual void MovieOpened(const QString &info, int frameCount) = 0;
    // The frame just read, before the text is drawn over it: the thumbnail shows a copy.
    virtual void FrameRead(const TBitmap24 &frame) = 0;
    // Frames handed to the generator so far, and the progress bar's maximum: the stated frame
    // count, or the position when more frames come than it says.
    virtual void Progress(int position, int maximum) = 0;
    // The reading is over (to the end, to the damage or to a cancel): the information line and
    // the progress bar's maximum for the frames that came.
    virtual void MovieRead(const QString &info, int frameCount) = 0;
    // The end: no call follows, and the thread deletes itself right after.
    virtual void ExtractionEnded() = 0;
};

class TMovieExtractorThread : public QThread
{
    Q_OBJECT
public:
    // Starts at once. The report and the generator are borrowed until ExtractionEnded; the
    // generator's inputs and frames must not change meanwhile (the dialog is modal).
    TMovieExtractorThread(IMovieExtractionReport *owner, TEffectGenerator *generator);
    ~TMovieExtractorThread() override;

    // Asks the thread to stop: the frame in hand is finished and the rest skipped; the frames
    // handed over stay with the generator, and the end is still reported. Never waits.
    void Terminate() { requestInterruption(); }

    // The time each frame is shown: the movie's average frame time, at least the minimum frame
    // time, which is also taken when the length or the frame count is unknown.
    static uint32_t FrameTimeOf(int64_t lengthMs, int64_t frameCount);

protected:
    void run() override;

private:
    void Extract();
    // Runs the call on the main thread and waits until it has returned.
    void OnMainThread(const std::function<void()> &call);
    void ThreadTerminate();

    IMovieExtractionReport *m_owner;
    TEffectGenerator *m_generator;
    QString m_path;
    TBitmap24 m_frame;
    uint32_t m_frameTime = 0;
};
