// The program's own XML files (displays.xml, config.xml, a display export) through the data
// module's save and load paths: on a full disk, across a power cut (with the composition file),
// hostile, or read only in part.

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Uxmlfile.h"
#include "core/forms/uDM.h"
#include "platform/TSafeSave.h"
#include "tests/support/THostileXml.h"
#include "tests/support/TLargeDisplays.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TWorkSince.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
// Reads a whole file. A file that cannot be opened gives empty bytes, so a missing file and an
// empty one compare alike.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. The ASSERTs end only this helper on failure, not the calling
// test.
void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The elements of a display that reads, and a list of them under the root.
const QByteArray GoodDisplay =
    R"(Name="Hall" IP="10.0.0.2" Port="2101" Width="1" Height="1" DisplayType="0" BoardType="0" Checked="false"><Boards><BD1 Adress="" Port="0" x="0" y="0"/></Boards><Brightness BrightnessForAllDays="true" Bright_xA="0" Bright_xB="0" Bright_yA="0" Bright_yB="0">)" +
    QByteArray(168, 'K') + "</Brightness>";

// The settings of a configured program, without any of its own look.
const QByteArray Defaults =
    R"(<DefaultSettings Width="2" Height="1" DisplayType="0" BoardType="0" Mode="2"/>)";

// Wraps the attributes in a numbered element; the attributes end with the '>' that closes the
// start tag and carry the children. For example, DisplayElement(3) gives "<Display3 Name="Hall"
// ... </Display3>".
QByteArray DisplayElement(int n, const QByteArray &attributes = GoodDisplay)
{
    const QByteArray tag = "Display" + QByteArray::number(n);
    return "<" + tag + " " + attributes + "</" + tag + ">";
}

class OwnFiles : public testing::Test
{
protected:
    // Every path lies in the settings folder for the running version.
    QString Folder() const { return SettingsFolderPath(GetAppVersion()); }
    QString DisplaysPath() const { return Folder() + "/displays.xml"; }
    QString ConfigPath() const { return Folder() + "/config.xml"; }
    // The messages since the start, without the start's own about the missing fonts.
    std::vector<TRecordedMessage> Told() const
    {
        std::vector<TRecordedMessage> told;
        for (const TRecordedMessage &m : recorder.Messages())
            if (!m.Text.startsWith(LngMessages[184]))
                told.push_back(m);
        return told;
    }

    TTempHome home;
    TRecordingPresenter recorder;
};
} // namespace

TEST_F(OwnFiles, AFullDiskKeepsEveryOldFileWholeAndNamesTheFileAndTheReason)
{
    // Where the small disk cannot be mounted, the test is skipped and reports the reason.
    TSmallDisk disk(Folder());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    const QString exported = Folder() + "/chosen.tvxpx5c";
    QByteArray oldConfig;
    {
        // The list, an export and the settings are written while there is room, so there are old
        // files that the full disk must leave whole.
        TDM dm;
        dm.Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
        dm.Displays.resize(2);
        dm.Displays[0].Name = "Hall";
        ASSERT_TRUE(dm.SaveDisplays());
        ASSERT_TRUE(dm.SaveDisplays(exported, &dm.Displays));
        dm.SaveConfig();
        oldConfig = Read(ConfigPath());
        ASSERT_FALSE(oldConfig.isEmpty());
        // The files are small: their bytes wait in a buffer until the file is closed.
        ASSERT_LT(Read(DisplaysPath()).size(), 16 * 1024);
        // After Fill there is no room left, so every save below fails when it writes.
        disk.Fill();

        // A third display and a new mode make the next saves differ from what is already on disk.
        dm.Displays.emplace_back();
        dm.Composition.SetMode(ecmDaily);
        // The settings case returns false on its own; for that case only the kept file and the
        // message are checked.
        const struct
        {
            const char *what;
            QString file;
            std::function<bool()> save;
        } cases[] = {
            {"display list", DisplaysPath(), [&] { return dm.SaveDisplays(); }},
            {"display export", exported, [&] { return dm.SaveDisplays(exported, &dm.Displays); }},
            {"settings", ConfigPath(),
             [&] {
                 dm.SaveConfig();
                 return false;
             }},
        };
        // Each failing save must leave the file's bytes unchanged and give exactly one message
        // that names the file and the system's reason text.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray old = Read(c.file);
            recorder.Clear();
            EXPECT_FALSE(c.save());
            EXPECT_EQ(Read(c.file), old);
            ASSERT_EQ(Told().size(), 1u);
            EXPECT_TRUE(Told()[0].Text.contains(c.file)) << Told()[0].Text.toStdString();
            EXPECT_TRUE(Told()[0].Text.contains("No space left on device")) << Told()[0].Text.toStdString();
        }
        // Cleared before dm goes out of scope, so the single message counted next comes from its
        // end alone.
        recorder.Clear();
    }
    // The program's end saves the settings onto the same full disk.
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_TRUE(Told()[0].Text.contains(ConfigPath()));
    EXPECT_EQ(Read(ConfigPath()), oldConfig);
    // Only these four files are in the folder, so the failed saves left no other file behind.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files),
              QStringList({"chosen.tvxpx5c", "config.xml", "displays.xml", "filler"}));

    recorder.Clear();
    // A new start reads the kept files: the settings are configured and the two displays saved
    // before the disk filled are there.
    TDM next;
    next.StartAborted = true;
    EXPECT_TRUE(next.Configured);
    EXPECT_EQ(next.Displays.size(), 2u);
    EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
}

