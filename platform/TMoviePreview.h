#pragma once
// A looping movie preview decoded on a thread of its own, so that a slow decoder never holds up
// the window that shows it. The window asks for a movie at a picture size and receives its
// frames as they fall due, one after the other, from the first again after the last.
//
// At most one movie is open: opening one closes the one before it first. Each opening gets a
// number of its own (from 1) that its reports carry, so a report that arrives after its movie
// was closed is recognised. Reports are queued to the thread that made the preview; a frame is
// handed on only when the one before it was taken, so a busy window never piles them up.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>
#include <atomic>

class TMoviePreviewWorker;

class TMoviePreview : public QObject
{
    Q_OBJECT
public:
    explicit TMoviePreview(QObject *parent = nullptr);
    // Closes the movie and ends the thread; waits for at most the frame being decoded.
    ~TMoviePreview() override;

    // Closes the open movie, opens the file and plays it at the size; the new opening's number.
    int Open(const QString &path, QSize size);
    void Close();
    // Stops playing; the movie stays open with its last frame.
    void Stop();
    // Later frames come at this size.
    void SetSize(QSize size);

signals:
    // The movie opened (its length and frame count as the file tells them, 0 when it does not) or
    // could not be opened; nothing plays then.
    void Opened(int opening, bool ok, qint64 lengthMs, qint64 frameCount);
    // The movie of the opening was closed.
    void Closed(int opening);
    void FrameReady(int opening, const QImage &frame);

private:
    void TakeFrame(int opening, const QImage &frame);

    QThread m_thread;
    TMoviePreviewWorker *m_worker;
    int m_lastOpening = 0;
    // Frames handed over and not yet taken; shared with the worker.
    std::atomic<int> m_pending{0};
};
