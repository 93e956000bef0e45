// The animated pictures of the effect tiles, read back by Qt's own GIF reader.

#include "platform/TGifWriter.h"
#include "tests/support/TTempHome.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>
#include <random>

namespace {
// Holds what Qt's GIF reader gives back: every frame converted to RGB32, the delay reported next
// to each frame in milliseconds, and the loop count.
struct TDecoded
{
    std::vector<QImage> Frames;
    std::vector<int> DelaysMs;
    int LoopCount = 0;
};

// The bytes are taken by value because QBuffer needs a non-const QByteArray, and this copy lives
// as long as the buffer. The delay is asked right after each successful read, so DelaysMs[i] sits
// beside Frames[i].
TDecoded Decode(QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    TDecoded decoded;
    decoded.LoopCount = reader.loopCount();
    QImage image;
    while (reader.read(&image)) {
        // Converting makes pixel() give 0xAARRGGBB whatever format the decoder produced.
        decoded.Frames.push_back(image.convertToFormat(QImage::Format_RGB32));
        decoded.DelaysMs.push_back(reader.nextImageDelay());
    }
    return decoded;
}

uint32_t Rgb(const QImage &image, int x, int y)
{
    // Drops the alpha byte, leaving 0x00RRGGBB.
    return image.pixel(x, y) & 0xFFFFFF;
}

// 0x00BBGGRR, as the bitmap takes it, from 0x00RRGGBB.
uint32_t ColorValue(uint32_t rgb)
{
    // Swaps the outer bytes: 0x123456 becomes 0x563412.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void ExpectSamePixels(const TBitmap24 &bitmap, const QImage &image)
{
    // A failed ASSERT leaves only this helper, at the first differing pixel, with its coordinates
    // in the message.
    ASSERT_EQ(image.size(), QSize(bitmap.Width(), bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(ColorValue(Rgb(image, x, y)), bitmap.Pixel(x, y)) << x << ", " << y;
}
} // namespace

// Few colours come back exactly, each frame with its own delay, the unchanged one too, and the
// animation loops for ever.
TEST(GifWriter, FramesOfFewColoursComeBackExactlyWithTheirDelays)
{
    // Each frame has a five-pixel line on row 4 that starts 4 pixels further right: x 3..7, then
    // 7..11, then 11..15, all inside the width of 21.
    std::vector<TBitmap24> frames;
    for (int f = 0; f < 3; ++f) {
        TBitmap24 b(21, 9);
        b.Fill(0x402010);
        for (int x = 0; x < 5; ++x)
            b.SetPixel(3 + 4 * f + x, 4, 0x00FFFF);
        frames.push_back(b);
    }
    // The fourth frame repeats the third exactly, so the writer must still give it its own delay.
    frames.push_back(frames.back());
    TGifWriter gif;
    // Delays are in hundredths of a second, so 150 comes back as 1500 ms.
    const int delays[] = {2, 10, 150, 7};
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(gif.AddFrame(frames[i], delays[i]));
    const TDecoded decoded = Decode(gif.Encode());
    ASSERT_EQ(decoded.Frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSamePixels(frames[i], decoded.Frames[i]);
        EXPECT_EQ(decoded.DelaysMs[i], delays[i] * 10);
    }
    // Qt reports -1 for an animation that loops for ever.
    EXPECT_EQ(decoded.LoopCount, -1);
}

// Noise of 256 colours makes thousands of codes: the code width grows to twelve bits and the
// table starts again several times within one frame.
TEST(GifWriter, NoiseOfAFullPaletteSurvivesTheCodeTableRestarts)
{
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    TBitmap24 noise(160, 96);
    for (int y = 0; y < noise.Height(); ++y)
        for (int x = 0; x < noise.Width(); ++x) {
            const uint32_t level = random() % 256;
            // One colour per level, at most 256: odd levels flip bit 7 of the red byte, so level 3
            // gives 0x030383.
            noise.SetPixel(x, y, level * 0x010101u ^ ((level & 1) ? 0x000080 : 0));
        }
    TGifWriter gif;
    ASSERT_TRUE(gif.AddFrame(noise, 5));
    const TDecoded decoded = Decode(gif.Encode());
    ASSERT_EQ(decoded.Frames.size(), 1u);
    ExpectSamePixels(noise, decoded.Frames[0]);
}

// More than 256 colours: each comes back as a near colour of the palette.
TEST(GifWriter, ManyColoursComeBackNearTheirOwn)
{
    TBitmap24 gradient(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.SetPixel(x, y, uint32_t(4 * x) | (uint32_t(4 * y) << 8) | (uint32_t(255 - 2 * x) << 16));
    TGifWriter gif;
    ASSERT_TRUE(gif.AddFrame(gradient, 4));
    const TDecoded decoded = Decode(gif.Encode());
    ASSERT_EQ(decoded.Frames.size(), 1u);
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t want = gradient.Pixel(x, y), got = ColorValue(Rgb(decoded.Frames[0], x, y));
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)));
        }
    EXPECT_LE(worst, 24);
}

TEST(GifWriter, RefusesFramesOfAnotherSizeAndWritesNothingWithoutFrames)
{
    TGifWriter gif;
    QString error;
    TTempHome home;
    const QString path = home.Path() + "/tile.gif";
    // With no frames, Save fails and creates no file.
    EXPECT_FALSE(gif.Save(path, error));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(gif.AddFrame(TBitmap24(), 1));
    // The first accepted frame fixes the size at 8 x 4, so the 8 x 5 frame is refused.
    ASSERT_TRUE(gif.AddFrame(TBitmap24(8, 4), 1));
    EXPECT_FALSE(gif.AddFrame(TBitmap24(8, 5), 1));
    EXPECT_EQ(gif.FrameCount(), 1);
    ASSERT_TRUE(gif.Save(path, error)) << error.toStdString();
    // The lambda reads the saved file and closes it before its bytes are decoded.
    EXPECT_EQ(Decode([&] {
                  QFile f(path);
                  f.open(QIODevice::ReadOnly);
                  return f.readAll();
              }())
                  .Frames.size(),
              1u);
}