TEST_F(OwnFiles, TheFolderIsSyncedAfterTheNewFileTookTheOldOnesPlace)
{
    TDM dm;
    dm.StartAborted = true;
    const QString exported = Folder() + "/chosen.tvxpx5c";
    const QString composition = Folder() + "/shown.tvxpx5";
    const struct
    {
        const char *what;
        QString file;
        std::function<void()> save;
    } cases[] = {
        {"display list", DisplaysPath(), [&] { dm.SaveDisplays(); }},
        {"display export", exported, [&] { dm.SaveDisplays(exported, &dm.Displays); }},
        {"settings", ConfigPath(), [&] { dm.SaveConfig(); }},
        {"composition", composition, [&] { dm.Composition.SaveToFile(composition); }},
    };
    // Each case saves once first, so the file already holds old bytes. The cases share dm, so the
    // display list grows by one on each pass.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.save();
        const QByteArray old = Read(c.file);
        dm.Displays.emplace_back();
        // Setting the display settings to the new count makes the second save differ from the
        // first, as the last check requires.
        dm.Composition.SetDisplaySettings(int(dm.Displays.size()), 1, edtRectangle, ebtTVX30);
        // What the file holds as each sync is made: the new file is synced before it replaces
        // the old one, the folder after.
        std::vector<std::pair<QString, QByteArray>> synced;
        // Records each synced path together with the file's bytes at that moment.
        SetSyncObserver([&](const QString &path) { synced.emplace_back(path, Read(c.file)); });
        c.save();
        // Removed while synced still exists, because the observer refers to it and later saves
        // must not reach it.
        SetSyncObserver(nullptr);
        // Exactly two syncs are expected: the file path while the old bytes are still in place,
        // then the folder once the new bytes are.
        ASSERT_EQ(synced.size(), 2u);
        EXPECT_EQ(synced[0].first, c.file);
        EXPECT_EQ(synced[0].second, old);
        EXPECT_EQ(synced[1].first, Folder());
        EXPECT_EQ(synced[1].second, Read(c.file));
        EXPECT_NE(synced[1].second, old);
    }
    EXPECT_TRUE(Told().empty());
}

