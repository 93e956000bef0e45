/*
 * Compares the four language resources with the English one: the same sections and keys, blanks in
 * the same places, the same printf placeholders in each message, a byte-order mark, CRLF endings
 * and no key written twice. It then checks that loading a language fills the global LngMessages
 * with escapes and the frame time resolved. It also checks how TIniFile merges names in any case,
 * which locale dates use, and what result codes show as text and in message boxes.
 */
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utlanguagechanger.h"
#include "core/forms/uDM.h"
#include "tests/support/TRecordingPresenter.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
const QStringList Codes = {"PL", "EN", "FR", "IT"};

// A missing resource reads as empty bytes, so the checks that follow fail one by one instead of
// stopping.
QByteArray ReadResource(const QString &code)
{
    QFile f(TLanguageChanger::ResourcePath(code));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Matches flags, an optional width and precision and one conversion letter, so "%-5.2f" is one
// placeholder. Comparing the ordered lists catches a translation that drops, adds or reorders
// arguments.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("%[-+0 #]*\\d*(\\.\\d+)?[dsuxXfc]"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}
} // namespace

TEST(LanguageFiles, AllFourCarryTheSameSectionsKeysAndPlaceholders)
{
    // The table is cleared so nothing left by an earlier test can pass for a loaded text. Store
    // gives the parsed English file that every language is compared with.
    LngMessages.fill(QString());
    TLanguageChanger changer;
    ASSERT_TRUE(changer.LoadLanguage("EN"));
    const TIniFile english = changer.Store();
    QStringList englishSections = english.Sections();
    englishSections.sort();
    ASSERT_TRUE(english.SectionExists("MSG"));
    // The table has room for every number the files hold; the first 308 are all there.
    for (const QString &key : english.Keys("MSG")) {
        // A key that is not a number reads as 0 and passes the bound, so the separate number flag
        // is what rejects it.
        bool number = false;
        EXPECT_LT(key.toInt(&number), LngMessageCount) << key.toStdString();
        EXPECT_TRUE(number) << key.toStdString();
    }
    for (int n = 0; n < 308; ++n)
        EXPECT_TRUE(english.ValueExists("MSG", QString::number(n))) << n;

    for (const QString &code : Codes) {
        const QByteArray bytes = ReadResource(code);
        // The counts of "\n" and "\r\n" are equal only if every line feed follows a carriage
        // return.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << code.toStdString();
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << code.toStdString();

        TIniFile store;
        store.SetText(bytes);
        EXPECT_EQ(store.Sections().first(), "_SETTINGS_");
        EXPECT_EQ(store.ReadString("_SETTINGS_", "LNGCode", ""), code);
        QStringList sections = store.Sections();
        sections.sort();
        EXPECT_EQ(sections, englishSections) << code.toStdString();
        // A value may be blank in a language only where English is blank too, so an untranslated
        // text shows up.
        for (const QString &section : englishSections) {
            QStringList a = english.Keys(section), b = store.Keys(section);
            a.sort();
            b.sort();
            EXPECT_EQ(a, b) << code.toStdString() << " " << section.toStdString();
            for (const QString &key : a)
                EXPECT_EQ(store.ReadString(section, key, "").isEmpty(),
                          english.ReadString(section, key, "").isEmpty())
                    << code.toStdString() << " " << section.toStdString() << " " << key.toStdString();
        }
        // A merge that keeps a key twice would leave one of the texts silently unused.
        QSet<QString> seen;
        // Raw lines are scanned because the store merges repeats. Each key is prefixed by its
        // lowercased section, so the same key in two sections is no clash, while a repeated
        // section header is flagged too.
        QString section;
        for (const QByteArray &raw : bytes.split('\n')) {
            // Dropping the byte-order mark lets the first header still start with '['.
            const QString line = QString::fromUtf8(raw).remove(QChar(0xFEFF)).trimmed();
            const qsizetype equals = line.indexOf('=');
            const QString name = line.startsWith('[') ? (section = line.toLower())
                                 : equals > 0         ? section + " " + line.left(equals).toLower()
                                                      : QString();
            if (name.isEmpty())
                continue;
            EXPECT_FALSE(seen.contains(name)) << code.toStdString() << " has twice: " << name.toStdString();
            seen.insert(name);
        }
        // A message missing from both files reads as empty on both sides and passes.
        for (int n = 0; n < LngMessageCount; ++n) {
            const QString key = QString::number(n);
            EXPECT_EQ(Placeholders(store.ReadString("MSG", key, "")),
                      Placeholders(english.ReadString("MSG", key, "")))
                << code.toStdString() << " message " << n;
        }
    }
}

