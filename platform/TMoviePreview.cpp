#include "platform/TMoviePreview.h"

#include "platform/TBitmap24.h"
#include "platform/TMovieReader.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
constexpr int FallbackInterval = 40; // for a movie that states no frame rate
}

// Lives on the preview's thread; every call reaches it queued.
class TMoviePreviewWorker : public QObject
{
    Q_OBJECT
public:
    explicit TMoviePreviewWorker(std::atomic<int> &pending) : m_pending(pending), m_timer(this)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &TMoviePreviewWorker::Tick);
    }

    void Open(int opening, const QString &path, QSize size)
    {
        Close();
        m_size = size;
        if (!m_reader.Open(path)) {
            emit Opened(opening, false, 0, 0);
            return;
        }
        m_opening = opening;
        emit Opened(opening, true, m_reader.LengthMs(), m_reader.FrameCount());
        const double rate = m_reader.FrameRate();
        m_timer.start(rate > 0 ? std::max(1, int(1000.0 / rate)) : FallbackInterval);
        Tick();
    }

    void Close()
    {
        m_timer.stop();
        if (!m_opening)
            return;
        m_reader.Close();
        emit Closed(std::exchange(m_opening, 0));
    }

    void Stop() { m_timer.stop(); }
    void SetSize(QSize size) { m_size = size; }

signals:
    void Opened(int opening, bool ok, qint64 lengthMs, qint64 frameCount);
    void Closed(int opening);
    void Frame(int opening, const QImage &frame);

private:
    void Tick()
    {
        TBitmap24 frame(std::max(1, m_size.width()), std::max(1, m_size.height()));
        if (frame.IsEmpty())
            return;
        // The end of the movie starts it again; a movie without a readable frame stops.
        if (!m_reader.ReadFrame(frame) && !(m_reader.Rewind() && m_reader.ReadFrame(frame))) {
            m_timer.stop();
            return;
        }
        // The frame is decoded either way, so the loop keeps its pace while the window is busy.
        if (m_pending.load() > 0)
            return;
        ++m_pending;
        emit Frame(m_opening, frame.ToImage());
    }

    std::atomic<int> &m_pending;
    TMovieReader m_reader;
    QTimer m_timer;
    QSize m_size;
    int m_opening = 0;
};

TMoviePreview::TMoviePreview(QObject *parent) : QObject(parent), m_worker(new TMoviePreviewWorker(m_pending))
{
    m_thread.setObjectName(QStringLiteral("MoviePreview"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &TMoviePreviewWorker::Opened, this, &TMoviePreview::Opened);
    connect(m_worker, &TMoviePreviewWorker::Closed, this, &TMoviePreview::Closed);
    connect(m_worker, &TMoviePreviewWorker::Frame, this, &TMoviePreview::TakeFrame);
    m_thread.start();
}

TMoviePreview::~TMoviePreview()
{
    // The worker waits on nothing of this thread, so the wait ends after its current frame; it
    // is deleted on its own thread as that ends, closing the movie.
    m_thread.quit();
    m_thread.wait();
}

int TMoviePreview::Open(const QString &path, QSize size)
{
    const int opening = ++m_lastOpening;
    QMetaObject::invokeMethod(m_worker,
                              [w = m_worker, opening, path, size] { w->Open(opening, path, size); });
    return opening;
}

void TMoviePreview::Close()
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->Close(); });
}

void TMoviePreview::Stop()
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->Stop(); });
}

void TMoviePreview::SetSize(QSize size)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, size] { w->SetSize(size); });
}

void TMoviePreview::TakeFrame(int opening, const QImage &frame)
{
    --m_pending;
    emit FrameReady(opening, frame);
}

#include "TMoviePreview.moc"
