#include "generation/uTMovieExtractorThread.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TMovieReader.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int MsgMovieDamaged = 326;

int MessageOf(eMovieError error)
{
    switch (error) {
    case eMovieError::StreamInfo:
        return 281;
    case eMovieError::NoVideoStream:
        return 44;
    case eMovieError::Decoder:
        return 45;
    default:
        return 43;
    }
}

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, INT_MAX));
}
} // namespace

TMovieExtractorThread::TMovieExtractorThread(IMovieExtractionReport *owner, TEffectGenerator *generator)
    : m_owner(owner), m_generator(generator)
{
    // Read here, on the main thread, which owns the generator.
    if (m_generator && m_generator->Creation)
        m_path = m_generator->Creation->Picture1.Path;
    connect(this, &QThread::finished, this, &TMovieExtractorThread::ThreadTerminate);
    start();
}

TMovieExtractorThread::~TMovieExtractorThread() = default;

uint32_t TMovieExtractorThread::FrameTimeOf(int64_t lengthMs, int64_t frameCount)
{
    const int64_t minimum = GlobalDefs::MinFrameTime;
    if (lengthMs <= 0 || frameCount <= 0)
        return uint32_t(minimum);
    // Raised after dividing, so that a fast movie still gives frames that can be shown.
    return uint32_t(std::clamp<int64_t>(lengthMs / frameCount, minimum, UINT32_MAX));
}

void TMovieExtractorThread::run()
{
    if (m_owner && m_generator)
        Extract();
}

void TMovieExtractorThread::Extract()
{
    TMovieReader reader;
    if (!reader.Open(m_path)) {
        OnMainThread([message = MessageOf(reader.Error())] { ShowErrorMessage(LngMessages[message]); });
        return;
    }
    const int64_t lengthMs = reader.LengthMs();
    const int frameCount = ClampToInt(reader.FrameCount());
    m_frameTime = FrameTimeOf(lengthMs, frameCount);
    size_t firstFrame = 0;
    OnMainThread([&] {
        m_owner->MovieOpened(MovieInfoText(ClampToInt(lengthMs), frameCount), frameCount);
        m_generator->FillBitmap(m_frame, m_generator->Creation->Picture1);
        firstFrame = m_generator->Frames.size();
    });
    int position = 0;
    size_t added = 0;
    // A full frame list refuses further frames; they are still read and shown, as the operator
    // watches the progress to its end.
    while (!isInterruptionRequested() && reader.ReadFrame(m_frame)) {
        ++position;
        OnMainThread([&] {
            m_owner->FrameRead(m_frame);
            m_generator->PaintText(m_frame);
            if (m_generator->AddBitmapFrame(&m_frame, m_frameTime) == ercSuccess)
                ++added;
            m_owner->Progress(position, std::max(frameCount, position));
        });
    }
    const int64_t readMs = reader.ReadLengthMs();
    const int read = ClampToInt(reader.FramesRead());
    m_frameTime = FrameTimeOf(readMs, read);
    // A movie that gives no frame at all is one that cannot be read, whatever its header says.
    const bool unreadable = read == 0 && !isInterruptionRequested();
    OnMainThread([&] {
        for (size_t i = firstFrame; i < firstFrame + added; ++i)
            m_generator->Frames[i].Time = m_frameTime;
        m_owner->MovieRead(MovieInfoText(ClampToInt(readMs), read), read);
        if (unreadable)
            ShowErrorMessage(LngMessages[MessageOf(eMovieError::Open)]);
        else if (reader.Damaged())
            ShowWarningMessage(LngMessages[MsgMovieDamaged]);
    });
}

void TMovieExtractorThread::OnMainThread(const std::function<void()> &call)
{
    // This object lives on the main thread, so the call runs there while this thread waits.
    QMetaObject::invokeMethod(
        this, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void TMovieExtractorThread::ThreadTerminate()
{
    // run() has returned, so nothing reports any more and the wait is immediate.
    wait();
    if (m_owner)
        m_owner->ExtractionEnded();
    deleteLater();
}