TEST(LanguageFiles, TheColumnsOfDisplaysAreCaptionedAlikeInEveryWindow)
{
    for (const QString &code : Codes) {
        TIniFile store;
        store.SetText(ReadResource(code));
        // The six column captions of fDisplayList are the reference. Each of the three other
        // windows must carry the same text for the same key.
        for (int c = 0; c < 6; ++c) {
            const QString key = QStringLiteral("IlvDisplays%1").arg(c);
            const QString list = store.ReadString("fDisplayList", key, "");
            for (const char *section : {"fCompoSetting", "fSending", "fExpImpDisplays"})
                EXPECT_EQ(store.ReadString(section, key, ""), list)
                    << code.toStdString() << " " << section << " " << c;
        }
    }
}

TEST(LanguageFiles, SetLanguageFillsTheTableAndFormatsTheFrameTime)
{
    TDM dm;
    for (const QString &code : Codes) {
        dm.AppSettings.LanguageCode = code;
        ASSERT_TRUE(dm.SetLanguage()) << code.toStdString();
        // Messages 93 and 192 must hold 17 where the file had %d. No message may keep a
        // written-out \r\n or \t, so escapes become real control characters, as 246 shows.
        EXPECT_TRUE(LngMessages[93].contains("17")) << code.toStdString();
        EXPECT_FALSE(LngMessages[93].contains("%d")) << code.toStdString();
        EXPECT_TRUE(LngMessages[192].contains("17")) << code.toStdString();
        EXPECT_FALSE(LngMessages[192].contains("%d")) << code.toStdString();
        for (int n = 0; n < LngMessageCount; ++n)
            EXPECT_FALSE(LngMessages[n].contains("\\r\\n") || LngMessages[n].contains("\\t")) << n;
    }
    dm.AppSettings.LanguageCode = "EN";
    ASSERT_TRUE(dm.SetLanguage());
    EXPECT_EQ(LngMessages[93], "Add many pictures - the fastest (17 ms)");
    EXPECT_EQ(LngMessages[192], "Number must be in range 17 - 65000");
    EXPECT_EQ(LngMessages[246], "Dimension: \t%s\r\nType: \t\t%s\r\nModule: \t%s");

    // An unknown code keeps the language that is loaded.
    dm.AppSettings.LanguageCode = "XX";
    EXPECT_FALSE(dm.SetLanguage());
    EXPECT_EQ(LngMessages[93], "Add many pictures - the fastest (17 ms)");
    // The failed load leaves both the table and the loaded code unchanged. The list of four
    // languages is kept.
    EXPECT_EQ(dm.LanguageChanger.LoadedCode(), "EN");
    ASSERT_EQ(dm.LanguageChanger.Languages.size(), 4u);
    EXPECT_EQ(dm.LanguageChanger.Languages[2].Name, QString::fromUtf8("Français"));
}

TEST(LanguageFiles, WordingOfTheRetryLineAndTheSpotLabels)
{
    struct TCase
    {
        const char *Code;
        int Message;
        const char *Text;
    };
    // 226 stands before one frame count and 224 is a label; the retry line counts attempts "of 5".
    const TCase cases[] = {
        {"EN", 75, "sending again (%d of 5) in %d seconds"},
        {"PL", 226, "Klatka:"},
        {"FR", 226, "Image :"},
        {"IT", 226, "Fotogramma:"},
        {"PL", 224, "Powtórzenie"},
        {"FR", 224, "Répétition"},
        {"IT", 224, "Ripetizione"},
    };
    for (const TCase &c : cases) {
        // No TDM is involved, so LoadLanguage fills the global table on its own.
        TLanguageChanger changer;
        ASSERT_TRUE(changer.LoadLanguage(c.Code));
        EXPECT_EQ(LngMessages[c.Message], QString::fromUtf8(c.Text)) << c.Code << " " << c.Message;
    }
}

TEST(LanguageFiles, DatesTakeTheLanguageAndTheSystemsCountryWhenTheSystemSpeaksIt)
{
    struct TCase
    {
        const char *Code;
        const char *System;
        const char *Locale;
    };
    // The language picks the locale's language, and the system's country is kept only when the
    // system speaks that language. PL on en_GB gives pl_PL, FR on fr_CA stays fr_CA and IT on
    // de_DE gives it_IT. English on the C locale and an empty code both give en_US.
    const TCase cases[] = {{"PL", "en_GB", "pl_PL"}, {"EN", "en_GB", "en_GB"}, {"FR", "fr_CA", "fr_CA"},
                           {"IT", "de_DE", "it_IT"}, {"EN", "C", "en_US"},     {"", "pl_PL", "en_US"}};
    for (const TCase &c : cases)
        EXPECT_EQ(TLanguageChanger::LocaleOf(c.Code, QLocale(c.System)).name(), c.Locale)
            << c.Code << " " << c.System;
}

