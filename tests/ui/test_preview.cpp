// The preview player on a composition of the data module, with a fixed clock.

#include "ui/FR_Preview.h"

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "core/forms/Udrawnicons.h"
#include "generation/Uspecialframedrawing.h"
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFixedClock.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSolidBitmap.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Drives the preview player TfPreview on spots of a composition, using hand-made frames and a
// fixed clock. Tick advances that clock and fires the player's timer directly, so each test
// decides when frames change without real waiting. Shown then reads the displayed colour back from
// the preview image. Frame builds solid W by H frames of one colour value. Tests bind a spot with
// SetSpot, then use Play, Pause, Stop, zoom and grid actions through the form's named children.
constexpr int W = 64, H = 32;

template <typename T> T *Child(QWidget &form, const char *name)
{
    // findChild returns null when no child has the name.
    return form.findChild<T *>(QString::fromLatin1(name));
}

TFrm Frame(uint32_t color, uint32_t time)
{
    TFrm frame(W * H, time);
    const TBitmap24 solid = Solid(W, H, color);
    // The frame's pixel buffer holds three bytes per LED, 6144 for 64 by 32, which is exactly the
    // solid bitmap's byte count.
    std::copy(solid.Bits(), solid.Bits() + solid.ByteCount(), frame.Pixels.begin());
    return frame;
}

class PreviewTest : public testing::Test
{
protected:
    PreviewTest()
    {
        dm.StartAborted = true;
        dm.LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        dm.SpecialFrameDrawing->SetClock(clock);
        dm.Composition.Size.PixelWidth = W;
        dm.Composition.Size.PixelHeight = H;
        // Three empty spots are added. Showing the form at 720 by 520 gives its view a size for
        // the fitted zoom.
        for (int i = 0; i < 3; ++i)
            dm.Composition.AddSpot();
        preview.SetClock(clock);
        preview.resize(720, 520);
        preview.show();
    }
    ~PreviewTest() override { dm.SpecialFrameDrawing->SetClock(SystemClock()); }

    TSpot &Spot(int i) { return dm.Composition.Spots[size_t(i)]; }
    const QImage &Picture() { return Child<TPreviewImage>(preview, "imgPreview")->Image(); }
    QTimer *Timer() { return preview.findChild<QTimer *>(QStringLiteral("Timer")); }
    // The timer's end, as the event loop would deliver it after the clock moved on.
    void Tick(int afterMs)
    {
        clock.Advance(afterMs);
        // Invoked on this thread, the signal runs the player's slot before Tick returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(Timer(), "timeout"));
    }
    void Trigger(const char *action) { Child<QAction>(preview, action)->trigger(); }
    // The target must lie within the player's bounds of 1 to 20, since clicks past a bound leave
    // the zoom unchanged.
    void SetZoom(int zoom)
    {
        while (preview.Zoom() > zoom)
            Child<QToolButton>(preview, "btnZoomOut")->click();
        while (preview.Zoom() < zoom)
            Child<QToolButton>(preview, "btnZoomIn")->click();
    }
    // The colour value shown, read at the centre of an LED where no grid darkens it.
    uint32_t Shown()
    {
        // At zoom z the LED at (32, 16) starts at pixel 32z, 16z, so adding z / 2 samples its
        // centre. Red is packed into the low byte to match the frame colour values.
        const int z = preview.Zoom();
        const QRgb px = Picture().pixel(W / 2 * z + z / 2, H / 2 * z + z / 2);
        return uint32_t(qRed(px) | qGreen(px) << 8 | qBlue(px) << 16);
    }

    TEnglishDM dm;
    TFixedClock clock;
    TfPreview preview;
};
} // namespace

