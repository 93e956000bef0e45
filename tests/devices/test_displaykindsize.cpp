// Kind, module type and size: the rules without a window, then the form driven as the operator
// drives it.

#include "core/Uglobaldefs.h"
#include "devices/Udisplaykindsize.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// One shape together with what the rules must give for it: the module count, the surface, and
// whether the board limit is exceeded.
struct TShapeCase
{
    uint8_t kind;
    int width, height;
    uint8_t type;
    int modules;
    // Compared within 1e-5. A rectangle of 8 x 4 with ebtTVX20 is 32 modules at 0.1024 each, which
    // gives 3.2768.
    float surface;
    bool overLimit;
};
} // namespace

TEST(KindSizeRules, CountSurfaceAndBoardLimit)
{
    // Board dimensions are initialised first, since counts and surfaces are worked out from them.
    InitBoardDimensions();
    // The count is in modules, so 8 x 4 gives 32. A two-sided 4 x 4 also gives 32, counting both
    // faces, while its surface, 1.6384, is that of the 16 modules on one face. A cross of ebtTVX8
    // counts 5 whatever size it is given, as the 999 x 999 case shows.
    const TShapeCase cases[] = {
        {edtRectangle, 8, 4, ebtTVX20, 32, 3.2768f, false},       // 64 boards
        {edtRectangle, 9, 8, ebtTVX20, 72, 7.3728f, true},        // 144 boards
        {edtRectangleDouble, 4, 4, ebtTVX20, 32, 1.6384f, false}, // 2 x 32 boards
        {edtRectangleDouble, 5, 4, ebtTVX20, 40, 2.048f, false},  // 80 boards
        {edtRectangleDouble, 9, 4, ebtTVX20, 72, 3.6864f, true},  // 144 boards
        {edtRectangle, 4, 2, ebtTVX30, 8, 1.0f, false},
        {edtRectangle, 16, 8, ebtTVX30, 128, 16.0f, false}, // exactly the limit
        {edtCross, 3, 6, ebtTVX12, 10, 0.8f, false},
        {edtCross, 3, 3, ebtTVX20, 5, 0.512f, false},
        // Both faces of a two-sided cross count, the surface is that of one face.
        {edtCrossDouble, 3, 6, ebtTVX12, 20, 0.8f, false},
        {edtCrossDouble, 3, 3, ebtTVX8, 10, 0.32768f, false},
        // A cross is never limited, however large its modules' board count.
        {edtCross, 999, 999, ebtTVX8, 5, 0.f, false},
        {edtNone, 4, 4, ebtTVX20, 0, 0.f, false},
        {edtRectangle, 4, 4, ebtNone, 16, 0.f, false},
    };
    for (const TShapeCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.kind) << " " << c.width << "x" << c.height << " type " << int(c.type));
        EXPECT_EQ(ModuleCount(c.kind, c.width, c.height, c.type), c.modules);
        // The 999 x 999 cross is left out of the surface check, so its 0 is never compared.
        if (c.width < 999) {
            EXPECT_NEAR(DisplaySurface(c.kind, c.width, c.height, c.type), c.surface, 1e-5);
        }
        EXPECT_EQ(BoardLimitExceeded(c.kind, c.width, c.height, c.type), c.overLimit);
    }
    // CrossHeight gives a cross's fixed height for its module type; 6 holds also when there is no
    // type.
    EXPECT_EQ(CrossHeight(ebtTVX30), 6);
    EXPECT_EQ(CrossHeight(ebtNone), 6);
    EXPECT_EQ(CrossHeight(ebtTVX10), 3);
}

