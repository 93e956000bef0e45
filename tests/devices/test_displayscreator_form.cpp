// The new-display wizard on its real pages: the buttons of each page, the checks of the pages
// left, what the new display takes from each page, and the connection check and the address
// presentation it ends, against servers and the display simulator on 127.0.0.1.

#include "core/Uglobaldefs.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayList.h"
#include "devices/forms/FR_DisplaysCreator.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Each test has its own TEnglishDM and TRecordingPresenter. The presenter keeps every message the
// wizard shows, so the tests can check their count, kind and text.
class DisplaysCreatorTest : public testing::Test
{
protected:
    // The wizard's own buttons, not those that its pages hide.
    static QPushButton *Button(TfDisplaysCreator &wizard, const char *name)
    {
        // The search for pBottom covers only the wizard's direct children. Child then looks for
        // the button inside that panel.
        auto *bottom = wizard.findChild<QWidget *>(QStringLiteral("pBottom"), Qt::FindDirectChildrenOnly);
        return Child<QPushButton>(*bottom, name);
    }
    static void Next(TfDisplaysCreator &wizard)
    {
        QTest::mouseClick(Button(wizard, "btnNext"), Qt::LeftButton);
    }
    static void Previous(TfDisplaysCreator &wizard)
    {
        QTest::mouseClick(Button(wizard, "btnPrev"), Qt::LeftButton);
    }
    static void Finish(TfDisplaysCreator &wizard)
    {
        QTest::mouseClick(Button(wizard, "btnFinnish"), Qt::LeftButton);
    }
    // Prev, Next, Confirm as shown.
    static std::array<bool, 3> Shown(TfDisplaysCreator &wizard)
    {
        // The order matches the arrays in the tests; for example, {false, true, false} means that
        // only Next is shown.
        return {Button(wizard, "btnPrev")->isVisible(), Button(wizard, "btnNext")->isVisible(),
                Button(wizard, "btnFinnish")->isVisible()};
    }
    static void SetData(TfDisplaysCreator &wizard, const QString &name, const QString &ip,
                        const QString &port)
    {
        Retype(Child<QLineEdit>(wizard, "edDisplayName"), name);
        Retype(Child<QLineEdit>(wizard, "edIP"), ip);
        Retype(Child<QLineEdit>(wizard, "edPort"), port);
    }
    static void SetKindAndSize(TfDisplaysCreator &wizard, const char *kind, uint8_t boardType,
                               const char *width)
    {
        Child<QRadioButton>(wizard, kind)->click();
        auto *types = Child<QComboBox>(wizard, "cbBoardType");
        // The combo entry is found by its item data, the board type number, not by its text. If
        // findData returns -1, setCurrentIndex(-1) leaves no type chosen.
        types->setCurrentIndex(types->findData(int(boardType)));
        Retype(Child<QLineEdit>(wizard, "edWidth"), QString::fromLatin1(width));
    }
    static TfDisplayAdresses &Adresses(TfDisplaysCreator &wizard)
    {
        return *wizard.findChild<TfDisplayAdresses *>();
    }
    static void TypeAddress(TfDisplaysCreator &wizard, int column, int row, const char *address)
    {
        auto *grid = Child<QTableView>(wizard, "SG");
        // Column and row are 1-based, as on the grid. The click on the cell's centre selects the
        // cell, so the typed keys go into that cell.
        const QPoint at = grid->visualRect(grid->model()->index(row - 1, column - 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClicks(grid, address);
    }
    static QString GridAddress(TfDisplaysCreator &wizard, int column, int row)
    {
        auto *grid = Child<QTableView>(wizard, "SG");
        return grid->model()->index(row - 1, column - 1).data().toString();
    }
    // Brings a wizard from its first page to the addressing page of a one-sided rectangle.
    static void ToAdressPage(TfDisplaysCreator &wizard, const char *width = "2")
    {
        Next(wizard);
        // Only the first page's defaults are used. The second page gets a regular rectangle of
        // TVX10 modules with the given width.
        SetKindAndSize(wizard, "rbRegular", ebtTVX10, width);
        Next(wizard);
        ASSERT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgAdress);
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
};
} // namespace

TEST_F(DisplaysCreatorTest, ButtonsFollowThePageAndConfirmAddsTheFilledDisplay)
{
    std::optional<TPX5Display> created;
    {
        // The watcher runs this lambda on the modal wizard that CreateDisplay opens. Handled()
        // then tells how many times it ran.
        TModalWatcher<TfDisplaysCreator> watcher([&](TfDisplaysCreator &wizard) {
            EXPECT_EQ(wizard.windowTitle(), "Wizard");
            EXPECT_GE(wizard.width(), 800);
            EXPECT_GE(wizard.height(), 600);
            EXPECT_EQ(Button(wizard, "btnPrev")->text(), "Previous");
            EXPECT_EQ(Button(wizard, "btnNext")->text(), "Next");
            EXPECT_EQ(Button(wizard, "btnFinnish")->text(), "Confirm");
            EXPECT_EQ(Button(wizard, "btnCancel")->text(), "Cancel");
            EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgMain);
            // On the first page only Next is shown.
            EXPECT_EQ(Shown(wizard), (std::array{false, true, false}));
            EXPECT_EQ(Child<QLineEdit>(wizard, "edDisplayName")->text(), "Display");
            SaveScreenshot(&wizard, "creator_1_data");
            SetData(wizard, "Gate", "10.1.2.3", "4000");
            Next(wizard);

            EXPECT_EQ(Shown(wizard), (std::array{true, true, false}));
            SetKindAndSize(wizard, "rbRegular", ebtTVX10, "2");
            SaveScreenshot(&wizard, "creator_2_kind_size");
            Next(wizard);

            EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgAdress);
            EXPECT_EQ(Shown(wizard), (std::array{true, true, false}));
            // Only one of the 16 modules gets an address.
            TypeAddress(wizard, 1, 1, "123456");
            SaveScreenshot(&wizard, "creator_3_addressing");
            Next(wizard);
            // Missing addresses are a warning only.
            EXPECT_EQ(presenter.Messages().size(), 1u);
            EXPECT_TRUE(!presenter.Messages().empty() &&
                        presenter.Messages()[0].Kind == eMessageKind::Warning);

            EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgBrightness);
            // The last page swaps Next for Confirm.
            EXPECT_EQ(Shown(wizard), (std::array{true, false, true}));
            EXPECT_FALSE(Child<QWidget>(wizard, "btnSetBrightnessSensor")->isVisible());
            SaveScreenshot(&wizard, "creator_4_brightness");
            Finish(wizard);
            return true;
        });
        // CreateDisplay returns only after the lambda has pressed Confirm. The watcher's scope
        // closes before the display is checked.
        created = TfDisplaysCreator::CreateDisplay(nullptr);
        ASSERT_EQ(watcher.Handled(), 1);
    }
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->Name, "Gate");
    EXPECT_EQ(created->IP, "10.1.2.3");
    EXPECT_EQ(created->Port, 4000u);
    EXPECT_TRUE(created->HasGeometry(2, 1, edtRectangle, ebtTVX10));
    // A rectangle 2 wide of TVX10 modules has 16 boards. Board 0 keeps the typed address, and the
    // last board's address stays empty.
    ASSERT_EQ(created->Boards.size(), 16u);
    EXPECT_EQ(created->Boards[0].Adress, "123456");
    EXPECT_EQ(created->Boards[15].Adress, "");

    // Cancel on the second page makes CreateDisplay return no display.
    TModalWatcher<TfDisplaysCreator> cancel([](TfDisplaysCreator &wizard) {
        Next(wizard);
        QTest::mouseClick(Button(wizard, "btnCancel"), Qt::LeftButton);
        return true;
    });
    EXPECT_FALSE(TfDisplaysCreator::CreateDisplay(nullptr).has_value());
    EXPECT_EQ(cancel.Handled(), 1);
}

