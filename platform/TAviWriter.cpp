#include "platform/TAviWriter.h"

#include "platform/TFfmpegError.h"
#include "platform/TPictureConverter.h"
#include "platform/TSafeSave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr int IoBufferSize = 1 << 18;

const AVOutputFormat *AviFormat()
{
    return av_guess_format("avi", nullptr, nullptr);
}

// The pixel format the encoder takes that keeps most of 24-bit pixels; none for an encoder that
// only takes hardware surfaces or formats we cannot convert to.
AVPixelFormat EncoderPixelFormat(const AVCodec *codec)
{
    if (!codec->pix_fmts)
        return AV_PIX_FMT_BGR24;
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat *f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(*f);
        if (desc && !(desc->flags & AV_PIX_FMT_FLAG_HWACCEL) && sws_isSupportedOutput(*f))
            usable.push_back(*f);
    }
    if (usable.empty())
        return AV_PIX_FMT_NONE;
    usable.push_back(AV_PIX_FMT_NONE);
    return avcodec_find_best_pix_fmt_of_list(usable.data(), AV_PIX_FMT_BGR24, 0, nullptr);
}

// OpenMAX encoders drive a media chip, like the hardware ones, but carry no flag that says so.
bool NeedsMediaChip(const AVCodec *codec)
{
    return (codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) ||
           QByteArray(codec->name).endsWith("_omx");
}

// Encoders whose files do not serve a display: Microsoft Video-1 and QuickTime RPZA keep 15 bits
// of colour and Sorenson Video 1 one colour sample in sixteen pixels, too little for pictures of
// display size (below 30 dB on small displays); VC-2 pictures of 32 rows and less decode wrong;
// Speed HQ files of 32 rows and less cannot be decoded. All of them take those sizes without a word.
bool PoorOnDisplays(const AVCodec *codec)
{
    static const char *const names[] = {"msvideo1", "rpza", "svq1", "vc2", "speedhq"};
    return std::any_of(std::begin(names), std::end(names),
                       [codec](const char *name) { return std::strcmp(codec->name, name) == 0; });
}

bool AviTakes(const AVCodec *codec)
{
    return av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_VIDEO &&
           codec->id != AV_CODEC_ID_RAWVIDEO && !(codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) &&
           !NeedsMediaChip(codec) && !PoorOnDisplays(codec) &&
           avformat_query_codec(AviFormat(), codec->id, FF_COMPLIANCE_NORMAL) == 1 &&
           EncoderPixelFormat(codec) != AV_PIX_FMT_NONE;
}

// The picture sizes of the encoders that take only a few, as their standards fix them: the CIF
// family for H.261 and H.263, the television and HD profiles for DV. FFmpeg states no sizes of
// an encoder, so each is tried before it is named.
std::vector<QSize> FixedSizes(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_H261:
        return {{176, 144}, {352, 288}};
    case AV_CODEC_ID_H263:
        return {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    case AV_CODEC_ID_DVVIDEO:
        return {{720, 480}, {720, 576}, {960, 720}, {1280, 1080}, {1440, 1080}};
    default:
        return {};
    }
}

// How an encoder is set up for the file; the size is the caller's.
struct TEncoderSetup
{
    AVRational FrameTime;
    AVPixelFormat Format;
    AVColorRange Range;
    AVColorSpace Matrix;
    bool GlobalHeader;
};

AVCodecContext *OpenEncoder(const AVCodec *codec, int width, int height, const TEncoderSetup &setup,
                            int &code)
{
    AVCodecContext *context = avcodec_alloc_context3(codec);
    if (!context) {
        code = AVERROR(ENOMEM);
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->time_base = setup.FrameTime;
    context->framerate = av_inv_q(setup.FrameTime);
    context->pix_fmt = setup.Format;
    // Stated in the stream where the format has room for it, so readers convert back alike.
    context->color_range = setup.Range;
    context->colorspace = setup.Matrix;
    context->thread_count = 0;
    if (setup.GlobalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = avcodec_open2(context, codec, nullptr)) < 0)
        avcodec_free_context(&context);
    return context;
}

