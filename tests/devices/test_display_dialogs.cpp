// The display data and network settings forms, their field checks and the connection check,
// against display simulators and closed ports on 127.0.0.1.

#include "core/Utpx5display.h"
#include "core/forms/TBalloonHint.h"
#include "devices/Uaddressfields.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayBrightnessSensor.h"
#include "devices/forms/FR_DisplayInfo.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_ExpImpDisplays.h"
#include "devices/forms/FR_NetSettings.h"
#include "devices/forms/FR_Sending.h"
#include "devices/forms/FR_SetDateTime.h"
#include "devices/uTConnectionCheck.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A loopback port that nothing listens on.
uint16_t ClosedPort()
{
    // Listening without a port lets the system pick a free loopback port. The server closes when
    // it goes out of scope, so nothing listens on the returned port afterwards.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    // Each int is narrowed to uint8_t, so values must already lie within 0 to 255.
    return std::vector<uint8_t>(values.begin(), values.end());
}

QColor TextColor(QLineEdit *edit)
{
    // The fields mark a rejected entry through this palette colour, which the tests below expect
    // to be red.
    return edit->palette().color(QPalette::Text);
}
} // namespace

TEST(AddressFields, AddressPortAndMask)
{
    // Host names are accepted as well as dotted addresses. An octet above 255, only three octets,
    // a leading hyphen or a space are rejected.
    for (const char *good : {"192.168.0.11", "display-1.example", "localhost"})
        EXPECT_TRUE(IsValidDisplayAddress(good)) << good;
    for (const char *bad : {"", "256.1.1.1", "-x.example", "a b", "10.0.0"})
        EXPECT_FALSE(IsValidDisplayAddress(bad)) << bad;

    struct Port
    {
        const char *text;
        bool valid;
    };
    for (const Port c :
         {Port{"1", true}, Port{"2101", true}, Port{"65535", true}, Port{"0", false}, Port{"65536", false},
          Port{"", false}, Port{"+80", false}, Port{"99999999", false}}) {
        // Seeded with 7 so the test can see that a rejected text leaves the old value alone; a
        // sign, zero and anything above 65535 are all rejected.
        uint16_t port = 7;
        EXPECT_EQ(ParsePortField(c.text, port), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(port, 7) << c.text;
        }
    }

    struct Mask
    {
        std::array<uint8_t, 4> bytes;
        bool contiguous;
    };
    for (const Mask c :
         {Mask{{255, 255, 255, 0}, true}, Mask{{255, 255, 254, 0}, true}, Mask{{0, 0, 0, 0}, true},
          Mask{{255, 255, 255, 255}, true}, Mask{{255, 0, 255, 0}, false}, Mask{{0, 255, 255, 255}, false},
          Mask{{255, 255, 255, 1}, false}})
        EXPECT_EQ(IsContiguousMask(c.bytes), c.contiguous) << int(c.bytes[1]) << "." << int(c.bytes[2]);
}

