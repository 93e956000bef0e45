#include "platform/TMovieReader.h"

#include "platform/TFfmpegError.h"
#include "platform/TPictureConverter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// FFmpeg's notices go to the standard error stream, which nobody reads here; errors stay.
void QuietLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}
} // namespace

struct TMovieReader::TState
{
    AVFormatContext *Format = nullptr;
    AVCodecContext *Codec = nullptr;
    TPictureToBgr Converter;
    AVPacket *Packet = nullptr;
    AVFrame *Frame = nullptr;
    int Stream = -1;
    bool InputEnded = false;
    bool Damaged = false;
    // The frames given so far, and the earliest and latest time stamps among them.
    int64_t FramesRead = 0;
    int64_t TimedFrames = 0;
    int64_t EarliestTime = 0;
    int64_t LatestTime = 0;

    ~TState()
    {
        av_frame_free(&Frame);
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
        avformat_close_input(&Format);
    }
    const AVStream *VideoStream() const { return Format->streams[Stream]; }
    // Feeds the decoder until it gives a picture; false at the end of the movie.
    bool Decode();
    void Count();
    void Restart();
    bool Scale(uint8_t *bits, int width, int height);
};

TMovieReader::TMovieReader() = default;
TMovieReader::~TMovieReader() = default;

bool TMovieReader::Fail(eMovieError error, int code)
{
    m_state.reset();
    m_error = error;
    m_errorText = code ? FfmpegErrorText(code) : QString();
    return false;
}