// The fixed sizes the encoder opens at, set up as it is for the file.
std::vector<QSize> FixedSizesTaken(const AVCodec *codec, const TEncoderSetup &setup)
{
    std::vector<QSize> taken;
    for (const QSize &size : FixedSizes(codec->id)) {
        int code = 0;
        AVCodecContext *context = OpenEncoder(codec, size.width(), size.height(), setup, code);
        if (context)
            taken.push_back(size);
        avcodec_free_context(&context);
    }
    return taken;
}

} // namespace

std::vector<TAviEncoder> AviEncoders()
{
    std::vector<TAviEncoder> list;
    void *at = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&at))
        if (AviTakes(codec))
            list.push_back({QString::fromUtf8(codec->name),
                            QString::fromUtf8(codec->long_name ? codec->long_name : codec->name)});
    std::sort(list.begin(), list.end(), [](const TAviEncoder &a, const TAviEncoder &b) {
        return a.Description.compare(b.Description, Qt::CaseInsensitive) < 0;
    });
    list.insert(list.begin(), TAviEncoder{QString(), QStringLiteral("Uncompressed BGR24")});
    return list;
}

namespace {
// The new file's bytes go out through its descriptor. The muxer's small pieces (the chunk header
// before each frame) wait and leave together with the frame that follows, in one call, so a frame
// costs one system call and no copy. A failure fails the file with the system's reason.
class TFileSink
{
public:
    void Attach(TSafeFile &file)
    {
        m_file = &file;
        m_fd = file.Handle();
    }
    int Write(const uint8_t *data, int size)
    {
        if (size < SmallWrite) {
            m_pending.insert(m_pending.end(), data, data + size);
            return m_pending.size() < PendingLimit || Flush() ? size : AVERROR(EIO);
        }
        iovec parts[2] = {{m_pending.data(), m_pending.size()}, {const_cast<uint8_t *>(data), size_t(size)}};
        const bool ok = WriteAll(parts, 2);
        m_pending.clear();
        return ok ? size : AVERROR(EIO);
    }
    bool Flush()
    {
        iovec part{m_pending.data(), m_pending.size()};
        const bool ok = m_pending.empty() || WriteAll(&part, 1);
        m_pending.clear();
        return ok;
    }
    int64_t Seek(int64_t position)
    {
        if (!Flush())
            return AVERROR(EIO);
        const off_t at = ::lseek(m_fd, off_t(position), SEEK_SET);
        return at < 0 ? SystemFailure() : int64_t(at);
    }
    int64_t Position()
    {
        if (!Flush())
            return AVERROR(EIO);
        const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
        return at < 0 ? SystemFailure() : int64_t(at);
    }
    int64_t Size()
    {
        struct stat st
        {
        };
        if (!Flush())
            return AVERROR(EIO);
        return ::fstat(m_fd, &st) != 0 ? SystemFailure() : int64_t(st.st_size);
    }

private:
    static constexpr int SmallWrite = 4096;
    static constexpr size_t PendingLimit = 1 << 16;

    int SystemFailure(int code = errno)
    {
        m_file->Fail(SystemErrorText(code));
        return AVERROR(code);
    }

    bool WriteAll(iovec *parts, int count)
    {
        if (m_file->Failed())
            return false;
        while (count > 0) {
            const ssize_t n = ::writev(m_fd, parts, count);
            if (n < 0 && errno == EINTR)
                continue;
            // A write that stopped short is followed by one of the rest, which fails with the
            // reason.
            if (n <= 0) {
                SystemFailure(n < 0 ? errno : EIO);
                return false;
            }
            // Step over what was written, also when it ended inside a part.
            size_t left = size_t(n);
            while (count > 0 && left >= parts->iov_len) {
                left -= parts->iov_len;
                ++parts;
                --count;
            }
            if (count > 0) {
                parts->iov_base = static_cast<uint8_t *>(parts->iov_base) + left;
                parts->iov_len -= left;
            }
        }
        return true;
    }

    TSafeFile *m_file = nullptr;
    int m_fd = -1;
    std::vector<uint8_t> m_pending;
};
} // namespace

struct TAviWriter::TState
{
    explicit TState(const QString &path) : File(path) {}

    TSafeFile File;
    TFileSink Sink;
    AVFormatContext *Format = nullptr;
    AVIOContext *Io = nullptr;
    AVStream *Stream = nullptr;
    AVCodecContext *Codec = nullptr; // none for uncompressed frames
    TBgrToPicture Converter;
    AVPacket *Packet = nullptr;
    AVRational FrameTime{1, 1};
    int Width = 0;
    int Height = 0;
    int PaddedRow = 0;
    // An uncompressed frame as it is stored, handed to the muxer without a copy of its own.
    std::vector<uint8_t> Bottomup;