// From the display list's wizard button: Enter goes on to the next page, and on the last one it
// confirms, and the list takes the new display.
TEST_F(DisplaysCreatorTest, EnterGoesOnAndOnTheLastPageConfirms)
{
    // The list starts empty, so the display the wizard adds is at index 0.
    DM->Displays.clear();
    TfDisplayList list(nullptr);
    list.show();
    std::vector<int> pagesAfterEnter;
    bool closedByEnter = false;
    WhenShown<TfDisplaysCreator>([&](TfDisplaysCreator &wizard) {
        SetData(wizard, "Keys", "10.0.0.9", "2101");
        // Enter in the port field leaves the first page. The page index is recorded after each
        // Enter and compared after the wizard closes.
        QTest::keyClick(Child<QLineEdit>(wizard, "edPort"), Qt::Key_Return);
        pagesAfterEnter.push_back(wizard.PageIndex());
        SetKindAndSize(wizard, "rbRegular", ebtTVX10, "2");
        QTest::keyClick(Child<QLineEdit>(wizard, "edWidth"), Qt::Key_Return);
        pagesAfterEnter.push_back(wizard.PageIndex());
        // These guards keep a missed page from turning the clicks into actions on the wrong page.
        if (wizard.PageIndex() == TfDisplaysCreator::pgAdress)
            Next(wizard);
        if (wizard.PageIndex() == TfDisplaysCreator::pgBrightness)
            QTest::keyClick(Child<QWidget>(wizard, "Chart"), Qt::Key_Return);
        closedByEnter = !wizard.isVisible();
        // Whatever went wrong, the wizard must not hold the test.
        if (!closedByEnter)
            wizard.reject();
    });
    Child<QAction>(list, "acCreator")->trigger();
    EXPECT_EQ(pagesAfterEnter, (std::vector<int>{TfDisplaysCreator::pgSize, TfDisplaysCreator::pgAdress}));
    EXPECT_TRUE(closedByEnter);
    ASSERT_EQ(DM->Displays.size(), 1u);
    EXPECT_EQ(DM->Displays[0].Name, "Keys");
    EXPECT_TRUE(DM->Displays[0].HasGeometry(2, 1, edtRectangle, ebtTVX10));
}

