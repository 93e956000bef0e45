// The special-frame editors' rules without their windows: drawing order, element pictures,
// scale, dragging, opacity, the one-element frames and the background.

#include "core/Uglobaldefs.h"
#include "core/Utsizehelper.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TSolidBitmap.h"
#include "ui/logic/Uspecialframebackground.h"
#include "ui/logic/Uspecialframerules.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// These tests check the special-frame editor rules through direct calls, with no windows. They
// cover packing the element order into one byte, sizing element pictures per font and format, the
// display scale, snapping dragged edges, mapping opacity, styling the one-element frames, and
// building backgrounds. The fixture sets a display geometry on a TEffectGenerator, then checks
// BuildSpecialFrameBackground's result pixel by pixel. Every background starts as solid 0x123456,
// so a failed build can be shown to leave it untouched.
TEST(SpecialFrameRules, ElementOrderAndTheOrderList)
{
    const TElementList byDefault{esfeTime, esfeDate, esfeTemperature, esfeClock};
    const TElementList timeOnTop{esfeDate, esfeTemperature, esfeClock, esfeTime};
    // A list packs into one order byte and unpacks from it unchanged, so the editor's list and the
    // stored byte always round-trip.
    EXPECT_EQ(ElementOrderFromList(byDefault), 228);
    EXPECT_EQ(ElementOrderFromList(timeOnTop), 147);
    EXPECT_EQ(ElementListFromOrder(228), byDefault);
    EXPECT_EQ(ElementListFromOrder(147), timeOnTop);
    // Two elements in one slot is no order at all.
    EXPECT_EQ(ElementListFromOrder(0), byDefault);
    // A byte with every slot equal is also no valid order and falls back to the default list.
    EXPECT_EQ(ElementListFromOrder(0xFF), byDefault);

    struct Move
    {
        int from, to;
        TElementList expected;
    };
    // Moving an entry takes it out and reinserts it at the target: 3 to 0 brings Clock to the
    // front, 0 to 3 sends Time last, 1 to 2 swaps the middle pair, and an index outside 0..3
    // leaves the list as it was.
    for (const Move m : {Move{3, 0, {esfeClock, esfeTime, esfeDate, esfeTemperature}},
                         Move{0, 3, {esfeDate, esfeTemperature, esfeClock, esfeTime}},
                         Move{1, 2, {esfeTime, esfeTemperature, esfeDate, esfeClock}}, Move{0, -1, byDefault},
                         Move{3, 4, byDefault}}) {
        TElementList list = byDefault;
        MoveListEntry(list, m.from, m.to);
        EXPECT_EQ(list, m.expected) << m.from << " to " << m.to;
    }
}