    ~TState()
    {
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
        if (Io) {
            av_freep(&Io->buffer);
            avio_context_free(&Io);
        }
        avformat_free_context(Format);
        // An uncommitted file is removed with the object.
    }
    bool IoFailed() const { return File.Failed() || (Io && Io->error < 0); }

    static int Write(void *opaque, uint8_t *data, int size)
    {
        return static_cast<TState *>(opaque)->Sink.Write(data, size);
    }
    static int64_t Seek(void *opaque, int64_t offset, int whence)
    {
        TFileSink &sink = static_cast<TState *>(opaque)->Sink;
        if (whence & AVSEEK_SIZE)
            return sink.Size();
        int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = sink.Position();
            break;
        case SEEK_END:
            base = sink.Size();
            break;
        default:
            return AVERROR(EINVAL);
        }
        return base < 0 ? base : sink.Seek(base + offset);
    }
};

TAviWriter::TAviWriter() = default;
TAviWriter::~TAviWriter() = default;

bool TAviWriter::Fail(const QString &what, int code)
{
    // Where the file itself failed, the system's reason is what counts.
    if (m_state && m_state->File.Failed()) {
        m_fileFailed = true;
        m_errorText = m_state->File.Error();
    } else {
        m_errorText = code ? what + QStringLiteral(": ") + FfmpegErrorText(code) : what;
    }
    m_state.reset();
    return false;
}

bool TAviWriter::Open(const QString &path, int width, int height, int framesPerSecond, const QString &encoder)
{
    m_state.reset();
    m_framesWritten = 0;
    m_errorText.clear();
    m_fileFailed = false;
    m_sizesTaken.clear();
    if (width <= 0 || height <= 0 || framesPerSecond <= 0 ||
        av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) < 0)
        return Fail(QStringLiteral("frame size or rate out of range"));
    m_state = std::make_unique<TState>(path);
    TState &s = *m_state;
    s.Width = width;
    s.Height = height;
    s.PaddedRow = (width * 24 + 31) / 32 * 4;
    if (encoder.isEmpty())
        s.Bottomup.assign(size_t(s.PaddedRow) * size_t(height), 0);
    s.FrameTime = AVRational{1, framesPerSecond};
    int code = avformat_alloc_output_context2(&s.Format, AviFormat(), nullptr, nullptr);
    if (code < 0)
        return Fail(QStringLiteral("AVI muxer"), code);
    s.Stream = avformat_new_stream(s.Format, nullptr);
    s.Packet = av_packet_alloc();
    if (!s.Stream || !s.Packet)
        return Fail(QStringLiteral("AVI stream"), AVERROR(ENOMEM));
    s.Stream->time_base = s.FrameTime;
    s.Stream->avg_frame_rate = AVRational{framesPerSecond, 1};
    AVCodecParameters *par = s.Stream->codecpar;
    if (encoder.isEmpty()) {
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->format = AV_PIX_FMT_BGR24;
        par->width = width;
        par->height = height;
        par->bits_per_coded_sample = 24;
        par->codec_tag = 0;
    } else {
        const AVCodec *codec = avcodec_find_encoder_by_name(encoder.toUtf8().constData());
        if (!codec || !AviTakes(codec))
            return Fail(QStringLiteral("no such encoder for AVI: ") + encoder);
        const AVPixelFormat format = EncoderPixelFormat(codec);
        if (!s.Converter.Open(width, height, format))
            return Fail(QStringLiteral("pixel conversion for ") + encoder);
        const TEncoderSetup setup{s.FrameTime, format, AVColorRange(s.Converter.ColourRange()),
                                  AVColorSpace(s.Converter.ColourMatrix()),
                                  (s.Format->oformat->flags & AVFMT_GLOBALHEADER) != 0};
        s.Codec = OpenEncoder(codec, width, height, setup, code);
        if (!s.Codec) {
            // Where it opens at sizes of its own the size was what it refused.
            m_sizesTaken = FixedSizesTaken(codec, setup);
            return Fail(QStringLiteral("encoder ") + encoder, code);
        }
        if ((code = avcodec_parameters_from_context(par, s.Codec)) < 0)
            return Fail(QStringLiteral("encoder ") + encoder, code);
        // The code an encoder gives depends on its pixel format for some (planar RGB is another
        // code than RGB with alpha); it stays when the AVI muxer knows it for the format, else
        // the muxer gives the stream the format's own code.
        if (av_codec_get_id(AviFormat()->codec_tag, par->codec_tag) != par->codec_id)
            par->codec_tag = 0;
    }

    // Only now, with everything ready, is a file made.
    if (!s.File.Open())
        return Fail(QString());
    s.Sink.Attach(s.File);
    auto *buffer = static_cast<uint8_t *>(av_malloc(IoBufferSize));
    s.Io = buffer ? avio_alloc_context(buffer, IoBufferSize, 1, &s, nullptr, &TState::Write, &TState::Seek)
                  : nullptr;
    if (!s.Io) {
        av_free(buffer);
        return Fail(QStringLiteral("file output"), AVERROR(ENOMEM));
    }
    // Frames go straight to the file rather than through the buffer: one copy less.
    s.Io->direct = 1;
    s.Format->pb = s.Io;
    s.Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary *options = nullptr;
    // Uncompressed rows go bottom-up, as the bitmap header then states.
    if (!s.Codec)
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    code = avformat_write_header(s.Format, &options);
    av_dict_free(&options);
    if (code < 0 || s.IoFailed())
        return Fail(QStringLiteral("AVI header"), code < 0 ? code : AVERROR(EIO));
    return true;
}