// The first page is the display's basic data: Enter goes from the name to the address to the
// port, and only the port's Enter goes on to the next page, as it confirms in Basic data itself.
TEST_F(DisplaysCreatorTest, EnterOnTheFirstPageGoesFromFieldToField)
{
    DM->Displays.clear();
    TfDisplayList list(nullptr);
    list.show();
    QStringList steps;
    WhenShown<TfDisplaysCreator>([&](TfDisplaysCreator &wizard) {
        // Focus is set by hand before each Enter, so the recorded focus shows where that Enter
        // alone moved it.
        const auto step = [&](const char *field) {
            auto *edit = Child<QLineEdit>(wizard, field);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            const QWidget *focus = wizard.focusWidget();
            steps << QStringLiteral("%1: page %2, %3")
                         .arg(field)
                         .arg(wizard.PageIndex())
                         .arg(focus ? focus->objectName() : QString());
        };
        Retype(Child<QLineEdit>(wizard, "edDisplayName"), "Keys");
        step("edDisplayName");
        Retype(Child<QLineEdit>(wizard, "edIP"), "10.0.0.9");
        step("edIP");
        // Enter on the name and on the IP field only moved the focus. The checks that run on
        // leaving the page have not run, so no message has been shown.
        EXPECT_EQ(presenter.Messages().size(), 0u) << "no page was left, so no check ran";
        QTest::keyClick(Child<QLineEdit>(wizard, "edPort"), Qt::Key_Return);
        steps << QStringLiteral("edPort: page %1").arg(wizard.PageIndex());
        wizard.reject();
    });
    // The toolbar's own button for acCreator is clicked, not the action triggered, so the path a
    // user's click takes is tested.
    QWidget *button = Child<QToolBar>(list, "ToolBar1")->widgetForAction(Child<QAction>(list, "acCreator"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(steps, (QStringList{"edDisplayName: page 0, edIP", "edIP: page 0, edPort", "edPort: page 1"}));
    EXPECT_TRUE(DM->Displays.empty());
}

TEST_F(DisplaysCreatorTest, KindAndSizePageWithoutAModuleTypeStays)
{
    // An empty kind skips the radio click. In both cases no board type is chosen, and the page
    // refuses with an error.
    for (const char *kind : {"", "rbRegular"}) {
        presenter.Clear();
        TPX5Display display;
        TfDisplaysCreator wizard(nullptr, &display);
        wizard.show();
        Next(wizard);
        if (*kind)
            Child<QRadioButton>(wizard, kind)->click();
        Next(wizard);
        EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgSize) << kind;
        ASSERT_EQ(presenter.Messages().size(), 1u) << kind;
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
        EXPECT_EQ(presenter.Messages()[0].Text, "Choose module type");
        // A page that refuses leaves the display as it was.
        EXPECT_EQ(display.DisplayType, edtNone) << "nothing taken from a page that stays";
    }
}

TEST_F(DisplaysCreatorTest, AddressesSurviveARenameOnTheFirstPageAndAResizeReloadsThem)
{
    TPX5Display display;
    TfDisplaysCreator wizard(nullptr, &display);
    wizard.show();
    ToAdressPage(wizard);
    TypeAddress(wizard, 1, 1, "123456");

    // Two steps back lead through the kind-and-size page to the first page. Going forward again
    // passes the same size, so the grid keeps the typed address.
    Previous(wizard);
    Previous(wizard);
    EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgMain);
    SetData(wizard, "Renamed", "127.0.0.1", "2202");
    Next(wizard);
    Next(wizard);
    EXPECT_EQ(GridAddress(wizard, 1, 1), "123456");
    // The addresses are shown on the display as it is addressed now.
    EXPECT_EQ(Adresses(wizard).Display().IP, "127.0.0.1");
    EXPECT_EQ(Adresses(wizard).Display().Port, 2202u);
    Next(wizard);
    Finish(wizard);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(display.Name, "Renamed");
    EXPECT_EQ(display.IP, "127.0.0.1");
    EXPECT_EQ(display.Boards[0].Adress, "123456");

    // Another size loads the addressing page again from the new display.
    TPX5Display other;
    TfDisplaysCreator resized(nullptr, &other);
    resized.show();
    ToAdressPage(resized);
    TypeAddress(resized, 1, 1, "123456");
    Previous(resized);
    // Going from width 2 to width 3 reloads the grid from the new display. The typed address is
    // lost, and the grid now has 6 columns.
    Retype(Child<QLineEdit>(resized, "edWidth"), "3");
    Next(resized);
    EXPECT_EQ(GridAddress(resized, 1, 1), "");
    EXPECT_EQ(Child<QTableView>(resized, "SG")->model()->columnCount(), 6);
}