// Waits follow a fixed schedule rather than being counted from each tick. A 0-ms frame counts as
// 17 ms, so frame 2 ends 100 + 200 + 17 = 317 ms after the start; the tick at 305 leaves 12.
TEST_F(PreviewTest, PlaysFrameByFrameEachForItsOwnTimeAndLoops)
{
    Spot(1).Frames = {Frame(0xFF0000, 100), Frame(0x00FF00, 200), Frame(0x0000FF, 0)};
    preview.SetSpot(&dm.Composition, 1);
    EXPECT_EQ(Child<QLabel>(preview, "lbFrameCount")->text(), "Number of frames: 3");
    EXPECT_EQ(Shown(), 0u);
    preview.Play();
    EXPECT_EQ(Shown(), 0xFF0000u);
    EXPECT_EQ(Timer()->interval(), 100);
    Tick(100);
    EXPECT_EQ(Shown(), 0x00FF00u);
    EXPECT_EQ(Timer()->interval(), 200);
    // A late tick shortens the next wait, so lateness does not add up over the frames...
    Tick(205);
    EXPECT_EQ(Shown(), 0x0000FFu);
    EXPECT_EQ(Timer()->interval(), 12); // a 0-ms frame stands 17 ms, 5 of them already gone
    // ...and a stall starts the schedule again instead of rushing through what it missed.
    Tick(500);
    // The tick at 805 is far past frame 0's end at 417, so timing restarts there with a full 100
    // ms.
    EXPECT_EQ(Shown(), 0xFF0000u);
    EXPECT_EQ(Timer()->interval(), 100);
    EXPECT_EQ(Child<QSlider>(preview, "tbFrames")->value(), 1);
    // A tick later than a whole frame is made up at once.
    Tick(150);
    // Counting from that restart, the tick at 150 left 150 ms of frame 1. This tick, at 390, is
    // past frame 2's end at 317, so frame 2 is shown with no wait.
    Tick(240);
    EXPECT_EQ(Shown(), 0x0000FFu);
    EXPECT_EQ(Timer()->interval(), 0);
    Tick(0);
    EXPECT_EQ(Shown(), 0xFF0000u);
    // Frame 0 ends at 317 + 100 = 417, which is 27 ms after 390.
    EXPECT_EQ(Timer()->interval(), 27);
}

// Frame times are clamped to at least 17 ms and at most 65535 ms.
TEST_F(PreviewTest, FrameTimesAreBoundedAndNoFrameSpinsTheLoop)
{
    Spot(0).Frames = {Frame(0x101010, 0), Frame(0x202020, 1), Frame(0x303030, 100000)};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    EXPECT_EQ(Timer()->interval(), 17);
    Tick(17);
    EXPECT_EQ(Timer()->interval(), 17);
    Tick(17);
    EXPECT_EQ(Timer()->interval(), 65535);

    // On the real clock, 0- and 1-ms frames tick at most once every 17 ms.
    preview.SetClock(SystemClock());
    // On the real clock a 300 ms event loop checks that the 17 ms floor holds with live timers;
    // one extra tick is allowed.
    Spot(0).Frames = {Frame(0x101010, 0), Frame(0x202020, 1)};
    preview.SetSpot(&dm.Composition, 0);
    int ticks = 0;
    QObject::connect(Timer(), &QTimer::timeout, &preview, [&] { ++ticks; });
    QElapsedTimer elapsed;
    elapsed.start();
    preview.Play();
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    preview.Pause();
    EXPECT_LE(ticks, int(elapsed.elapsed() / 17) + 1);
    EXPECT_FALSE(preview.IsPlaying());
}

// A spot with no frames gives a black picture at the current zoom. The check masks off alpha and
// samples every seventh pixel.
TEST_F(PreviewTest, EmptySpotShowsBlackAndPlayChangesNothing)
{
    preview.SetSpot(&dm.Composition, 2);
    const QImage before = Picture().copy();
    EXPECT_EQ(before.size(), QSize(W, H) * preview.Zoom());
    for (int y = 0; y < before.height(); y += 7)
        for (int x = 0; x < before.width(); x += 7)
            ASSERT_EQ(before.pixel(x, y) & 0xFFFFFF, 0u);
    Trigger("acPlay");
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Child<QLabel>(preview, "lbFrameCount")->text(), "Number of frames: 0");
}

