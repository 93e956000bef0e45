/*
 * Checks reading and writing the display list as XML, and the data module's loading and saving of
 * that file. Test elements are built from text pieces: a one-board display element with its
 * attributes, a Boards element and a Brightness element whose text holds one letter per hour of
 * the week. ReadDisplayList skips each element that fails, reports it through the recording
 * presenter and returns how many it skipped. LoadFromXML names the part that failed and gives a
 * second message when the board count is wrong. The file tests check that a damaged or partly read
 * file is moved or copied to a .damaged file.
 */
#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utlanguagechanger.h"
#include "core/Uxmlfile.h"
#include "core/forms/uDM.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TTempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Parses xml and fails the test, not the caller, if it does not load; the tree is returned either
// way.
TXmlTree Parse(const QString &xml)
{
    TXmlTree doc;
    EXPECT_EQ(ParseXml(xml.toUtf8(), doc).Status, eXmlLoad::Loaded);
    return doc;
}

// A one-module display of type 0: one board.
QString Element(const QString &name, const QString &attrs, const QString &boards, const QString &bright)
{
    // Builds <name attrs><Boards>boards</Boards>bright</name>. An empty bright leaves out the
    // Brightness element.
    return "<" + name + " " + attrs + "><Boards>" + boards + "</Boards>" + bright + "</" + name + ">";
}
// Attributes of a valid display: 1 x 1 modules of kind 0 and module type 0, so exactly one board
// is expected.
const QString GoodAttrs =
    "Name=\"Hall\" IP=\"10.0.0.7\" Port=\"2101\" Width=\"1\" Height=\"1\" DisplayType=\"0\" "
    "BoardType=\"0\" Checked=\"true\"";
// One board on port 3 at cell 0, 0.
const QString GoodBoard = "<BD1 Adress=\"12AB3F\" Port=\"3\" x=\"0\" y=\"0\"/>";
QString Bright(const QString &text, const QString &extra = "")
{
    // The curve values are fixed at 1 to 4, and extra lands inside the opening tag, after
    // Bright_yB.
    return "<Brightness BrightnessForAllDays=\"false\" Bright_xA=\"1\" Bright_xB=\"2\" Bright_yA=\"3\" "
           "Bright_yB=\"4\"" +
           extra + ">" + text + "</Brightness>";
}
// 168 levels, 7 days of 24 hours. By the field test below, A is 0, K is 10 and X is 255, so each
// half day runs 0 to 10 and then 255.
const QString GoodText = QString("ABCDEFGHIJKX").repeated(14);

QString List(const QStringList &elements)
{
    // Wraps the elements in the root and Displays elements the reader expects.
    return "<TVXPX5 ver=\"5.18\"><Displays>" + elements.join("") + "</Displays></TVXPX5>";
}

class DisplayList : public testing::Test
{
protected:
    void SetUp() override
    {
        InitBoardDimensions();
        // Messages are compared in English.
        ASSERT_TRUE(TLanguageChanger().LoadLanguage("EN"));
    }
    // Collects what the code reports, so tests can read the message texts.
    TRecordingPresenter recorder;
};
} // namespace