TEST(KindSizeRules, ConfirmChecksInOrder)
{
    InitBoardDimensions();
    // One Confirm attempt: the kind, the size fields as typed text, the module type, and the
    // message number and field the check must name. 0 and None mean the attempt passes.
    struct Case
    {
        uint8_t kind;
        const char *width, *height;
        uint8_t type;
        int message;
        eKindSizeField field;
    };
    // A missing module type is reported before any size, so ebtNone with a valid 8 x 4 names the
    // type. The width is checked next, empty or 0, then the height, 0 or 00. A width of 1000 is
    // refused as a width, and the board limit, checked last, is reported on the width field.
    const Case cases[] = {
        {edtRectangle, "8", "4", ebtTVX20, 0, eKindSizeField::None},
        {edtRectangle, "8", "4", ebtNone, 187, eKindSizeField::BoardType},
        {edtRectangle, "", "4", ebtTVX20, 205, eKindSizeField::Width},
        {edtRectangle, "0", "4", ebtTVX20, 205, eKindSizeField::Width},
        {edtRectangle, "4", "0", ebtTVX20, 204, eKindSizeField::Height},
        {edtRectangle, "4", "00", ebtTVX20, 204, eKindSizeField::Height},
        {edtRectangle, "1000", "1", ebtTVX30, 205, eKindSizeField::Width},
        {edtRectangle, "9", "8", ebtTVX20, 203, eKindSizeField::Width},
        {edtRectangleDouble, "9", "4", ebtTVX20, 203, eKindSizeField::Width},
        {edtCross, "3", "6", ebtTVX8, 0, eKindSizeField::None},
        // Without a kind the caller stores an unset kind; no limit applies.
        {edtNone, "999", "999", ebtTVX30, 0, eKindSizeField::None},
    };
    for (const Case &c : cases) {
        // CheckKindAndSize takes the size fields as text, just as the form reads them.
        const TKindSizeCheck check = CheckKindAndSize(c.kind, c.width, c.height, c.type);
        EXPECT_EQ(check.Message, c.message) << c.width << "x" << c.height;
        EXPECT_EQ(check.Field, c.field) << c.width << "x" << c.height;
    }
    // SizeFieldValue turns field text into a number: text that does not read as one gives 1, while
    // 0 stays 0 so that the check can refuse it.
    EXPECT_EQ(SizeFieldValue(""), 1);
    EXPECT_EQ(SizeFieldValue("x2"), 1);
    EXPECT_EQ(SizeFieldValue("0"), 0);
    EXPECT_EQ(SizeFieldValue("42"), 42);
}