TEST_F(PreviewTest, FrameOfTheWrongByteCountShowsBlack)
{
    // Frames one pixel short or one byte long are not drawn; black is shown instead, whether the
    // frame is special or not.
    TFrm shortFrame = Frame(0xFFFFFF, 100);
    shortFrame.Pixels.resize(size_t(W) * H * 3 - 3); // a pixel short
    TFrm longFrame = Frame(0xFFFFFF, 100);
    longFrame.Pixels.push_back(0);
    longFrame.SetSpecial(true);
    Spot(0).Frames = {Frame(0x00FF00, 100), shortFrame, longFrame};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    EXPECT_EQ(Shown(), 0x00FF00u);
    Tick(100);
    EXPECT_EQ(Shown(), 0u);
    Tick(100);
    EXPECT_EQ(Shown(), 0u);
}

TEST_F(PreviewTest, DisplaySizeNoPictureCanHoldShowsNothing)
{
    // A composition file may declare any size; no frame of it fits, and nothing is allocated.
    dm.Composition.Size.PixelWidth = 30000;
    dm.Composition.Size.PixelHeight = 20000;
    Spot(0).Frames = {Frame(0x00FF00, 100)};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    Tick(100);
    Child<QToolButton>(preview, "btnZoomIn")->click();
    EXPECT_TRUE(Picture().isNull());
}

TEST_F(PreviewTest, ZoomFitsTheViewAndStaysWithinOneToTwenty)
{
    // The zoom is the largest whole factor that fits both sides, capped at 20. Here 450 / 32
    // allows 14 but the width allows only 10. For the 2 by 2 display, 2000 / 2 would give 1000,
    // capped to 20.
    EXPECT_EQ(TPreviewCanvas::FittedZoom(QSize(64, 32), QSize(700, 450)), 10); // 11 x 64 = 704
    EXPECT_EQ(TPreviewCanvas::FittedZoom(QSize(64, 32), QSize(64, 32)), 1);
    EXPECT_EQ(TPreviewCanvas::FittedZoom(QSize(2, 2), QSize(2000, 2000)), 20);

    Spot(0).Frames = {Frame(0x00FF00, 100)};
    preview.SetSpot(&dm.Composition, 0);
    auto *view = Child<QScrollArea>(preview, "scbPreview");
    EXPECT_EQ(preview.Zoom(), TPreviewCanvas::FittedZoom(QSize(W, H), view->maximumViewportSize()));
    EXPECT_GT(preview.Zoom(), 1);
    SetZoom(20);
    // Clicking past either end leaves the zoom where it is.
    Child<QToolButton>(preview, "btnZoomIn")->click();
    EXPECT_EQ(preview.Zoom(), 20);
    EXPECT_EQ(Child<QLabel>(preview, "lbZoom")->text(), "20x");
    SetZoom(1);
    Child<QToolButton>(preview, "btnZoomOut")->click();
    EXPECT_EQ(preview.Zoom(), 1);
    EXPECT_EQ(Picture().size(), QSize(W, H));
    // A resize fits the zoom again.
    preview.resize(300, 250);
    EXPECT_EQ(preview.Zoom(), TPreviewCanvas::FittedZoom(QSize(W, H), view->maximumViewportSize()));
}

