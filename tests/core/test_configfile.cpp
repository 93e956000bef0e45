/*
 * Tests reading and writing the program's XML settings. WriteConfig stores the composition's
 * display size and mode under DefaultSettings and the application settings under AppSettings, and
 * ReadConfig fills a composition and a TAppSettings back from a parsed document. The tests cover a
 * round trip through text, a hand-written file, defaults that must be rejected as a whole, single
 * damaged values that must be ignored, updating an existing document in place, and the exact text
 * and attribute order of the saved file.
 */
#include "core/Uconfigfile.h"
#include "core/Uglobaldefs.h"
#include "core/Utappsettings.h"
#include "core/Utcomposition.h"
#include "core/Uxmlfile.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {
// A parse error fails the test but still returns the empty document.
QDomDocument Parse(const QString &xml)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml));
    return doc;
}

// Wraps a DefaultSettings fragment and an AppSettings body in a root of version 5.18; either part
// may be empty.
QString Config(const QString &defaults, const QString &app = QString())
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><TVXPX5 ver=\"5.18\">" + defaults + "<AppSettings>" +
           app + "</AppSettings></TVXPX5>";
}

class ConfigFile : public testing::Test
{
protected:
    // Runs before each test body, ahead of any SetDisplaySettings or ReadConfig call.
    void SetUp() override { InitBoardDimensions(); }
    TComposition compo;
    TAppSettings settings;
};
} // namespace

TEST_F(ConfigFile, RoundTripGivesEqualSettingsWithoutMarkingTheComposition)
{
    compo.SetDisplaySettings(4, 2, edtRectangleDouble, ebtTVX12);
    compo.AssignMode(ecmWeekly);
    auto &sf = settings.SpecialFrameSettings;
    sf.TimeShowFrame = sf.DateShowFrame = sf.TempShowFrame = sf.BodyTransparency = true;
    sf.EmptyFrameRepeatQuestion = false;
    // Opacity 7 and a picture path with non-ASCII characters and a space check that small numbers
    // and UTF-8 text survive writing and parsing.
    sf.Opacity = 7;
    sf.TimeColor = 1, sf.DateColor = 2, sf.TempColor = 3, sf.FrameColor = 4, sf.BodyColor = 5;
    sf.HourColor = 6, sf.MinuteColor = 7, sf.SecondColor = 0xFFFFFF;
    // Direction 2 is the editor's top to bottom, which must survive a restart.
    sf.Background = {2, 4, 2, 11, 12, 13, 14, QString::fromUtf8("/tmp/zdjęcie ü.png")};
    settings.LanguageCode = "FR";

    QDomDocument doc = NewXmlDocument();
    WriteConfig(doc, "5.18", compo, settings);
    // Through text, as the file would be.
    const QDomDocument again = Parse(doc.toString());
    TComposition read;
    TAppSettings readSettings;
    ASSERT_TRUE(ReadConfig(again, read, readSettings));
    EXPECT_EQ(read.Size, compo.Size);
    EXPECT_EQ(read.Mode, ecmWeekly);
    // Reading the stored defaults into a composition must not mark it as changed.
    EXPECT_FALSE(read.Changed);
    EXPECT_EQ(readSettings, settings);
    // The version written is the one passed to WriteConfig.
    EXPECT_EQ(again.documentElement().attribute("ver"), "5.18");
}