namespace {
class KindSizeFormTest : public testing::Test
{
protected:
    // The C locale makes the surface label use a decimal point, as in 3.277; TearDown puts the
    // system locale back for the tests that follow.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Module types are listed with their enum value as item data, so the choice is made by
    // findData, not by position.
    static void ChooseType(TfDisplaysKindAndSize &form, uint8_t type)
    {
        auto *list = Child<QComboBox>(form, "cbBoardType");
        list->setCurrentIndex(list->findData(int(type)));
    }
    // Retypes the named line edit through the shared Retype helper.
    static void Retype(TfDisplaysKindAndSize &form, const char *edit, const char *text)
    {
        ::Retype(Child<QLineEdit>(form, edit), QString::fromLatin1(text));
    }
    static QLabel *Count(TfDisplaysKindAndSize &form) { return Child<QLabel>(form, "lbBoardCount"); }
    // The count's colour is its palette's WindowText: black while Confirm would pass, red when it
    // would refuse.
    static QColor CountColor(TfDisplaysKindAndSize &form)
    {
        return Count(form)->palette().color(QPalette::WindowText);
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
};
} // namespace

TEST_F(KindSizeFormTest, RectangleCountTurnsRedExactlyWhenConfirmRefuses)
{
    TfDisplaysKindAndSize form(nullptr, true);
    // SetValues takes width, height, kind and module type, in that order.
    form.SetValues(8, 4, edtRectangle, ebtTVX20);
    form.show();
    EXPECT_TRUE(Child<QRadioButton>(form, "rbRegular")->isChecked());
    EXPECT_EQ(Child<QComboBox>(form, "cbBoardType")->currentText(), "TVX 20");
    EXPECT_EQ(Count(form)->text(), "32");
    EXPECT_EQ(CountColor(form), QColor(Qt::black));
    // 3.2768 is shown with three decimals.
    EXPECT_EQ(Child<QLabel>(form, "lbSurf")->text(), "3.277");
    EXPECT_TRUE(form.Validate());
    EXPECT_TRUE(presenter.Messages().empty());
    SaveScreenshot(&form, "kindsize_rectangle_EN");

    // 9 x 8 gives 72 modules, which is 144 boards, over the limit.
    Retype(form, "edWidth", "9");
    Retype(form, "edHeight", "8");
    EXPECT_EQ(Count(form)->text(), "72");
    EXPECT_EQ(CountColor(form), QColor(Qt::red));
    Child<QAction>(form, "acOk")->trigger();
    // The refused Confirm leaves the result Rejected while the dialog stays open.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isVisible()) << "a refused Confirm keeps the dialog open";
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, "The entered dimensions are too big");
    // The width field gets the focus, since the check names it for a size over the limit.
    EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, "edWidth"));
    SaveScreenshot(&form, "kindsize_too_big_EN");

    // Two-sided: 5 x 4 fills 80 boards and passes, 9 x 4 fills 144.
    Child<QRadioButton>(form, "rb2Side")->click();
    Retype(form, "edWidth", "5");
    Retype(form, "edHeight", "4");
    EXPECT_EQ(Count(form)->text(), "40");
    EXPECT_EQ(CountColor(form), QColor(Qt::black));
    Retype(form, "edWidth", "9");
    EXPECT_EQ(CountColor(form), QColor(Qt::red));
    presenter.Clear();
    // Validate alone also reports the refusal, with one message.
    EXPECT_FALSE(form.Validate());
    EXPECT_EQ(presenter.Messages().size(), 1u);
    // Letters cannot be typed into a size.
    Retype(form, "edWidth", "a7");
    // The letter is dropped as it is typed and the digit is kept.
    EXPECT_EQ(Child<QLineEdit>(form, "edWidth")->text(), "7");
}

TEST_F(KindSizeFormTest, CrossTakesItsFixedSizeFromTheModuleType)
{
    TfDisplaysKindAndSize form(nullptr, true);
    form.show();
    // Choosing a cross hides the size group, since its width and height come from the module type.
    Child<QRadioButton>(form, "rbCross")->click();
    ChooseType(form, ebtTVX12);
    EXPECT_FALSE(Child<QGroupBox>(form, "gbSize")->isVisible());
    EXPECT_TRUE(Child<QGroupBox>(form, "gbSurface")->isVisible());
    // For ebtTVX12 the cross is 3 x 6 and counts 10 modules, with a surface of 0.800.
    EXPECT_EQ(form.GetWidth(), 3);
    EXPECT_EQ(form.GetHeight(), 6);
    EXPECT_EQ(Count(form)->text(), "10");
    EXPECT_EQ(Child<QLabel>(form, "lbSurf")->text(), "0.800");
    SaveScreenshot(&form, "kindsize_cross_EN");
    ChooseType(form, ebtTVX20);
    // ebtTVX20 gives the cross a height of 3 and 5 modules.
    EXPECT_EQ(form.GetHeight(), 3);
    EXPECT_EQ(Count(form)->text(), "5");
    EXPECT_EQ(form.GetKind(), edtCross);
    EXPECT_EQ(form.GetBoardType(), ebtTVX20);
    EXPECT_TRUE(form.Validate());
}