TEST(AddressFields, NetSettingsChecksInOrderAndBuildsThePayload)
{
    struct Case
    {
        const char *ip, *mask, *gateway, *port;
        int message;
        eNetSettingsField field;
    };
    const Case cases[] = {
        {"10.0.0.256", "255.255.255.0", "10.0.0.1", "2101", 247, eNetSettingsField::IP},
        {"10.0.0.5", "255.255.255", "10.0.0.1", "2101", 248, eNetSettingsField::Mask},
        {"10.0.0.5", "255.0.255.0", "10.0.0.1", "2101", 248, eNetSettingsField::Mask},
        {"10.0.0.0", "255.255.255.0", "10.0.0.1", "2101", 341, eNetSettingsField::IP},
        {"10.0.0.255", "255.255.255.0", "10.0.0.1", "2101", 341, eNetSettingsField::IP},
        {"10.0.0.3", "255.255.255.252", "10.0.0.1", "2101", 341, eNetSettingsField::IP},
        {"10.0.0.5", "255.255.255.0", "10.0.0", "2101", 247, eNetSettingsField::Gateway},
        {"10.0.0.5", "255.255.255.0", "10.0.0.1", "0", 249, eNetSettingsField::Port},
        {"10.0.0.5", "255.255.255.0", "10.0.0.1", "65536", 249, eNetSettingsField::Port},
        {"10.0.0.5", "255.255.255.0", "10.0.0.1", "", 249, eNetSettingsField::Port},
        // Point-to-point subnets have no network or broadcast address to avoid.
        {"10.0.0.0", "255.255.255.254", "10.0.0.1", "2101", 0, eNetSettingsField::None},
        {"10.0.0.5", "255.255.255.255", "10.0.0.1", "2101", 0, eNetSettingsField::None},
    };
    for (const Case &c : cases) {
        const TNetSettingsCheck check = CheckNetSettings(c.ip, c.mask, c.gateway, c.port);
        EXPECT_EQ(check.Message, c.message) << c.ip << " " << c.mask << " " << c.gateway << " " << c.port;
        EXPECT_EQ(check.Field, c.field) << c.ip << " " << c.mask << " " << c.gateway << " " << c.port;
        EXPECT_EQ(check.Payload.empty(), c.message != 0);
    }
    // The payload holds the address, mask and gateway as four bytes each, then the port in two
    // bytes, high byte first: 2101 = 8 × 256 + 53.
    EXPECT_EQ(CheckNetSettings("10.0.0.5", "255.255.255.0", "10.0.0.1", "2101").Payload,
              Bytes({10, 0, 0, 5, 255, 255, 255, 0, 10, 0, 0, 1, 8, 53}));
}

TEST(ConnectionCheck, ReportsWhatAnswersAndAlwaysDisconnects)
{
    struct Case
    {
        const char *name;
        QByteArray hello;
        QByteArray identity;
        eConnectionCheck result;
        int message;
    };
    // Both protocol versions are compatible when the greeting says Ok and the identity matches;
    // the version 1 identity is two bytes shorter (4 + 17 against 4 + 19). An Ok greeting with
    // another identity, or a greeting without Ok, is incompatible.
    const Case cases[] = {
        {"controller", QByteArray("Ok\x02", 3), QByteArray("Dq3W") + QByteArray(19, 'x'),
         eConnectionCheck::Compatible, 243},
        {"first version", QByteArray("Ok\x01", 3), QByteArray("Dq3W") + QByteArray(17, 'x'),
         eConnectionCheck::Compatible, 243},
        {"other identity", QByteArray("Ok\x02", 3), QByteArray(23, 'x'), eConnectionCheck::Incompatible, 242},
        {"no Ok", QByteArray("No\x02", 3), QByteArray(), eConnectionCheck::Incompatible, 242},
    };
    for (const Case &c : cases) {
        TSimOptions options;
        options.Faults.Hello = c.hello;
        options.Faults.Identity = c.identity;
        TDisplaySimulator sim(options);
        // The three time-outs add up to 19000, which the 20000 ms wait on the spy outlasts.
        TConnectionCheck check(QStringLiteral("127.0.0.1"), sim.Port(), TTcpTimeouts{3000, 8000, 8000});
        QSignalSpy spy(&check, &TConnectionCheck::Checked);
        check.start();
        ASSERT_TRUE(spy.wait(20000)) << c.name;
        EXPECT_EQ(spy.at(0).at(0).value<eConnectionCheck>(), c.result) << c.name;
        EXPECT_EQ(ConnectionCheckMessage(c.result), c.message) << c.name;
        // Only the greeting is logged: whatever the result, the check asks nothing more before it
        // disconnects.
        EXPECT_EQ(sim.State().Events, std::vector<QString>{"hello"}) << c.name;
    }

    // A peer that takes the connection and never answers runs into the read time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The server accepts the connection but never writes, so the short read time-out of 200
    // decides the result.
    TConnectionCheck check(QStringLiteral("127.0.0.1"), silent.serverPort(), TTcpTimeouts{3000, 200, 200});
    QSignalSpy spy(&check, &TConnectionCheck::Checked);
    check.start();
    ASSERT_TRUE(spy.wait(20000));
    EXPECT_EQ(spy.at(0).at(0).value<eConnectionCheck>(), eConnectionCheck::TimedOut);
    EXPECT_EQ(ConnectionCheckMessage(eConnectionCheck::TimedOut), 72);
}

