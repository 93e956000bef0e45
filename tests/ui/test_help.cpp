#include "core/Utappsettings.h"
#include "core/Utlanguagechanger.h"
#include "ui/FR_Help.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(HelpWindow, TopicsByFormAndLanguage)
{
    TAppSettings settings;
    TLanguageChanger changer;
    ASSERT_TRUE(changer.LoadLanguage("EN"));
    TfHelp help(settings, changer);

    struct Case { const char *topic, *lang, *heading; };
    for (const Case c : {Case{"fCompoSetting", "EN", "Composition settings"},
                         Case{"fCompoSetting", "FR", "Paramètres de la composition"},
                         Case{"fCompoSetting", "PL", "Ustawienia kompozycji"},
                         Case{"fDisplayAdresses", "EN", "Addressing"}, Case{"fDisplayAdresses", "FR", "Adressage"},
                         Case{"fDisplayAdresses", "PL", "Adresowanie"}, Case{"fDisplayAdresses", "IT", "Indirizzamento"},
                         Case{"fDisplayList", "PL", "Lista wyświetlaczy"},
                         // Topics the program does not hold in that language empty the text.
                         Case{"fDisplayList", "EN", ""}, Case{"fCompoSetting", "IT", ""}, Case{"fMain", "EN", ""}}) {
        // Each case starts from a filled text, so an empty one is the topic's doing.
        settings.LanguageCode = "EN";
        help.ShowTopic("fCompoSetting");
        ASSERT_FALSE(help.Text().isEmpty());
        settings.LanguageCode = c.lang;
        help.ShowTopic(c.topic);
        if (*c.heading)
            EXPECT_TRUE(help.Text().startsWith(QString::fromUtf8(c.heading))) << c.topic << c.lang;
        else
            EXPECT_TRUE(help.Text().isEmpty()) << c.topic << c.lang;
    }
}

TEST(HelpWindow, StaysOnTopAndClosingOnlyHides)
{
    TAppSettings settings;
    settings.LanguageCode = "PL";
    TLanguageChanger changer;
    ASSERT_TRUE(changer.LoadLanguage("PL"));
    TfHelp help(settings, changer);
    EXPECT_TRUE(help.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(help.windowType(), Qt::Tool);
    EXPECT_GE(help.minimumWidth(), 250);
    help.ShowHelp();
    EXPECT_EQ(help.windowTitle(), "Pomoc");
    EXPECT_TRUE(help.isVisible());
    help.close();
    EXPECT_FALSE(help.isVisible());
    EXPECT_FALSE(help.testAttribute(Qt::WA_DeleteOnClose));
}
