/*
 * Tests the application data module TDM and the helpers it starts from. Folders follow the
 * temporary home that TTempHome sets up, and TRecordingPresenter collects the messages shown, so
 * each test can check what a start reported. Constructing a TDM sets the global DM, creates the
 * settings and documents folders and reads config.xml. Destroying it clears DM and writes the
 * settings back unless StartAborted was set, which is why tests that only inspect a start set that
 * flag. Other tests check the special-frame font pictures, colour-box names, and the icons and
 * flags drawn ahead of use against those drawn on demand.
 */
#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Ulngmessages.h"
#include "core/Uspecialframefonts.h"
#include "core/Uxmlfile.h"
#include "core/forms/FR_Help.h"
#include "core/forms/Udrawnicons.h"
#include "core/forms/Ulistpictures.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TTempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {
// The committed font pictures are read from the source tree, whose path is fixed at build time
// through PX5_SOURCE_DIR.
const QString SourceGfx = QStringLiteral(PX5_SOURCE_DIR "/gfx");

class DataModule : public testing::Test
{
protected:
    QString ConfigPath() const { return SettingsFolderPath(GetAppVersion()) + "/config.xml"; }
    // Creates the settings folder first, since a fresh temporary home has none, and writes the
    // bytes as given so a test can plant malformed XML.
    void WriteConfig(const QByteArray &text)
    {
        QDir().mkpath(SettingsFolderPath(GetAppVersion()));
        QFile f(ConfigPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A copy of the committed font pictures that a test may spoil.
    QString FontFolder()
    {
        // QFile::copy does not overwrite an existing file, so a repeated call only brings back
        // files that were removed; a spoiled file stays until it is deleted.
        for (int n = 1; n <= SpecialFrameFontCount; ++n)
            QFile::copy(SourceGfx + "/" + SpecialFrameFontFileName(n),
                        fonts.filePath(SpecialFrameFontFileName(n)));
        return fonts.path();
    }
    // Built before the test body runs, so every TDM a test creates finds its folders under the
    // temporary home.
    TTempHome home;
    TRecordingPresenter recorder;
    QTemporaryDir fonts;
};

// True only when the bitmap has pixels and all of them are TransparentColor. An empty bitmap skips
// both loops and gives false through the IsEmpty check.
bool IsBlank(const TBitmap24 &work)
{
    for (int y = 0; y < work.Height(); ++y)
        for (int x = 0; x < work.Width(); ++x)
            if (work.Pixel(x, y) != TransparentColor)
                return false;
    return !work.IsEmpty();
}
} // namespace

TEST(AppVersion, TextAndFolders)
{
    // The minor and patch numbers are joined without a separator, so 5, 12, 0 gives "5.120".
    EXPECT_EQ(VersionText(5, 1, 8), "5.18");
    EXPECT_EQ(VersionText(5, 12, 0), "5.120");
    EXPECT_EQ(GetAppVersion(), VersionText(PX5_VERSION_MAJOR, PX5_VERSION_MINOR, PX5_VERSION_PATCH));
    // Other files carry no version.
    EXPECT_EQ(GetFileVersionText(SourceGfx + "/TVX_1.bmp"), "");
    EXPECT_EQ(GetFileVersionText("/no/such/file"), "");

    TTempHome home;
    // Both folders follow the temporary home: settings under its config home, documents under its
    // Documents folder, each ending in PX5_ and the version.
    EXPECT_EQ(SettingsFolderPath("5.18"), home.ConfigHome() + "/Quorvane/PX5_5.18");
    EXPECT_EQ(DocumentsFolderPath("5.18"), home.Home() + "/Documents/Quorvane/PX5_5.18");
}

TEST_F(DataModule, StartCreatesTheFoldersAndExitWritesTheSettings)
{
    {
        TDM dm;
        EXPECT_EQ(DM, &dm);
        EXPECT_EQ(dm.AppVersion, GetAppVersion());
        EXPECT_TRUE(QDir(dm.AppDataDir).exists());
        EXPECT_TRUE(QDir(dm.DocumentsDir).exists());
        EXPECT_TRUE(dm.AppDataDir.endsWith("/Quorvane/PX5_" + dm.AppVersion));
        // A first start finds no config.xml and stays unconfigured; the file appears only when
        // this module is destroyed.
        EXPECT_FALSE(dm.Configured);
        EXPECT_FALSE(QFile::exists(ConfigPath()));
        EXPECT_EQ(dm.LanguageChanger.Languages.size(), 4u);
        EXPECT_FALSE(dm.il16x16.Icon(19).isNull());
        ASSERT_TRUE(dm.Generator);
        // While unconfigured, the generator starts one pixel wide.
        EXPECT_EQ(dm.Generator->Width, 1);
        // The size changed here is what the exit must save.
        dm.Composition.SetDisplaySettings(2, 1, 0, 0);
    }
    EXPECT_EQ(DM, nullptr);
    ASSERT_TRUE(QFile::exists(ConfigPath()));
    TDM again;
    EXPECT_TRUE(again.Configured);
    EXPECT_EQ(again.Composition.Size.Width, 2);
    // The stored display size reaches the generator.
    EXPECT_EQ(again.Generator->Width, 32);
    EXPECT_EQ(again.Generator->Height, 8);
}

TEST_F(DataModule, AnAbortedStartWritesNoSettings)
{
    {
        TDM dm;
        // Setting StartAborted after construction stops the settings from being written at
        // destruction.
        dm.StartAborted = true;
    }
    EXPECT_FALSE(QFile::exists(ConfigPath()));
}

TEST_F(DataModule, StartSpeaksTheStoredLanguageElseEnglish)
{
    // The test program has no font files beside it, so the start reports the first font file.
    {
        TDM dm;
        ASSERT_FALSE(recorder.Messages().empty());
        EXPECT_EQ(recorder.Messages()[0].Kind, eMessageKind::Error);
        EXPECT_EQ(recorder.Messages()[0].Text, "No bitmap file TVX_1.bmp");
        // Aborting keeps this start from writing a config.xml that the next start would read
        // instead of the planted one.
        dm.StartAborted = true;
    }
    recorder.Clear();
    WriteConfig("<TVXPX5><AppSettings><LangId>PL</LangId></AppSettings></TVXPX5>");
    TDM dm;
    // The language code stored in config.xml is both loaded and kept in AppSettings.
    EXPECT_EQ(dm.LanguageChanger.LoadedCode(), "PL");
    EXPECT_EQ(dm.AppSettings.LanguageCode, "PL");
    ASSERT_FALSE(recorder.Messages().empty());
    // The font message now comes from the loaded language's table, and the next check shows that
    // table is not the English one.
    EXPECT_TRUE(recorder.Messages()[0].Text.startsWith(LngMessages[MsgNoBitmapFile]));
    EXPECT_NE(LngMessages[MsgNoBitmapFile], "No bitmap file");
}

TEST_F(DataModule, TheLanguageLoadedIsTheOneHelpAndLaterStartsFind)
{
    {
        // A default start speaks English before any language was chosen: so does the help.
        TDM dm;
        dm.ShowHelpTopic("fCompoSetting");
        EXPECT_TRUE(dm.HelpWindow->Text().startsWith("Composition settings"));
        // A code without a language file leaves English in effect, and that is what is kept.
        dm.AppSettings.LanguageCode = "XX";
        // SetLanguage returns false for a code with no language file and puts EN back into the
        // settings.
        EXPECT_FALSE(dm.SetLanguage());
        EXPECT_EQ(dm.AppSettings.LanguageCode, "EN");
        dm.AppSettings.LanguageCode = "FR";
        ASSERT_TRUE(dm.SetLanguage());
        dm.ShowHelpTopic("fCompoSetting");
        EXPECT_TRUE(dm.HelpWindow->Text().startsWith(QString::fromUtf8("Paramètres de la composition")));
    }
    // The first module's exit saved FR, so a new start loads it; aborting this one leaves that
    // file as it is.
    TDM next;
    EXPECT_EQ(next.AppSettings.LanguageCode, "FR");
    EXPECT_EQ(next.LanguageChanger.LoadedCode(), "FR");
    next.StartAborted = true;
}

TEST_F(DataModule, DamagedSettingsAreKeptAsideAndDefaultsUsed)
{
    // The file is cut off in the middle of an element, so it cannot be parsed.
    WriteConfig("<TVXPX5><DefaultSettings Width=\"2\"");
    {
        TDM dm;
        EXPECT_FALSE(dm.Configured);
        EXPECT_EQ(dm.AppSettings, TAppSettings());
        const auto &m = recorder.Messages();
        ASSERT_FALSE(m.empty());
        // The last message names the file that failed to load.
        EXPECT_TRUE(m.back().Text.startsWith("data error: " + ConfigPath())) << m.back().Text.toStdString();
    }
    // The damaged file is kept under the .damaged name with its bytes unchanged, and the module's
    // exit writes a new config.xml in its place.
    QFile kept(ConfigPath() + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<TVXPX5><DefaultSettings Width=\"2\"");
    // The new file beside it is whole.
    QDomDocument doc;
    EXPECT_EQ(LoadXmlFile(ConfigPath(), doc).Status, eXmlLoad::Loaded);
}

TEST_F(DataModule, SpecialFrameFontsReadAsThePictureReaderReadsThem)
{
    const QString folder = FontFolder();
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const QString file = folder + "/" + SpecialFrameFontFileName(n);
        TBitmap24 expected, font;
        ASSERT_TRUE(expected.FromImage(QImage(file, "BMP"))) << n;
        // LoadSpecialFrameFont returns 0 on success, and its pixels must match what QImage reads
        // from the same file.
        ASSERT_EQ(LoadSpecialFrameFont(file, n, font), 0) << n;
        EXPECT_EQ(font, expected) << n;
    }
    // The same pixels stored from the top row down.
    QFile bmp(folder + "/TVX_3.bmp");
    ASSERT_TRUE(bmp.open(QIODevice::ReadWrite));
    QByteArray bytes = bmp.readAll();
    const QSize size = SpecialFrameFontPictureSize(3);
    // BMP rows are padded to a multiple of four bytes: a width of 141 would need 423 bytes and
    // take 424.
    const int rowLength = (size.width() * 3 + 3) / 4 * 4;
    // The first 54 bytes are the 14-byte file header and the 40-byte info header; the pixel rows
    // follow them.
    QByteArray flipped = bytes.left(54);
    for (int y = size.height() - 1; y >= 0; --y)
        flipped += bytes.mid(54 + y * rowLength, rowLength);
    // Offset 22 holds the height, and a negative height marks the rows as stored from the top
    // down, matching the reversed order copied above.
    qToLittleEndian<int32_t>(-size.height(), flipped.data() + 22);
    bmp.seek(0);
    bmp.write(flipped);
    bmp.close();
    TBitmap24 expected, font;
    // The expected pixels are read from the untouched source file.
    ASSERT_TRUE(expected.FromImage(QImage(SourceGfx + "/TVX_3.bmp", "BMP")));
    ASSERT_EQ(LoadSpecialFrameFont(bmp.fileName(), 3, font), 0);
    EXPECT_EQ(font, expected);
}