TEST_F(DisplayList, RoundTripGivesEqualRecords)
{
    std::vector<TPX5Display> list(2);
    list[0].Name = QString::fromUtf8("Wejście główne");
    list[0].IP = "display.example.lan";
    list[0].Port = 4000;
    list[0].Checked = true;
    // Two-sided, so the list holds both sides' boards and index 3 exists.
    list[0].SetGeometry(2, 1, edtRectangleDouble, ebtTVX12);
    list[0].Boards[3].Adress = "0A0B0C";
    list[0].Brightness[6][23] = 255;
    list[0].Brightness[0][0] = 0;
    list[0].BrightnessForAllDays = false;
    list[0].Bright_xA = 5, list[0].Bright_xB = 250, list[0].Bright_yA = 6, list[0].Bright_yB = 7;
    // The second keeps kind and module type unset.
    const QByteArray file = XmlFileBytes(WriteDisplayList("5.18", list));
    const TXmlTree doc = Parse(QString::fromUtf8(file));
    EXPECT_EQ(doc.documentElement().attribute("ver"), "5.18");
    const TXmlElement second =
        doc.documentElement().firstChildElement("Displays").firstChildElement("Display2");
    // The second display's unset kind and module type are written as -1; they come back as 255.
    EXPECT_EQ(second.attribute("DisplayType"), "-1");
    EXPECT_EQ(second.attribute("BoardType"), "-1");
    // Brightness[6][23] is the last of the 168 levels, and 255 is written as X, so the text ends
    // in X.
    EXPECT_TRUE(file.contains("X</Brightness>"));

    std::vector<TPX5Display> read;
    ReadDisplayList(doc, read);
    // A clean round trip reports nothing.
    EXPECT_TRUE(recorder.Messages().empty());
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TPX5Display &a = list[i], &b = read[i];
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.IP, a.IP);
        EXPECT_EQ(b.Port, a.Port);
        EXPECT_EQ(b.Width, a.Width);
        EXPECT_EQ(b.Height, a.Height);
        EXPECT_EQ(b.DisplayType, a.DisplayType);
        EXPECT_EQ(b.BoardType, a.BoardType);
        EXPECT_EQ(b.Checked, a.Checked);
        EXPECT_EQ(b.Boards, a.Boards);
        EXPECT_EQ(b.Brightness, a.Brightness);
        EXPECT_EQ(b.BrightnessForAllDays, a.BrightnessForAllDays);
        EXPECT_EQ(std::tie(b.Bright_xA, b.Bright_xB, b.Bright_yA, b.Bright_yB),
                  std::tie(a.Bright_xA, a.Bright_xB, a.Bright_yA, a.Bright_yB));
    }
    EXPECT_EQ(read[1].DisplayType, 255);
}

TEST_F(DisplayList, HandWrittenElementIsReadFieldByField)
{
    std::vector<TPX5Display> read;
    // Any element name is a display element.
    ReadDisplayList(Parse(List({Element("Screen", GoodAttrs, GoodBoard, Bright(GoodText))})), read);
    ASSERT_EQ(read.size(), 1u);
    const TPX5Display &d = read[0];
    EXPECT_EQ(d.Name, "Hall");
    EXPECT_EQ(d.IP, "10.0.0.7");
    EXPECT_EQ(d.Port, 2101u);
    EXPECT_EQ(d.Width, 1);
    EXPECT_EQ(d.Height, 1);
    // DisplayType 0 and BoardType 0 read as edtRectangle and ebtTVX30.
    EXPECT_EQ(d.DisplayType, edtRectangle);
    EXPECT_EQ(d.BoardType, ebtTVX30);
    EXPECT_TRUE(d.Checked);
    ASSERT_EQ(d.Boards.size(), 1u);
    EXPECT_EQ(d.Boards[0].Adress, "12AB3F");
    EXPECT_EQ(d.Boards[0].Port, 3);
    EXPECT_FALSE(d.BrightnessForAllDays);
    EXPECT_EQ(std::tie(d.Bright_xA, d.Bright_xB, d.Bright_yA, d.Bright_yB), std::make_tuple(1, 2, 3, 4));
    // A gives 0, K gives 10 and X gives 255.
    EXPECT_EQ(d.Brightness[0][0], 0);
    EXPECT_EQ(d.Brightness[0][10], 10);
    EXPECT_EQ(d.Brightness[0][11], 255);
    EXPECT_EQ(d.Brightness[6][23], 255);
}