TEST_F(OwnFiles, HostileFilesAreRefusedQuicklyAsDamagedAndTheProgramGoesOn)
{
    // A valid first display is followed by 40000 levels of nesting. The settings file nests 60000
    // deep after valid defaults.
    const QByteArray deepList =
        "<TVXPX5><Displays>" + DisplayElement(1) + NestedXml(40000) + "</Displays></TVXPX5>";
    // Kept as unknown elements are, and written back at the end.
    const QByteArray deepConfig =
        R"(<TVXPX5><DefaultSettings Width="2" Height="1" DisplayType="0" BoardType="0" Mode="2"/>)" +
        NestedXml(60000) + "</TVXPX5>";
    Write(DisplaysPath(), deepList);
    Write(ConfigPath(), deepConfig);
    // Counts the work done from here on; the counts are read back through work(...) after dm ends.
    const TWorkSince work;
    {
        TDM dm;
        // Both files are refused: no display is loaded, the program is not configured, and there
        // is one message per file, the list's first.
        EXPECT_TRUE(dm.Displays.empty());
        EXPECT_FALSE(dm.Configured);
        const auto told = Told();
        ASSERT_EQ(told.size(), 2u);
        for (const auto &[m, file] : {std::pair{told[0], DisplaysPath()}, std::pair{told[1], ConfigPath()}}) {
            EXPECT_TRUE(m.Text.startsWith("data error: " + file)) << m.Text.toStdString();
            EXPECT_TRUE(m.Text.contains("64")) << m.Text.toStdString();
        }
        // Set before dm ends, so the end writes settings that the next start, checked at the
        // bottom, reads as configured.
        dm.Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    }
    // Refused by the bounds before a document is built of them, whose reader costs time with the
    // square of the nesting. The settings are read for their language at the start, and again
    // to be loaded.
    EXPECT_EQ(work(eWork::DocumentBytesParsed), 0);
    // Worked sum: the list is read once and the settings twice, so the bytes read equal the list's
    // size plus twice the settings' size.
    EXPECT_EQ(work(eWork::FileBytesRead), deepList.size() + 2 * deepConfig.size());
    // Each refused file is kept byte for byte as a .damaged copy.
    EXPECT_EQ(Read(DisplaysPath() + ".damaged"), deepList);
    EXPECT_EQ(Read(ConfigPath() + ".damaged"), deepConfig);
    TDM next;
    next.StartAborted = true;
    EXPECT_TRUE(next.Configured);
}

TEST_F(OwnFiles, ImportsPastTheBoundsAreRefusedBeforeTheyCostMemory)
{
    TDM dm;
    dm.StartAborted = true;
    const QByteArray element = "<a x=\"1\"/>";
    // The element case writes exactly bounds.Elements children, which with the root makes one
    // element past the bound.
    const TXmlLimits &bounds = XmlBounds::Records;
    // Each case gives a name, the bytes that start the file, the size to reach with a hole (0 for
    // none) and the reason the message must hold. The second case also gives the count to check
    // and its bound.
    const THostileFile cases[] = {
        // Most of it a hole in the file.
        {"one attribute of a gigabyte", "<TVXPX5><Displays><Display1 Name=\"", qint64(1) << 30, "32 MB"},
        {"many elements", "<TVXPX5>" + element.repeated(int(bounds.Elements)) + "</TVXPX5>", 0, "1000000",
         &TXmlCount::Elements, bounds.Elements},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = home.Path() + "/huge.tvxpx5c";
        ASSERT_TRUE(WriteWithHole(file, c.start, c.size));
        // ru_maxrss is the peak resident size, in kilobytes on Linux, so the difference is how far
        // loading raised the peak. It must stay under 512 MB.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        recorder.Clear();
        TXmlReadings readings;
        std::vector<TPX5Display> read;
        EXPECT_FALSE(dm.LoadDisplays(file, &read));
        getrusage(RUSAGE_SELF, &after);
        // Loose, as the sanitizer holds freed memory for a while.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 * 1024) << "kilobytes";
        ExpectStoppedAtTheBound(readings, c, QFileInfo(file).size());
        ASSERT_EQ(Told().size(), 1u);
        EXPECT_TRUE(Told()[0].Text.startsWith("data error: " + file)) << Told()[0].Text.toStdString();
        EXPECT_TRUE(Told()[0].Text.contains(c.reason)) << Told()[0].Text.toStdString();
        // A refused import adds nothing to the list it was given.
        EXPECT_TRUE(read.empty());
    }
}