TEST_F(DataModule, SpecialFrameFontsAreCheckedBeforeUse)
{
    TDM dm;
    dm.StartAborted = true;
    recorder.Clear();
    const QString folder = FontFolder();
    // Loading an intact folder reports nothing.
    dm.LoadSpecialFrameFonts(folder);
    EXPECT_TRUE(recorder.Messages().empty());
    for (int n = 1; n <= SpecialFrameFontCount; ++n)
        EXPECT_EQ(QSize(dm.FontBitmaps[n - 1].Width(), dm.FontBitmaps[n - 1].Height()),
                  SpecialFrameFontPictureSize(n));
    // Every work bitmap starts as a copy of the sixth font picture.
    for (const TBitmap24 &work : dm.WorkBitmaps)
        EXPECT_EQ(work, dm.FontBitmaps[5]);

    struct Case
    {
        const char *name;
        std::function<void(const QString &)> spoil;
        QString message;
    };
    // Only the third font is spoiled, so the cases show how loading treats a bad file that follows
    // good ones.
    const QString file3 = folder + "/TVX_3.bmp";
    const std::vector<Case> cases = {
        {"missing", [](const QString &f) { QFile::remove(f); }, "No bitmap file TVX_3.bmp"},
        {"32 bits",
         [](const QString &f) {
             QFile bmp(f);
             ASSERT_TRUE(bmp.open(QIODevice::ReadWrite));
             // Offset 28 is the bits-per-pixel field; writing 32 there marks the picture as 32
             // bits per pixel.
             bmp.seek(28);
             bmp.write("\x20\x00", 2);
         },
         "Wrong pixel format of the bitmaps TVX_3.bmp"},
        {"other size", [](const QString &f) { QImage(140, 12, QImage::Format_RGB888).save(f, "BMP"); },
         "Wrong pixel format of the bitmaps TVX_3.bmp"},
        {"no bmp", [](const QString &f) { QImage(144, 12, QImage::Format_RGB888).save(f, "PNG"); },
         "Wrong pixel format of the bitmaps TVX_3.bmp"},
    };
    for (const Case &c : cases) {
        // Restores any font file an earlier case removed. file3 is then replaced by hand, because
        // copying would not overwrite the spoiled one.
        FontFolder();
        QFile::remove(file3);
        QFile::copy(SourceGfx + "/TVX_3.bmp", file3);
        c.spoil(file3);
        recorder.Clear();
        dm.LoadSpecialFrameFonts(folder);
        // Each bad file gives exactly one message.
        ASSERT_EQ(recorder.Messages().size(), 1u) << c.name;
        EXPECT_EQ(recorder.Messages()[0].Text, c.message) << c.name;
        // The second font stays loaded, while the third font and every later one are left empty,
        // and every work bitmap is blank but not empty.
        EXPECT_FALSE(dm.FontBitmaps[1].IsEmpty()) << c.name;
        for (int n = 3; n <= SpecialFrameFontCount; ++n)
            EXPECT_TRUE(dm.FontBitmaps[n - 1].IsEmpty()) << c.name << " font " << n;
        for (const TBitmap24 &work : dm.WorkBitmaps)
            EXPECT_TRUE(IsBlank(work)) << c.name;
    }
}

