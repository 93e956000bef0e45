/*
 * Tests the 24-bit bitmap: its memory layout, how it treats coordinates and sizes out of range,
 * and its QImage view and conversions. Pixels take three bytes each, blue, green, red, in unpadded
 * rows from the top, and are read and written as integers with red in the low byte. Bits, Row and
 * Image give access to one buffer, so a QPainter drawing through Image changes what Pixel returns.
 */
#include "platform/TBitmap24.h"

#include <QPainter>
#include <gtest/gtest.h>

// An odd width shows that rows carry no padding, as frame pixel buffers do not.
TEST(Bitmap24, RowsAreUnpaddedBlueGreenRedTopFirst)
{
    // 3 pixels of 3 bytes give 9 bytes a row and 2 rows give 18; a row padded to 4 bytes would be
    // 12 long.
    TBitmap24 bmp(3, 2);
    ASSERT_EQ(bmp.RowLength(), 9);
    ASSERT_EQ(bmp.ByteCount(), 18u);
    bmp.SetPixel(0, 0, 0x030201); // red 1, green 2, blue 3
    bmp.SetPixel(2, 1, 0xCCBBAA);
    const uint8_t *b = bmp.Bits();
    // The value's low byte, red, is the pixel's last byte in memory.
    EXPECT_EQ((std::vector<uint8_t>(b, b + 3)), (std::vector<uint8_t>{3, 2, 1}));
    // Pixel (2, 1) starts at 1 * 9 + 2 * 3 = 15.
    EXPECT_EQ((std::vector<uint8_t>(b + 15, b + 18)), (std::vector<uint8_t>{0xCC, 0xBB, 0xAA}));
    EXPECT_EQ(bmp.Row(1), b + 9);
    EXPECT_EQ(bmp.Pixel(2, 1), 0xCCBBAAu);
}

TEST(Bitmap24, PixelsOutsideAreIgnoredAndFillCoversAll)
{
    TBitmap24 bmp(2, 2);
    bmp.Fill(0x123456);
    // Each point lies one step outside the 2 x 2 bitmap on a different side; the write is dropped
    // and the read gives 0.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        bmp.SetPixel(x, y, 0xFFFFFF);
        EXPECT_EQ(bmp.Pixel(x, y), 0u);
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), 0x123456u);
    bmp.SetPixel(0, 0, 0xFF000001); // the top byte is no colour
    EXPECT_EQ(bmp.Pixel(0, 0), 1u);
}

TEST(Bitmap24, SizesOutOfRangeAreRefusedAndChangeNothing)
{
    TBitmap24 bmp(4, 4);
    bmp.Fill(0xABCDEF);
    const TBitmap24 before = bmp;
    // Negative sides, and sides one above MaxSide, are each refused.
    for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {TBitmap24::MaxSide + 1, 1}, {1, TBitmap24::MaxSide + 1}})
        EXPECT_FALSE(bmp.Resize(w, h)) << w << " x " << h;
    // The refused resizes left every pixel as it was.
    EXPECT_EQ(bmp, before);
    EXPECT_TRUE(TBitmap24(TBitmap24::MaxSide + 1, 1).IsEmpty());
    // A zero side is accepted and gives an empty bitmap, whose image is null.
    ASSERT_TRUE(bmp.Resize(5, 0));
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_TRUE(bmp.Image().isNull());
}

TEST(Bitmap24, PainterDrawsOnTheSameBytes)
{
    TBitmap24 bmp(5, 3);
    {
        QImage view = bmp.Image();
        // 5 pixels of 3 bytes: the view uses the bitmap's unpadded row length.
        ASSERT_EQ(view.bytesPerLine(), 15);
        QPainter painter(&view);
        painter.fillRect(QRect(1, 1, 3, 1), QColor(10, 20, 30));
    }
    EXPECT_EQ(bmp.Pixel(0, 1), 0u);
    EXPECT_EQ(bmp.Pixel(1, 1), 10u + (20u << 8) + (30u << 16));
    EXPECT_EQ(bmp.Pixel(3, 1), 10u + (20u << 8) + (30u << 16));
    EXPECT_EQ(bmp.Pixel(4, 1), 0u);
    EXPECT_EQ(bmp.Pixel(2, 0), 0u);
}

TEST(Bitmap24, ImageRoundTripAndTranslucencyOverBlack)
{
    QImage argb(4, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 100, 50, 255));
    argb.setPixel(1, 0, qRgba(200, 100, 50, 0));
    argb.setPixel(2, 0, qRgba(255, 255, 255, 128)); // 255 * 128 / 255 = 128
    argb.setPixel(3, 0, qRgba(3, 1, 255, 85));      // 1, 0.33 -> 0, 85
    TBitmap24 bmp;
    ASSERT_TRUE(bmp.FromImage(argb));
    ASSERT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Pixel(0, 0), 200u + (100u << 8) + (50u << 16));
    // Alpha 0 over black gives black whatever the colour.
    EXPECT_EQ(bmp.Pixel(1, 0), 0u);
    EXPECT_EQ(bmp.Pixel(2, 0), 0x808080u);
    EXPECT_EQ(bmp.Pixel(3, 0), 1u + (85u << 16));

    const QImage copy = bmp.ToImage();
    EXPECT_EQ(copy.pixel(2, 0), qRgb(128, 128, 128));
    TBitmap24 back;
    ASSERT_TRUE(back.FromImage(copy));
    EXPECT_EQ(back, bmp);

    // A null image is refused and the bitmap keeps its earlier size.
    EXPECT_FALSE(bmp.FromImage(QImage()));
    EXPECT_EQ(bmp.Width(), 4);
}