TEST_F(ConfigFile, HandWrittenFileIsReadFieldByField)
{
    const QDomDocument doc = Parse(
        Config("<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"2\" BoardType=\"4\" Mode=\"4\"/>",
               "<SpecialFrameAdvancedSettings>"
               "<Time ShowFrame=\"true\" Color=\"255\"/><Date ShowFrame=\"false\" Color=\"65280\"/>"
               "<Temp ShowFrame=\"true\" Color=\"16711680\"/>"
               "<Clock FrameColor=\"1\" BodyColor=\"2\" HourColor=\"3\" MinuteColor=\"4\" SecondColor=\"5\" "
               "BodyTransparency=\"true\" Opacity=\"128\"/>"
               "<Background Type=\"1\" Color1=\"10\" Color2=\"20\" GradientDirection=\"1\" Color3=\"30\" "
               "PictureDisplayMode=\"3\" PicturePath=\"/p/b.bmp\" PictureBackground=\"40\"/>"
               "<EmptyFrameRepeatQuestion>false</EmptyFrameRepeatQuestion>"
               "</SpecialFrameAdvancedSettings><LangId>IT</LangId>"));
    ASSERT_TRUE(ReadConfig(doc, compo, settings));
    EXPECT_EQ(compo.Size.Width, 3);
    EXPECT_EQ(compo.Size.Height, 6);
    // The stored numbers map to enum values: DisplayType 2 reads as edtCross, BoardType 4 as
    // ebtTVX12 and Mode 4 as ecmManual2.
    EXPECT_EQ(compo.Size.DisplayType, edtCross);
    EXPECT_EQ(compo.Size.BoardType, ebtTVX12);
    EXPECT_EQ(compo.Mode, ecmManual2);
    EXPECT_FALSE(compo.Changed);
    const auto &sf = settings.SpecialFrameSettings;
    EXPECT_TRUE(sf.TimeShowFrame);
    EXPECT_FALSE(sf.DateShowFrame);
    EXPECT_TRUE(sf.TempShowFrame);
    // Colours come back as the plain decimal numbers written, unsigned: 255, 65280 and 16711680
    // unchanged.
    EXPECT_EQ(sf.TimeColor, 255u);
    EXPECT_EQ(sf.DateColor, 65280u);
    EXPECT_EQ(sf.TempColor, 16711680u);
    EXPECT_EQ(sf.FrameColor, 1u);
    EXPECT_EQ(sf.BodyColor, 2u);
    EXPECT_EQ(sf.HourColor, 3u);
    EXPECT_EQ(sf.MinuteColor, 4u);
    EXPECT_EQ(sf.SecondColor, 5u);
    EXPECT_TRUE(sf.BodyTransparency);
    EXPECT_EQ(sf.Opacity, 128);
    // The initializer follows the struct's own order rather than the attributes'.
    // PictureDisplayMode 3 sits second, between the two fields read as 1, and the colours 10, 20,
    // 30 and 40 come before the path.
    const TBackgroundSettings expected{1, 3, 1, 10, 20, 30, 40, "/p/b.bmp"};
    EXPECT_EQ(sf.Background, expected);
    EXPECT_FALSE(sf.EmptyFrameRepeatQuestion);
    EXPECT_EQ(settings.LanguageCode, "IT");
}

TEST_F(ConfigFile, IncompleteOrImpossibleDefaultsLeaveTheProgramUnconfigured)
{
    compo.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    // The size set before reading must survive every rejected file.
    const TSizeHelper before = compo.Size;
    // Each entry breaks the defaults in one way. The cases are: the element missing, Mode missing,
    // a zero or non-numeric width, display or board type -1, display type 4 or 255, board type 7,
    // mode 5, or a size too wide for its board type.
    for (const char *defaults :
         {"", "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"2\" BoardType=\"0\"/>",
          "<DefaultSettings Width=\"0\" Height=\"6\" DisplayType=\"2\" BoardType=\"0\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"abc\" Height=\"6\" DisplayType=\"2\" BoardType=\"0\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"1000\" Height=\"1\" DisplayType=\"-1\" BoardType=\"-1\" Mode=\"0\"/>",
          // What a run that ended unconfigured used to leave: a 1 x 1 display of no kind.
          "<DefaultSettings Width=\"1\" Height=\"1\" DisplayType=\"-1\" BoardType=\"-1\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"-1\" BoardType=\"0\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"2\" BoardType=\"-1\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"4\" BoardType=\"0\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"255\" BoardType=\"0\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"0\" BoardType=\"7\" Mode=\"0\"/>",
          "<DefaultSettings Width=\"3\" Height=\"6\" DisplayType=\"0\" BoardType=\"0\" Mode=\"5\"/>",
          // 200 modules of two boards across: more boards a side than any controller drives.
          "<DefaultSettings Width=\"200\" Height=\"1\" DisplayType=\"0\" BoardType=\"5\" Mode=\"0\"/>"}) {
        TAppSettings read;
        // Any of these makes ReadConfig return false and leave the composition's size alone, with
        // Mode found as ecmAutomatic.
        EXPECT_FALSE(ReadConfig(Parse(Config(defaults, "<LangId>PL</LangId>")), compo, read)) << defaults;
        EXPECT_EQ(compo.Size, before) << defaults;
        EXPECT_EQ(compo.Mode, ecmAutomatic) << defaults;
        // The application settings are read all the same.
        EXPECT_EQ(read.LanguageCode, "PL") << defaults;
    }
}

