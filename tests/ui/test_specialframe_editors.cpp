// The simple and the advanced special-frame editors, driven through their controls with a fixed
// clock, and the one-call adding and editing that the main window uses.

#include "core/Ucolornames.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utspot.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFixedClock.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "ui/FR_SpecialFrameAdvanced.h"
#include "ui/FR_SpecialFrameSimple.h"
#include "ui/Uspecialframeeditors.h"
#include "ui/logic/Uspecialframebackground.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Ends of the vertical gradient the tests expect as the background of a new special frame.
constexpr uint32_t Top = 0x955901, Bottom = 0x462A01;

// Acts on the next modal window of the type once it shows, as an operator would.
template <class T> std::unique_ptr<QTimer> WhenShown(std::function<void(T &)> act)
{
    // Polls every 5 ms for an active modal widget of type T; the first one found stops the timer
    // before it is handed to act, so each poller acts once.
    auto poll = std::make_unique<QTimer>();
    QTimer *timer = poll.get();
    // The timer is also the connection's context, so destroying it through the returned pointer
    // ends the connection.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            act(*window);
        }
    });
    timer->start(5);
    // The caller must keep the returned timer alive across the call that opens the window; once it
    // is destroyed nothing answers.
    return poll;
}

void Press(QWidget &form, const char *action)
{
    // Actions are found by object name and triggered as a menu or shortcut would.
    Child<QAction>(form, action)->trigger();
}

// Picks a colour of the list as the operator does.
void PickColor(TColorBox *box, uint32_t color)
{
    // Entries of the box sit one past their place in StandardColors; activated is emitted by hand
    // because setCurrentIndex does not emit it, as a user's pick would.
    const auto &colors = StandardColors();
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].Color == color) {
            box->setCurrentIndex(int(i) + 1);
            emit box->activated(int(i) + 1);
            return;
        }
    // A colour missing from the list fails the test instead of picking nothing.
    ADD_FAILURE() << "no standard colour " << color;
}

void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // The event always names the left button as its cause; buttons gives the ones held, NoButton
    // on release.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class SpecialFrameEditorsTest : public testing::Test
{
protected:
    // Every test starts with the special-frame fonts loaded from the source tree, the fixed clock
    // in the drawing and a 64 by 32 rectangle display.
    SpecialFrameEditorsTest()
    {
        dm.StartAborted = true;
        dm.LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        dm.SpecialFrameDrawing->SetClock(clock);
        Display(64, 32);
    }
    // The system clock is put back so that later tests do not draw with the fixed one.
    ~SpecialFrameEditorsTest() override { dm.SpecialFrameDrawing->SetClock(SystemClock()); }

    // The size fields are written before SetDisplayGeometry, which is handed the same size object.
    void Display(int width, int height, uint8_t kind = edtRectangle)
    {
        TSizeHelper &size = dm.Composition.Size;
        size.PixelWidth = width;
        size.PixelHeight = height;
        size.DisplayType = kind;
        dm.Generator->SetDisplayGeometry(&size);
    }
    // A frame from the generator marked special; the tests then read and write its SpecialFrame.
    TFrm NewSpecialFrame()
    {
        TFrm frame = dm.Generator->NewFrame();
        frame.SetSpecial(true);
        return frame;
    }
    static QCheckBox *Box(QWidget &form, const char *name) { return Child<QCheckBox>(form, name); }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    TFixedClock clock;
};
} // namespace