TEST(SpecialFrameRules, ElementPicturesAreWhatTheLayoutsReserve)
{
    // Every format, with and without the pictogram, at every font: the editor's working picture
    // must be the area the layout centred.
    for (int font = 1; font <= 6; ++font)
        for (int picto = 1; picto <= 2; ++picto) {
            // Date formats 0 to 9 are tried; only formats 3 and 7 lay out on two lines.
            for (int format = 0; format < 10; ++format) {
                TSpecialFrame f;
                f.DateShown = uint8_t(picto);
                f.DateFormat = uint8_t(format);
                const int *g = GlobalDefs::SpecialFrameFontSizes[font - 1];
                // An area exactly wide enough for this font picks it.
                int w = 0, h = 0;
                f.DateSize = uint8_t(font);
                MeasureSpecialFrameText(esfkDate, f, w, h);
                // Given an area exactly the measured size, the layout reserves that whole area and
                // keeps the same font.
                EXPECT_EQ(LayoutElement(f, esfeDate, w, h), QSize(w, h));
                EXPECT_EQ(f.DateSize, font);
                // g[1] is one line's height and g[2] the gap, so a two-line date is two lines plus
                // one gap.
                EXPECT_EQ(h, format == 3 || format == 7 ? 2 * g[1] + g[2] : g[1]);
            }
            for (int format = 0; format < 2; ++format) {
                TSpecialFrame f;
                f.TimeShown = f.TempShown = uint8_t(picto);
                f.TimeFormat = f.TempFormat = uint8_t(format);
                f.TimeSize = f.TempSize = uint8_t(font);
                const int *g = GlobalDefs::SpecialFrameFontSizes[font - 1];
                // Time has 5 glyphs, or 8 in format 1, plus one for the pictogram, with a gap
                // between each pair.
                const int timeGlyphs = (format ? 8 : 5) + (picto == 2);
                EXPECT_EQ(ElementPictureSize(f, esfeTime),
                          QSize(timeGlyphs * g[0] + (timeGlyphs - 1) * g[2], g[1]));
                // Temperature adds two glyphs in format 1 but keeps 3 gaps, or 4 with the
                // pictogram.
                const int tempGlyphs = (format ? 7 : 5) + (picto == 2), tempGaps = 3 + (picto == 2);
                EXPECT_EQ(ElementPictureSize(f, esfeTemperature),
                          QSize(tempGlyphs * g[0] + tempGaps * g[2], g[1]));
            }
        }
    TSpecialFrame clock;
    // A default clock has no size and so reserves no picture.
    EXPECT_TRUE(ElementPictureSize(clock, esfeClock).isEmpty());
    clock.ClockSize = 3;
    EXPECT_EQ(ElementPictureSize(clock, esfeClock), QSize(39, 39));
    // A 22-wide area cannot hold the 39-wide size-3 clock, so the layout gives 0x0.
    EXPECT_EQ(LayoutElement(clock, esfeClock, 22, 40), QSize(0, 0));
}

TEST(SpecialFrameRules, ScaleDragAndOpacity)
{
    struct Scale
    {
        QSize display, client;
        int expected;
    };
    // The scale is the largest whole factor at which the display stays strictly smaller than the
    // client both ways: 64x10 = 640 fits in 641 but not in 640, which gives 9.
    for (const Scale s :
         {Scale{{64, 32}, {641, 321}, 10}, Scale{{64, 32}, {640, 400}, 9}, Scale{{64, 32}, {129, 65}, 2},
          Scale{{64, 32}, {128, 400}, 1}, Scale{{512, 16}, {600, 400}, 1}})
        EXPECT_EQ(InitialSpecialFrameScale(s.display, s.client), s.expected)
            << s.display.width() << "x" << s.display.height() << " in " << s.client.width();

    // A paint box from 5 to 5 + 64 * 3: edges fall on whole display pixels counted from it.
    struct Drag
    {
        int pointer, grab, expectedEdge, expectedPosition;
    };
    // Edges snap down to whole display pixels from the box's left edge, after subtracting the grab
    // offset, and are clamped to the box. For example, pointer 40 with grab 10 gives 30 - 5 = 25,
    // 25 / 3 = 8, so the edge is 5 + 24 = 29 at position 8. Pointer 500 clamps to 197, which is
    // position 64.
    for (const Drag d : {Drag{5, 0, 5, 0}, Drag{7, 0, 5, 0}, Drag{8, 0, 8, 1}, Drag{40, 10, 29, 8},
                         Drag{-50, 0, 5, 0}, Drag{500, 0, 197, 64}, Drag{199, 2, 197, 64}}) {
        const int edge = SnapDraggedEdge(d.pointer, d.grab, 3, 5, 5 + 64 * 3);
        EXPECT_EQ(edge, d.expectedEdge) << d.pointer;
        EXPECT_EQ(DisplayPositionOfEdge(edge, 5, 3), d.expectedPosition) << d.pointer;
    }
    // (64 - 21) / 2 = 21.5 gives 21, and (16 - 23) / 2 = -3.5 gives -3: halves are truncated
    // toward zero.
    EXPECT_EQ(CentredPosition(64, 21), 21);
    EXPECT_EQ(CentredPosition(16, 23), -3);

    EXPECT_EQ(OpacityFromPercent(100), 255);
    EXPECT_EQ(OpacityFromPercent(1), 2);
    EXPECT_EQ(OpacityPercent(255), 100);
    // Zero opacity still shows as 1 percent.
    EXPECT_EQ(OpacityPercent(0), 1);
    for (int percent = 1; percent <= 100; ++percent)
        EXPECT_EQ(OpacityPercent(OpacityFromPercent(percent)), percent);
}