TEST_F(DisplaysCreatorTest, BrightnessSetOnTheLastPageSurvivesGoingBackAndForth)
{
    TPX5Display display;
    TfDisplaysCreator wizard(nullptr, &display);
    wizard.show();
    ToAdressPage(wizard);
    Next(wizard);
    auto *page = wizard.findChild<TfDisplayBrightness *>();
    Child<QCheckBox>(wizard, "chbAllDay")->click();
    // The second day button is clicked. By the comment below, that is Tuesday, index 1 in
    // Brightness.
    Child<QGroupBox>(wizard, "rgDays")->findChildren<QRadioButton *>()[1]->click();
    auto *chart = Child<QWidget>(wizard, "Chart");
    // Left of the plot a click sets the whole of Tuesday.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(3, chart->height() / 2));
    const auto tuesday = page->Display.Brightness[1];
    // The whole of Tuesday is set below 10, while Monday at hour 12 stays at 10, as the last check
    // shows.
    ASSERT_LT(tuesday[12], 10);

    Previous(wizard);
    EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgAdress);
    Next(wizard);
    EXPECT_TRUE(Child<QCheckBox>(wizard, "chbAllDay")->isChecked());
    // Going back to addressing and forward again keeps both the checkbox and Tuesday's values on
    // the page.
    EXPECT_EQ(page->Display.Brightness[1], tuesday);
    Finish(wizard);
    // With chbAllDay checked on the page, the finished display has BrightnessForAllDays false and
    // keeps Tuesday's own values.
    EXPECT_FALSE(display.BrightnessForAllDays);
    EXPECT_EQ(display.Brightness[1], tuesday);
    EXPECT_EQ(display.Brightness[0][12], 10);
}