TEST_F(SpecialFrameEditorsTest, EachSimpleTileAddsACentredFrameOfThreeSeconds)
{
    // The spot is tied to the composition's size, which the fixture set to 64 by 32.
    TSpot spot(&dm.Composition.Size);
    struct Tile
    {
        int tile, element;
        const char *caption;
    };
    for (const Tile t :
         {Tile{esftTemperature, esfeTemperature, "Special frame - temperature"},
          Tile{esftDate, esfeDate, "Special frame - date"}, Tile{esftTime, esfeTime, "Special frame - time"},
          Tile{esftClock, esfeClock, "Special frame - analog clock"}}) {
        QString caption;
        // Each AddSpecialFrame call opens a simple editor; the poller records its caption, saves a
        // screenshot and presses OK.
        auto answer = WhenShown<TfSpecialFrameSimple>([&](TfSpecialFrameSimple &editor) {
            caption = editor.windowTitle();
            SaveScreenshot(&editor, QStringLiteral("specialframe_simple_%1").arg(t.element));
            Press(editor, "acOk");
        });
        ASSERT_TRUE(AddSpecialFrame(nullptr, t.tile, &spot)) << t.caption;
        EXPECT_EQ(caption, t.caption);
        const TFrm &frame = spot.Frames.back();
        ASSERT_TRUE(frame.Special && frame.SpecialFrame) << t.caption;
        // The new frame lasts 3000 ms and its pixels are the Top-to-Bottom gradient over the whole
        // display.
        EXPECT_EQ(frame.Time, 3000u);
        EXPECT_TRUE(frame.PixelsFit(64 * 32));
        TBitmap24 gradient(64, 32);
        FillVerticalGradient(gradient, Top, Bottom);
        EXPECT_TRUE(std::equal(frame.Pixels.begin(), frame.Pixels.end(), gradient.Bits())) << t.caption;

        const TSpecialFrame &sf = *frame.SpecialFrame;
        // Only the tile's element is shown, every other one off.
        for (int e = 0; e < SpecialFrameElementCount; ++e)
            EXPECT_EQ(ElementShown(sf, e), e == t.element) << t.caption << " element " << e;
        const QSize size = ElementPictureSize(sf, t.element);
        TSpecialFrame copy = sf;
        // ElementFields is given a copy, so reading the position cannot touch the frame's own.
        const TElementFields fields = ElementFields(copy, t.element);
        const int16_t x = *fields.X, y = *fields.Y;
        // The element is centred on the display and clamped at 0: a picture 40 wide on the
        // 64-pixel display sits at x 12, one wider than the display at 0.
        EXPECT_EQ(x, std::max(0, (64 - size.width()) / 2)) << t.caption;
        EXPECT_EQ(y, std::max(0, (32 - size.height()) / 2)) << t.caption;
        EXPECT_FALSE(size.isEmpty()) << t.caption;
    }
    // Four tiles, four frames, and no message on the way.
    EXPECT_EQ(spot.GetFrameCount(), 4);
    EXPECT_TRUE(spot.IsModified());
    EXPECT_TRUE(presenter.Messages().empty());
    // The pictogram is on as the tiles ask.
    EXPECT_EQ(spot.Frames[2].SpecialFrame->TimeShown, 2);
    EXPECT_EQ(spot.Frames[3].SpecialFrame->ClockStyle, 1);
}

TEST_F(SpecialFrameEditorsTest, RefusalsComeBeforeAnyEditorOpens)
{
    bool opened = false;
    // Any modal dialog that opens counts; none should, since every refusal below comes first.
    auto cancel = WhenShown<QDialog>([&](QDialog &dialog) {
        opened = true;
        dialog.reject();
    });
    TSpecialFrame clock;
    clock.ClockStyle = 1;
    // On 128 by 16 the display is too low for the 23 by 23 clock, so NewFrame refuses with that
    // message.
    Display(128, 16);
    EXPECT_FALSE(TfSpecialFrameSimple::NewFrame(nullptr, clock));
    EXPECT_EQ(MessageTexts(presenter),
              QStringList{
                  "The display is too small for an analog clock: the clock needs at least 23 x 23 pixels."});

    TSpot spot(&dm.Composition.Size);
    presenter.Clear();
    // AddSpecialFrame refuses the clock tile on the same display with LngMessages[245], and a null
    // spot with its own message.
    EXPECT_FALSE(AddSpecialFrame(nullptr, esftClock, &spot));
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[245]});
    presenter.Clear();
    EXPECT_FALSE(AddSpecialFrame(nullptr, esftTime, nullptr));
    EXPECT_EQ(MessageTexts(presenter), QStringList{"Choose a spot before adding frames"});
    EXPECT_FALSE(opened);
    EXPECT_EQ(spot.GetFrameCount(), 0);
    // Nothing was added, so the spot has no frames and no modified mark.
    EXPECT_FALSE(spot.IsModified());
}