TEST_F(OwnFiles, StartFilesPastACountedBoundAreRefusedWithWorkWithinTheBound)
{
    const QByteArray list = "<Displays>" + DisplayElement(1) + "</Displays>";
    // Records bound the display list and Settings bound the config file; each case goes past one
    // of these bounds.
    const TXmlLimits &records = XmlBounds::Records, &settings = XmlBounds::Settings;
    const struct
    {
        const char *what;
        bool isSettings;
        QByteArray file;
        const char *reason;
        // Points at the TXmlCount field the case checks, read as count.*counted.
        qint64 TXmlCount::*counted;
        qint64 bound;
    } cases[] = {
        {"a list whose root has 100,000 attributes", false, WithAttributes("TVXPX5", 100000, list),
         "256 attributes", &TXmlCount::MostAttributes, XmlBounds::MaxAttributesPerElement},
        {"settings whose root has 30,000", true, WithAttributes("TVXPX5", 30000, Defaults), "256 attributes",
         &TXmlCount::MostAttributes, XmlBounds::MaxAttributesPerElement},
        {"a list of empty comments", false,
         "<TVXPX5>" + list + QByteArray("<!---->").repeated(int(records.OtherNodes)) + "</TVXPX5>",
         "1000000 comments", &TXmlCount::OtherNodes, records.OtherNodes},
        {"settings of empty comments", true,
         "<TVXPX5>" + Defaults + QByteArray("<!---->").repeated(int(settings.OtherNodes) + 1) + "</TVXPX5>",
         "10000 comments", &TXmlCount::OtherNodes, settings.OtherNodes},
        {"settings of processing instructions", true,
         "<TVXPX5>" + Defaults + QByteArray("<?p?>").repeated(int(settings.OtherNodes) + 1) + "</TVXPX5>",
         "10000 comments", &TXmlCount::OtherNodes, settings.OtherNodes},
        {"settings of attributes", true,
         "<TVXPX5>" + Defaults + QByteArray("<a x=\"\"/>").repeated(int(settings.Attributes)) + "</TVXPX5>",
         "10000 attributes", &TXmlCount::Attributes, settings.Attributes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied so each start finds only the one file of its case.
        QDir(Folder()).removeRecursively();
        const QString path = c.isSettings ? ConfigPath() : DisplaysPath();
        Write(path, c.file);
        recorder.Clear();
        TXmlReadings readings;
        {
            TDM dm;
            EXPECT_TRUE(dm.Displays.empty());
            EXPECT_FALSE(dm.Configured);
            const auto told = Told();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].Text.startsWith("data error: " + path)) << told[0].Text.toStdString();
            EXPECT_TRUE(told[0].Text.contains(c.reason)) << told[0].Text.toStdString();
        }
        // The refused file is kept whole beside its original path.
        EXPECT_EQ(Read(path + ".damaged"), c.file);
        // Each reading stopped at the first content past the bound, the start's and the end's.
        ASSERT_FALSE(readings.Counts().empty());
        for (const TXmlCount &count : readings.Counts()) {
            // No reading went more than one past the bound, and each stopped before the file's
            // last byte.
            EXPECT_LE(count.*c.counted, c.bound + 1);
            EXPECT_LT(count.Bytes, c.file.size());
        }
        // The first reading reaches exactly the bound plus one, so it stopped on the first item
        // past the bound.
        EXPECT_EQ(readings.Counts()[0].*c.counted, c.bound + 1);
        recorder.Clear();
        // With the refused file set aside, a new start has nothing to report.
        TDM next;
        next.StartAborted = true;
        EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
    }
}

TEST_F(OwnFiles, TheLargestDisplaysTheProgramSavesAreReadBackWholeAtTheNextStart)
{
    const std::vector<TPX5Display> saved = LargeDisplays();
    {
        TDM dm;
        dm.StartAborted = true;
        dm.Displays = saved;
        ASSERT_TRUE(dm.SaveDisplays());
    }
    recorder.Clear();
    TXmlReadings readings;
    TDM next;
    next.StartAborted = true;
    EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
    ASSERT_EQ(next.Displays.size(), saved.size());
    for (size_t d = 0; d < saved.size(); ++d) {
        EXPECT_EQ(next.Displays[d].Name, saved[d].Name);
        EXPECT_EQ(next.Displays[d].GridColumns(), saved[d].GridColumns());
        // Name, grid columns and boards are compared display by display, in saved order.
        EXPECT_TRUE(next.Displays[d].Boards == saved[d].Boards);
    }
    // One reading, once through the file's bytes.
    ASSERT_EQ(readings.Counts().size(), 1u);
    EXPECT_EQ(readings.Counts()[0].Bytes, QFileInfo(DisplaysPath()).size());
    // Bytes equal to the file's size show that the whole file was read in one pass; more than
    // 300000 elements shows how large the file is.
    EXPECT_GT(readings.Counts()[0].Elements, 300000);
}