TEST_F(DisplayList, DamagedElementsAreSkippedNamedWithWhatDidNotRead)
{
    struct Case
    {
        const char *what;
        QString element;
        QString fault;
    };
    const QString attrs = GoodAttrs;
    // Each case damages one thing. The fault named is the element or attribute that failed: Boards
    // for a wrong board count, BD1 for a board with a missing coordinate, port 8 or an address
    // that is not six hex digits, and Brightness Bright_xA for a curve value over 255.
    const std::vector<Case> cases = {
        {"no boards", "<D " + attrs + ">" + Bright(GoodText) + "</D>", "Boards"},
        {"board too many", Element("D", attrs, GoodBoard + GoodBoard, Bright(GoodText)), "Boards"},
        {"board lacks y", Element("D", attrs, "<BD1 Adress=\"\" Port=\"0\" x=\"0\"/>", Bright(GoodText)),
         "BD1"},
        {"port 8", Element("D", attrs, "<BD1 Adress=\"\" Port=\"8\" x=\"0\" y=\"0\"/>", Bright(GoodText)),
         "BD1"},
        {"address not hex",
         Element("D", attrs, "<BD1 Adress=\"12AB3G\" Port=\"0\" x=\"0\" y=\"0\"/>", Bright(GoodText)), "BD1"},
        {"address short",
         Element("D", attrs, "<BD1 Adress=\"12AB3\" Port=\"0\" x=\"0\" y=\"0\"/>", Bright(GoodText)), "BD1"},
        {"lower-case level", Element("D", attrs, GoodBoard, Bright("a" + GoodText.mid(1))), "Brightness"},
        {"level after K", Element("D", attrs, GoodBoard, Bright("L" + GoodText.mid(1))), "Brightness"},
        {"167 levels", Element("D", attrs, GoodBoard, Bright(GoodText.mid(1))), "Brightness"},
        {"brightness holds an element", Element("D", attrs, GoodBoard, Bright(GoodText + "<x/>")),
         "Brightness"},
        {"no brightness", Element("D", attrs, GoodBoard, ""), "Brightness"},
        {"curve 256",
         Element("D", attrs, GoodBoard, Bright(GoodText).replace("Bright_xA=\"1\"", "Bright_xA=\"256\"")),
         "Brightness Bright_xA"},
        {"kind 4",
         Element("D", QString(attrs).replace("DisplayType=\"0\"", "DisplayType=\"4\""), GoodBoard,
                 Bright(GoodText)),
         "DisplayType"},
        {"module type 7",
         Element("D", QString(attrs).replace("BoardType=\"0\"", "BoardType=\"7\""), GoodBoard,
                 Bright(GoodText)),
         "BoardType"},
        {"width 0",
         Element("D", QString(attrs).replace("Width=\"1\"", "Width=\"0\""), GoodBoard, Bright(GoodText)),
         "Width"},
        {"width 1000",
         Element("D", QString(attrs).replace("Width=\"1\"", "Width=\"1000\""), GoodBoard, Bright(GoodText)),
         "Width"},
        {"port text",
         Element("D", QString(attrs).replace("Port=\"2101\"", "Port=\"x\""), GoodBoard, Bright(GoodText)),
         "Port"},
        {"checked yes",
         Element("D", QString(attrs).replace("Checked=\"true\"", "Checked=\"yes\""), GoodBoard,
                 Bright(GoodText)),
         "Checked"},
    };
    const QString good = Element("Display1", GoodAttrs, GoodBoard, Bright(GoodText));
    for (const Case &c : cases) {
        recorder.Clear();
        std::vector<TPX5Display> read;
        // A bad element between two good ones: both good ones are still read, and the return value
        // counts the one skipped.
        EXPECT_EQ(ReadDisplayList(Parse(List({good, c.element, good})), read), 1u) << c.what;
        EXPECT_EQ(read.size(), 2u) << c.what;
        // The last message names the display and the fault.
        ASSERT_FALSE(recorder.Messages().empty()) << c.what;
        EXPECT_EQ(recorder.Messages().back().Text,
                  "The display \"Hall\" was not loaded: " + c.fault + " is missing or not valid")
            << c.what;
    }
    // A wrong board count says which display and what it expected first.
    recorder.Clear();
    std::vector<TPX5Display> read;
    // Two boards where one is expected give a first message with the expected and found counts,
    // the name, IP and size, then the not-loaded message.
    ReadDisplayList(Parse(List({cases[1].element})), read);
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_TRUE(recorder.Messages()[0].Text.startsWith("LoadDisplay:: 1 <> 2!\nHall, 10.0.0.7, 1x1\n"));
    // A display without a name is named by its element.
    recorder.Clear();
    // Without a Name attribute, the element name Display7 names the display in the message.
    ReadDisplayList(
        Parse(List({Element("Display7",
                            QString(attrs).remove("Name=\"Hall\" ").replace("Width=\"1\"", "Width=\"0\""),
                            GoodBoard, Bright(GoodText))})),
        read);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].Text,
              "The display \"Display7\" was not loaded: Width is missing or not valid");
}