TEST_F(SpecialFrameEditorsTest, SimpleEditorStylesIconAndOk)
{
    Display(128, 32);
    TSpecialFrame date;
    date.DateShown = 2;
    // The editor gets 32 and 128, the display's height and width as set above.
    TfSpecialFrameSimple editor(nullptr, 32, 128, date);
    editor.show();
    auto *styles = Child<QListWidget>(editor, "lbStyles");
    // Ten entries, one per DateFormats text; row 0 is current at first.
    ASSERT_EQ(styles->count(), 10);
    EXPECT_EQ(styles->item(3)->text(), DateFormats[3]);
    EXPECT_EQ(styles->currentRow(), 0);

    // Choosing a row sets DateFormat and re-centres the date on the 128-pixel width by its picture
    // with the icon.
    styles->setCurrentRow(3);
    EXPECT_EQ(editor.SpecialFrame().DateFormat, 3);
    const TBitmap24 shown = editor.Preview();
    const QSize withIcon = ElementPictureSize(editor.SpecialFrame(), esfeDate);
    EXPECT_EQ(editor.SpecialFrame().DateX, (128 - withIcon.width()) / 2);
    // The box turns DateShown from 2 to 1; the date is re-centred on its new picture width and the
    // preview changes.
    Box(editor, "cbShowIcon")->click();
    EXPECT_EQ(editor.SpecialFrame().DateShown, 1);
    EXPECT_EQ(editor.SpecialFrame().DateX,
              (128 - ElementPictureSize(editor.SpecialFrame(), esfeDate).width()) / 2);
    EXPECT_NE(editor.Preview(), shown) << "redrawn without the pictogram";

    // With nothing selected OK refuses; a double click in the list is OK.
    styles->clearSelection();
    // With no selection OK shows one message and keeps the editor open.
    Press(editor, "acOk");
    EXPECT_EQ(MessageTexts(presenter), QStringList{"Choose an entry from the list!"});
    EXPECT_TRUE(editor.isVisible());
    QListWidgetItem *item = styles->item(7);
    const QRect cell = styles->visualItemRect(item);
    // A press precedes the double click, as a real double click sends; the double click accepts
    // with that row's format, 7.
    QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(styles->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.SpecialFrame().DateFormat, 7);
}

