#include "core/Utlanguagechanger.h"
#include "core/Uwindowplacement.h"
#include "core/forms/FR_Help.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(HelpWindow, TopicsByFormAndLanguage)
{
    TLanguageChanger changer;
    ASSERT_TRUE(changer.LoadLanguage("EN"));
    TfHelp help(changer);

    struct Case
    {
        const char *topic, *lang, *heading;
    };
    for (const Case c :
         {Case{"fCompoSetting", "EN", "Composition settings"},
          Case{"fCompoSetting", "FR", "Paramètres de la composition"},
          Case{"fCompoSetting", "PL", "Ustawienia kompozycji"},
          Case{"fCompoSetting", "IT", "Impostazioni della composizione"},
          Case{"fDisplayAdresses", "EN", "Addressing"}, Case{"fDisplayAdresses", "FR", "Adressage"},
          Case{"fDisplayAdresses", "PL", "Adresowanie"}, Case{"fDisplayAdresses", "IT", "Indirizzamento"},
          Case{"fDisplayList", "PL", "Lista wyświetlaczy"}, Case{"fDisplayList", "EN", "Display list"},
          Case{"fDisplayList", "IT", "Elenco dei display"},
          // Topics the program does not hold in that language empty the text.
          Case{"fMain", "EN", ""}}) {
        // Each case starts from a filled text, so an empty one is the topic's doing.
        ASSERT_TRUE(changer.LoadLanguage("EN"));
        help.ShowTopic("fCompoSetting");
        ASSERT_FALSE(help.Text().isEmpty());
        ASSERT_TRUE(changer.LoadLanguage(c.lang));
        help.ShowTopic(c.topic);
        if (*c.heading)
            EXPECT_TRUE(help.Text().startsWith(QString::fromUtf8(c.heading))) << c.topic << c.lang;
        else
            EXPECT_TRUE(help.Text().isEmpty()) << c.topic << c.lang;
    }
}

TEST(HelpWindow, StaysOnTopAndClosingOnlyHides)
{
    TLanguageChanger changer;
    ASSERT_TRUE(changer.LoadLanguage("PL"));
    TfHelp help(changer);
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

TEST(HelpWindow, GoesBesideItsOpenerWhollyInsideTheFreeArea)
{
    const QRect area(0, 30, 1024, 738); // below a panel
    const QSize help(380, 460);
    struct Case
    {
        QRect Opener;
        QRect Frame;
    };
    for (const Case c :
         {// room on the right
          Case{{100, 100, 400, 300}, {500, 100, 380, 460}},
          // room on the left only
          Case{{500, 100, 400, 300}, {120, 100, 380, 460}},
          // room on neither side: against the edge of the wider one, lifted to fit
          Case{{12, 500, 1000, 260}, {644, 308, 380, 460}}, Case{{0, 0, 1000, 260}, {644, 30, 380, 460}},
          Case{{24, 100, 1000, 300}, {0, 100, 380, 460}},
          // no opener: the top right corner
          Case{{}, {644, 30, 380, 460}}}) {
        const QRect frame = FrameBeside(area, c.Opener, help);
        EXPECT_EQ(frame, c.Frame) << c.Opener.x() << "," << c.Opener.y();
        EXPECT_TRUE(area.contains(frame));
    }
    // A window larger than the area is cut to it.
    EXPECT_EQ(FrameBeside(area, QRect(0, 0, 10, 10), QSize(2000, 900)), area);
}