namespace {
class DisplayDialogsTest : public testing::Test
{
protected:
    TEnglishDM dm;
    TRecordingPresenter presenter;
    TFakeSleep sleep;
};
} // namespace

// Every dialog of the displays puts its buttons in one order: Confirm, then Cancel.
TEST_F(DisplayDialogsTest, ConfirmStandsBeforeCancelInEveryDialog)
{
    // The export dialog is given the address of this list, which outlives every dialog made from
    // the cases.
    std::vector<TPX5Display> list(1);
    struct TCase
    {
        const char *Name;
        std::function<QDialog *()> Make;
    };
    const TCase cases[] = {
        {"data", [] { return new TfDisplayInfo(nullptr, true); }},
        {"kind and size", [] { return new TfDisplaysKindAndSize(nullptr, true); }},
        {"addressing", [] { return new TfDisplayAdresses(nullptr, true); }},
        {"brightness", [] { return new TfDisplayBrightness(nullptr, true); }},
        {"sensor", [] { return new TfDisplayBrightnessSensor(nullptr, 0, 0, 100, 100); }},
        {"network", [] { return new TfNetSettings(nullptr, "2101", "192.168.0.11"); }},
        {"date and time", [] { return new TfSetDateTime(nullptr); }},
        {"export", [&list] { return new TfExpImpDisplays(nullptr, true, &list); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each dialog is owned here and deleted at the end of its pass. It is shown so that its
        // layout has placed the buttons before their positions are read.
        const std::unique_ptr<QDialog> dialog(c.Make());
        dialog->show();
        const auto *ok = Child<QPushButton>(*dialog, "btnOk");
        const auto *cancel = Child<QPushButton>(*dialog, "btnCancel");
        ASSERT_TRUE(ok && cancel);
        // Both positions are mapped into the dialog's coordinates, since the two buttons may sit
        // in different parent widgets.
        EXPECT_LT(ok->mapTo(dialog.get(), QPoint()).x(), cancel->mapTo(dialog.get(), QPoint()).x());
    }
}

TEST_F(DisplayDialogsTest, DisplayInfoChecksTheAddressBeforeThePort)
{
    TfDisplayInfo form(nullptr, true);
    form.show();
    auto *name = Child<QLineEdit>(form, "edDisplayName");
    auto *ip = Child<QLineEdit>(form, "edIP");
    auto *port = Child<QLineEdit>(form, "edPort");
    EXPECT_EQ(name->text(), "Display");
    EXPECT_EQ(ip->text(), "192.168.0.11");
    EXPECT_EQ(port->text(), "2101");
    EXPECT_EQ(name->maxLength(), 500);
    const QColor normal = TextColor(ip);
    auto *balloon = Child<TBalloonHint>(form, "BalloonHint1");

    struct Case
    {
        const char *ip, *port;
        const char *balloon; // empty: Confirm passes
        const char *field;
    };
    // The first case breaks both fields and only the address is reported, so the address is
    // checked before the port. A host name passes, and of the ports tried only 65535 is accepted.
    for (const Case c :
         {Case{"10.0.0.300", "0", "Incorrect address", "edIP"},
          Case{"controller.example", "0", "Incorrect port", "edPort"},
          Case{"10.0.0.30", "65536", "Incorrect port", "edPort"}, Case{"10.0.0.30", "65535", "", ""}}) {
        Retype(ip, c.ip);
        Retype(port, c.port);
        // The address field changes colour as soon as it holds an invalid address, before any
        // Confirm.
        EXPECT_EQ(TextColor(ip) == normal, IsValidDisplayAddress(c.ip)) << c.ip;
        const bool passed = form.ValidateAddress();
        EXPECT_EQ(passed, !*c.balloon) << c.ip << ":" << c.port;
        if (!passed) {
            EXPECT_TRUE(balloon->isVisible());
            EXPECT_EQ(balloon->Title(), "Error");
            EXPECT_EQ(balloon->Text(), c.balloon);
            // The focus goes to the field the balloon complains about, so the operator can correct
            // it at once.
            EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, c.field));
            SaveScreenshot(balloon, QStringLiteral("displayinfo_balloon_%1_EN").arg(c.field));
        }
    }
    EXPECT_EQ(TextColor(port), normal);
    Retype(port, "");
    QTest::keyClicks(port, "abc");
    EXPECT_EQ(port->text(), "") << "the port takes digits only";
    // An empty port is invalid, so the field turns red even though it refused the letters.
    EXPECT_EQ(TextColor(port), QColor(Qt::red));
    Retype(port, "2101");
    EXPECT_TRUE(presenter.Messages().empty()) << "the display data form shows balloons, not boxes";

    // Enter walks from field to field and confirms in the last.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), ip);
    QTest::keyClick(ip, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), port);
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Address(), "10.0.0.30");
    EXPECT_EQ(form.Port(), 2101);
}