TEST_F(SpecialFrameEditorsTest, DrawingOrderFollowsTheList)
{
    TFrm frame = NewSpecialFrame();
    // A new frame starts with ElementOrder 228, in which the clock is drawn last.
    TfSpecialFrameAdvanced editor(nullptr, false, frame);
    editor.show();
    EXPECT_EQ(frame.SpecialFrame->ElementOrder, 228);
    // Raising a widget moves it to the end of its parent's children, so the last child named
    // img... is the one painted on top.
    auto topmost = [&editor] {
        // The image control painted last is the last of the display's children.
        QWidget *display = Child<QWidget>(editor, "pDisplay");
        QString last;
        for (QObject *child : display->children())
            if (child->objectName().startsWith("img"))
                last = child->objectName();
        return last;
    };
    EXPECT_EQ(topmost(), "imgClock");

    auto *list = Child<QListWidget>(editor, "lbElementOrder");
    // Row 0 moves down three places to the end; the fourth press has nowhere to go.
    list->setCurrentRow(0);
    for (int i = 0; i < 4; ++i) // the fourth press finds the entry already last
        Child<QToolButton>(editor, "btnOrderDown")->click();
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    EXPECT_EQ(entries, (QStringList{"Date", "Temperature", "Clock", "Time"}));
    // The new list order is stored as 147 and the time, now last, is on top.
    EXPECT_EQ(frame.SpecialFrame->ElementOrder, 147);
    EXPECT_EQ(topmost(), "imgTime");
    // Moving Time up one row gives the order ElementOrderFromList builds from the same list.
    Child<QToolButton>(editor, "btnOrderUp")->click();
    EXPECT_EQ(frame.SpecialFrame->ElementOrder,
              ElementOrderFromList({esfeDate, esfeTemperature, esfeTime, esfeClock}));
    // Dragging an entry within the list moves its row.
    ASSERT_TRUE(list->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
    // After the move Clock is first and Time is still last, so the time image stays on top.
    EXPECT_EQ(frame.SpecialFrame->ElementOrder,
              ElementOrderFromList({esfeClock, esfeDate, esfeTemperature, esfeTime}));
    EXPECT_EQ(topmost(), "imgTime");
    // Entries of elements that are off are greyed.
    EXPECT_TRUE(list->item(0)->font().italic());
    // The clock is off in a new frame, so its entry is italic until its box turns it on.
    Box(editor, "cbClockShow")->click();
    EXPECT_FALSE(list->item(0)->font().italic());

    // An edited frame opens with its own order.
    TFrm edited = NewSpecialFrame();
    // An edited frame's own order 147 fills the list, Date first and Time last as above.
    edited.SpecialFrame->ElementOrder = 147;
    TfSpecialFrameAdvanced again(nullptr, true, edited);
    auto *list2 = Child<QListWidget>(again, "lbElementOrder");
    EXPECT_EQ(list2->item(0)->text(), "Date");
    EXPECT_EQ(list2->item(3)->text(), "Time");
}

TEST_F(SpecialFrameEditorsTest, DraggingPlacesElementsInWholeDisplayPixels)
{
    TFrm frame = NewSpecialFrame();
    TfSpecialFrameAdvanced editor(nullptr, false, frame);
    editor.show();
    // The time element is off in a new frame; turning it on shows its image.
    Box(editor, "cbTimeShow")->click();
    auto *image = Child<QWidget>(editor, "imgTime");
    ASSERT_TRUE(image->isVisible());
    // Scale is the screen size of one display pixel; more than one is needed to tell part of a
    // pixel from a whole one.
    const int scale = editor.Scale();
    ASSERT_GT(scale, 1);
    auto *box = Child<QWidget>(editor, "pbDisplay");
    // Each image sits at the paint box's corner plus its element's position times the scale.
    EXPECT_EQ(image->pos(),
              box->pos() + QPoint(frame.SpecialFrame->TimeX, frame.SpecialFrame->TimeY) * scale);

    // The pointer's place over the display, as the image sees it while it moves along.
    const QPoint grab(1, 1);
    // Press at the grab point, move halfway, release at the end; each point is turned into image
    // coordinates with the image's position at that moment, since the image moves while it is
    // dragged.
    auto drag = [&](QPoint by) {
        const QPoint start = image->pos() + grab;
        SendMouse(image, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        SendMouse(image, QEvent::MouseMove, start + by / 2 - image->pos(), Qt::LeftButton);
        SendMouse(image, QEvent::MouseButtonRelease, start + by - image->pos(), Qt::NoButton);
    };
    // A short move: one display pixel down and right, snapped from the paint box's edge.
    const int16_t x0 = frame.SpecialFrame->TimeX, y0 = frame.SpecialFrame->TimeY;
    // With scale 4 the move is 6 by 4 screen pixels, one and a half display pixels across and one
    // down; the result of one each way shows the half is dropped.
    drag(QPoint(scale + scale / 2, scale));
    EXPECT_EQ(frame.SpecialFrame->TimeX, x0 + 1);
    EXPECT_EQ(frame.SpecialFrame->TimeY, y0 + 1);
    EXPECT_EQ(image->pos(), box->pos() + QPoint(x0 + 1, y0 + 1) * scale);

    // Far to the right and above the top: the left edge stops at the display's right edge.
    drag(QPoint(5000, -5000));
    // The x stops at 64, the display's width, and y at 0.
    EXPECT_EQ(frame.SpecialFrame->TimeX, 64);
    EXPECT_EQ(frame.SpecialFrame->TimeY, 0);
    EXPECT_EQ(image->x(), box->x() + 64 * scale);

    // The pop-up menu's centring brings it back.
    const QSize size = ElementPictureSize(*frame.SpecialFrame, esfeTime);
    // The context menu event opens pmElement, which runs its own loop; the two zero timers fire
    // inside it, the first centring the element and the second closing the menu so sendEvent
    // returns.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), image->mapToGlobal(QPoint(1, 1)));
    QTimer::singleShot(0, &editor, [&editor] { Child<QAction>(editor, "miHorizontalAlign")->trigger(); });
    QTimer::singleShot(0, &editor, [&editor] { Child<QMenu>(editor, "pmElement")->close(); });
    QCoreApplication::sendEvent(image, &menu);
    // Centring uses the picture width: (64 - width) / 2, and the image moves with it.
    EXPECT_EQ(frame.SpecialFrame->TimeX, (64 - size.width()) / 2);
    EXPECT_EQ(image->x(), box->x() + frame.SpecialFrame->TimeX * scale);

    // Ctrl and the wheel change the scale; the pictures follow.
    QWidget *viewport = Child<QWidget>(editor, "pDisplay")->parentWidget();
    // One notch down with Ctrl held lowers the scale by one.
    QWheelEvent wheel(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    const int smaller = scale - 1;
    EXPECT_EQ(editor.Scale(), smaller);
    // The paint box, each image's place and its size all follow the new scale.
    EXPECT_EQ(box->size(), QSize(64, 32) * smaller);
    EXPECT_EQ(image->pos(),
              box->pos() + QPoint(frame.SpecialFrame->TimeX, frame.SpecialFrame->TimeY) * smaller);
    EXPECT_EQ(image->size(), size * smaller);
}

TEST_F(SpecialFrameEditorsTest, ClockColoursOpacityAndTheClockPage)
{
    Display(64, 64);
    TFrm frame = NewSpecialFrame();
    // ClockStyle 3 shows as row 2 of the shape list, so rows run one below the styles.
    frame.SpecialFrame->ClockStyle = 3;
    frame.SpecialFrame->ClockSize = 2;
    frame.SpecialFrame->ClockOpacity = 255;
    TfSpecialFrameAdvanced editor(nullptr, true, frame);
    editor.show();
    auto *pages = Child<QTabWidget>(editor, "pcOptions");
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(Child<QWidget>(editor, "tbClock"))));
    EXPECT_TRUE(Box(editor, "cbClockShow")->isChecked());
    EXPECT_EQ(Child<QComboBox>(editor, "cbClockShape")->currentIndex(), 2) << "the ellipse is kept";
    EXPECT_EQ(frame.SpecialFrame->ClockStyle, 3);
    auto *opacity = Child<QSlider>(editor, "tbOpacity");
    // Full opacity, 255, shows as 100 on the slider.
    EXPECT_EQ(opacity->value(), 100);

    PickColor(Child<TColorBox>(editor, "cbClockFrameColor"), 0xFF00FF);
    // The pick is stored as VisibleFuchsia, not as the list's own value.
    EXPECT_EQ(frame.SpecialFrame->ClockFrameColor.Value(), VisibleFuchsia);
    opacity->setValue(50);
    // 50 on the slider stores 50 * 255 / 100 with the fraction dropped, 127; 100 gives 255 again.
    EXPECT_EQ(frame.SpecialFrame->ClockOpacity, 127);
    opacity->setValue(100);
    EXPECT_EQ(frame.SpecialFrame->ClockOpacity, 255);

    // Off and on again takes the shape the list shows.
    Box(editor, "cbClockShow")->click();
    // Unticking stores style 0 but leaves the shape list as it was.
    EXPECT_EQ(frame.SpecialFrame->ClockStyle, 0);
    Child<QComboBox>(editor, "cbClockShape")->setCurrentIndex(1);
    Box(editor, "cbClockShow")->click();
    // Ticking again takes the list's row 1, style 2.
    EXPECT_EQ(frame.SpecialFrame->ClockStyle, 2);
    Child<QComboBox>(editor, "cbClockSize")->setCurrentIndex(4);
    // Row 4 of the size list stores ClockSize 5 and a clock width of 55, and the image grows to 55
    // by 55 display pixels.
    EXPECT_EQ(frame.SpecialFrame->ClockSize, 5);
    EXPECT_EQ(frame.SpecialFrame->ClockWidth, 55);
    EXPECT_EQ(Child<QWidget>(editor, "imgClock")->size(), QSize(55, 55) * editor.Scale());

    // A display under 32 pixels on either side gets no clock page.
    for (const QSize display : {QSize(31, 64), QSize(64, 31)}) {
        Display(display.width(), display.height());
        TFrm narrow = NewSpecialFrame();
        TfSpecialFrameAdvanced small(nullptr, false, narrow);
        auto *tabs = Child<QTabWidget>(small, "pcOptions");
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Child<QWidget>(small, "tbClock")))) << display.width();
    }
}

