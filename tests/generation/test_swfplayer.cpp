// Vector features of our Flash player, on small files our writer makes, checked by pixels at
// known points. The stage is 100 x 100 pixels, rendered 1:1, so one pixel is 20 twips.
#include "generation/Uswfinfo.h"
#include "platform/swf/TSwfMovie.h"
#include "platform/swf/TSwfPlayer.h"
#include "platform/swf/TSwfViewClip.h"
#include "tests/support/TFfmpegSwf.h"
#include "tests/support/TSwfWriter.h"
#include "tests/support/TWorkSince.h"

#include <QFile>
#include <QPainterPathStroker>
#include <QPen>
#include <QPoint>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <vector>
#include <zlib.h>

namespace {
constexpr uint32_t White = 0xFFFFFF, Blue = 0xFF0000;
constexpr int Px = 20; // twips

struct TRgb
{
    int R, G, B;
};

TRgb Rgb(uint32_t pixel)
{
    return {int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int(pixel >> 16)};
}

::testing::AssertionResult Near(uint32_t pixel, TRgb want, int tolerance = 8)
{
    const TRgb got = Rgb(pixel);
    if (std::abs(got.R - want.R) <= tolerance && std::abs(got.G - want.G) <= tolerance &&
        std::abs(got.B - want.B) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.R << ", " << got.G << ", " << got.B
                                         << "), want (" << want.R << ", " << want.G << ", " << want.B << ")";
}

class SwfPlayerTest : public testing::Test
{
protected:
    // Opens the file after checking that the header reader and the player read the same header.
    void Open(const QByteArray &file)
    {
        const QString path = m_dir.filePath(QStringLiteral("movie%1.swf").arg(m_files++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        ASSERT_TRUE(m_player.Open(path));
        int count = -1;
        float rate = -1;
        ASSERT_TRUE(ReadSWFInfo(path, count, rate));
        EXPECT_EQ(m_player.HeaderFrameCount(), count);
        EXPECT_EQ(m_player.FrameRate(), rate);
    }
    TBitmap24 Frame(int i, uint32_t color = White)
    {
        TBitmap24 b(100, 100);
        EXPECT_TRUE(m_player.Render(i, b, color));
        return b;
    }

    QTemporaryDir m_dir;
    TSwfPlayer m_player;
    int m_files = 0;
};

// A filled rectangle in pixels as shape 'id'.
QByteArray RectShape(uint16_t id, int x0, int y0, int x1, int y1, TSwfColor c, int version = 3)
{
    TSwfShapeWriter s(version);
    s.Rectangle(x0 * Px, y0 * Px, x1 * Px, y1 * Px, s.Solid(c));
    return s.Define(id, x0 * Px, x1 * Px, y0 * Px, y1 * Px);
}

QByteArray Deflate(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
             uLong(data.size()));
    out.resize(qsizetype(size));
    return out;
}

// DefineBitsLossless(2) of format 5 from rows of colours.
QByteArray Lossless(uint16_t id, int w, int h, const std::vector<TSwfColor> &pixels, bool alpha)
{
    QByteArray raw;
    for (const TSwfColor &c : pixels) {
        raw += char(alpha ? c.A : 0);
        raw += SwfWrite::Color(c, false);
    }
    return TSwfFileWriter::U16(id) + char(5) + TSwfFileWriter::U16(uint16_t(w)) +
           TSwfFileWriter::U16(uint16_t(h)) + Deflate(raw);
}

// A shape filled by bitmap 'bitmap', each bitmap pixel 'scale' screen pixels.
QByteArray BitmapShape(uint16_t id, uint16_t bitmap, uint8_t type, int scale, int x1, int y1)
{
    TSwfShapeWriter s(3);
    s.Rectangle(0, 0, x1 * Px, y1 * Px,
                s.Bitmap(type, bitmap, QTransform::fromScale(scale * Px, scale * Px)));
    return s.Define(id, 0, x1 * Px, 0, y1 * Px);
}
} // namespace

TEST_F(SwfPlayerTest, CurvedOutlinesHolesAndLines)
{
    TSwfFileWriter w(100, 100);
    TSwfShapeWriter s(3);
    const int red = s.Solid({255, 0, 0});
    // A circle of radius 40 px about (50, 50) from four curves through the corners of its box.
    const int c = 50 * Px, r = 40 * Px;
    s.Move(c + r, c, 0, red);
    s.CurveTo(c + r, c + r, c, c + r);
    s.CurveTo(c - r, c + r, c - r, c);
    s.CurveTo(c - r, c - r, c, c - r);
    s.CurveTo(c + r, c - r, c + r, c);
    // A hole: the square 45..55 traced the other way round, the red fill on its left.
    s.Move(45 * Px, 45 * Px, red, 0);
    s.LineTo(55 * Px, 45 * Px);
    s.LineTo(55 * Px, 55 * Px);
    s.LineTo(45 * Px, 55 * Px);
    s.LineTo(45 * Px, 45 * Px);
    // A green line 4 px wide along y = 95.
    const int green = s.Line(4 * Px, {0, 160, 0});
    s.Move(10 * Px, 95 * Px, 0, 0, green);
    s.LineTo(90 * Px, 95 * Px);
    w.Tag(32, s.Define(1, 0, 2000, 0, 2000));
    w.Place(1, 1);
    w.ShowFrame();
    Open(w.File());
    const TBitmap24 f = Frame(0);
    EXPECT_TRUE(Near(f.Pixel(30, 50), {255, 0, 0}));
    EXPECT_TRUE(Near(f.Pixel(50, 50), {255, 255, 255})) << "the hole";
    // At 45 degrees the curves reach 1.06 r: 0.95 r is inside (a chord would leave it out), 1.15 r outside.
    EXPECT_TRUE(Near(f.Pixel(77, 77), {255, 0, 0}));
    EXPECT_TRUE(Near(f.Pixel(83, 83), {255, 255, 255}));
    EXPECT_TRUE(Near(f.Pixel(50, 95), {0, 160, 0}));
    EXPECT_TRUE(Near(f.Pixel(50, 91), {255, 255, 255}));
    // Anti-aliased: where the circle crosses a row between pixels, a pixel between red and white.
    int between = 0;
    for (int x = 85; x < 95; ++x) {
        const TRgb p = Rgb(f.Pixel(x, 27));
        between += p.G > 20 && p.G < 235;
    }
    EXPECT_GE(between, 1);
}

// Every width a line style can hold draws at that width: the widest in a shape placed 64 times
// smaller, a narrow one in a shape placed 100 times larger, each along y = 50 px.
TEST_F(SwfPlayerTest, LinesOfEveryWidthDrawAtTheirWidth)
{
    struct TCase
    {
        uint16_t width;
        double scale;
    };
    for (const TCase c : {TCase{32767, 1.0 / 64}, TCase{32768, 1.0 / 64}, TCase{49152, 1.0 / 64},
                          TCase{65535, 1.0 / 64}, TCase{6, 100}}) {
        SCOPED_TRACE(c.width);
        TSwfFileWriter w(100, 100);
        TSwfShapeWriter s(3);
        const auto at = [&](int px) { return int32_t(std::lround(px * Px / c.scale)); };
        // An edge moves at most 65535 twips each way.
        s.Move(at(20), at(50), 0, 0, s.Line(c.width, {255, 0, 0}));
        s.LineTo(at(50), at(50));
        s.LineTo(at(80), at(50));
        w.Tag(32, s.Define(1, 0, at(100), 0, at(100)));
        w.Place(1, 1, QTransform::fromScale(c.scale, c.scale));
        w.ShowFrame();
        Open(w.File());
        const TBitmap24 f = Frame(0);
        const double half = c.width * c.scale / Px / 2;
        const int inside = int(half) - 1, outside = int(half) + 2;
        EXPECT_TRUE(Near(f.Pixel(50, 50 - inside), {255, 0, 0}));
        EXPECT_TRUE(Near(f.Pixel(50, 50 + inside), {255, 0, 0}));
        EXPECT_TRUE(Near(f.Pixel(50, 50 - outside), {255, 255, 255}));
        EXPECT_TRUE(Near(f.Pixel(50, 50 + outside), {255, 255, 255}));
        EXPECT_FALSE(m_player.Damaged());
    }
}

// The same for lines whose width is kept in stage pixels, here 11 image pixels each, which
// makes the widest 36,000 pixels wide, and for a line painted with a gradient.
TEST_F(SwfPlayerTest, WideUnscaledAndGradientLinesDraw)
{
    const auto define4 = [](const TSwfShapeWriter &s, int32_t size) {
        QByteArray shape = s.Define(1, 0, size, 0, size);
        const QByteArray bounds = SwfWrite::Rect(0, size, 0, size);
        shape.insert(2 + bounds.size(), bounds + char(0)); // the edge bounds and a flags byte
        return shape;
    };
    TSwfFileWriter small(9, 9);
    TSwfShapeWriter unscaled(4);
    unscaled.Move(0, 90, 0, 0, unscaled.Line(65535, {255, 0, 0}, true));
    unscaled.LineTo(180, 90);
    small.Tag(83, define4(unscaled, 180));
    small.Place(1, 1);
    small.ShowFrame();
    Open(small.File());
    TBitmap24 f = Frame(0);
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(50, 50), QPoint(0, 99), QPoint(99, 99)})
        EXPECT_TRUE(Near(f.Pixel(p.x(), p.y()), {255, 0, 0})) << p.x() << ", " << p.y();