// Each output pixel is the colour's channel blended toward black by the grid tile's alpha at x mod
// z, y mod z within its LED; at zoom 1 the alpha is taken as 0 for any grid. With red in the low
// byte, 0x80C0FF is red FF, green C0 and blue 80.
TEST_F(PreviewTest, GridsDarkenEachEnlargedLedByTheirTile)
{
    const QImage resource(QStringLiteral(":/pictures/ID_PREVIEW_MASK"));
    // The player takes the sheet as the build decoded it.
    ASSERT_EQ(DrawnPictures(PreviewGridSheetName).size(), 1u);
    EXPECT_EQ(DrawnPictures(PreviewGridSheetName)[0]->Image(),
              resource.convertToFormat(QImage::Format_ARGB32));
    const TPreviewCanvas sheet(resource);
    const uint32_t color = 0x80C0FF;
    Spot(0).Frames = {Frame(color, 100)};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    auto expectGrid = [&](int grid, const char *what) {
        const int z = preview.Zoom();
        const QImage &picture = Picture();
        ASSERT_EQ(picture.size(), QSize(W, H) * z) << what;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int a = z > 1 ? sheet.TileAlpha(grid, z, x % z, y % z) : 0;
                const QRgb want =
                    qRgb(BlendChannel(0, 0xFF, a), BlendChannel(0, 0xC0, a), BlendChannel(0, 0x80, a));
                ASSERT_EQ(picture.pixel(x, y), want) << what << " at " << x << "," << y;
            }
    };
    // Grid 4 from the start; at zoom 1 no grid at all, at zoom 2 the zoom-2 tile.
    SetZoom(3);
    expectGrid(4, "grid 4 zoom 3");
    SetZoom(1);
    expectGrid(4, "zoom 1");
    SetZoom(2);
    expectGrid(4, "grid 4 zoom 2");
    Trigger("miGrid1");
    expectGrid(1, "grid 1 zoom 2");
    Trigger("miGridOff");
    expectGrid(0, "no grid");
    EXPECT_NE(sheet.TileAlpha(2, 7, 6, 6), sheet.TileAlpha(2, 7, 3, 3)); // the sheet has patterns
}