TEST_F(SpecialFrameEditorsTest, DefaultSettingsInEditModeKeepSizesFormatsAndPositions)
{
    TFrm frame = NewSpecialFrame();
    TSpecialFrame &sf = *frame.SpecialFrame;
    sf.TimeShown = 2;
    sf.TimeSize = 2;
    sf.TimeFormat = 1;
    sf.TimeX = 3;
    sf.TimeY = 4;
    sf.TimeColor = TBGR::FromValue(0x0000FF);
    sf.DateShown = 1;
    sf.DateSize = 1;
    sf.DateFormat = 8;
    sf.DateX = 20;
    sf.DateY = 22;
    sf.DateColor = TBGR::FromValue(0x00FF00);
    sf.ClockOpacity = 128;
    const TSpecialFrame before = sf;
    // The stored background colour differs from the default so the reset can be seen.
    dm.AppSettings.SpecialFrameSettings.Background.Color1 = 0x00FFFF;

    TfSpecialFrameAdvanced editor(nullptr, true, frame);
    editor.show();
    // Opening in edit mode keeps the shown states the frame had; DateShown 1 leaves the icon box
    // unticked.
    EXPECT_EQ(sf.TimeShown, 2);
    EXPECT_EQ(sf.DateShown, 1);
    EXPECT_FALSE(Box(editor, "cbDateIcon")->isChecked());
    // In edit mode the defaults reset only the colours: sizes, formats, shown states, opacity and
    // positions stay.
    Child<QPushButton>(editor, "btnDefaults")->click();

    for (auto [now, was] : {std::pair{sf.TimeSize, before.TimeSize},
                            {sf.TimeFormat, before.TimeFormat},
                            {sf.DateSize, before.DateSize},
                            {sf.DateFormat, before.DateFormat},
                            {sf.TimeShown, before.TimeShown},
                            {sf.DateShown, before.DateShown},
                            {sf.ClockOpacity, before.ClockOpacity}})
        EXPECT_EQ(now, was);
    EXPECT_EQ(QPoint(sf.TimeX, sf.TimeY), QPoint(3, 4));
    EXPECT_EQ(QPoint(sf.DateX, sf.DateY), QPoint(20, 22));
    EXPECT_EQ(sf.TimeColor.Value(), 0xFFFFFFu);
    EXPECT_EQ(sf.DateColor.Value(), 0xFFFFFFu);
    // Stored at once, as on OK, and the background is the default gradient.
    const auto &stored = dm.AppSettings.SpecialFrameSettings;
    EXPECT_EQ(stored.Background.Color1, 0x955901u);
    EXPECT_EQ(stored.Background.Type, SpecialBackgroundGradient);
    EXPECT_EQ(stored.TimeColor, 0xFFFFFFu);
    EXPECT_EQ(editor.Background().Pixel(0, 0), 0x955901u);
}