TEST_F(OwnFiles, AListWhoseFileWouldNotReadAgainIsNotWritten)
{
    TDM dm;
    dm.StartAborted = true;
    dm.Displays.resize(2);
    ASSERT_TRUE(dm.SaveDisplays());
    const QByteArray old = Read(DisplaysPath());
    // Past the file bound, as five of the largest displays would be; made cheaply with a name.
    dm.Displays[1].Name = QString(int(XmlBounds::MaxFileSize), QChar('n'));
    recorder.Clear();
    // The save is refused before writing: it fails, gives the exact reason, and leaves the old
    // list's bytes as they were.
    EXPECT_FALSE(dm.SaveDisplays());
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0].Text, "write error: " + DisplaysPath() +
                                  "\nThe file would not be read again, so it was not written: The file is "
                                  "larger than 32 MB");
    EXPECT_EQ(Read(DisplaysPath()), old);
}

TEST_F(OwnFiles, SettingsThatWouldNotReadAgainOnceWrittenAreRefusedAtTheStart)
{
    const struct
    {
        const char *what;
        QByteArray foreign;
        const char *reason;
    } cases[] = {
        // Written, each '>' takes four bytes.
        {"text that grows past the bound", "<Note>" + QByteArray(300000, '>') + "</Note>",
         "Written again, the file would not be read: The file is larger than 1 MB"},
        {"a file past the bound", "<Note>" + QByteArray(9 << 20, '>') + "</Note>",
         "The file is larger than 1 MB"},
    };
    // Worked case: 300000 '>' fit as read, but written back at four bytes each they come to
    // 1200000 bytes, more than 1 MB. The second case holds 9 MB of text and is past the bound as
    // read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Folder()).removeRecursively();
        const QByteArray file = "<TVXPX5>" + Defaults + c.foreign + "</TVXPX5>";
        Write(ConfigPath(), file);
        recorder.Clear();
        {
            TDM dm;
            EXPECT_FALSE(dm.Configured);
            ASSERT_EQ(Told().size(), 1u);
            EXPECT_TRUE(Told()[0].Text.startsWith("data error: " + ConfigPath()))
                << Told()[0].Text.toStdString();
            EXPECT_TRUE(Told()[0].Text.contains(c.reason)) << Told()[0].Text.toStdString();
            // Set before dm ends, so what the end writes leaves the next start configured.
            dm.Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
        }
        EXPECT_EQ(Read(ConfigPath() + ".damaged"), file);
        // What the end wrote, the next start reads.
        recorder.Clear();
        TDM next;
        next.StartAborted = true;
        EXPECT_TRUE(next.Configured);
        EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
    }
}

TEST_F(OwnFiles, SettingsThatWouldNotReadOnceTheEndAddsItsOwnAreWrittenWithTheProgramsOwnAlone)
{
    // Within the bounds as it is, at the bound of all attributes; the end adds the program's.
    const QByteArray file = "<TVXPX5>" + Defaults +
                            QByteArray("<a x=\"\"/>").repeated(int(XmlBounds::Settings.Attributes) - 5) +
                            "</TVXPX5>";
    // Worked count: Defaults holds 5 attributes and each <a> holds one, so Attributes - 5 elements
    // give exactly Attributes in all, which is at the bound but not past it.
    Write(ConfigPath(), file);
    {
        TDM dm;
        EXPECT_TRUE(dm.Configured);
        EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
        // A width of 3 lets the next start show that the settings written at the end were the
        // program's own.
        dm.Composition.SetDisplaySettings(3, 1, edtRectangle, ebtTVX30);
    }
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0].Text,
              "data error: " + ConfigPath() +
                  "\nWritten again, the file would not be read: The file holds more than 10000 "
                  "attributes\nThe settings file as it was is kept as " +
                  ConfigPath() + ".damaged");
    // The foreign content survives only in the .damaged copy.
    EXPECT_EQ(Read(ConfigPath() + ".damaged"), file);
    recorder.Clear();
    TDM next;
    next.StartAborted = true;
    EXPECT_TRUE(next.Configured);
    EXPECT_EQ(next.Composition.Size.Width, 3);
    EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
}