TEST_F(DataModule, ColourBoxNamesFollowTheLanguage)
{
    TDM dm;
    dm.StartAborted = true;
    QStringList names = {"clBlack", "clMoneyGreen", "clUnknown", "clMedGray"};
    // Known colour names are replaced by their names in the loaded language, and an unknown name
    // is left as it is.
    TDM::ColorBoxGetColors(names);
    EXPECT_EQ(names, QStringList({"Black", "Light green", "clUnknown", "Gray"}));
}

TEST_F(DataModule, IconsDrawnAheadEqualTheirSvgAtEverySize)
{
    TDM dm;
    dm.StartAborted = true;
    const struct
    {
        const TImageList &List;
        const char *Folder;
    } lists[] = {{dm.il16x16Std, "il16x16Std"},
                 {dm.il24x24Std, "il24x24Std"},
                 {dm.il32x32, "il32x32"},
                 {dm.il64x32, "il64x32"}};
    for (const auto &list : lists) {
        int icons = 0;
        for (int i = 0; i < list.List.Count(); ++i) {
            if (list.List.Icon(i).isNull())
                continue;
            ++icons;
            // Icon i of a list comes from the SVG named i in the list's resource folder.
            const QString path = QStringLiteral(":/icons/%1/%2.svg").arg(QLatin1String(list.Folder)).arg(i);
            // The list's own size comes drawn ahead; any other size is drawn from the SVG.
            EXPECT_NE(FindDrawnIcon(path, list.List.Size()), nullptr) << path.toStdString();
            QSvgRenderer renderer(path);
            // Each icon is compared at the list's size and at half of it, against DrawSvgPicture's
            // rendering of the same SVG.
            for (const QSize size : {list.List.Size(), list.List.Size() / 2}) {
                const QImage expected = DrawSvgPicture(renderer, size).toImage();
                const QImage shown = list.List.Icon(i).pixmap(size).toImage();
                // The shown image is converted to the expected image's format first, so only
                // pixels are compared.
                EXPECT_EQ(shown.convertToFormat(expected.format()), expected)
                    << path.toStdString() << " at " << size.width();
            }
        }
        EXPECT_GT(icons, 0) << list.Folder;
        // The list holds every icon of its resource folder, however it learnt their names.
        std::set<int> resources, held;
        for (const QString &name :
             QDir(QStringLiteral(":/icons/") + QLatin1String(list.Folder)).entryList({"*.svg"}))
            resources.insert(name.chopped(4).toInt());
        for (int i = 0; i < list.List.Count(); ++i)
            if (!list.List.Icon(i).isNull())
                held.insert(i);
        // Held icons must be exactly the numbers that have an SVG file, no more and no fewer.
        EXPECT_EQ(held, resources) << list.Folder;
    }
}