TEST_F(SpecialFrameEditorsTest, OkWithNothingShownAsksAndStoresTheLook)
{
    // A top-to-bottom gradient from Color1 to Color2, so the right end of row 0 has Color1 and row
    // 31 Color2.
    auto &settings = dm.AppSettings.SpecialFrameSettings;
    settings.Background.GradientDirection = GradientTopToBottom;
    settings.Background.Color1 = 0x0000FF;
    settings.Background.Color2 = 0xFF0000;
    TFrm frame = NewSpecialFrame();
    TfSpecialFrameAdvanced editor(nullptr, false, frame);
    editor.show();
    // The stored direction is the one shown and drawn: top to bottom.
    EXPECT_EQ(editor.Background().Pixel(63, 0), 0x0000FFu);
    EXPECT_EQ(editor.Background().Pixel(0, 31), 0xFF0000u);
    // The direction button turns it left to right, so the right end of row 0 takes Color2; the
    // swap puts Color2 on the left; the second swap and direction press restore the stored look.
    Child<QToolButton>(editor, "btnGradientDirection")->click();
    EXPECT_EQ(editor.Background().Pixel(63, 0), 0xFF0000u) << "left to right";
    Child<QToolButton>(editor, "btnSwapColors")->click();
    EXPECT_EQ(editor.Background().Pixel(0, 0), 0xFF0000u);
    Child<QToolButton>(editor, "btnSwapColors")->click();
    Child<QToolButton>(editor, "btnGradientDirection")->click();

    // No to the empty-frame question keeps the editor open and the flag set.
    presenter.Answer(eAnswer::No);
    Press(editor, "acOk");
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[237]);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(settings.EmptyFrameRepeatQuestion);

    // Yes with the tick accepts, clears the flag, fills the frame with the background and stores
    // the direction.
    presenter.Answer(eAnswer::Yes, true);
    Press(editor, "acOk");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(settings.EmptyFrameRepeatQuestion);
    EXPECT_TRUE(frame.PixelsFit(64 * 32));
    EXPECT_TRUE(std::equal(frame.Pixels.begin(), frame.Pixels.end(), editor.Background().Bits()));
    EXPECT_EQ(settings.Background.GradientDirection, GradientTopToBottom);

    // Not asked again.
    presenter.Clear();
    TFrm second = NewSpecialFrame();
    TfSpecialFrameAdvanced next(nullptr, false, second);
    // With the flag cleared a frame with nothing shown is accepted without a question.
    Press(next, "acOk");
    EXPECT_EQ(next.result(), QDialog::Accepted);
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(SpecialFrameEditorsTest, EditedFrameOfAnotherSizeGetsANewBackground)
{
    TSpot spot(&dm.Composition.Size);
    TFrm frame = NewSpecialFrame();
    // Ten pixels cannot fill 64 by 32, so the editor draws a new background.
    frame.Pixels.assign(10, 0x7F); // from a file of another display
    frame.SpecialFrame->TempShown = 1;
    spot.Frames.push_back(frame);
    // With a plain colour background Color3 is the colour drawn.
    dm.AppSettings.SpecialFrameSettings.Background.Type = SpecialBackgroundColor;
    dm.AppSettings.SpecialFrameSettings.Background.Color3 = 0x00FF00;

    auto cancel = WhenShown<TfSpecialFrameAdvanced>([](TfSpecialFrameAdvanced &editor) {
        EXPECT_EQ(editor.Background().Pixel(5, 5), 0x00FF00u);
        editor.reject();
    });
    // Cancel returns false and leaves the frame's ten pixels and the spot's mark as they were.
    EXPECT_FALSE(EditSpecialFrame(nullptr, spot, 0));
    EXPECT_EQ(spot.Frames[0].Pixels.size(), 10u) << "cancel keeps the frame as it was";
    EXPECT_FALSE(spot.IsModified());

    // OK after turning the date on returns true, marks the spot and gives the frame a full-size
    // background, keeping the temperature as it was.
    auto ok = WhenShown<TfSpecialFrameAdvanced>([](TfSpecialFrameAdvanced &editor) {
        Child<QCheckBox>(editor, "cbDateShow")->click();
        Child<QAction>(editor, "acOk")->trigger();
    });
    EXPECT_TRUE(EditSpecialFrame(nullptr, spot, 0));
    EXPECT_TRUE(spot.IsModified());
    const TFrm &edited = spot.Frames[0];
    EXPECT_TRUE(edited.PixelsFit(64 * 32));
    EXPECT_EQ(edited.SpecialFrame->DateShown, 2);
    EXPECT_EQ(edited.SpecialFrame->TempShown, 1);
    // The spot has only frame 0, so index 1 is refused.
    EXPECT_FALSE(EditSpecialFrame(nullptr, spot, 1));
}

