// Encoding one frame for the wire against copying the frame's bytes once, for noise (sent raw),
// flat (compressed), text, short runs of 2 to 4 pixels and gradients, on fully addressed
// rectangle displays.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "devices/Utfrmencoder.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {
enum eFrameKind
{
    efkNoise,
    efkFlat,
    efkText,
    efkShortRuns,
    efkGradient
};

// Type 0 modules are one board each; boards go to the ports sixteen at a time.
TPX5Display AddressedDisplay(int width, int height)
{
    TPX5Display display;
    display.SetGeometry(width, height, edtRectangle, ebtTVX30);
    for (size_t i = 0; i < display.Boards.size(); ++i) {
        TBoard &board = display.Boards[i];
        board.Port = uint8_t(i / 16);
        board.x = uint32_t(i % display.BoardsAcross);
        board.y = uint32_t(i / display.BoardsAcross);
        board.Adress = "000000";
    }
    return display;
}

TFrm MakeFrame(const TPX5Display &display, eFrameKind kind)
{
    const int w = display.PixelWidth, h = display.PixelHeight;
    TFrm frame(w * h, 40);
    if (kind == efkNoise) {
        uint32_t x = 2463534242u;
        for (uint8_t &b : frame.Pixels) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = uint8_t(x);
        }
    } else if (kind == efkFlat) {
        for (size_t i = 0; i < frame.Pixels.size(); i += 3)
            frame.Pixels[i] = 0xC0, frame.Pixels[i + 1] = 0x40, frame.Pixels[i + 2] = 0x10;
    } else if (kind == efkShortRuns) {
        // Colours repeated 2, 3 or 4 times along the rows.
        uint32_t x = 88675123u;
        for (size_t i = 0; i < frame.Pixels.size();) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            for (uint32_t n = 2 + x % 3; n > 0 && i < frame.Pixels.size(); --n, i += 3)
                frame.Pixels[i] = uint8_t(x >> 8), frame.Pixels[i + 1] = uint8_t(x >> 16),
                frame.Pixels[i + 2] = uint8_t(x >> 24);
        }
    } else if (kind == efkGradient) {
        // Channels rising across and down, each a step every few pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t *q = frame.Pixels.data() + 3 * (size_t(y) * w + x);
                q[0] = uint8_t(x / 3 + y), q[1] = uint8_t(x / 2), q[2] = uint8_t(2 * y);
            }
    } else {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(QColor(0, 0, 96));
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(255, 220, 0));
        for (int y = 12; y <= h; y += 14)
            painter.drawText(2, y, QStringLiteral("Sale 50% today"));
        painter.end();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t *p = image.constScanLine(y) + 3 * x;
                uint8_t *q = frame.Pixels.data() + 3 * (size_t(y) * w + x);
                q[0] = p[2], q[1] = p[1], q[2] = p[0];
            }
    }
    return frame;
}

// Times encode(frame, out) in batches over the benchmark's iterations and reports the fastest
// batch against the copy, which is the fastest of a few copies: a loaded machine's pauses fall
// out of both sides alike. The mean over all iterations is reported beside it.
template <typename TEncode> void Measure(benchmark::State &state, const TFrm &frame, TEncode encode)
{
    constexpr int64_t Batch = 64;
    std::vector<uint8_t> out;
    QElapsedTimer all, batch;
    int64_t frames = 0;
    double best = 0;
    all.start();
    batch.start();
    for (auto _ : state) {
        encode(frame, out);
        benchmark::DoNotOptimize(out.data());
        if (++frames % Batch == 0) {
            const double perFrame = double(batch.nsecsElapsed()) / 1e9 / double(Batch);
            best = best == 0 ? perFrame : std::min(best, perFrame);
            batch.restart();
        }
    }
    const double mean = double(all.nsecsElapsed()) / 1e9 / double(frames);
    const double floor = MemcpySeconds(frame.Pixels.size());
    state.SetBytesProcessed(frames * int64_t(frame.Pixels.size()));
    state.counters["packet_bytes"] = double(out.size());
    state.counters["ratio_mean"] = floor > 0 ? mean / floor : 0;
    ReportRatio(state, best > 0 ? best : mean, floor, "memcpy");
}

// How the upload encodes: one port list per display, reused for every frame.
void BM_EncodeFrame(benchmark::State &state)
{
    const TPX5Display display = AddressedDisplay(int(state.range(0)), int(state.range(1)));
    TPortHelper ports;
    ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards, false);
    Measure(state, MakeFrame(display, eFrameKind(state.range(2))),
            [&](const TFrm &frame, std::vector<uint8_t> &out) { Encode(frame, ports, out); });
}

// The same with the port lists built from the display for every frame.
void BM_EncodeFrameForDisplay(benchmark::State &state)
{
    const TPX5Display display = AddressedDisplay(int(state.range(0)), int(state.range(1)));
    Measure(state, MakeFrame(display, eFrameKind(state.range(2))),
            [&](const TFrm &frame, std::vector<uint8_t> &out) { Encode(frame, display, out); });
}

// Modules of type 0 across, down, frame kind: 64 x 32 and 128 x 128 pixels.
void Cases(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"across", "down", "kind"});
    for (auto [w, h] : {std::pair{4, 4}, {8, 16}})
        for (int kind : {efkNoise, efkFlat, efkText, efkShortRuns, efkGradient})
            b->Args({w, h, kind});
}
} // namespace

BENCHMARK(BM_EncodeFrame)->Apply(Cases);
BENCHMARK(BM_EncodeFrameForDisplay)->Apply(Cases);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitBoardDimensions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