TEST_F(DataModule, FlagsAndConsoleMarksDrawnAheadEqualTheirDrawing)
{
    TDM dm;
    dm.StartAborted = true;
    const QSize size = dm.il16x16.Size();
    auto expectSame = [&](const QByteArray &name, int index, const QPixmap &drawing) {
        EXPECT_NE(FindDrawnPicture(name, size), nullptr) << name.constData();
        EXPECT_EQ(dm.il16x16.Icon(index).pixmap(size).toImage(), drawing.toImage()) << name.constData();
    };
    // Every language has a flag, one per entry of FlagCodes.
    ASSERT_EQ(dm.LanguageChanger.Languages.size(), std::size(FlagCodes));
    // Each flag sits at its language's ImageIndex in il16x16.
    for (const TLangData &lang : dm.LanguageChanger.Languages)
        expectSame(LanguageFlagName(lang.Code), lang.ImageIndex, DrawLanguageFlag(lang.Code, size));
    for (int i = 0; i < int(std::size(ConsoleMarkColors)); ++i) {
        const QColor color = QColor::fromRgba(ConsoleMarkColors[i]);
        // Console mark i is held at index 4 + i of il16x16, drawn as a disc of its colour.
        expectSame(DiscName(color), 4 + i, DrawDisc(color, size));
    }
    // Any other size is drawn when asked for.
    EXPECT_EQ(LanguageFlagIcon("PL", size * 2).pixmap(size * 2).toImage(),
              DrawLanguageFlag("PL", size * 2).toImage());
}