TEST_F(SpecialFrameEditorsTest, PictureBackgroundAndAPictureThatNoLongerLoads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("back.png");
    // A uniform green picture of the display's size with display mode 2; Pixel reads it back as
    // 0x00C800.
    QImage picture(64, 32, QImage::Format_RGB888);
    picture.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(picture.save(path));
    auto &background = dm.AppSettings.SpecialFrameSettings.Background;
    background.Type = SpecialBackgroundPicture;
    background.PicturePath = path;
    background.PictureDisplayMode = 2;

    TFrm frame = NewSpecialFrame();
    TfSpecialFrameAdvanced editor(nullptr, false, frame);
    editor.show();
    const TBitmap24 green = editor.Background();
    EXPECT_EQ(green.Pixel(10, 10), 0x00C800u);

    // The file is damaged behind the chooser's back: the next rebuild reports it and keeps what
    // was there.
    QFile file(path);
    // Overwriting the file with text makes the next load fail.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("damaged");
    file.close();
    // Centring rebuilds the background; the failed load reports the path and keeps the previous
    // one.
    Child<QAction>(editor, "acCenter")->trigger();
    EXPECT_EQ(
        MessageTexts(presenter),
        QStringList{
            QStringLiteral("The picture %1 could not be loaded; the background stays as it was.").arg(path)});
    EXPECT_EQ(editor.Background(), green);
}