TEST(SpecialFrameRules, OneElementFrames)
{
    TSpecialFrame clock;
    clock.ClockStyle = 1;
    EXPECT_EQ(SimpleFrameElement(clock), esfeClock);
    // The size-1 clock needs more than 16 rows and more than 22 columns.
    EXPECT_TRUE(SimpleFrameFits(clock, 64, 32));
    EXPECT_FALSE(SimpleFrameFits(clock, 128, 16));
    EXPECT_FALSE(SimpleFrameFits(clock, 22, 64));
    // Shape 2 sets ClockStyle 3 with size 2, centred across 64 columns: (64 - 31) / 2 = 16.
    ApplySimpleStyle(clock, 2, 64, 32);
    EXPECT_EQ(clock.ClockStyle, 3);
    EXPECT_EQ(clock.ClockSize, 2);
    EXPECT_EQ(clock.ClockX, (64 - 31) / 2);
    EXPECT_EQ(clock.ClockY, 0);
    // Shape 3 is out of range and leaves the style as it was.
    ApplySimpleStyle(clock, 3, 64, 32);
    EXPECT_EQ(clock.ClockStyle, 3) << "no fourth shape";

    TSpecialFrame time;
    time.TimeShown = 2;
    EXPECT_EQ(SimpleFrameElement(time), esfeTime);
    EXPECT_TRUE(SimpleFrameFits(time, 8, 4));
    // Style 1 picks time format 1 and re-centres the time for its new width, pictogram included.
    ApplySimpleStyle(time, 1, 128, 32);
    EXPECT_EQ(time.TimeFormat, 1);
    const QSize withIcon = ElementPictureSize(time, esfeTime);
    EXPECT_EQ(time.TimeX, (128 - withIcon.width()) / 2);
    // Removing the pictogram clears the date, drops TimeShown to 1 and re-centres the time both
    // ways for its narrower picture.
    SetSimplePictogram(time, false, 128, 32);
    EXPECT_EQ(time.TimeShown, 1);
    EXPECT_EQ(time.DateShown, 0);
    const QSize without = ElementPictureSize(time, esfeTime);
    EXPECT_EQ(time.TimeX, (128 - without.width()) / 2);
    EXPECT_EQ(time.TimeY, (32 - without.height()) / 2);
    SetSimplePictogram(time, true, 128, 32);
    EXPECT_EQ(time.TimeShown, 2);
}