TEST_F(DisplayDialogsTest, DisplayInfoConnectionCheckRunsBesideTheWindow)
{
    TDisplaySimulator sim;
    TfDisplayInfo form(nullptr, true);
    form.SetValues("Hall", "127.0.0.1", sim.Port());
    form.show();
    SaveScreenshot(&form, "displayinfo_EN");
    auto *button = Child<QPushButton>(form, "Button1");
    EXPECT_EQ(button->text(), "Check whether you can connect to the display.");
    // The check runs while the window stays usable; its button stays disabled until the result
    // arrives and the message is shown.
    button->click();
    EXPECT_FALSE(button->isEnabled()) << "one check at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.Messages().empty(); }, 20000));
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Info);
    EXPECT_EQ(presenter.Messages()[0].Text, "Ping: OK, correct connection");
    EXPECT_TRUE(button->isEnabled());

    presenter.Clear();
    // A port from ClosedPort, on which nothing listens, so the connection is refused.
    form.SetValues("Hall", "127.0.0.1", ClosedPort());
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.Messages().empty(); }, 20000));
    // Said on the refusal itself: a check that waited out its time-out would say it timed out.
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, "Connection failure");

    // An invalid field stops the check before it starts.
    presenter.Clear();
    // The address is checked before any connection is tried: no check starts, the button never
    // goes disabled and no message appears.
    form.SetValues("Hall", "not an address", 2101);
    button->click();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(DisplayDialogsTest, DisplayInfoAsDockedPage)
{
    QWidget holder;
    // Passing false builds the form as an embedded page. It is not a window, its bottom panel is
    // hidden and Escape does not close it.
    auto *page = new TfDisplayInfo(&holder, false);
    holder.show();
    EXPECT_FALSE(page->isWindow());
    EXPECT_FALSE(Child<QWidget>(*page, "pBottom")->isVisibleTo(page));
    QTest::keyClick(Child<QLineEdit>(*page, "edDisplayName"), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());

    // The language switch takes effect in forms built afterwards, so a new window is made to read
    // the Polish title and default name.
    dm.AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(dm.SetLanguage());
    TfDisplayInfo polish(nullptr, true);
    EXPECT_EQ(polish.windowTitle(), "Dane podstawowe");
    EXPECT_EQ(polish.DisplayName(), "Wyświetlacz");
    SaveScreenshot(&polish, "displayinfo_PL");
}