TEST_F(DisplayList, ADisplayThatClaimsBoardsItDoesNotHoldMakesNone)
{
    // The largest size, two-sided: 130,050 boards claimed, one held.
    const QString attrs = QString(GoodAttrs)
                              .replace("Width=\"1\"", "Width=\"255\"")
                              .replace("Height=\"1\"", "Height=\"255\"")
                              .replace("DisplayType=\"0\"", "DisplayType=\"1\"");
    const TXmlTree doc = Parse(List({Element("D", attrs, GoodBoard, Bright(GoodText))}));
    TPX5Display display;
    QString fault, boardCount;
    // Only the display element is passed, found as the first child of Displays.
    EXPECT_FALSE(display.LoadFromXML(doc.documentElement().firstChildElement().firstChildElement(), &fault,
                                     &boardCount));
    EXPECT_EQ(fault, "Boards");
    EXPECT_TRUE(boardCount.startsWith("LoadDisplay:: 130050 <> 1!\nHall, 10.0.0.7, 255x255\n"))
        << boardCount.toStdString();
    // The work of the reading is in proportion to the file's elements, not to the boards claimed.
    EXPECT_EQ(display.Boards.capacity(), 0u);
}

TEST(DisplayListFile, AFileReadInPartIsKeptBesideTheNextSave)
{
    TTempHome home;
    TRecordingPresenter recorder;
    TDM dm;
    dm.StartAborted = true;
    ASSERT_TRUE(TLanguageChanger().LoadLanguage("EN"));
    InitBoardDimensions();
    const QString file = dm.DisplaysFileName();
    // Two displays; the second, Foyer, has Port -1 and fails to read.
    const QByteArray original =
        List({Element("Display1", GoodAttrs, GoodBoard, Bright(GoodText)),
              Element("Display2",
                      QString(GoodAttrs).replace("Hall", "Foyer").replace("Port=\"2101\"", "Port=\"-1\""),
                      GoodBoard, Bright(GoodText))})
            .toUtf8();
    // Runs twice on the same file: the second load and save find the .damaged copy already there
    // and must not add another.
    for (int start = 0; start < 2; ++start) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
        f.close();
        recorder.Clear();
        dm.Displays.clear();
        // The load succeeds with the one display that read.
        ASSERT_TRUE(dm.LoadDisplays());
        ASSERT_EQ(dm.Displays.size(), 1u);
        ASSERT_EQ(recorder.Messages().size(), 2u);
        EXPECT_EQ(recorder.Messages()[0].Text,
                  "The display \"Foyer\" was not loaded: Port is missing or not valid");
        EXPECT_EQ(recorder.Messages()[1].Text,
                  "The display list file as it was is kept as " + file + ".damaged");
        // The display that did not read survives the next save in the copy, once.
        dm.SaveDisplays();
        QFile kept(file + ".damaged");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The copy holds the file as it was read, not the list that was saved.
        EXPECT_EQ(kept.readAll(), original);
        EXPECT_FALSE(QFile::exists(file + ".damaged1"));
    }
}