    // Red at the stage's left edge to blue at its right, on a line 51 px wide placed 64 times smaller.
    TSwfFileWriter w(100, 100);
    TSwfShapeWriter s(4);
    const double k = 50.0 * Px * 64 / 16384;
    const QTransform square =
        QTransform::fromScale(k, k) * QTransform::fromTranslate(50 * Px * 64, 50 * Px * 64);
    const int gradient = s.Gradient(0x10, square, {{0, {255, 0, 0}}, {255, {0, 0, 255}}});
    s.Move(0, 50 * Px * 64, 0, 0, s.FilledLine(65535, gradient));
    for (int x = 25; x <= 100; x += 25)
        s.LineTo(x * Px * 64, 50 * Px * 64);
    w.Tag(83, define4(s, 100 * Px * 64));
    w.Place(1, 1, QTransform::fromScale(1.0 / 64, 1.0 / 64));
    w.ShowFrame();
    Open(w.File());
    f = Frame(0);
    EXPECT_TRUE(Near(f.Pixel(25, 40), {191, 0, 64}, 12));
    EXPECT_TRUE(Near(f.Pixel(75, 60), {64, 0, 191}, 12));
    EXPECT_TRUE(Near(f.Pixel(50, 10), {255, 255, 255}));
}

// A path cut to the view fills every point of the view as the whole path does, whatever lies
// outside it; what it hands on lies within the view.
TEST(SwfViewClip, ACutPathFillsTheViewAsTheWholePathDoes)
{
    const QRectF view(-2, -2, 68, 36);
    const TSwfViewClip clip(view);
    const auto circle = [](QPointF c, double r, int pieces) {
        QPainterPath path;
        path.moveTo(c + QPointF(r, 0));
        for (int i = 1; i <= pieces; ++i)
            path.lineTo(c + r * QPointF(std::cos(2 * M_PI * i / pieces), std::sin(2 * M_PI * i / pieces)));
        return path;
    };
    QPainterPath curves; // an ellipse of four curves, far larger than the view, through it
    curves.addEllipse(QPointF(30, 1e6 + 10), 3e6, 1e6);
    QPainterPath around; // two squares round the view the same way: winding 2 inside
    around.addRect(-1e7, -1e7, 2e7, 2e7);
    around.addRect(-5e6, -5e6, 1e7, 1e7);
    QPainterPath nested = around;
    nested.setFillRule(Qt::OddEvenFill); // the same with the even-odd rule: a hole
    QPainterPath zigzag;                 // long edges through the view's rows, 3 million pixels either side
    zigzag.moveTo(-3e6, -5);
    for (int i = 0; i < 40; ++i)
        zigzag.lineTo(i % 2 ? -3e6 : 3e6, -5 + 2.3 * i);
    QPainterPath crossing; // a closed curve half in the view
    crossing.moveTo(20, 10);
    crossing.cubicTo(120, -40, 90, 60, 20, 25);
    crossing.lineTo(-40, 20);
    QPainterPath inside; // wholly in the view: curves stay curves
    inside.addEllipse(QPointF(32, 16), 10, 6);
    const std::pair<const char *, QPainterPath> cases[] = {
        {"a circle of 10000 edges round the view", circle({32, 16}, 7000, 10000)},
        {"one crossing the view", circle({32, 7030}, 7000, 10000)},
        {"one beside the view", circle({-500, 16}, 400, 100)},
        {"curves far larger than the view", curves},
        {"two squares round the view", around},
        {"the same, even-odd", nested},
        {"a zigzag through the view", zigzag},
        {"a curve half in the view", crossing},
        {"an ellipse within the view", inside},
    };
    for (const auto &[name, path] : cases) {
        SCOPED_TRACE(name);
        int64_t work = 1 << 20;
        QPainterPath cut;
        ASSERT_TRUE(clip.Cut(path, QTransform(), work, cut));
        EXPECT_LT(work, 1 << 20);
        EXPECT_TRUE(cut.isEmpty() ||
                    view.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(cut.controlPointRect()));
        EXPECT_EQ(cut.fillRule(), path.fillRule());
        // Away from the outline (a curve is flattened a little differently), the same points are in.
        const QPainterPath near = QPainterPathStroker(QPen(Qt::black, 1)).createStroke(path);
        int compared = 0;
        for (double y = -1.7; y < 33; y += 0.93)
            for (double x = -1.7; x < 65; x += 0.87) {
                if (near.contains(QPointF(x, y)))
                    continue;
                ++compared;
                ASSERT_EQ(cut.contains(QPointF(x, y)), path.contains(QPointF(x, y))) << x << ", " << y;
            }
        EXPECT_GT(compared, 1000);
    }
    // Placed by a matrix, the path is cut where it lands; a curve that lies within the view stays one.
    int64_t work = 1 << 20;
    QPainterPath cut;
    ASSERT_TRUE(clip.Cut(inside, QTransform::fromTranslate(-10, 0), work, cut));
    EXPECT_EQ(cut.elementCount(), inside.elementCount());
    EXPECT_EQ(cut.boundingRect(), inside.boundingRect().translated(-10, 0));
    // What cannot be paid for is not cut at all.
    work = 100;
    EXPECT_FALSE(clip.Cut(circle({32, 7030}, 7000, 10000), QTransform(), work, cut));
    EXPECT_TRUE(cut.isEmpty());
}

