/*
 * Makes test media with the ffmpeg program, then reads files back through the FFmpeg libraries
 * into 24-bit bitmaps so that Psnr can score another decoder's frames against them. The Flash
 * maker patches the header that ffmpeg wrote, in place through the same file handle.
 */
#include "tests/support/TFfmpegSwf.h"

#include "tests/support/TFfmpegTool.h"

#include <QFile>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

bool MakeFfmpegSwf(const QString &path, int w, int h, int frames, int rate, int headerRate)
{
    if (!RunFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(w).arg(h).arg(rate),
                    "-frames:v", QString::number(frames), "-c:v", "mjpeg", "-q:v", "3", path}))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Only the uncompressed signature leaves the header fields readable in place.
    if (bytes.size() < 21 || !bytes.startsWith("FWS"))
        return false;
    // The rate (8.8 fixed point) and the count follow the frame rectangle.
    const int rectLength = (5 + 4 * (uint8_t(bytes[8]) >> 3) + 7) / 8;
    // The rectangle's top 5 bits give its field width N, and it spans 5 + 4N bits rounded up to
    // bytes; with N = 15 that is 9 bytes, so at = 17 and the rate and count sit at bytes 17 to 20.
    const int at = 8 + rectLength;
    // Little-endian 8.8: the fraction byte is zeroed and the whole frames a second go in the high
    // byte, so headerRate 25 writes 0, 25.
    if (headerRate >= 0) {
        bytes[at] = 0;
        bytes[at + 1] = char(headerRate);
    }
    // The 16-bit count, low byte first.
    bytes[at + 2] = char(frames & 0xFF);
    bytes[at + 3] = char(frames >> 8);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

QByteArray MakeFfmpegJpeg(const QString &dir, int w, int h, int r, int g, int b)
{
    // Every call writes the same name in dir, replacing any earlier picture.
    const QString path = dir + QStringLiteral("/colour.jpg");
    // Packs the colour as six hex digits, so 255, 128, 0 becomes ff8000.
    const QString color = QStringLiteral("%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0'));
    if (!RunFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=0x%1:size=%2x%3").arg(color).arg(w).arg(h),
                    "-frames:v", "1", "-q:v", "2", path}))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<TBitmap24> DecodeWithFfmpeg(const QString &path)
{
    av_log_set_level(AV_LOG_ERROR);
    std::vector<TBitmap24> frames;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return frames;
    const AVCodec *codec = nullptr;
    AVCodecContext *context = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *scale = nullptr;
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)
                           : -1;
    if (stream >= 0 && (context = avcodec_alloc_context3(codec)) &&
        avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(context, codec, nullptr) >= 0) {
        // Drains every frame the decoder has ready, converting each to BGR24 at its own size; the
        // cached scaler is rebuilt only when a frame's size or format changes.
        auto take = [&] {
            while (avcodec_receive_frame(context, frame) >= 0) {
                scale = sws_getCachedContext(scale, frame->width, frame->height, AVPixelFormat(frame->format),
                                             frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_POINT,
                                             nullptr, nullptr, nullptr);
                TBitmap24 out(frame->width, frame->height);
                uint8_t *planes[1] = {out.Bits()};
                const int strides[1] = {out.RowLength()};
                sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
                frames.push_back(std::move(out));
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
                take();
            av_packet_unref(packet);
        }
        // An empty packet flushes the decoder, so the frames it still holds are drained too.
        avcodec_send_packet(context, nullptr);
        take();
    }
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return frames;
}

double Psnr(const TBitmap24 &a, const TBitmap24 &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.IsEmpty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.ByteCount(); ++i) {
        const double d = double(a.Bits()[i]) - b.Bits()[i];
        sum += d * d;
    }
    if (sum == 0)
        return 99;
    // When every byte differs by 1 the sum equals the byte count, giving 10 log10(65025), about
    // 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 * double(a.ByteCount()) / sum);
}