TEST_F(ConfigFile, DamagedValuesKeepWhatTheSettingsHeld)
{
    // Each value is outside what ReadConfig accepts. "yes" and "no" are not booleans, 16777216 is
    // one more than 0xFFFFFF, -1 is negative, opacity 256 is one past 255 and "x" is no number.
    // Type 3, direction 3, display mode 5 and language XX are refused as well. None of them may
    // change the default settings.
    const QDomDocument doc =
        Parse(Config("", "<SpecialFrameAdvancedSettings>"
                         "<Time ShowFrame=\"yes\" Color=\"16777216\"/><Date Color=\"-1\"/>"
                         "<Clock Opacity=\"256\" FrameColor=\"x\"/>"
                         "<Background Type=\"3\" GradientDirection=\"3\" PictureDisplayMode=\"5\"/>"
                         "<EmptyFrameRepeatQuestion>no</EmptyFrameRepeatQuestion>"
                         "</SpecialFrameAdvancedSettings><LangId>XX</LangId>"));
    // The result goes unchecked: the empty defaults make it false, while the application settings
    // are still read.
    ReadConfig(doc, compo, settings);
    EXPECT_EQ(settings, TAppSettings());
}

TEST_F(ConfigFile, SavingUpdatesTheDocumentInPlace)
{
    QDomDocument doc = Parse("<TVXPX5 ver=\"1.0\"><Mine a=\"1\"/><DefaultSettings Extra=\"x\"/>"
                             "<AppSettings><LangId>PL</LangId><Other/></AppSettings></TVXPX5>");
    // A default composition has no display chosen and is written with DisplayType -1; the LangId
    // already stored is left as it was.
    WriteConfig(doc, "5.18", compo, settings); // no language chosen
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.attribute("ver"), "5.18");
    // Elements and attributes that WriteConfig does not write itself stay in the document, while
    // the root's version is overwritten.
    EXPECT_EQ(root.firstChildElement("Mine").attribute("a"), "1");
    EXPECT_EQ(root.firstChildElement("DefaultSettings").attribute("Extra"), "x");
    EXPECT_EQ(root.firstChildElement("DefaultSettings").attribute("DisplayType"), "-1");
    const QDomElement app = root.firstChildElement("AppSettings");
    EXPECT_EQ(app.firstChildElement("LangId").text(), "PL");
    EXPECT_FALSE(app.firstChildElement("Other").isNull());
    // The application settings go into one SpecialFrameAdvancedSettings element beside the
    // elements already there.
    EXPECT_EQ(app.elementsByTagName("SpecialFrameAdvancedSettings").size(), 1);

    // Saving twice adds nothing; a fresh document gets no LangId without a language.
    WriteConfig(doc, "5.18", compo, settings);
    EXPECT_EQ(root.elementsByTagName("DefaultSettings").size(), 1);
    EXPECT_EQ(app.elementsByTagName("Time").size(), 1);
    QDomDocument fresh = NewXmlDocument();
    WriteConfig(fresh, "5.18", compo, settings);
    EXPECT_TRUE(
        fresh.documentElement().firstChildElement("AppSettings").firstChildElement("LangId").isNull());

    // A foreign root is taken over rather than joined by a second one.
    QDomDocument foreign = Parse("<Other><Keep/></Other>");
    WriteConfig(foreign, "5.18", compo, settings);
    EXPECT_EQ(foreign.documentElement().tagName(), "TVXPX5");
    EXPECT_FALSE(foreign.documentElement().firstChildElement("Keep").isNull());
    // The root ends up named TVXPX5 with Keep still under it, and no element follows it.
    EXPECT_TRUE(foreign.documentElement().nextSiblingElement().isNull());
}

TEST_F(ConfigFile, TheFileIsWrittenWithItsAttributesInTheirOrder)
{
    compo.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    // An element the program does not know keeps its attributes, in alphabetical order.
    QDomDocument doc = Parse(Config("", "<Extra zeta=\"1\" alpha=\"2\"/>"));
    WriteConfig(doc, "5.18", compo, settings);
    // XmlFileBytes gives the text as saved: an XML declaration line, then the elements one per
    // line, with the attributes of known elements in the order the program writes them.
    const QString text = QString::fromUtf8(XmlFileBytes(doc));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TVXPX5 ver=\"5.18\">\n"));
    // The expected values are those of a default TAppSettings and of the 2 × 1 display set above
    // with type 0, board 0 and mode 0.
    for (const char *line :
         {"<DefaultSettings Width=\"2\" Height=\"1\" DisplayType=\"0\" BoardType=\"0\" Mode=\"0\"/>",
          "<Extra alpha=\"2\" zeta=\"1\"/>", "<Time ShowFrame=\"false\" Color=\"16777215\"/>",
          "<Clock FrameColor=\"12412160\" BodyColor=\"5452813\" HourColor=\"10198170\" "
          "MinuteColor=\"14383372\" "
          "SecondColor=\"16777215\" BodyTransparency=\"false\" Opacity=\"255\"/>",
          "<Background Type=\"0\" Color1=\"9787649\" Color2=\"4598273\" GradientDirection=\"0\" "
          "Color3=\"9787649\" "
          "PictureDisplayMode=\"2\" PicturePath=\"\" PictureBackground=\"9787649\"/>"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}