TEST_F(OwnFiles, SettingsPastTheBoundOnceWrittenAreNotWritten)
{
    {
        TDM dm;
        dm.Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    }
    // These are the settings written by the first dm's end, kept to compare after the refused
    // save.
    const QByteArray old = Read(ConfigPath());
    ASSERT_FALSE(old.isEmpty());
    recorder.Clear();
    {
        TDM dm;
        EXPECT_TRUE(dm.Configured);
        // Written, past the bound of the file.
        dm.AppSettings.SpecialFrameSettings.Background.PicturePath =
            QString(int(XmlBounds::MaxSettingsSize), QChar('p'));
    }
    // The end's save is refused before writing, with one message, and the earlier file stays as it
    // was.
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0].Text,
              "write error: " + ConfigPath() +
                  "\nThe file would not be read again, so it was not written: The file is larger "
                  "than 1 MB");
    EXPECT_EQ(Read(ConfigPath()), old);
}

TEST_F(OwnFiles, ADisplayListReadInPartIsCopiedAsideOnceBeforeTheNextSave)
{
    const struct
    {
        const char *what;
        QByteArray file;
        size_t read;
    } cases[] = {
        {"list element in lower case", "<TVXPX5><displays>" + DisplayElement(1) + "</displays></TVXPX5>", 0},
        {"displays under the root", "<TVXPX5>" + DisplayElement(1) + DisplayElement(2) + "</TVXPX5>", 0},
        {"a second list",
         "<TVXPX5><Displays>" + DisplayElement(1) + "</Displays><Displays>" + DisplayElement(2) +
             "</Displays></TVXPX5>",
         1},
    };
    // Each case loads only part of its file. A list element in the wrong case or displays outside
    // a list load nothing, and a second list is not read, so only one display loads.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Folder()).removeRecursively();
        Write(DisplaysPath(), c.file);
        recorder.Clear();
        TDM dm;
        dm.StartAborted = true;
        EXPECT_EQ(dm.Displays.size(), c.read);
        const auto told = Told();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Text, "The display list file as it was is kept as " + DisplaysPath() + ".damaged");
        // The operator's next change writes over the file; the copy keeps what was not read.
        dm.Displays.emplace_back();
        ASSERT_TRUE(dm.SaveDisplays());
        EXPECT_EQ(Read(DisplaysPath() + ".damaged"), c.file);
    }
}

TEST_F(OwnFiles, FilesKeptAsideEndAsSavesDo)
{
    TSmallDisk disk(Folder());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    // A copy that the full disk cannot take is named with the reason, and nothing of it is left.
    const QByteArray inPart = "<TVXPX5><Displays>" + DisplayElement(1) + "</Displays><Displays>" +
                              DisplayElement(2) + "</Displays></TVXPX5>";
    // The file loads one display of two, so the start copies it aside onto the disk that is about
    // to be filled.
    Write(DisplaysPath(), inPart);
    disk.Fill();
    {
        recorder.Clear();
        TDM dm;
        dm.StartAborted = true;
        EXPECT_EQ(dm.Displays.size(), 1u);
        ASSERT_EQ(Told().size(), 1u);
        EXPECT_EQ(Told()[0].Text.toStdString(),
                  ("write error: " + DisplaysPath() + ".damaged\nNo space left on device").toStdString());
        // Hidden files are listed too, so a partial copy left under a hidden name would also fail
        // this check.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"displays.xml", "filler"}));
        // The failed copy leaves the original list untouched.
        EXPECT_EQ(Read(DisplaysPath()), inPart);
    }
    // A damaged file moved aside: the folder is synced once the move is made.
    ASSERT_TRUE(QFile::remove(Folder() + "/filler"));
    // With room again, a cut-off settings file is damaged and is set aside when the next start
    // reads it.
    Write(ConfigPath(), "<TVXPX5><DefaultSettings");
    bool movedWhenSynced = false;
    // Notes whether, at the folder's sync, the .damaged file already exists and config.xml no
    // longer does.
    SetSyncObserver([&](const QString &path) {
        movedWhenSynced = movedWhenSynced || (path == Folder() && QFile::exists(ConfigPath() + ".damaged") &&
                                              !QFile::exists(ConfigPath()));
    });
    {
        TDM dm;
        dm.StartAborted = true;
    }
    SetSyncObserver(nullptr);
    EXPECT_TRUE(movedWhenSynced);
}