// Strokes and shapes placed far larger than the stage draw what reaches it, and cost what they
// show: a 14-pixel circle of 10,000 edges with a line 65,000 twips wide, placed 1000 times larger,
// covers a 64 x 32 stage at about the work and processor time of the same circle unscaled. The
// painter, given the whole of such a stroke, walks its outline and joins across the image for
// seconds a frame, hundreds of times as long. The bound is the work the player counts; processor
// times, the least of four drawings, are compared with the unscaled circle's in the same run,
// with room for a busy machine.
TEST_F(SwfPlayerTest, WideStrokesAndShapesFarPastTheStageCostWhatReachesIt)
{
    constexpr int W = 64, H = 32;
    // The circle about the stage's centre, placed at scale; its line is noScale (version 4) or
    // joined as asked.
    const auto circle = [](double scale, uint16_t width, int join, bool noScale, double offset = 0) {
        TSwfFileWriter w(W, H);
        TSwfShapeWriter s(4);
        const int r = 7 * Px;
        s.Move(r, 0, 0, 0, s.Line(width, {0, 0, 255}, noScale, join));
        for (int i = 1; i <= 10000; ++i)
            s.LineTo(int(std::lround(r * std::cos(2 * M_PI * i / 10000))),
                     int(std::lround(r * std::sin(2 * M_PI * i / 10000))));
        QByteArray shape = s.Define(1, -r, r, -r, r);
        const QByteArray bounds = SwfWrite::Rect(-r, r, -r, r);
        shape.insert(2 + bounds.size(), bounds + char(0)); // DefineShape4's edge bounds and flags
        w.Tag(83, shape);
        w.Place(1, 1,
                QTransform::fromScale(scale, scale) *
                    QTransform::fromTranslate(W / 2 * Px + offset, H / 2 * Px));
        w.ShowFrame();
        return w.File();
    };
    // Red spikes from the stage's centre to 3 million pixels either side, a twip wide at their
    // far ends, over a blue stage: they show nowhere on it.
    const auto spikes = [](bool withSpikes) {
        TSwfFileWriter w(W, H);
        w.Tag(32, RectShape(1, 0, 0, W, H, {0, 0, 255}));
        w.Place(1, 1);
        if (withSpikes) {
            TSwfShapeWriter s(3);
            const int red = s.Solid({255, 0, 0});
            for (int i = 0; i < 2000; ++i) {
                const int far = i % 2 ? -60000 : 60000, y = i % 5 - 2;
                s.Move(0, 0, 0, red);
                s.LineTo(far, y);
                s.LineTo(far, y + 1);
                s.LineTo(0, 0);
            }
            w.Tag(32, s.Define(2, -60000, 60000, -3, 3));
            w.Place(2, 2,
                    QTransform::fromScale(1000, 1000) * QTransform::fromTranslate(W / 2 * Px, H / 2 * Px));
        }
        w.ShowFrame();
        return w.File();
    };
    // Draws frame 0 four times; the processor seconds of the quickest drawing, and the work counted.
    const auto take = [&](const QByteArray &file, TBitmap24 &frame) {
        EXPECT_TRUE(m_player.OpenData(file));
        double least = 1e9;
        for (int i = 0; i < 4; ++i) {
            const std::clock_t start = std::clock();
            m_player.Paint(frame, White);
            least = std::min(least, double(std::clock() - start) / CLOCKS_PER_SEC);
        }
        return std::pair(least, m_player.FrameWork());
    };
    TBitmap24 frame(W, H);
    const auto [referenceSeconds, reference] = take(circle(1, 65000, 0, false), frame);
    ASSERT_GT(reference.Edges, 1000);
    TBitmap24 blue(W, H);
    blue.Fill(Blue);
    EXPECT_TRUE(frame == blue);
    TBitmap24 stage(W, H);
    take(spikes(false), stage);
    struct TCase
    {
        const char *Name;
        QByteArray File;
        const TBitmap24 &Shows;
    };
    const TCase cases[] = {
        {"65000 twips, round joins", circle(1000, 65000, 0, false), blue},
        {"30000 twips, round joins", circle(1000, 30000, 0, false), blue},
        {"65000 twips, bevel joins", circle(1000, 65000, 1, false), blue},
        {"65000 twips, miter joins", circle(1000, 65000, 2, false), blue},
        // 3277 pixels wide whatever the scale, the circle's line passing through the stage.
        {"65000 twips kept in pixels", circle(1000, 65000, 0, true, -7000 * Px), blue},
        {"2000 spikes", spikes(true), stage},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto [seconds, work] = take(c.File, frame);
        EXPECT_FALSE(m_player.Damaged());
        EXPECT_TRUE(frame == c.Shows);
        EXPECT_LT(work.Edges, 2 * reference.Edges);
        EXPECT_LT(seconds, 50 * referenceSeconds) << "the unscaled circle takes " << referenceSeconds << " s";
    }
}

TEST_F(SwfPlayerTest, LinearRadialAndFocalGradients)
{
    TSwfFileWriter w(100, 100);
    const double k = 50.0 * Px / 16384; // the gradient square over 100 px
    const std::vector<std::pair<uint8_t, TSwfColor>> redToBlue = {{0, {255, 0, 0}}, {255, {0, 0, 255}}};
    const std::vector<std::pair<uint8_t, TSwfColor>> whiteToBlack = {{0, {255, 255, 255}}, {255, {0, 0, 0}}};
    const QTransform square = QTransform::fromScale(k, k) * QTransform::fromTranslate(50 * Px, 50 * Px);
    TSwfShapeWriter linear(3), radial(3), focal(4);
    linear.Rectangle(0, 0, 2000, 2000, linear.Gradient(0x10, square, redToBlue));
    radial.Rectangle(0, 0, 2000, 2000, radial.Gradient(0x12, square, whiteToBlack));
    focal.Rectangle(0, 0, 2000, 2000, focal.Gradient(0x13, square, whiteToBlack, 0, 0.8f));
    w.Tag(32, linear.Define(1, 0, 2000, 0, 2000));
    w.Tag(32, radial.Define(2, 0, 2000, 0, 2000));
    QByteArray shape4 = focal.Define(3, 0, 2000, 0, 2000);
    // DefineShape4 keeps edge bounds and a flags byte after the shape bounds.
    const QByteArray bounds = SwfWrite::Rect(0, 2000, 0, 2000);
    shape4.insert(2 + bounds.size(), bounds + char(0));
    w.Tag(83, shape4);
    for (int id = 1; id <= 3; ++id) {
        w.Place(1, id, {}, {}, -1, 0, id > 1);
        w.ShowFrame();
    }
    Open(w.File());
    TBitmap24 f = Frame(0);
    EXPECT_TRUE(Near(f.Pixel(1, 50), {255, 0, 0}, 12));
    EXPECT_TRUE(Near(f.Pixel(98, 50), {0, 0, 255}, 12));
    EXPECT_TRUE(Near(f.Pixel(50, 10), {128, 0, 128}, 12));
    f = Frame(1);
    EXPECT_TRUE(Near(f.Pixel(50, 50), {255, 255, 255}, 12));
    EXPECT_TRUE(Near(f.Pixel(50, 75), {128, 128, 128}, 12));
    EXPECT_TRUE(Near(f.Pixel(2, 2), {0, 0, 0}, 4)) << "padded beyond the circle";
    f = Frame(2);
    // The focal point lies right of the centre: brightest there, darker on the left.
    EXPECT_GT(Rgb(f.Pixel(88, 50)).G, 230);
    EXPECT_GT(Rgb(f.Pixel(70, 50)).G, Rgb(f.Pixel(30, 50)).G + 40);
}