TEST_F(SpecialFrameEditorsTest, AdvancedEditorWithEveryElement)
{
    Display(96, 64);
    TFrm frame = NewSpecialFrame();
    TSpecialFrame &sf = *frame.SpecialFrame;
    // Every element on at its own place, size and format, the time in its own colour.
    sf.TimeShown = 2, sf.TimeSize = 2, sf.TimeX = 2, sf.TimeY = 2;
    sf.DateShown = 2, sf.DateSize = 1, sf.DateFormat = 2, sf.DateX = 50, sf.DateY = 3;
    sf.TempShown = 2, sf.TempSize = 2, sf.TempFormat = 1, sf.TempX = 40, sf.TempY = 52;
    sf.ClockStyle = 2, sf.ClockSize = 3, sf.ClockX = 4, sf.ClockY = 14;
    sf.TimeColor = TBGR::FromValue(0x00FFFF);
    TBitmap24 background(96, 64);
    FillVerticalGradient(background, Top, Bottom);
    // The frame carries the background's bytes, which the editor keeps since they fit the 96 by 64
    // display.
    frame.Pixels.assign(background.Bits(), background.Bits() + background.ByteCount());
    dm.AppSettings.SpecialFrameSettings.TimeShowFrame = true;

    TfSpecialFrameAdvanced editor(nullptr, true, frame);
    editor.show();
    for (const char *image : {"imgTime", "imgDate", "imgTemp", "imgClock"})
        EXPECT_TRUE(Child<QWidget>(editor, image)->isVisible()) << image;
    EXPECT_EQ(editor.Background(), background);
    const QImage before = Child<TElementImage>(editor, "imgClock")->Picture();
    // The fixed clock moves on a minute and the redraw timer's timeout is invoked by name, so the
    // clock picture changes without waiting for the timer.
    clock.Advance(60000);
    ASSERT_TRUE(QMetaObject::invokeMethod(Child<QTimer>(editor, "tmRedraw"), "timeout"));
    EXPECT_NE(Child<TElementImage>(editor, "imgClock")->Picture(), before) << "the clock runs";
    SaveScreenshot(&editor, "specialframe_advanced");
    // Screenshots of the clock page, the background page and its third background tab.
    auto *pages = Child<QTabWidget>(editor, "pcOptions");
    pages->setCurrentWidget(Child<QWidget>(editor, "tbClock"));
    SaveScreenshot(&editor, "specialframe_advanced_clock");
    pages->setCurrentWidget(Child<QWidget>(editor, "tbBackground"));
    SaveScreenshot(&editor, "specialframe_advanced_background");
    Child<QTabWidget>(editor, "pcBackground")->setCurrentIndex(2);
    SaveScreenshot(&editor, "specialframe_advanced_picture");
}
