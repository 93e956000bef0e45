// The module addressing file: written from a display, read back only whole and of the same shape.

#include "core/Uglobaldefs.h"
#include "devices/Uaddressfile.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/THostileXml.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test starts with a display of four boards. Their addresses and ports are set so that none
// are left at defaults, and files go to a temporary folder removed with the fixture.
class AddressFileTest : public testing::Test
{
protected:
    AddressFileTest()
    {
        // Two sides of 2 x 1 boards: a grid of 4 x 1.
        display.SetGeometry(2, 1, edtRectangleDouble, ebtTVX30);
        display.Boards[0].Adress = "0A0B0C";
        display.Boards[1].Adress = "ABCDEF";
        display.Boards[2].Port = 6;
        // Board 3 is set whole, position included; the written file must show x 1 and y 3, taken
        // from the board and not worked out from the grid.
        display.Boards[3] = {"123456", 5, 1, 3};
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // A file that cannot be opened is reported without stopping the test, and the path is still
    // returned so the load that follows can fail on its own.
    QString Write(const QString &name, const QByteArray &content) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return Path(name);
    }

    TEnglishDM dm;
    QTemporaryDir dir;
    TPX5Display display;
};

// Matches the fixture's display in shape: a 4 x 1 grid of four boards. One address is empty, and
// every port lies from 0 to 7.
const QByteArray GoodFile = R"(<?xml version="1.0" encoding="utf-8"?>
<TVXPX5ADR ver="5.18">
  <Settings Width="4" Height="1"/>
  <Boards>
    <BD1 Adress="111111" Port="0" x="0" y="0"/>
    <BD2 Adress="222222" Port="1" x="1" y="0"/>
    <BD3 Adress="" Port="4" x="2" y="0"/>
    <BD4 Adress="44444a" Port="7" x="3" y="0"/>
  </Boards>
</TVXPX5ADR>
)";

// Copies GoodFile before replace, which changes its QByteArray in place; each case then starts
// from the good file.
QByteArray Changed(const char *from, const char *to)
{
    return QByteArray(GoodFile).replace(from, to);
}

} // namespace

TEST_F(AddressFileTest, WritesTheBoardsAndReadsThemBack)
{
    QString error;
    ASSERT_TRUE(SaveAddressFile(Path("a.tvxpx5a"), "5.18", display, error)) << error.toStdString();

    QFile file(Path("a.tvxpx5a"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&file));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "TVXPX5ADR");
    EXPECT_EQ(root.attribute("ver"), "5.18");
    const QDomElement settings = root.firstChildElement("Settings");
    EXPECT_EQ(settings.attribute("Width"), "4");
    EXPECT_EQ(settings.attribute("Height"), "1");
    const QDomElement last = root.firstChildElement("Boards").lastChildElement();
    EXPECT_EQ(last.tagName(), "BD4");
    EXPECT_EQ(last.attribute("Adress"), "123456");
    EXPECT_EQ(last.attribute("Port"), "5");
    EXPECT_EQ(last.attribute("x"), "1");
    EXPECT_EQ(last.attribute("y"), "3");

    std::vector<TBoard> boards;
    ASSERT_TRUE(LoadAddressFile(Path("a.tvxpx5a"), display, boards, error)) << error.toStdString();
    // A file written from the display reads back into boards equal to the display's, every field
    // included.
    EXPECT_EQ(boards, display.Boards);
}

TEST_F(AddressFileTest, ReadsEveryBoardOfAFileOfTheSameShape)
{
    std::vector<TBoard> boards;
    QString error;
    ASSERT_TRUE(LoadAddressFile(Write("good.tvxpx5a", GoodFile), display, boards, error));
    ASSERT_EQ(boards.size(), 4u);
    // An empty address is accepted, and x and y are taken from the file.
    EXPECT_EQ(boards[2], (TBoard{"", 4, 2, 0}));
    EXPECT_EQ(boards[3], (TBoard{"44444a", 7, 3, 0}));
}