TEST(LanguageFiles, MissingMessagesTakeTheCurrentErrorText)
{
    TIniFile ini;
    // Section and key names match in any case, the byte-order mark is skipped, and only the first
    // '=' splits, so "5=a=b" reads "a=b".
    ini.SetText("\xEF\xBB\xBF[msg]\r\n172=Fault\r\n5=a=b\r\n");
    EXPECT_EQ(ini.ReadString("MSG", "5", ""), "a=b");
    EXPECT_EQ(ini.ReadString("Msg", "172", ""), "Fault");
    EXPECT_FALSE(ini.ValueExists("MSG", "6"));
}

TEST(LanguageFiles, StoreMergesRepeatedSectionsAndKeys)
{
    TIniFile ini;
    // A repeated section in other case merges into the first, keeping its spelling and place. A
    // repeated key keeps its first spelling and takes the later value. The copy is unaffected when
    // the original is given new text.
    ini.SetText("[Form]\r\nCaption=one\r\n[Other]\r\nx=1\r\n[FORM]\r\ncaption=two\r\nHint=h\r\n");
    EXPECT_EQ(ini.Sections(), QStringList({"Form", "Other"}));
    EXPECT_EQ(ini.Keys("form"), QStringList({"Caption", "Hint"}));
    EXPECT_EQ(ini.ReadString("Form", "CAPTION", ""), "two");
    const TIniFile copy = ini;
    ini.SetText("[Form]\r\nCaption=three\r\n");
    EXPECT_EQ(copy.ReadString("Other", "X", ""), "1");
    EXPECT_EQ(ini.ReadString("Form", "Caption", ""), "three");
}

TEST(LanguageFiles, MessageTableTakesNumberedKeysOnly)
{
    LngMessages.fill(QString());
    LngMessages[172] = "Old";
    TIniFile ini;
    // Only plain decimal keys count: "05" and "+6" change nothing, so 5 keeps its text and 6 stays
    // missing. The later 7 wins, and the written-out \r\n becomes a real line break.
    ini.SetText(
        "[MSG]\r\n5=a\\r\\nb\r\n05=zero\r\n+6=plus\r\n7=x\r\n7=y\r\n172=Error\r\n439=last\r\n440=out\r\n");
    TLanguageChanger::FillMessageTable(ini);
    struct TCase
    {
        int Message;
        const char *Text;
    };
    // Below 172 a missing message takes the old error text, above it the new one.
    const TCase cases[] = {{5, "a\r\nb"},  {6, "Old"},     {7, "y"},
                           {172, "Error"}, {200, "Error"}, {439, "last"}};
    for (const TCase &c : cases)
        EXPECT_EQ(LngMessages[c.Message], c.Text) << c.Message;
}

TEST(ResultCodes, TextsAndBoxes)
{
    TDM dm;
    dm.AppSettings.LanguageCode = "EN";
    ASSERT_TRUE(dm.SetLanguage());
    TRecordingPresenter recorder;
    // The recorder captures message boxes instead of showing them, so code 12 is seen as one
    // warning with its English text.
    ShowErrorCodeMessage(12);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].Kind, eMessageKind::Warning);
    EXPECT_EQ(recorder.Messages()[0].Text, "internal error: requested non-existent effect settings");

    struct Case
    {
        uint8_t code;
        const char *text;
    };
    for (Case c :
         {Case{0, "OK"}, Case{7, "file error"}, Case{19, "file length incompatible with record"},
          Case{6, "unchanged"}, Case{13, "unchanged"}, Case{20, "unchanged"}, Case{200, "unchanged"}}) {
        // ErrorCodeToText writes only the codes it knows; 6, 13, 20 and 200 leave the text as it
        // was.
        QString text = "unchanged";
        ErrorCodeToText(c.code, text);
        EXPECT_EQ(text, c.text) << int(c.code);
    }
    // Codes without a message of their own still show a text.
    recorder.Clear();
    ShowErrorCodeMessage(13);
    ShowErrorCodeMessage(6);
    // Code 13 leaves the text alone in ErrorCodeToText, yet its box still reads "Too many frames".
    EXPECT_EQ(recorder.Messages()[0].Text, "Too many frames");
    EXPECT_FALSE(recorder.Messages()[1].Text.isEmpty());
}