TEST_F(DisplaysCreatorTest, LeavingTheFirstPageEndsARunningConnectionCheck)
{
    // A peer that takes the connection and never answers keeps the check waiting.
    QTcpServer silent;
    // The server listens on a free local port, and that port is typed into the wizard.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TPX5Display display;
    TfDisplaysCreator wizard(nullptr, &display);
    wizard.show();
    SetData(wizard, "Silent", "127.0.0.1", QString::number(silent.serverPort()));
    auto *check = Child<QPushButton>(wizard, "Button1");
    check->click();
    // The test waits until the check's connection has arrived. From then on the check is running,
    // which the disabled button shows.
    ASSERT_TRUE(SpinUntil([&] { return silent.hasPendingConnections(); }));
    QTcpSocket *peer = silent.nextPendingConnection();
    EXPECT_FALSE(check->isEnabled());

    Next(wizard);
    EXPECT_EQ(wizard.PageIndex(), TfDisplaysCreator::pgSize);
    EXPECT_TRUE(check->isEnabled()) << "the check has ended";
    // The peer sees its connection closed, so leaving the page ends the check itself, not only the
    // button state.
    EXPECT_TRUE(SpinUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(presenter.Messages().empty()) << "its result is not shown";
}

TEST_F(DisplaysCreatorTest, GoingBackOrCancellingEndsTheAddressPresentation)
{
    struct TWay
    {
        const char *Name;
        std::function<void(TfDisplaysCreator &)> Leave;
    };
    // Each way of leaving the addressing page must switch the address presentation off on the
    // display.
    const TWay ways[] = {
        {"Previous", [](TfDisplaysCreator &w) { Previous(w); }},
        {"Next", [](TfDisplaysCreator &w) { Next(w); }},
        {"Cancel", [](TfDisplaysCreator &w) { QTest::mouseClick(Button(w, "btnCancel"), Qt::LeftButton); }},
        {"Esc", [](TfDisplaysCreator &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const TWay &way : ways) {
        // Each way gets its own simulator and wizard, so one way's payloads cannot carry over into
        // the next.
        TDisplaySimulator sim;
        TPX5Display display;
        TfDisplaysCreator wizard(nullptr, &display);
        wizard.show();
        SetData(wizard, "Sim", "127.0.0.1", QString::number(sim.Port()));
        // Width 1 keeps the display small. The first page already points it at this simulator's
        // port.
        ToAdressPage(wizard, "1");
        Child<QAction>(wizard, "acShowAllPorts")->trigger();
        // Show all ports sends the all-ports payload under dcShowAddresses. After leaving, the
        // same command must carry the off payload.
        EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{ShowAddressesAllPorts})
            << way.Name;
        way.Leave(wizard);
        EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{ShowAddressesOff}) << way.Name;
    }
}