bool TMovieReader::Open(const QString &path)
{
    QuietLog();
    Close();
    m_path = path;
    m_error = eMovieError::None;
    m_errorText.clear();
    auto state = std::make_unique<TState>();
    // "file:" keeps a name with a colon from being taken for another protocol, and the white
    // list keeps playlists and references inside the file from reaching anything but local files.
    const QByteArray url = "file:" + path.toUtf8();
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int code = avformat_open_input(&state->Format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    m_state = std::move(state);
    if (code < 0)
        return Fail(eMovieError::Open, code);
    if ((code = avformat_find_stream_info(m_state->Format, nullptr)) < 0)
        return Fail(eMovieError::StreamInfo, code);
    const AVCodec *decoder = nullptr;
    code = av_find_best_stream(m_state->Format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (code == AVERROR_STREAM_NOT_FOUND)
        return Fail(eMovieError::NoVideoStream, 0);
    if (code < 0 || !decoder)
        return Fail(eMovieError::Decoder, code < 0 ? code : AVERROR_DECODER_NOT_FOUND);
    m_state->Stream = code;
    m_state->Codec = avcodec_alloc_context3(decoder);
    m_state->Packet = av_packet_alloc();
    m_state->Frame = av_frame_alloc();
    if (!m_state->Codec || !m_state->Packet || !m_state->Frame)
        return Fail(eMovieError::Decoder, AVERROR(ENOMEM));
    if ((code = avcodec_parameters_to_context(m_state->Codec, m_state->VideoStream()->codecpar)) < 0)
        return Fail(eMovieError::Decoder, code);
    m_state->Codec->thread_count = 0; // as many as the machine has
    if ((code = avcodec_open2(m_state->Codec, decoder, nullptr)) < 0)
        return Fail(eMovieError::Decoder, code);
    if (m_state->Codec->width <= 0 || m_state->Codec->height <= 0)
        return Fail(eMovieError::Decoder, AVERROR_INVALIDDATA);
    return true;
}

void TMovieReader::Close()
{
    m_state.reset();
}

bool TMovieReader::IsOpen() const
{
    return m_state != nullptr;
}

int TMovieReader::Width() const
{
    return m_state ? m_state->Codec->width : 0;
}

int TMovieReader::Height() const
{
    return m_state ? m_state->Codec->height : 0;
}

int64_t TMovieReader::LengthMs() const
{
    if (!m_state)
        return 0;
    const AVStream *s = m_state->VideoStream();
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        return av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
    if (m_state->Format->duration != AV_NOPTS_VALUE && m_state->Format->duration > 0)
        return av_rescale(m_state->Format->duration, 1000, AV_TIME_BASE);
    return 0;
}

double TMovieReader::FrameRate() const
{
    if (!m_state)
        return 0;
    const AVRational rate =
        av_guess_frame_rate(m_state->Format, const_cast<AVStream *>(m_state->VideoStream()), nullptr);
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

int64_t TMovieReader::FrameCount() const
{
    if (!m_state)
        return 0;
    if (m_state->VideoStream()->nb_frames > 0)
        return m_state->VideoStream()->nb_frames;
    return std::llround(double(LengthMs()) * FrameRate() / 1000.0);
}

bool TMovieReader::TState::Decode()
{
    for (;;) {
        int code = avcodec_receive_frame(Codec, Frame);
        if (code == 0) {
            // A picture the decoder had to patch up, such as the last one of a file cut short.
            if (Frame->decode_error_flags || (Frame->flags & AV_FRAME_FLAG_CORRUPT))
                Damaged = true;
            return true;
        }
        if (code == AVERROR_EOF)
            return false;
        if (code != AVERROR(EAGAIN)) {
            // A picture that cannot be decoded is left out; the decoder goes on with the next.
            Damaged = true;
            if (InputEnded)
                continue;
        }
        if (InputEnded)
            return false;
        code = av_read_frame(Format, Packet);
        if (code < 0) {
            if (code != AVERROR_EOF)
                Damaged = true;
            // Drain the pictures the decoder still holds.
            avcodec_send_packet(Codec, nullptr);
            InputEnded = true;
            continue;
        }
        if (Packet->stream_index == Stream) {
            // The container knows a packet to be incomplete (the last one of a cut file) even
            // where the decoder still makes a picture of it.
            if (Packet->flags & AV_PKT_FLAG_CORRUPT)
                Damaged = true;
            if (avcodec_send_packet(Codec, Packet) < 0)
                Damaged = true;
        }
        av_packet_unref(Packet);
    }
}

bool TMovieReader::TState::Scale(uint8_t *bits, int width, int height)
{
    return Converter.Convert(*Frame, bits, width, height);
}

void TMovieReader::TState::Count()
{
    ++FramesRead;
    const int64_t time = Frame->best_effort_timestamp;
    if (time == AV_NOPTS_VALUE)
        return;
    EarliestTime = TimedFrames ? std::min(EarliestTime, time) : time;
    LatestTime = TimedFrames ? std::max(LatestTime, time) : time;
    ++TimedFrames;
}

void TMovieReader::TState::Restart()
{
    avcodec_flush_buffers(Codec);
    InputEnded = false;
    Damaged = false;
    FramesRead = TimedFrames = 0;
}

bool TMovieReader::ReadFrame(uint8_t *bits, int width, int height)
{
    if (!m_state || !bits || width <= 0 || height <= 0 || !m_state->Decode())
        return false;
    const bool scaled = m_state->Scale(bits, width, height);
    if (scaled)
        m_state->Count();
    else
        m_state->Damaged = true;
    av_frame_unref(m_state->Frame);
    return scaled;
}

bool TMovieReader::ReadFrame(TBitmap24 &target)
{
    return !target.IsEmpty() && ReadFrame(target.Bits(), target.Width(), target.Height());
}

bool TMovieReader::Rewind()
{
    if (!m_state)
        return false;
    const AVStream *s = m_state->VideoStream();
    const int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    if (av_seek_frame(m_state->Format, m_state->Stream, start, AVSEEK_FLAG_BACKWARD) >= 0) {
        m_state->Restart();
        return true;
    }
    // A file that cannot seek is read again from its start.
    const QString path = m_path;
    return Open(path);
}

bool TMovieReader::Damaged() const
{
    return m_state && m_state->Damaged;
}

int64_t TMovieReader::FramesRead() const
{
    return m_state ? m_state->FramesRead : 0;
}

int64_t TMovieReader::ReadLengthMs() const
{
    if (!m_state || m_state->FramesRead == 0)
        return 0;
    const TState &s = *m_state;
    double frameMs = 0;
    if (s.TimedFrames >= 2 && s.LatestTime > s.EarliestTime)
        frameMs = double(s.LatestTime - s.EarliestTime) * av_q2d(s.VideoStream()->time_base) * 1000.0 /
                  double(s.TimedFrames - 1);
    else if (LengthMs() > 0 && FrameCount() > 0)
        frameMs = double(LengthMs()) / double(FrameCount());
    else if (const double rate = FrameRate(); rate > 0)
        frameMs = 1000.0 / rate;
    // Time stamps of a damaged file may lie anywhere; a length beyond any movie stays in range.
    return std::llround(std::min(frameMs * double(s.FramesRead), 1e15));
}