TEST_F(SwfPlayerTest, BitmapsLosslessJpegAndAlpha)
{
    TSwfFileWriter w(100, 100);
    const TSwfColor q[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // 2 x 2 pixels, each 10 screen pixels: repeating tiles every 20 px, clipped shows it once.
    w.Tag(20, Lossless(1, 2, 2, {q[0], q[1], q[2], q[3]}, false));
    w.Tag(32, BitmapShape(2, 1, 0x42, 10, 100, 50));
    w.Tag(32, BitmapShape(3, 1, 0x43, 10, 100, 50));
    // Colour-mapped, rows padded to four bytes: a 3 x 1 picture of palette entries 2, 0, 1.
    const QByteArray mapped = Deflate(SwfWrite::Color(q[0], false) + SwfWrite::Color(q[1], false) +
                                      SwfWrite::Color(q[2], false) + QByteArray::fromHex("02000100"));
    w.Tag(20, TSwfFileWriter::U16(4) + char(3) + TSwfFileWriter::U16(3) + TSwfFileWriter::U16(1) + char(2) +
                  mapped);
    w.Tag(32, BitmapShape(5, 4, 0x43, 10, 30, 10));
    // Half-transparent black with premultiplied colour over white gives grey.
    w.Tag(36, Lossless(6, 1, 1, {{0, 0, 0, 128}}, true));
    w.Tag(32, BitmapShape(7, 6, 0x43, 20, 20, 20));
    w.Place(1, 2);
    w.Place(2, 5, QTransform::fromTranslate(0, 60 * Px));
    w.Place(3, 7, QTransform::fromTranslate(60 * Px, 60 * Px));
    w.ShowFrame();
    w.Place(1, 3, {}, {}, -1, 0, true);
    // The same picture turned a quarter round, in a shape twice its width.
    TSwfShapeWriter turned(3);
    const QTransform quarter = QTransform::fromScale(10 * Px, 10 * Px) * QTransform().rotate(90) *
                               QTransform::fromTranslate(20 * Px, 0);
    turned.Rectangle(0, 0, 40 * Px, 20 * Px, turned.Bitmap(0x43, 1, quarter));
    w.Tag(32, turned.Define(8, 0, 40 * Px, 0, 20 * Px));
    w.Place(2, 8, QTransform::fromTranslate(0, 60 * Px), {}, -1, 0, true);
    w.ShowFrame();
    // JPEG in its three tags: whole, with separate tables, and with a zlib alpha plane.
    const QByteArray jpeg = MakeFfmpegJpeg(m_dir.path(), 16, 16, 0, 200, 0);
    ASSERT_FALSE(jpeg.isEmpty());
    const int sos = int(jpeg.indexOf("\xff\xda"));
    const int sof = int(jpeg.indexOf("\xff\xc0"));
    ASSERT_GT(sof, 0);
    w.Tag(8, jpeg.left(sof) + "\xff\xd9");                          // tables
    w.Tag(6, TSwfFileWriter::U16(10) + "\xff\xd8" + jpeg.mid(sof)); // picture without tables
    ASSERT_GT(sos, sof);
    w.Tag(21, TSwfFileWriter::U16(11) + "\xff\xd9\xff\xd8" + jpeg);
    w.Tag(35, TSwfFileWriter::U16(12) + TSwfFileWriter::U32(uint32_t(jpeg.size())) + jpeg +
                  Deflate(QByteArray(16 * 16, char(0))));
    w.Remove(1);
    w.Remove(2);
    w.Remove(3);
    w.Tag(32, BitmapShape(13, 10, 0x41, 1, 16, 16));
    w.Tag(32, BitmapShape(14, 11, 0x41, 1, 16, 16));
    w.Tag(32, BitmapShape(15, 12, 0x41, 1, 16, 16));
    w.Place(1, 13);
    w.Place(2, 14, QTransform::fromTranslate(20 * Px, 0));
    w.Place(3, 15, QTransform::fromTranslate(40 * Px, 0));
    w.ShowFrame();
    Open(w.File());

    TBitmap24 f = Frame(0);
    EXPECT_TRUE(Near(f.Pixel(5, 5), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(15, 5), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(5, 15), {0, 0, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(15, 15), {255, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(25, 5), {255, 0, 0}, 0)) << "repeated";
    EXPECT_TRUE(Near(f.Pixel(5, 65), {0, 0, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(15, 65), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(25, 65), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(70, 70), {127, 127, 127}, 2));
    f = Frame(1);
    EXPECT_TRUE(Near(f.Pixel(15, 15), {255, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(25, 5), {255, 255, 255}, 0)) << "clipped: nothing beyond the picture";
    EXPECT_TRUE(Near(f.Pixel(15, 65), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(15, 75), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(5, 65), {0, 0, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(5, 75), {255, 255, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(30, 65), {255, 255, 255}, 0));
    f = Frame(2);
    EXPECT_TRUE(Near(f.Pixel(8, 8), {0, 200, 0}, 10)) << "DefineBits with JPEGTables";
    EXPECT_TRUE(Near(f.Pixel(28, 8), {0, 200, 0}, 10)) << "DefineBitsJPEG2";
    EXPECT_TRUE(Near(f.Pixel(48, 8), {255, 255, 255}, 2)) << "DefineBitsJPEG3, alpha 0";
    EXPECT_FALSE(m_player.Damaged());
}

TEST_F(SwfPlayerTest, SpritesRunTheirOwnTimelineAndButtonsShowTheirUpState)
{
    TSwfFileWriter w(100, 100);
    w.Tag(32, RectShape(1, 0, 0, 50, 50, {255, 0, 0}));
    w.Tag(32, RectShape(2, 0, 0, 50, 50, {0, 0, 255}));
    TSwfFileWriter sprite(0, 0);
    sprite.Place(1, 1);
    sprite.ShowFrame();
    sprite.Place(1, 2, {}, {}, -1, 0, true);
    sprite.ShowFrame();
    w.Tag(39, TSwfFileWriter::U16(3) + TSwfFileWriter::U16(2) + sprite.Tags());
    // A button: up state green, over state red (never shown).
    w.Tag(32, RectShape(4, 0, 0, 20, 20, {0, 255, 0}));
    QByteArray button = TSwfFileWriter::U16(5) + char(0) + TSwfFileWriter::U16(0);
    button += char(0x01) + TSwfFileWriter::U16(4) + TSwfFileWriter::U16(1) + SwfWrite::Matrix({}) +
              SwfWrite::Cxform({256, 256, 256, 256}, {0, 0, 0, 0});
    button += char(0x02) + TSwfFileWriter::U16(1) + TSwfFileWriter::U16(2) + SwfWrite::Matrix({}) +
              SwfWrite::Cxform({256, 256, 256, 256}, {0, 0, 0, 0});
    button += char(0);
    w.Tag(34, button);
    w.Place(1, 3, QTransform::fromTranslate(50 * Px, 0));
    w.Place(2, 5, QTransform::fromTranslate(0, 80 * Px));
    // A sprite that places itself again and again, at one depth over and over and at a second:
    // the bounds on nesting, instances and work per frame stop it, and the file still plays.
    TSwfFileWriter self(0, 0);
    for (int i = 0; i < 5; ++i)
        self.Place(1, 6, QTransform::fromTranslate(Px, Px));
    self.Place(2, 6, QTransform::fromTranslate(-Px, Px));
    self.ShowFrame();
    w.Tag(39, TSwfFileWriter::U16(6) + TSwfFileWriter::U16(1) + self.Tags());
    w.Place(3, 6);
    for (int i = 0; i < 3; ++i)
        w.ShowFrame();
    Open(w.File());
    EXPECT_EQ(m_player.FrameCount(), 3);
    const TRgb red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_TRUE(Near(Frame(0).Pixel(75, 25), red));
    EXPECT_TRUE(Near(Frame(1).Pixel(75, 25), blue));
    EXPECT_TRUE(Near(Frame(2).Pixel(75, 25), red)) << "the sprite loops";
    EXPECT_TRUE(Near(Frame(1).Pixel(75, 25), blue)) << "going back replays";
    EXPECT_TRUE(Near(Frame(0).Pixel(10, 90), {0, 255, 0}));
}

TEST_F(SwfPlayerTest, ColourTransformsReachThroughSprites)
{
    TSwfFileWriter w(100, 100);
    w.Tag(32, RectShape(1, 0, 0, 50, 50, {255, 0, 0}));
    w.Tag(20, Lossless(2, 1, 1, {{255, 0, 0}}, false));
    w.Tag(32, BitmapShape(3, 2, 0x43, 50, 50, 50));
    TSwfFileWriter sprite(0, 0);
    sprite.Place(1, 1, {}, SwfWrite::Cxform({0, 256, 256, 256}, {0, 0, 255, 0})); // red becomes blue
    sprite.ShowFrame();
    w.Tag(39, TSwfFileWriter::U16(4) + TSwfFileWriter::U16(1) + sprite.Tags());
    struct TCase
    {
        int Character;
        QByteArray Cxform;
        TRgb Want;
    };
    const TCase cases[] = {
        {1, SwfWrite::Cxform({0, 256, 256, 256}, {0, 0, 255, 0}), {0, 0, 255}},
        {1, SwfWrite::Cxform({256, 256, 256, 128}, {0, 0, 0, 0}), {255, 128, 128}},
        {3, SwfWrite::Cxform({0, 256, 256, 256}, {0, 255, 0, 0}), {0, 255, 0}},
        {3, SwfWrite::Cxform({256, 256, 256, 128}, {0, 0, 0, 0}), {255, 128, 128}},
        // The sprite's half alpha over its child's red-to-blue.
        {4, SwfWrite::Cxform({256, 256, 256, 128}, {0, 0, 0, 0}), {128, 128, 255}},
        {1, SwfWrite::Cxform({256, 256, 256, 256}, {0, 0, 0, -255}), {255, 255, 255}},
    };
    for (const TCase &c : cases) {
        w.Place(1, c.Character, {}, c.Cxform);
        w.ShowFrame();
        w.Remove(1);
    }
    Open(w.File());
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_TRUE(Near(Frame(i).Pixel(25, 25), cases[i].Want, 3)) << "case " << i;
}

TEST_F(SwfPlayerTest, MaskShowsTheLayersUpToItsClipDepth)
{
    TSwfFileWriter w(100, 100);
    w.Tag(32, RectShape(1, 20, 20, 60, 60, {0, 0, 0}));   // the mask
    w.Tag(32, RectShape(2, 0, 0, 100, 100, {255, 0, 0})); // masked
    w.Tag(32, RectShape(3, 70, 70, 90, 90, {0, 255, 0})); // above the clip depth
    w.Place(1, 1, {}, {}, -1, 3);
    w.Place(2, 2);
    w.Place(4, 3);
    w.ShowFrame();
    Open(w.File());
    const TBitmap24 f = Frame(0);
    EXPECT_TRUE(Near(f.Pixel(40, 40), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(10, 10), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(65, 40), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(80, 80), {0, 255, 0}, 0));
}

TEST_F(SwfPlayerTest, MorphFollowsTheRatio)
{
    TSwfFileWriter w(100, 100);
    // From a red square at the left to a blue one at the right.
    TSwfShapeWriter start(1), end(1);
    start.Rectangle(0, 40 * Px, 20 * Px, 60 * Px, 1);
    end.Rectangle(80 * Px, 40 * Px, 100 * Px, 60 * Px, 1);
    const QByteArray endEdges = end.Records(false);
    QByteArray body =
        TSwfFileWriter::U16(1) + SwfWrite::Rect(0, 400, 800, 1200) + SwfWrite::Rect(1600, 2000, 800, 1200);
    QByteArray styles = QByteArray(1, char(1)) + char(0) + SwfWrite::Color({255, 0, 0}, true) +
                        SwfWrite::Color({0, 0, 255}, true) + char(0);
    const QByteArray startEdges = start.Records(false);
    body += TSwfFileWriter::U32(uint32_t(styles.size() + startEdges.size())) + styles + startEdges + endEdges;
    w.Tag(46, body);
    for (int ratio : {0, 32768, 65535}) {
        w.Place(1, ratio == 0 ? 1 : -1, {}, {}, ratio, 0, ratio != 0);
        w.ShowFrame();
    }
    Open(w.File());
    EXPECT_TRUE(Near(Frame(0).Pixel(10, 50), {255, 0, 0}));
    EXPECT_TRUE(Near(Frame(0).Pixel(50, 50), {255, 255, 255}));
    EXPECT_TRUE(Near(Frame(1).Pixel(50, 50), {128, 0, 128}, 3));
    EXPECT_TRUE(Near(Frame(1).Pixel(10, 50), {255, 255, 255}));
    EXPECT_TRUE(Near(Frame(2).Pixel(90, 50), {0, 0, 255}));
}

namespace {
// A glyph: the em square standing on the baseline, in units of em / 1024 times scale.
QByteArray SquareGlyph(int scale)
{
    TSwfShapeWriter g(1);
    g.Move(0, -1024 * scale, 0, 1);
    g.LineTo(1024 * scale, -1024 * scale);
    g.LineTo(1024 * scale, 0);
    g.LineTo(0, 0);
    g.LineTo(0, -1024 * scale);
    return g.Records(false);
}

// DefineFont2 or 3 with that one glyph for 'A', an ascent of one em and an advance of 1200.
QByteArray Font23(uint16_t id, bool font3)
{
    const int scale = font3 ? 20 : 1;
    const QByteArray glyph = SquareGlyph(scale);
    QByteArray body =
        TSwfFileWriter::U16(id) + char(0x80 | 0x04) + char(0) + char(1) + "F" + TSwfFileWriter::U16(1);
    body += TSwfFileWriter::U16(4) + TSwfFileWriter::U16(uint16_t(4 + glyph.size())) + glyph;
    body += TSwfFileWriter::U16('A');
    body += TSwfFileWriter::U16(uint16_t(1024 * scale)) + TSwfFileWriter::U16(0) + TSwfFileWriter::U16(0);
    body += TSwfFileWriter::U16(uint16_t(1200 * scale));
    body += SwfWrite::Rect(0, 1024 * scale, -1024 * scale, 0) + TSwfFileWriter::U16(0);
    return body;
}

// DefineText: glyph 0 twice, 20 px high, on the baseline y = 50 px from x = 10 px, 60 px apart.
QByteArray TwoGlyphs(uint16_t id, uint16_t font, TSwfColor color)
{
    TSwfBits b;
    b.Bytes(TSwfFileWriter::U16(id) + SwfWrite::Rect(0, 2000, 0, 2000) + SwfWrite::Matrix({}));
    b.U8(1);  // glyph bits
    b.U8(12); // advance bits
    b.U8(0x8F);
    b.U16(font);
    b.Bytes(SwfWrite::Color(color, false));
    b.U16(10 * Px);
    b.U16(50 * Px);
    b.U16(20 * Px);
    b.U8(2);
    b.UB(0, 1);
    b.SB(60 * Px, 12);
    b.UB(0, 1);
    b.SB(0, 12);
    b.U8(0);
    return b.Data();
}

QByteArray EditText(uint16_t id, int y0, int y1, int font, bool outlines, const char *text)
{
    QByteArray body = TSwfFileWriter::U16(id) + SwfWrite::Rect(0, 100 * Px, y0 * Px, y1 * Px);
    body += char(0x80 | 0x04 | 0x01);     // text, colour, font
    body += char(outlines ? 0x01 : 0x00); // use the embedded outlines
    body += TSwfFileWriter::U16(uint16_t(font)) + TSwfFileWriter::U16(20 * Px);
    body += SwfWrite::Color({0, 0, 160}, true);
    body += QByteArray("v") + char(0) + text + char(0);
    return body;
}
} // namespace

TEST_F(SwfPlayerTest, StaticTextInEachFontVersion)
{
    TSwfFileWriter w(100, 100);
    const QByteArray glyph = SquareGlyph(1);
    w.Tag(10, TSwfFileWriter::U16(1) + TSwfFileWriter::U16(2) + glyph);
    w.Tag(48, Font23(2, false));
    w.Tag(75, Font23(3, true));
    for (uint16_t font = 1; font <= 3; ++font) {
        w.Tag(11, TwoGlyphs(uint16_t(10 + font), font, {200, 0, 0}));
        w.Place(1, 10 + font, {}, {}, -1, 0, font > 1);
        w.ShowFrame();
    }
    w.Remove(1);
    w.Tag(37, EditText(20, 60, 100, 2, true, "AA"));
    w.Tag(37, EditText(21, 0, 40, 0, false, "Hi"));
    w.Place(2, 20);
    w.Place(3, 21);
    w.ShowFrame();
    Open(w.File());
    for (int i = 0; i < 3; ++i) {
        const TBitmap24 f = Frame(i);
        EXPECT_TRUE(Near(f.Pixel(20, 40), {200, 0, 0}, 0)) << "font " << i + 1;
        EXPECT_TRUE(Near(f.Pixel(80, 40), {200, 0, 0}, 0)) << "font " << i + 1;
        EXPECT_TRUE(Near(f.Pixel(50, 40), {255, 255, 255}, 0)) << "font " << i + 1;
        EXPECT_TRUE(Near(f.Pixel(20, 55), {255, 255, 255}, 0)) << "font " << i + 1;
    }
    const TBitmap24 f = Frame(3);
    // Outlines: 2 px in from the field's edge, the em's ascent below its top, 1200 / 1024 em apart.
    EXPECT_TRUE(Near(f.Pixel(12, 72), {0, 0, 160}, 0));
    EXPECT_TRUE(Near(f.Pixel(35, 72), {0, 0, 160}, 0));
    EXPECT_TRUE(Near(f.Pixel(60, 72), {255, 255, 255}, 0));
    // A system font in the field above: ink inside it and nowhere else.
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            (y < 40 ? inside : outside) += Rgb(f.Pixel(x, y)).R < 128;
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(SwfPlayerTest, BadInputIsRefusedOrShownAsFarAsItReads)
{
    TSwfFileWriter good(100, 100);
    good.Tag(32, RectShape(1, 0, 0, 50, 50, {255, 0, 0}));
    good.Place(1, 1);
    good.ShowFrame();
    const QByteArray file = good.File();
    QByteArray lzma = file;
    lzma[0] = 'Z';
    QByteArray huge = file;
    huge.replace(4, 4, TSwfFileWriter::U32(512u << 20));
    QByteArray noStage = file;
    const QByteArray stage = SwfWrite::Rect(0, 2000, 0, 2000);
    noStage.replace(8, stage.size(), SwfWrite::Rect(0, 2000, 0, 0));
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        TSwfPlayer::eOpenError Error;
    };
    const TCase refused[] = {
        {"lzma", lzma, TSwfPlayer::NotFlash},
        {"picture", QByteArray("GIF89a") + QByteArray(40, '\0'), TSwfPlayer::NotFlash},
        {"compressed-v5", QByteArray("CWS\x05") + file.mid(4), TSwfPlayer::NotFlash},
        {"header-cut", file.left(10), TSwfPlayer::BadHeader},
        {"stage-empty", noStage, TSwfPlayer::BadHeader},
        {"too-large", huge, TSwfPlayer::TooLarge},
    };
    for (const TCase &c : refused) {
        EXPECT_FALSE(m_player.OpenData(c.Bytes)) << c.Name;
        EXPECT_EQ(m_player.OpenError(), c.Error) << c.Name;
        EXPECT_FALSE(m_player.IsOpen()) << c.Name;
    }
    EXPECT_FALSE(m_player.Open(m_dir.filePath("missing.swf")));
    EXPECT_EQ(m_player.OpenError(), TSwfPlayer::CannotRead);

    // Damage after a good frame: the good parts are drawn and the player says it is damaged.
    TSwfFileWriter w(100, 100);
    w.Tag(32, RectShape(1, 0, 0, 50, 50, {255, 0, 0}));
    QByteArray badStyle = RectShape(2, 50, 0, 100, 50, {0, 0, 255});
    badStyle[2 + SwfWrite::Rect(1000, 2000, 0, 1000).size() + 1] = char(0x33); // no such fill type
    w.Tag(32, badStyle);
    // A bitmap over the size limit and one whose data does not inflate.
    w.Tag(20, TSwfFileWriter::U16(3) + char(5) + TSwfFileWriter::U16(20000) + TSwfFileWriter::U16(1) +
                  Deflate(QByteArray(80000, '\0')));
    w.Tag(20, TSwfFileWriter::U16(4) + char(5) + TSwfFileWriter::U16(2) + TSwfFileWriter::U16(2) + "garbage");
    w.Tag(32, BitmapShape(5, 3, 0x43, 1, 50, 50));
    w.Tag(32, BitmapShape(6, 4, 0x43, 25, 50, 50));
    w.Place(1, 1);
    w.Place(2, 2);
    w.Place(3, 5, QTransform::fromTranslate(0, 50 * Px));
    w.Place(4, 6, QTransform::fromTranslate(50 * Px, 50 * Px));
    w.ShowFrame();
    w.ShowFrame();
    QByteArray damaged = w.File();
    damaged.chop(3); // the last frame's tag and End cut
    damaged.replace(4, 4, TSwfFileWriter::U32(uint32_t(damaged.size())));
    ASSERT_TRUE(m_player.OpenData(damaged));
    EXPECT_TRUE(m_player.Damaged());
    EXPECT_EQ(m_player.FrameCount(), 1);
    TBitmap24 f(100, 100);
    m_player.Paint(f, White);
    EXPECT_TRUE(Near(f.Pixel(25, 25), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(f.Pixel(75, 25), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(25, 75), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(f.Pixel(75, 75), {255, 255, 255}, 0));
}

// A rate of 0 says nothing of the file's speed: it opens, and plays at 12 frames a second.
TEST_F(SwfPlayerTest, AFileOfFrameRate0OpensAndPlaysAt12FramesASecond)
{
    TSwfFileWriter w(100, 100, 0);
    w.Tag(32, RectShape(1, 0, 0, 50, 50, {255, 0, 0}));
    w.Place(1, 1);
    w.ShowFrame();
    w.ShowFrame();
    Open(w.File(true));
    EXPECT_EQ(m_player.FrameRate(), 0.0f);
    EXPECT_EQ(m_player.FrameInterval(), 83);
    EXPECT_EQ(m_player.FrameCount(), 2);
    EXPECT_TRUE(Near(Frame(1).Pixel(25, 25), {255, 0, 0}, 0));
    EXPECT_FALSE(m_player.Damaged());
}

// Files of a few hundred kilobytes that claim hundreds of megabytes cost next to nothing: a
// compressed header that is none is refused from its first bytes, before the rest is inflated,
// and bitmaps are held to a pixel budget for the whole file by the sizes their data states,
// before any is unpacked. A bitmap past the budget is left out and the file is damaged. Opening
// and drawing inflate the file's own body and, of its bitmaps, no more than the budget holds.
TEST_F(SwfPlayerTest, HostileFilesAreRefusedOrCutFromTheirFirstBytes)
{
    // Lossless bitmaps of black pixels, packed as they would be.
    auto black = [](uint16_t id, int w, int h) {
        return TSwfFileWriter::U16(id) + char(5) + TSwfFileWriter::U16(uint16_t(w)) +
               TSwfFileWriter::U16(uint16_t(h)) + SwfWrite::DeflatedZeros(size_t(w) * h * 4);
    };
    // Bitmaps at the top left, top right and bottom left quarters of the stage, in that order.
    auto withBitmaps = [&](std::vector<std::pair<int, int>> sizes) {
        TSwfFileWriter w(100, 100);
        for (size_t i = 0; i < sizes.size(); ++i) {
            const auto id = uint16_t(2 * i + 1);
            w.Tag(20, black(id, sizes[i].first, sizes[i].second));
            TSwfShapeWriter s(3);
            const QTransform fit =
                QTransform::fromScale(50.0 * Px / sizes[i].first, 50.0 * Px / sizes[i].second);
            s.Rectangle(0, 0, 50 * Px, 50 * Px, s.Bitmap(0x43, id, fit));
            w.Tag(32, s.Define(uint16_t(id + 1), 0, 50 * Px, 0, 50 * Px));
            w.Place(uint16_t(i + 1), id + 1,
                    QTransform::fromTranslate(i == 1 ? 50 * Px : 0, i == 2 ? 50 * Px : 0));
        }
        w.ShowFrame();
        return w.File(true);
    };
    QByteArray noHeader = QByteArray("CWS\x0a") + TSwfFileWriter::U32(SwfMaxFileLength);
    noHeader += SwfWrite::DeflatedZeros(SwfMaxFileLength - 8);
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        bool Opens;
        bool Damaged;
        std::vector<bool> Shown; // of the bitmaps, when the frame is drawn
    };
    const TCase cases[] = {
        {"no header, 256 MB of zeros", noHeader, false, false, {}},
        {"10000 x 10000", withBitmaps({{10000, 10000}}), true, true, {false}},
        {"the second past the sum",
         withBitmaps({{2000, 2000}, {3500, 3500}, {1, 1}}),
         true,
         true,
         {true, false, true}},
        {"the whole budget", withBitmaps({{4000, 4000}}), true, false, {}},
        {"one pixel more", withBitmaps({{4000, 4000}, {1, 1}}), true, true, {}},
    };
    // The stage's rectangle takes at most 17 bytes, the frame rate and the frame count 2 each.
    constexpr int64_t HeaderLength = 17 + 2 + 2;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_LT(c.Bytes.size(), 500 * 1024);
        m_player.Close(); // what the file before holds is not this one's cost
        const TWorkSince work;
        ASSERT_EQ(m_player.OpenData(c.Bytes), c.Opens);
        if (!c.Opens) {
            EXPECT_EQ(m_player.OpenError(), TSwfPlayer::BadHeader);
            EXPECT_LE(work(eWork::BytesInflated), HeaderLength);
            continue;
        }
        // The body's length after the 8 bytes of the signature, as the file states it; these
        // bitmaps take 4 bytes a pixel.
        const int64_t body = qFromLittleEndian<quint32>(c.Bytes.constData() + 4) - 8;
        const auto withinBudget = [&] {
            EXPECT_LE(work(eWork::BytesInflated), body + 4 * SwfMaxBitmapPixels);
        };
        withinBudget();
        // Damage is known on opening, so every frame shows the same whichever came before.
        EXPECT_EQ(m_player.Damaged(), c.Damaged);
        if (c.Shown.empty())
            continue;
        TBitmap24 f(100, 100);
        m_player.Paint(f, White);
        const QPoint at[] = {{25, 25}, {75, 25}, {25, 75}};
        for (size_t i = 0; i < c.Shown.size(); ++i)
            EXPECT_TRUE(
                Near(f.Pixel(at[i].x(), at[i].y()), c.Shown[i] ? TRgb{0, 0, 0} : TRgb{255, 255, 255}, 0))
                << i;
        EXPECT_EQ(m_player.Damaged(), c.Damaged);
        withinBudget();
    }
}

// A few kilobytes that multiply their work: one outline or picture drawn over and over, in one
// frame or in each of many, one outline read for many glyphs, or a timeline that runs without
// end. Each is taken as the Flash extractor takes a file, every frame onto a large display, and
// costs (in processor time) no more than as many empty frames and four times an honest file
// that draws a tinted picture over the whole stage in each of 128 frames: the player leaves out
// what goes past its work per frame and per file, as damage. Measured against that file, the
// bound holds on a slow or busy machine as on a fast one; without the budget, these files cost
// thousands of times more.
TEST_F(SwfPlayerTest, FilesThatMultiplyTheirWorkAreTakenInBoundedTime)
{
    constexpr int W = 640, H = 480;
    using F = TSwfFileWriter;
    // Character 'c' placed 'per' times in a sprite that is placed 400 times: 400 * per objects.
    auto multiplied = [](TSwfFileWriter &w, int c, int per, const QByteArray &cxform = {}, int clip = 0) {
        TSwfFileWriter inner(0, 0);
        for (int i = 0; i < per; ++i)
            inner.Place(uint16_t(i + 1), c, {}, cxform, -1, clip ? per + 1 : 0);
        if (clip)
            inner.Place(uint16_t(per + 1), clip);
        inner.ShowFrame();
        w.Tag(39, F::U16(900) + F::U16(1) + inner.Tags());
        TSwfFileWriter outer(0, 0);
        for (int i = 0; i < 20; ++i)
            outer.Place(uint16_t(i + 1), 900);
        outer.ShowFrame();
        w.Tag(39, F::U16(901) + F::U16(1) + outer.Tags());
        for (int i = 0; i < 20; ++i)
            w.Place(uint16_t(i + 1), 901);
        w.ShowFrame();
        w.ShowFrame();
        return w.File(true);
    };
    // A picture of side by side pixels over the whole stage (shape 1), and a tint for it.
    auto tintedPicture = [](TSwfFileWriter &w, uint16_t side) {
        w.Tag(20, F::U16(2) + char(5) + F::U16(side) + F::U16(side) +
                      SwfWrite::DeflatedZeros(4 * size_t(side) * side));
        TSwfShapeWriter s(3);
        s.Rectangle(0, 0, W * Px, H * Px,
                    s.Bitmap(0x43, 2, QTransform::fromScale(100.0 / side, 100.0 / side)));
        w.Tag(32, s.Define(1, 0, W * Px, 0, H * Px));
    };
    const QByteArray tint = SwfWrite::Cxform({128, 256, 256, 256}, {10, 0, 0, 0});
    struct TCase
    {
        const char *Name;
        std::function<QByteArray()> Make;
    };
    const TCase cases[] = {
        {"96000 gradient layers",
         [&] {
             TSwfFileWriter w(W, H);
             TSwfShapeWriter s(3);
             s.Rectangle(0, 0, W * Px, H * Px,
                         s.Gradient(0x12, QTransform::fromScale(0.05, 0.05),
                                    {{0, {255, 0, 0}}, {255, {0, 0, 255, 100}}}));
             w.Tag(32, s.Define(1, 0, W * Px, 0, H * Px));
             return multiplied(w, 1, 240, SwfWrite::Cxform({128, 256, 256, 256}, {10, 0, 0, 0}));
         }},
        {"4000 masks",
         [&] {
             TSwfFileWriter w(W, H);
             w.Tag(32, RectShape(1, 0, 0, W, H, {255, 0, 0}));
             return multiplied(w, 1, 10, {}, 1);
         }},
        {"a tinted picture drawn 96000 times",
         [&] {
             TSwfFileWriter w(W, H);
             tintedPicture(w, 1000);
             return multiplied(w, 1, 240, tint);
         }},
        {"an outline of 100000 edges across the stage in 400 frames",
         [&] {
             TSwfFileWriter w(W, H);
             TSwfShapeWriter s(3);
             s.Move(0, 0, 0, s.Solid({255, 0, 0}));
             for (int i = 0; i < 100000; ++i)
                 s.LineTo((i % 2) * W * Px, (i / 2) % (H * Px));
             s.LineTo(0, 0);
             w.Tag(32, s.Define(1, 0, W * Px, 0, H * Px));
             w.Place(1, 1);
             for (int i = 0; i < 400; ++i) {
                 w.Place(1, 1, QTransform::fromTranslate(i % 2, 0), {}, -1, 0, true);
                 w.ShowFrame();
             }
             return w.File(true);
         }},
        {"1000 glyphs of one outline of 100000 edges",
         [&] {
             TSwfFileWriter w(W, H);
             TSwfShapeWriter g(1);
             g.Move(0, 0, 0, 1);
             for (int i = 0; i < 100000; ++i)
                 g.LineTo((i % 2) * 20, i / 2);
             g.LineTo(0, 0);
             const QByteArray outline = g.Records(false);
             // Every other glyph runs from the outline's start to its end (the others, backwards,
             // are empty).
             const int count = 2001;
             const uint32_t start = (count + 1) * 4;
             QByteArray font = F::U16(1) + char(0x08) + char(0) + char(1) + "F" + F::U16(count);
             for (int i = 0; i <= count; ++i)
                 font += F::U32(i % 2 ? start + uint32_t(outline.size()) : start);
             w.Tag(48, font + outline + QByteArray(count, 'A'));
             w.ShowFrame();
             return w.File(true);
         }},
        {"a sprite that places 60000 times in each of 400 frames",
         [&] {
             TSwfFileWriter w(W, H);
             w.Tag(32, RectShape(1, 0, 0, 1, 1, {255, 0, 0}));
             TSwfFileWriter sprite(0, 0);
             for (int i = 0; i < 60000; ++i)
                 sprite.Place(uint16_t(1 + i % 2), 1);
             sprite.ShowFrame();
             sprite.ShowFrame();
             w.Tag(39, F::U16(2) + F::U16(2) + sprite.Tags());
             w.Place(1, 2);
             for (int i = 0; i < 400; ++i)
                 w.ShowFrame();
             return w.File(true);
         }},
    };
    // Taking every frame of a file onto the display: the work the player counts for drawing them.
    auto take = [&](const QByteArray &bytes, TBitmap24 &frame) {
        m_player.Close();
        EXPECT_TRUE(m_player.OpenData(bytes));
        TSwfWork all;
        for (int i = 0; i < m_player.FrameCount(); ++i) {
            m_player.Render(i, frame, White);
            const TSwfWork drawn = m_player.FrameWork();
            EXPECT_LE(drawn.Edges, TSwfPass::FrameLimit().Edges) << "frame " << i;
            EXPECT_LE(drawn.Areas, TSwfPass::FrameLimit().Areas) << "frame " << i;
            all.Edges += drawn.Edges;
            all.Areas += drawn.Areas;
        }
        const TSwfWork store = TSwfPass::Store(size_t(bytes.size()), m_player.FrameCount());
        EXPECT_LE(all.Edges, store.Edges);
        EXPECT_LE(all.Areas, store.Areas);
        return all;
    };
    TSwfFileWriter honest(W, H);
    tintedPicture(honest, 100);
    honest.Place(1, 1, {}, tint);
    for (int i = 0; i < 128; ++i) {
        honest.Place(1, 1, QTransform::fromTranslate(i % 2, 0), tint, -1, 0, true);
        honest.ShowFrame();
    }
    TBitmap24 honestFrame(W, H);
    const TSwfWork honestWork = take(honest.File(true), honestFrame);
    EXPECT_FALSE(m_player.Damaged());
    EXPECT_GT(honestWork.Areas, 127) << "the picture covers the stage in each frame";
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = c.Make();
        EXPECT_LT(bytes.size(), 8 * 1024);
        TBitmap24 frame(W, H), again(W, H);
        take(bytes, frame);
        EXPECT_TRUE(m_player.Damaged());
        // The last frame shows the same when it is drawn again, though the file's work is spent.
        m_player.Paint(again, White);
        EXPECT_TRUE(frame == again);
    }
}