TEST_F(AddressFileTest, RefusesTheWholeFileOnAnyFault)
{
    struct TCase
    {
        const char *Name;
        QByteArray Content;
        QString Error; // a trailing '*' matches the start only
    };
    const QString structure = "Invalid document structure";
    const TCase cases[] = {
        {"not XML", "<TVXPX5ADR><Boards>", "data error: *"},
        {"another root", Changed("TVXPX5ADR", "TVXPX5"), structure},
        {"no settings", Changed("Settings", "Other"), structure},
        {"no boards", Changed("<Boards>", "<Other>").replace("</Boards>", "</Other>"), structure},
        {"no board", Changed("<Boards>", "<Boards/><Gone>").replace("</Boards>", "</Gone>"),
         "No addresses in the imported file"},
        {"one board too many", Changed("</Boards>", "<BD5 Adress=\"\" Port=\"0\" x=\"0\" y=\"0\"/></Boards>"),
         "The number of addresses in the file (5) differs from the number of addresses in the display (4)"},
        {"another grid of as many boards", Changed("Width=\"4\" Height=\"1\"", "Width=\"2\" Height=\"2\""),
         structure},
        {"a port beyond the eighth", Changed("Port=\"7\"", "Port=\"8\""), structure},
        {"an address that is not hex", Changed("44444a", "44444G"), structure},
        {"a board without its position", Changed(" y=\"0\"/>\n  </Boards>", "/>\n  </Boards>"), structure},
    };
    for (const TCase &c : cases) {
        // This guards against a replacement that matched nothing and would leave the good file in
        // place.
        ASSERT_NE(c.Content, GoodFile) << c.Name;
        // After each failed load, the single KEPT board must still be there, showing that the
        // output is untouched unless the whole file is accepted.
        std::vector<TBoard> boards{TBoard{"KEPT", 3, 0, 0}};
        QString error;
        const QString path = Write("bad.tvxpx5a", c.Content);
        EXPECT_FALSE(LoadAddressFile(path, display, boards, error)) << c.Name;
        if (c.Error.endsWith('*'))
            EXPECT_TRUE(error.startsWith(c.Error.chopped(1))) << c.Name << ": " << error.toStdString();
        else
            EXPECT_EQ(error, c.Error) << c.Name;
        ASSERT_EQ(boards.size(), 1u) << c.Name;
        EXPECT_EQ(boards[0].Adress, "KEPT") << c.Name;
    }
}

TEST_F(AddressFileTest, ReportsAFileThatCannotBeWritten)
{
    QString error;
    // The folders on the path do not exist and the save does not create them; the error must begin
    // with "write error: " and the path.
    EXPECT_FALSE(SaveAddressFile(Path("missing/folder/a.tvxpx5a"), "5.18", display, error));
    EXPECT_TRUE(error.startsWith("write error: " + Path("missing/folder/a.tvxpx5a"))) << error.toStdString();
}

TEST_F(AddressFileTest, TheLargestDisplaysAddressingIsReadBackWholeInOnePass)
{
    TPX5Display large;
    // A double-sided display of 255 x 255 boards, counted as two boards per grid cell as in the
    // fixture's 2 x 1 giving 4.
    ASSERT_TRUE(large.SetGeometry(255, 255, edtRectangleDouble, ebtTVX30));
    for (size_t i = 0; i < large.Boards.size(); ++i)
        large.Boards[i] = {QByteArray::number(0x100000 + uint(i), 16).toUpper().toStdString(), uint8_t(i % 8),
                           large.Boards[i].x, large.Boards[i].y};
    QString error;
    ASSERT_TRUE(SaveAddressFile(Path("large.tvxpx5a"), "5.18", large, error)) << error.toStdString();
    std::vector<TBoard> boards;
    TXmlReadings readings;
    ASSERT_TRUE(LoadAddressFile(Path("large.tvxpx5a"), large, boards, error)) << error.toStdString();
    // EXPECT_TRUE avoids printing about 130000 boards when the lists differ.
    EXPECT_TRUE(boards == large.Boards);
    // The test expects readings, made before the load, to hold the counts of exactly one XML read,
    // and so one pass over the file.
    ASSERT_EQ(readings.Counts().size(), 1u);
    EXPECT_EQ(readings.Counts()[0].Bytes, QFileInfo(Path("large.tvxpx5a")).size());
    // The + 3 covers the root, Settings and Boards, on top of one element per board.
    EXPECT_EQ(readings.Counts()[0].Elements, qint64(large.Boards.size()) + 3);
}