TEST(DisplayListFile, DataModuleSavesLoadsAndKeepsADamagedFileAside)
{
    TTempHome home;
    TRecordingPresenter recorder;
    TDM dm;
    dm.StartAborted = true;
    EXPECT_TRUE(dm.Displays.empty());
    const QString file = QDir(dm.AppDataDir).filePath("displays.xml");
    // Before the first save there is no file, and loading fails.
    EXPECT_FALSE(dm.LoadDisplays());
    dm.Displays.resize(3);
    dm.Displays[1].Name = "middle";
    dm.SaveDisplays();
    ASSERT_TRUE(QFile::exists(file));

    std::vector<TPX5Display> imported(1);
    // Loading into a given list appends to it: one display already there plus three read makes
    // four, so middle is at index 2.
    ASSERT_TRUE(dm.LoadDisplays(file, &imported));
    ASSERT_EQ(imported.size(), 4u);
    EXPECT_EQ(imported[2].Name, "middle");

    // An export goes where it is told, with the displays it is given.
    const QString exported = home.Path() + "/out.tvxpx5c";
    // The export writes the four displays in imported to the given path, not the data module's own
    // list to its own file.
    dm.SaveDisplays(exported, &imported);
    std::vector<TPX5Display> back;
    ASSERT_TRUE(dm.LoadDisplays(exported, &back));
    EXPECT_EQ(back.size(), 4u);

    // A damaged own file: reported, moved aside, nothing loaded; a damaged import is only reported.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A cut-off document that does not parse.
    f.write("<TVXPX5><Displays><Display1");
    f.close();
    recorder.Clear();
    dm.Displays.clear();
    // The own file is reported once and moved to .damaged, and no display is loaded.
    EXPECT_FALSE(dm.LoadDisplays());
    EXPECT_TRUE(dm.Displays.empty());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(QFile::exists(file + ".damaged"));
    EXPECT_FALSE(QFile::exists(file));
    QFile::copy(file + ".damaged", exported + ".bad");
    // Loading an import that does not parse fails and leaves the file where it is.
    EXPECT_FALSE(dm.LoadDisplays(exported + ".bad", &back));
    EXPECT_TRUE(QFile::exists(exported + ".bad"));
}

TEST_F(DisplayList, TheFileIsWrittenWithItsAttributesInTheirOrder)
{
    std::vector<TPX5Display> list(1);
    list[0].Name = "Hall";
    list[0].IP = "10.0.0.7";
    list[0].Checked = true;
    // One-sided 1 x 1 with module type TVX30 holds one board.
    list[0].SetGeometry(1, 1, edtRectangle, ebtTVX30);
    list[0].Boards[0].Adress = "12AB3F";
    // The document keeps attributes in a hash whose order changes from run to run.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<TVXPX5 ver=\"5.18\">\n"
        "  <Displays>\n"
        "    <Display1 Name=\"Hall\" IP=\"10.0.0.7\" Port=\"2101\" Width=\"1\" Height=\"1\" "
        "DisplayType=\"0\" BoardType=\"0\" Checked=\"true\">\n"
        "      <Boards>\n"
        "        <BD1 Adress=\"12AB3F\" Port=\"0\" x=\"0\" y=\"0\"/>\n"
        "      </Boards>\n"
        "      <Brightness BrightnessForAllDays=\"true\" Bright_xA=\"0\" Bright_xB=\"100\" "
        "Bright_yA=\"0\" Bright_yB=\"100\">" +
        QByteArray(168, 'K') +
        "</Brightness>\n"
        "    </Display1>\n"
        "  </Displays>\n"
        "</TVXPX5>\n";
    // Attributes come out in the order the writer sets them, with a two-space indent, and the
    // default level 10 is written as K for all 168 hours.
    const QDomDocument doc = WriteDisplayList("5.18", list);
    EXPECT_EQ(XmlFileBytes(doc), expected);
    // Read back and written again, the same bytes.
    QDomDocument again;
    ASSERT_EQ(ParseXml(expected, again).Status, eXmlLoad::Loaded);
    // Parsing these bytes and writing them again gives the same bytes, so the order does not
    // depend on how the parser stores attributes.
    EXPECT_EQ(XmlFileBytes(again), expected);
}
