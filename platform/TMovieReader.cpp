#include "platform/TMovieReader.h"

#include "platform/TFfmpegError.h"
#include "platform/TPictureConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// The container being read on this thread, and whether its reader has complained. A Matroska or
// WebM file cut short ends its packets as a whole one does and tells of the cut only in its log.
thread_local const void *t_container = nullptr;
thread_local bool t_complained = false;

void Log(void *context, int level, const char *format, va_list args)
{
    if (level <= AV_LOG_ERROR && context && context == t_container)
        t_complained = true;
    av_log_default_callback(context, level, format, args);
}

// FFmpeg's notices go to the standard error stream, which nobody reads here; errors stay, and
// those of the container being read are heard.
void QuietLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&Log);
    });
}

// Listens to the container's reader while it runs on this thread; Heard() tells whether it
// complained meanwhile.
class TContainerComplaints
{
public:
    explicit TContainerComplaints(const AVFormatContext *format)
    {
        t_container = format;
        t_complained = false;
    }
    ~TContainerComplaints() { t_container = nullptr; }
    TContainerComplaints(const TContainerComplaints &) = delete;
    TContainerComplaints &operator=(const TContainerComplaints &) = delete;
    bool Heard() const { return t_complained; }
};

// A gap between two frames' time stamps this many times the usual one is no frame's time: the
// stream jumps there (a recording resumed later, streams joined).
constexpr double JumpFactor = 10;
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
    // The frames given so far, and the time stamps of those that carry one.
    int64_t FramesRead = 0;
    std::vector<int64_t> Stamps;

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
    // The time between two frames by their stamps in ms; 0 when they do not tell.
    double StampedFrameMs() const;
    // What the container states; 0 when it does not.
    int64_t StatedLengthMs() const;
    int64_t StatedCount() const { return std::max<int64_t>(VideoStream()->nb_frames, 0); }
    double Rate() const;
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
    state->Format = avformat_alloc_context();
    if (!state->Format)
        return Fail(eMovieError::Open, AVERROR(ENOMEM));
    // The reading of the streams' information may already meet the damage.
    const TContainerComplaints complaints(state->Format);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Frees the context when it fails.
    int code = avformat_open_input(&state->Format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    m_state = std::move(state);
    if (code < 0)
        return Fail(eMovieError::Open, code);
    if ((code = avformat_find_stream_info(m_state->Format, nullptr)) < 0)
        return Fail(eMovieError::StreamInfo, code);
    m_state->Damaged = complaints.Heard();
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

int64_t TMovieReader::TState::StatedLengthMs() const
{
    const AVStream *s = VideoStream();
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        return av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
    if (Format->duration != AV_NOPTS_VALUE && Format->duration > 0)
        return av_rescale(Format->duration, 1000, AV_TIME_BASE);
    return 0;
}

double TMovieReader::TState::Rate() const
{
    const AVRational rate = av_guess_frame_rate(Format, const_cast<AVStream *>(VideoStream()), nullptr);
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

int64_t TMovieReader::LengthMs() const
{
    if (!m_state)
        return 0;
    if (const int64_t stated = m_state->StatedLengthMs(); stated > 0)
        return stated;
    const double rate = m_state->Rate();
    return rate > 0 ? std::llround(double(m_state->StatedCount()) * 1000.0 / rate) : 0;
}

double TMovieReader::FrameRate() const
{
    return m_state ? m_state->Rate() : 0;
}

int64_t TMovieReader::FrameCount() const
{
    if (!m_state)
        return 0;
    const int64_t stated = m_state->StatedCount();
    const int64_t lengthMs = m_state->StatedLengthMs();
    const double rate = m_state->Rate();
    if (lengthMs <= 0 || rate <= 0)
        return stated;
    // The header of a file cut short still counts the whole movie, while the length is that of
    // the part found: the count follows the length, so that the two and the rate agree.
    const int64_t held = std::llround(double(lengthMs) * rate / 1000.0);
    return stated > 0 && std::abs(stated - held) <= 1 ? stated : held;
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
        {
            const TContainerComplaints complaints(Format);
            code = av_read_frame(Format, Packet);
            if (complaints.Heard())
                Damaged = true;
        }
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
    if (Frame->best_effort_timestamp != AV_NOPTS_VALUE)
        Stamps.push_back(Frame->best_effort_timestamp);
}

void TMovieReader::TState::Restart()
{
    avcodec_flush_buffers(Codec);
    InputEnded = false;
    Damaged = false;
    FramesRead = 0;
    Stamps.clear();
}

double TMovieReader::TState::StampedFrameMs() const
{
    if (Stamps.size() < 2)
        return 0;
    std::vector<int64_t> sorted = Stamps;
    std::sort(sorted.begin(), sorted.end());
    // In floating point: the stamps of a damaged file may lie anywhere.
    std::vector<double> gaps(sorted.size() - 1);
    for (size_t i = 0; i < gaps.size(); ++i)
        gaps[i] = double(sorted[i + 1]) - double(sorted[i]);
    std::vector<double> ordered = gaps;
    std::nth_element(ordered.begin(), ordered.begin() + ptrdiff_t(ordered.size() / 2), ordered.end());
    const double usual = ordered[ordered.size() / 2];
    // Averaged without the jumps; with no usual gap (most frames sharing a stamp) over them all.
    double sum = 0;
    int64_t counted = 0;
    for (const double gap : gaps)
        if (usual <= 0 || gap <= usual * JumpFactor) {
            sum += gap;
            ++counted;
        }
    if (counted == 0 || sum <= 0)
        return 0;
    return sum / double(counted) * av_q2d(VideoStream()->time_base) * 1000.0;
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
    double frameMs = s.StampedFrameMs();
    if (frameMs <= 0 && LengthMs() > 0 && FrameCount() > 0)
        frameMs = double(LengthMs()) / double(FrameCount());
    if (frameMs <= 0 && FrameRate() > 0)
        frameMs = 1000.0 / FrameRate();
    // Time stamps of a damaged file may lie anywhere; a length beyond any movie stays in range.
    return std::llround(std::min(frameMs * double(s.FramesRead), 1e15));
}