TEST_F(PreviewTest, SpecialFramesGetTheirElementsInOrderOverTheBackground)
{
    TFrm plain = Frame(0x203040, 500);
    TFrm all = plain;
    all.SetSpecial(true);
    TSpecialFrame &sf = *all.SpecialFrame;
    sf.TimeShown = sf.DateShown = sf.TempShown = 2;
    sf.ClockStyle = 3;
    LayoutSpecialFrameClock(sf, W, H);
    sf.TimeSize = sf.DateSize = sf.TempSize = 1;
    sf.DateX = 30, sf.TempY = 20, sf.TimeX = 20, sf.TimeY = 8;
    sf.ElementOrder = 0b00011011; // clock first, time last
    TFrm hidden = plain;
    hidden.SetSpecial(true);
    Spot(0).Frames = {all, hidden};
    preview.SetSpot(&dm.Composition, 0);
    Trigger("miGridOff");
    SetZoom(1);
    preview.Play();

    // The four elements are drawn over the same background in the order the element order asks
    // for. The not-equal check makes sure they drew something. The second frame, special but left
    // as SetSpecial made it, shows the background alone.
    TBitmap24 expected = Solid(W, H, 0x203040);
    TSpecialFrameDrawing &drawing = *dm.SpecialFrameDrawing;
    drawing.DrawSpecialFrameClock(expected, sf, false);
    drawing.DrawSpecialFrameTemperature(expected, sf, false);
    drawing.DrawSpecialFrameDate(expected, sf, false);
    drawing.DrawSpecialFrameTime(expected, sf, false);
    EXPECT_EQ(Picture(), expected.ToImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(expected, Solid(W, H, 0x203040));
    Tick(500);
    EXPECT_EQ(Picture(), Solid(W, H, 0x203040).ToImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PreviewTest, StopPauseAndTheTrackBar)
{
    // Pause keeps the current frame and Stop returns to frame 0. Moving the track bar stops
    // playback and shows that frame; playing on from frame 3 wraps to frame 0 after its 100 ms.
    Spot(0).Frames = {Frame(0x110000, 100), Frame(0x220000, 100), Frame(0x330000, 100), Frame(0x440000, 100)};
    preview.SetSpot(&dm.Composition, 0);
    auto *track = Child<QSlider>(preview, "tbFrames");
    EXPECT_EQ(track->maximum(), 3);
    preview.Play();
    Tick(100);
    Trigger("acPause");
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(Shown(), 0x220000u);
    Trigger("acStop");
    EXPECT_EQ(Shown(), 0x110000u);
    EXPECT_EQ(track->value(), 0);
    preview.Play();
    track->setValue(3); // the operator moves the track bar
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(Shown(), 0x440000u);
    preview.Play();
    EXPECT_EQ(Shown(), 0x440000u);
    Tick(100);
    EXPECT_EQ(Shown(), 0x110000u);
}

TEST_F(PreviewTest, ChangingSpotsAndFramesWhilePlayingIsSafe)
{
    for (int i = 0; i < 3; ++i)
        Spot(i).Frames = {Frame(0x010000u * uint32_t(i + 1), 50), Frame(0x000100u, 50), Frame(0x000001u, 50)};
    preview.SetSpot(&dm.Composition, 2);
    preview.Play();
    Tick(50);
    // The spot it plays is deleted without unbinding: the index no longer names a spot.
    dm.Composition.DeleteSpot(2);
    Tick(50);
    EXPECT_FALSE(preview.IsPlaying());
    // The frames of the spot it plays shrink under it: the next tick starts over.
    preview.SetSpot(&dm.Composition, 1);
    preview.Play();
    Tick(50);
    // With one frame left, the next tick shows spot 1's frame 0, 0x020000; with none left,
    // playback stops on black.
    Spot(1).Frames.resize(1);
    Tick(50);
    EXPECT_EQ(Shown(), 0x020000u);
    Spot(1).Frames.clear();
    Tick(50);
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(Shown(), 0u);
    // Unbound while spots are added and deleted, then bound again: the timer plays on.
    Spot(0).Frames = {Frame(0x00FF00, 50)};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    // Unbinding does not stop the timer. After 20 spots are added and 5 deleted, binding spot 0
    // again shows its frame on the next tick.
    preview.SetSpot(nullptr);
    for (int i = 0; i < 20; ++i)
        dm.Composition.AddSpot();
    for (int i = 0; i < 5; ++i)
        dm.Composition.DeleteSpot(3);
    preview.SetSpot(&dm.Composition, 0);
    Tick(50);
    EXPECT_TRUE(preview.IsPlaying());
    EXPECT_EQ(Shown(), 0x00FF00u);
}

TEST_F(PreviewTest, ShowBitmapStopsPlaybackAndTheOwnerDrawsOverIt)
{
    Spot(0).Frames = {Frame(0x00FF00, 100)};
    preview.SetSpot(&dm.Composition, 0);
    preview.Play();
    QSize overlaySize;
    int paints = 0;
    // The overlay callback gets an image the size of the picture. Its white pixels let the picture
    // through and other pixels cover it, so the red band on rows 0 and 1 ends up on top.
    preview.OnPaintOverlay = [&](TfPreview *sender, QImage &overlay) {
        EXPECT_EQ(sender, &preview);
        overlaySize = overlay.size();
        ++paints;
        overlay.fill(Qt::white);
        QPainter p(&overlay);
        p.fillRect(0, 0, overlay.width(), 2, Qt::red);
    };
    Trigger("miGridOff");
    const TBitmap24 still = Solid(W, H, 0x0000FF);
    preview.ShowBitmap(still);
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(overlaySize, Picture().size());
    EXPECT_EQ(Picture().pixel(5, 1) & 0xFFFFFF, 0xFF0000u); // the owner's red line on top
    EXPECT_EQ(Shown(), 0x0000FFu);                          // white shows the picture
    // A zoom change calls the overlay again at the new picture size.
    SetZoom(preview.Zoom() - 1);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(overlaySize, Picture().size());
    EXPECT_EQ(Picture().pixel(5, 1) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(PreviewTest, PlayerControlsAndLanguage)
{
    auto *player = Child<QWidget>(preview, "pPlayer");
    auto *track = Child<QSlider>(preview, "tbFrames");
    EXPECT_TRUE(player->isVisible());
    EXPECT_TRUE(track->isVisible());
    // true shows the player but hides the track bar; false hides both.
    preview.SetPlayerVisible(true);
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(track->isVisible());
    preview.SetPlayerVisible(false);
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(track->isVisible());

    Spot(0).Frames = {Frame(0x00FF00, 100), Frame(0x00FF00, 100)};
    preview.SetSpot(&dm.Composition, 0);
    EXPECT_EQ(Child<QToolButton>(preview, "btnGrid")->toolTip(), "Show grid");
    EXPECT_EQ(Child<QAction>(preview, "miGridOff")->text(), "Turn off grid");
    dm.AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(dm.SetLanguage());
    // After SetLanguage, ApplyLanguage rewrites the tooltips, the action texts and the frame count
    // label in Polish.
    preview.ApplyLanguage();
    EXPECT_EQ(Child<QToolButton>(preview, "btnGrid")->toolTip(), QString::fromUtf8("Pokaż siatkę"));
    EXPECT_EQ(Child<QWidget>(preview, "spbZoom")->toolTip(), QString::fromUtf8("Powiększenie"));
    EXPECT_EQ(Child<QAction>(preview, "acStop")->text(), "Zatrzymaj");
    EXPECT_EQ(Child<QLabel>(preview, "lbFrameCount")->text(), "Liczba klatek: 2");
}

TEST_F(PreviewTest, Screenshots)
{
    // Runs only when PX5_SCREENSHOTS is set.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "PX5_SCREENSHOTS names no folder";
    const int fontId = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);
    // A text spot: the text moving in from the right over a gradient.
    for (int i = 0; i < 12; ++i) {
        // Twelve 100 ms frames move HELLO 6 pixels a frame in from the right edge over a vertical
        // gradient; the form is saved after eight ticks.
        TBitmap24 frame(W, H);
        QImage image = frame.Image();
        QPainter p(&image);
        QLinearGradient gradient(0, 0, 0, H);
        gradient.setColorAt(0, QColor(10, 30, 90));
        gradient.setColorAt(1, QColor(0, 0, 20));
        p.fillRect(image.rect(), gradient);
        p.setFont(QFont(family, 14, QFont::Bold));
        p.setPen(QColor(255, 210, 0));
        p.drawText(QRect(W - i * 6, 0, 200, H), Qt::AlignVCenter, QStringLiteral("HELLO"));
        p.end();
        TFrm f(W * H, 100);
        std::copy(frame.Bits(), frame.Bits() + frame.ByteCount(), f.Pixels.begin());
        Spot(0).Frames.push_back(f);
    }
    preview.resize(520, 360);
    preview.SetSpot(&dm.Composition, 0);
    SetZoom(4);
    preview.Play();
    for (int i = 0; i < 8; ++i)
        Tick(100);
    SaveScreenshot(&preview, QStringLiteral("preview_text_zoom4_grid"));

    // A special frame with clock, time, date and temperature over a gradient. The clock is laid
    // out in a 32 by 32 area and the text elements start from x 32.
    TFrm special(W * H, 1000);
    TBitmap24 background(W, H);
    GradientFill(background, {0, 0, W, H}, 0x502000, 0x100400, false);
    std::copy(background.Bits(), background.Bits() + background.ByteCount(), special.Pixels.begin());
    special.SetSpecial(true);
    TSpecialFrame &sf = *special.SpecialFrame;
    sf.ClockStyle = 3;
    LayoutSpecialFrameClock(sf, 32, 32);
    sf.TimeShown = 1, sf.DateShown = 1, sf.TempShown = 2;
    sf.TimeSize = 2, sf.TimeX = 32, sf.TimeY = 1;
    sf.DateSize = 1, sf.DateFormat = 3, sf.DateX = 34, sf.DateY = 12;
    sf.TempSize = 1, sf.TempX = 32, sf.TempY = 25;
    sf.TimeColor = TBGR::FromValue(0x00D0FF);
    sf.DateColor = TBGR::FromValue(0xFFFFFF);
    sf.TempColor = TBGR::FromValue(0x60FF60);
    Spot(1).Frames = {special};
    preview.SetSpot(&dm.Composition, 1);
    preview.Play();
    SaveScreenshot(&preview, QStringLiteral("preview_special_all_elements"));
}