bool TAviWriter::WritePacket()
{
    TState &s = *m_state;
    s.Packet->stream_index = s.Stream->index;
    av_packet_rescale_ts(s.Packet, s.FrameTime, s.Stream->time_base);
    const int code = av_write_frame(s.Format, s.Packet);
    av_packet_unref(s.Packet);
    if (code < 0 || s.IoFailed())
        return Fail(QStringLiteral("writing a frame"), code < 0 ? code : AVERROR(EIO));
    return true;
}

bool TAviWriter::Drain()
{
    for (;;) {
        const int code = avcodec_receive_packet(m_state->Codec, m_state->Packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return Fail(QStringLiteral("encoding a frame"), code);
        if (!WritePacket())
            return false;
    }
}

bool TAviWriter::WriteFrame(const uint8_t *pixels)
{
    if (!m_state || !pixels)
        return false;
    TState &s = *m_state;
    const int row = s.Width * 3;
    if (!s.Codec) {
        // The last row first; the padding of each row stays zero.
        for (int y = 0; y < s.Height; ++y)
            std::memcpy(s.Bottomup.data() + size_t(y) * s.PaddedRow, pixels + size_t(s.Height - 1 - y) * row,
                        size_t(row));
        s.Packet->data = s.Bottomup.data();
        s.Packet->size = int(s.Bottomup.size());
        s.Packet->pts = s.Packet->dts = m_framesWritten;
        s.Packet->duration = 1;
        s.Packet->flags |= AV_PKT_FLAG_KEY;
        if (!WritePacket())
            return false;
    } else {
        AVFrame *picture = s.Converter.Convert(pixels);
        if (!picture)
            return Fail(QStringLiteral("frame buffer"), AVERROR(ENOMEM));
        picture->pts = m_framesWritten;
        int code = avcodec_send_frame(s.Codec, picture);
        if (code < 0)
            return Fail(QStringLiteral("encoding a frame"), code);
        if (!Drain())
            return false;
    }
    ++m_framesWritten;
    return true;
}

bool TAviWriter::Finish()
{
    if (!m_state)
        return false;
    TState &s = *m_state;
    if (s.Codec) {
        const int code = avcodec_send_frame(s.Codec, nullptr);
        if (code < 0)
            return Fail(QStringLiteral("encoding the last frames"), code);
        if (!Drain())
            return false;
    }
    const int code = av_write_trailer(s.Format);
    if (code < 0)
        return Fail(QStringLiteral("AVI index"), code);
    avio_flush(s.Io);
    if (s.IoFailed() || !s.Sink.Flush())
        return Fail(QStringLiteral("writing the file"), AVERROR(EIO));
    if (!s.File.Commit())
        return Fail(QString());
    m_state.reset();
    return true;
}

void TAviWriter::Cancel()
{
    m_state.reset();
}