namespace {
class BackgroundTest : public testing::Test
{
protected:
    // Fills the size helper for a display of width by height pixels and hands it to the generator.
    // It also resets the background to a solid marker colour, so each build can be checked for
    // leaving it untouched.
    void Display(int width, int height, uint8_t kind)
    {
        size.Width = width / 16;
        size.Height = height / 16;
        size.PixelWidth = width;
        size.PixelHeight = height;
        size.DisplayType = kind;
        size.BoardType = ebtTVX20;
        generator.SetDisplayGeometry(&size);
        background = Solid(width, height, 0x123456);
    }
    // Saves the image under the temporary directory and returns its path; a failed save fails the
    // test.
    QString Picture(const QImage &image, const char *name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
    // size is declared before generator, so it is destroyed after the generator that was given its
    // address.
    TSizeHelper size;
    TEffectGenerator generator;
    TBitmap24 background;
};
} // namespace

TEST_F(BackgroundTest, GradientColourAndPicture)
{
    Display(64, 32, edtRectangle);
    TBackgroundSettings s;
    s.Color1 = 0x0000FF;
    s.Color2 = 0xFF0000;
    for (uint8_t direction : {0, 1, 2}) {
        s.GradientDirection = direction;
        ASSERT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtRectangle));
        // Only left-to-right puts Color2 in the top-right corner; directions 0 and 2 keep Color1
        // there.
        const bool across = direction == GradientLeftToRight;
        EXPECT_EQ(background.Pixel(0, 0), s.Color1) << int(direction);
        EXPECT_EQ(background.Pixel(63, 31), s.Color2) << int(direction);
        EXPECT_EQ(background.Pixel(63, 0), across ? s.Color2 : s.Color1) << int(direction);
    }
    EXPECT_EQ(ShownGradientDirection(0), GradientTopToBottom);
    EXPECT_EQ(ShownGradientDirection(1), GradientLeftToRight);

    s.Type = SpecialBackgroundColor;
    s.Color3 = 0x00FF00;
    ASSERT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtRectangle));
    EXPECT_EQ(background, Solid(64, 32, 0x00FF00));

    // A picture of the display's size is copied 1:1, even when stretched.
    QImage exact(64, 32, QImage::Format_RGB888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            exact.setPixel(x, y, qRgb(x * 4, y * 8, 200));
    s.Type = SpecialBackgroundPicture;
    // Display mode 2 copies a picture of exactly the display's size pixel for pixel.
    s.PictureDisplayMode = 2;
    s.PicturePath = Picture(exact, "exact.png");
    ASSERT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtRectangle));
    TBitmap24 expected;
    ASSERT_TRUE(expected.FromImage(exact));
    EXPECT_EQ(background, expected);

    // A small picture centred on the chooser's colour; the generator's own work bitmap is kept.
    const TBitmap24 work = generator.WorkBitmap;
    QImage small(4, 2, QImage::Format_RGB888);
    small.fill(qRgb(255, 255, 255));
    // Display mode 4 centres the picture on PictureBackground.
    s.PictureDisplayMode = 4;
    s.PictureBackground = 0x000080;
    s.PicturePath = Picture(small, "small.png");
    ASSERT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtRectangle));
    EXPECT_EQ(background.Pixel(0, 0), 0x000080u);
    // The 4x2 picture sits at ((64 - 4) / 2, (32 - 2) / 2) = (30, 15), so it covers x 30..33 and y
    // 15..16; (34, 16) lies just past it.
    EXPECT_EQ(background.Pixel(30, 15), 0xFFFFFFu);
    EXPECT_EQ(background.Pixel(34, 16), 0x000080u);
    EXPECT_EQ(generator.WorkBitmap, work);
}

TEST_F(BackgroundTest, MissingOrBrokenPictureKeepsTheBackgroundAndACrossLosesItsCorners)
{
    Display(48, 48, edtRectangle);
    TBackgroundSettings s;
    s.Type = SpecialBackgroundPicture;
    // With no picture chosen, the build reports success and leaves the background as it was.
    EXPECT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtRectangle));
    EXPECT_EQ(background, Solid(48, 48, 0x123456)) << "no picture chosen";

    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // An unreadable file and a missing file both fail the build without touching the background.
    for (const QString &path : {broken.fileName(), dir.filePath("gone.png")}) {
        s.PicturePath = path;
        EXPECT_FALSE(BuildSpecialFrameBackground(background, s, generator, edtRectangle))
            << path.toStdString();
        EXPECT_EQ(background, Solid(48, 48, 0x123456)) << path.toStdString();
    }

    Display(48, 48, edtCross);
    s.Type = SpecialBackgroundColor;
    s.Color3 = 0xFFFFFF;
    ASSERT_TRUE(BuildSpecialFrameBackground(background, s, generator, edtCross));
    // On a 48x48 cross, each 16x16 corner square, up to (15, 15), is set to 0.
    for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}, {15, 15}})
        EXPECT_EQ(background.Pixel(x, y), 0u) << x << "," << y;
    // The arms of the cross, from x or y 16 to 31, take the chosen colour.
    for (auto [x, y] : {std::pair{16, 0}, {24, 24}, {0, 16}, {47, 31}})
        EXPECT_EQ(background.Pixel(x, y), 0xFFFFFFu) << x << "," << y;
}