TEST_F(OwnFiles, SettingsWithAnImpossibleSizeAreCopiedAsideAndTheOperatorIsTold)
{
    // A width of 999999 makes the file count as damaged, not as an unconfigured program.
    const QByteArray config =
        R"(<TVXPX5 ver="5.18"><DefaultSettings Width="999999" Height="1" DisplayType="0" BoardType="0" Mode="2"/></TVXPX5>)";
    Write(ConfigPath(), config);
    {
        TDM dm;
        EXPECT_FALSE(dm.Configured);
        const auto told = Told();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Text, "The settings file as it was is kept as " + ConfigPath() + ".damaged");
        dm.Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    }
    EXPECT_EQ(Read(ConfigPath() + ".damaged"), config);
    // Settings that are merely incomplete are an unconfigured program, as the first start leaves.
    Write(
        ConfigPath(),
        R"(<TVXPX5><DefaultSettings Width="2" Height="1" DisplayType="-1" BoardType="-1" Mode="0"/></TVXPX5>)");
    recorder.Clear();
    TDM dm;
    dm.StartAborted = true;
    EXPECT_FALSE(dm.Configured);
    EXPECT_TRUE(Told().empty()) << Told()[0].Text.toStdString();
}

TEST_F(OwnFiles, ManyDisplaysThatDoNotReadBringAFewBoxesAndOneThatCountsTheRest)
{
    QByteArray list = "<TVXPX5><Displays>";
    QByteArray bad = GoodDisplay;
    // Every display except number 5000 gets port 99999, which fails the port check.
    bad.replace("Port=\"2101\"", "Port=\"99999\"");
    for (int n = 1; n <= 10000; ++n)
        list += DisplayElement(n, n == 5000 ? GoodDisplay : bad);
    list += "</Displays></TVXPX5>";
    Write(DisplaysPath(), list);
    TDM dm;
    dm.StartAborted = true;
    EXPECT_EQ(dm.Displays.size(), 1u);
    const auto told = Told();
    // Only three failing displays get their own message, and a fourth message counts the rest.
    // Worked count: 9999 failed and 3 were named, so 9996 are counted.
    ASSERT_EQ(told.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(told[size_t(i)].Text, "The display \"Hall\" was not loaded: Port is missing or not valid");
    EXPECT_EQ(told[3].Text,
              "9996 more displays were not loaded\nThe display list file as it was is kept as " +
                  DisplaysPath() + ".damaged");
    EXPECT_EQ(Read(DisplaysPath() + ".damaged"), list);
}

// A file in another encoding than the program's own may decode to what XML does not allow: it is
// refused as read, not written back as a file that the next start finds damaged.
TEST(XmlFile, AnEncodingThatDecodesToWhatCannotBeWrittenBackIsRefused)
{
    // The same body is declared in three encodings; only the utf-7 case is expected to be refused.
    const QByteArray body = R"(<TVXPX5><Displays><Display1 Name="Hall" IP="1+2AB3F"/></Displays></TVXPX5>)";
    const struct
    {
        const char *encoding;
        bool loads;
    } cases[] = {{"utf-8", true}, {"iso-8859-1", true}, {"utf-7", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding);
        QDomDocument doc;
        const QByteArray file =
            "<?xml version=\"1.0\" encoding=\"" + QByteArray(c.encoding) + "\"?>\n" + body;
        // A refused file reports Damaged and leaves the document without a root element.
        const TXmlLoadResult read = ParseXml(file, doc);
        EXPECT_EQ(read.Status == eXmlLoad::Loaded, c.loads) << read.Error.toStdString();
        if (!c.loads) {
            EXPECT_EQ(read.Status, eXmlLoad::Damaged);
            EXPECT_TRUE(doc.documentElement().isNull());
            continue;
        }
        QDomDocument again;
        // A document that loaded must load again from the bytes that XmlFileBytes writes for it.
        EXPECT_EQ(ParseXml(XmlFileBytes(doc), again).Status, eXmlLoad::Loaded);
    }
}