TEST_F(DisplayDialogsTest, NetSettingsRefusesAFieldAndKeepsItsText)
{
    // The address given is a host name, which this form marks red even though the display data
    // form accepts one. Mask and gateway start with their defaults.
    TfNetSettings form(nullptr, "2101", "display.example");
    form.show();
    auto *ip = Child<QLineEdit>(form, "edIP");
    auto *mask = Child<QLineEdit>(form, "edSubnetMask");
    EXPECT_EQ(ip->text(), "display.example");
    EXPECT_EQ(TextColor(ip), QColor(Qt::red)) << "a host name is no address to give a controller";
    EXPECT_EQ(mask->text(), "255.255.255.0");
    EXPECT_EQ(Child<QLineEdit>(form, "edGateway")->text(), "192.168.0.1");
    EXPECT_EQ(Child<QLineEdit>(form, "edPort")->text(), "2101");
    Retype(ip, "10.0.0.5");
    EXPECT_NE(TextColor(ip), QColor(Qt::red));
    Retype(mask, "255.0.255.0");
    // Confirm with a non-contiguous mask shows a message box and keeps the window open. The focus
    // moves to the mask, with its whole text selected for retyping.
    Child<QAction>(form, "acOk")->trigger();
    EXPECT_EQ(MessageTexts(presenter), QStringList{"Enter a correct subnet mask"});
    EXPECT_EQ(form.focusWidget(), mask);
    EXPECT_EQ(mask->selectedText(), "255.0.255.0");
    EXPECT_TRUE(form.isVisible());
    SaveScreenshot(&form, "netsettings_EN");
}

TEST_F(DisplayDialogsTest, NetSettingsReachTheControllerAndTheRecordFollows)
{
    TDisplaySimulator sim;
    TPX5Display display;
    display.IP = "127.0.0.1";
    display.Port = sim.Port();
    // WhenShown registers the handler before Run opens the form, so the fields are filled and
    // Confirm is pressed once the form appears. The mask keeps its default 255.255.255.0.
    WhenShown<TfNetSettings>([](TfNetSettings &form) {
        Retype(Child<QLineEdit>(form, "edIP"), "10.0.0.5");
        Retype(Child<QLineEdit>(form, "edGateway"), "10.0.0.1");
        Retype(Child<QLineEdit>(form, "edPort"), "2101");
        Child<QAction>(form, "acOk")->trigger();
    });
    EXPECT_TRUE(TfNetSettings::Run(nullptr, display, FastSeams(sleep)));
    // The controller received the same payload CheckNetSettings builds, under command 19. The
    // record follows only once the controller has accepted it, as the refused case below shows.
    EXPECT_EQ(sim.State().Payloads[19], Bytes({10, 0, 0, 5, 255, 255, 255, 0, 10, 0, 0, 1, 8, 53}));
    EXPECT_EQ(display.IP, "10.0.0.5");
    EXPECT_EQ(display.Port, 2101u);
}

TEST_F(DisplayDialogsTest, RefusedNetSettingsLeaveTheRecordAlone)
{
    TSimOptions options;
    // The simulator's replies to command 19 are replaced with these two bytes, which the sender
    // treats as a refusal.
    options.Faults.Replies[19] = {204, 204};
    TDisplaySimulator sim(options);
    TPX5Display display;
    display.IP = "127.0.0.1";
    display.Port = sim.Port();
    WhenShown<TfNetSettings>([&sim](TfNetSettings &form) {
        Retype(Child<QLineEdit>(form, "edIP"), "10.0.0.5");
        // The sending window stays open after a refusal, for the operator to read; close it then.
        WhenShown<TfSending>([&sim](TfSending &sending) {
            // This handler is registered inside the first one, before Confirm, so it is already
            // waiting when the sending window opens. It waits until the payload has reached the
            // simulator and sending has ended.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !sim.State().Payloads[19].empty() && !sending.IsSending(); }, 20000));
            sending.close();
        });
        Child<QAction>(form, "acOk")->trigger();
    });
    // A refusal makes Run return false and leaves the display's address and port as they were.
    EXPECT_FALSE(TfNetSettings::Run(nullptr, display, FastSeams(sleep)));
    EXPECT_EQ(display.IP, "127.0.0.1");
    EXPECT_EQ(display.Port, sim.Port());

    // As with Polish above, the Italian title is read from a form built after the switch.
    dm.AppSettings.LanguageCode = "IT";
    ASSERT_TRUE(dm.SetLanguage());
    TfNetSettings italian(nullptr, "2101", "192.168.0.11");
    EXPECT_EQ(italian.windowTitle(), "Impostazioni di rete");
    SaveScreenshot(&italian, "netsettings_IT");
}