TEST_F(KindSizeFormTest, UnsetValuesShowOnlyTheKindsAndAZeroSizeIsRefused)
{
    TfDisplaysKindAndSize form(nullptr, true);
    // edtNone and ebtNone are passed as unset values; GetKind and GetBoardType then report -1, not
    // those enum values.
    form.SetValues(4, 4, edtNone, ebtNone);
    form.show();
    EXPECT_EQ(form.GetKind(), -1);
    EXPECT_EQ(form.GetBoardType(), -1);
    for (const char *name : {"rbRegular", "rb2Side", "rbCross", "rbCross2Side"})
        EXPECT_FALSE(Child<QRadioButton>(form, name)->isChecked()) << name;
    for (const char *name : {"gbBoardType", "gbSize", "gbSurface"})
        EXPECT_FALSE(Child<QGroupBox>(form, name)->isVisible()) << name;
    auto *list = Child<QComboBox>(form, "cbBoardType");
    // The list has no current item and shows its placeholder; it lists the types from item 0,
    // ebtTVX8, up to item 6.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), "Choose");
    EXPECT_EQ(list->itemText(0), "TVX 8");
    EXPECT_EQ(list->itemData(0).toInt(), ebtTVX8);
    EXPECT_EQ(list->itemText(6), "TVX 30");
    SaveScreenshot(&form, "kindsize_unset_EN");

    Child<QRadioButton>(form, "rbRegular")->click();
    EXPECT_TRUE(Child<QGroupBox>(form, "gbBoardType")->isVisible());
    // Confirm with a kind but no module type is refused, and the focus goes to the type list.
    Child<QAction>(form, "acOk")->trigger();
    EXPECT_EQ(form.focusWidget(), list);
    ChooseType(form, ebtTVX30);
    Retype(form, "edWidth", "0");
    Child<QAction>(form, "acOk")->trigger();
    Retype(form, "edWidth", "4");
    Retype(form, "edHeight", "0");
    Child<QAction>(form, "acOk")->trigger();
    // One message per refused Confirm, in the order the fields were tried: type, width, then
    // height.
    EXPECT_EQ(MessageTexts(presenter), QStringList({"Choose module type", "Specify the width of the display",
                                                    "Specify the size of the display"}));
    EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, "edHeight"));
    EXPECT_TRUE(form.isVisible());
    Retype(form, "edHeight", "2");
    Child<QAction>(form, "acOk")->trigger();
    // Once the height is 2, the 4 x 2 rectangle passes and the dialog is accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(KindSizeFormTest, SurfaceUsesTheOperatorsDecimalSeparator)
{
    // The Polish locale writes decimals with a comma, so 1.0 shows as 1,000; the fixture's
    // TearDown restores the system locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TfDisplaysKindAndSize form(nullptr, true);
    form.SetValues(4, 2, edtRectangle, ebtTVX30);
    EXPECT_EQ(Child<QLabel>(form, "lbSurf")->text(), "1,000");
}

TEST_F(KindSizeFormTest, DialogAndDockedPage)
{
    TfDisplaysKindAndSize dialog(nullptr, true);
    // The dialog opens at a fixed size of 532 by 342.
    EXPECT_EQ(dialog.size(), QSize(532, 342));
    EXPECT_EQ(dialog.windowTitle(), "Type and size");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnOk")->text(), "Confirm");
    dialog.show();
    // Escape closes the dialog as rejected.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    QWidget holder;
    // holder becomes the page's parent and deletes it along with itself; false builds the page
    // without its own window and buttons.
    auto *page = new TfDisplaysKindAndSize(&holder, false);
    holder.show();
    EXPECT_FALSE(page->isWindow());
    EXPECT_FALSE(Child<QWidget>(*page, "pBottom")->isVisibleTo(page));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible()) << "Esc belongs to the window that docks the page";

    // The language is switched through the data module's settings, and dialogs built afterwards
    // take the Polish texts.
    dm.AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(dm.SetLanguage());
    TfDisplaysKindAndSize polish(nullptr, true);
    polish.SetValues(6, 3, edtRectangleDouble, ebtTVX16);
    EXPECT_EQ(Child<QRadioButton>(polish, "rb2Side")->text(), "prostokąt - dwustronny");
    SaveScreenshot(&polish, "kindsize_double_PL");
    // SetValues on the same form turns it into a two-sided cross before the second screenshot.
    polish.SetValues(3, 6, edtCrossDouble, ebtTVX25);
    SaveScreenshot(&polish, "kindsize_cross_PL");
}
