// The rules of the start and of the main window, without a window.

#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"
#include "platform/Usystemlanguage.h"
#include "ui/logic/Umainactions.h"
#include "ui/logic/Umainstart.h"
#include "ui/logic/Umainwheel.h"
#include "ui/logic/Umainworkmodes.h"

#include <gtest/gtest.h>

// Only the language of the locale counts. Canadian French and Swiss Italian still give FR and IT.
// German, which gets no code of its own in these cases, and the bare C locale both fall back to
// EN.
TEST(MainStartRules, LanguageOfTheSystemLocale)
{
    struct Case
    {
        const char *locale, *code;
    };
    // Each case is copied out of the initializer list, and the streamed locale names the failing
    // case in the output.
    for (const Case c : {Case{"pl_PL", "PL"}, Case{"fr_CA", "FR"}, Case{"it_CH", "IT"}, Case{"en_US", "EN"},
                         Case{"de_DE", "EN"}, Case{"C", "EN"}})
        EXPECT_EQ(LanguageCodeForLocale(QLocale(c.locale)), c.code) << c.locale;
}

TEST(MainStartRules, SystemLocaleFollowsTheCLibrarysOrder)
{
    // The three variables are saved here and written back at the end. EXPECT_EQ does not return on
    // failure, so the restore runs even when a case fails.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    struct Case
    {
        const char *all, *messages, *lang;
        QLocale::Language language;
    };
    // Each case puts a higher variable over the lower ones: LANG alone gives Polish, LC_MESSAGES
    // wins over LANG, and LC_ALL wins over both. The codeset and the @euro modifier must not stop
    // the language from being read.
    for (const Case c :
         {Case{"", "", "pl_PL.UTF-8", QLocale::Polish}, Case{"", "it_IT@euro", "pl_PL", QLocale::Italian},
          Case{"fr_FR.UTF-8", "it_IT", "pl_PL", QLocale::French}}) {
        // An empty value is expected to count as not set, so that the next variable in the order
        // decides.
        qputenv("LC_ALL", c.all);
        qputenv("LC_MESSAGES", c.messages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(SystemMessagesLocale().language(), c.language) << c.all << c.messages << c.lang;
    }
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_MESSAGES", saved[1]);
    qputenv("LANG", saved[2]);
}

// A file is named only by the program name plus exactly one more argument; none or two extra
// arguments give nothing.
TEST(MainStartRules, OnlyASingleArgumentNamesTheStartFile)
{
    EXPECT_FALSE(StartFileArgument({"pixmere5"}));
    EXPECT_EQ(StartFileArgument({"pixmere5", "/a/show.tvxpx5"}), QString("/a/show.tvxpx5"));
    EXPECT_FALSE(StartFileArgument({"pixmere5", "/a/one.tvxpx5", "/a/two.tvxpx5"}));
}

// In every case the question is asked exactly once. Settings are saved only when the operator
// agreed and also chose a display; otherwise the composition keeps its default size and the
// generator its width of 1.
TEST(MainStartRules, FirstRunSetupAppliesAndSavesOnlyWhatWasChosen)
{
    InitBoardDimensions();
    struct Case
    {
        bool yes;
        bool chosen;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        TComposition composition;
        TEffectGenerator generator;
        int asked = 0, saved = 0;
        TFirstRunSteps steps;
        // The steps are callbacks that capture the counters by reference, so the test counts how
        // often RunFirstRunSetup calls each one.
        steps.AskToSetUp = [&] {
            ++asked;
            return c.yes;
        };
        steps.ChooseDisplay = [&]() -> std::optional<TDisplayChoice> {
            if (!c.chosen)
                return std::nullopt;
            // A display 4 modules wide and 2 high. The checks below expect the generator to take
            // the composition's derived pixel size, not the module counts.
            return TDisplayChoice{4, 2, edtRectangle, ebtTVX20};
        };
        steps.SaveSettings = [&] { ++saved; };
        const bool done = RunFirstRunSetup(composition, generator, steps);
        EXPECT_EQ(done, c.yes && c.chosen);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(saved, done ? 1 : 0);
        if (done) {
            EXPECT_EQ(composition.Size.Width, 4);
            EXPECT_EQ(composition.Size.BoardType, ebtTVX20);
            EXPECT_EQ(generator.Width, composition.Size.PixelWidth);
            EXPECT_EQ(generator.Height, composition.Size.PixelHeight);
        } else {
            EXPECT_EQ(composition.Size, TSizeHelper());
            EXPECT_EQ(generator.Width, 1);
        }
    }
}

// The second field gates Preview and Send in opposite ways. Preview is refused without it, even
// with 5 frames, and shows no message. Send is refused with it, giving message 189, and allowed
// without it for a single frame. Edit and Instant are allowed in the cases shown.
TEST(MainWorkModeRules, WhenEachModeMayBeShownAndWhatItShows)
{
    using M = eMainWorkMode;
    using P = eMainPage;
    struct Case
    {
        M mode;
        bool spotSelected;
        int frames;
        bool allowed;
        int message;
        P page;
        // An empty optional expects the switch to leave that part of the view unset.
        std::optional<bool> preview, controls;
    };
    for (const Case c : {
             Case{M::Edit, false, 0, true, 0, P::EditAndPreview, false, true},
             Case{M::Preview, false, 5, false, 0, P::EditAndPreview, {}, {}},
             Case{M::Preview, true, 0, true, 0, P::EditAndPreview, true, false},
             Case{M::Send, true, 0, false, 189, P::EditAndPreview, {}, {}},
             Case{M::Send, false, 1, true, 0, P::Sending, {}, {}},
             Case{M::Instant, false, 0, true, 0, P::Instant, {}, {}},
         }) {
        const TWorkModeSwitch change = WorkModeSwitch(c.mode, c.spotSelected, c.frames);
        // Labels every failure below with the mode's number.
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(change.Allowed, c.allowed);
        EXPECT_EQ(change.Message, c.message);
        // The view of a refused switch is not checked.
        if (!c.allowed)
            continue;
        EXPECT_EQ(change.View.Page, c.page);
        EXPECT_EQ(change.View.ShowPreview, c.preview);
        EXPECT_EQ(change.View.ShowEditControls, c.controls);
    }
}

TEST(MainActionRules, SendingFreezesEverythingThatChangesTheCompositionTheEditorAllButWhatReadsIt)
{
    struct Case
    {
        const char *action;
        bool idle, sending, editor;
    };
    // The three columns are the state {} for idle, {true, false} for sending and {false, true} for
    // the editor. While sending, only help, about and the first language entry stay allowed. The
    // editor keeps those plus the actions that only read the composition, such as saving,
    // exporting and the memory estimate.
    for (const Case c : {
             Case{"acEdit", true, false, false},          Case{"acInstant", true, false, false},
             Case{"acModeWeek", true, false, false},      Case{"acNew", true, false, false},
             Case{"acOpen", true, false, false},          Case{"acMergeCompo", true, false, false},
             Case{"acSave", true, false, true},           Case{"acSaveAs", true, false, true},
             Case{"acExportBySpot", true, false, true},   Case{"acExportToAvi", true, false, true},
             Case{"acClose", true, false, false},         Case{"acDisplays", true, false, false},
             Case{"acCompoSettings", true, false, false}, Case{"acEstMemAmount", true, false, true},
             Case{"acAddSpot", true, false, false},       Case{"acDeleteFrames", true, false, false},
             Case{"acInsertFramesOk", true, false, true}, Case{"acHelp", true, true, true},
             Case{"acAbout", true, true, true},           Case{"MENULANG1", true, true, true},
         }) {
        EXPECT_EQ(MainActionAllowed(c.action, {}), c.idle) << c.action;
        EXPECT_EQ(MainActionAllowed(c.action, {true, false}), c.sending) << c.action;
        EXPECT_EQ(MainActionAllowed(c.action, {false, true}), c.editor) << c.action;
    }
    // Sending alone forbids changes to the composition; the editor state allows them.
    EXPECT_FALSE(CompositionChangeAllowed({true, false}));
    EXPECT_TRUE(CompositionChangeAllowed({false, true}));
}

TEST(MainActionRules, AnActionNeedsItsHandlerItsConditionAndTheState)
{
    // An action is enabled only when it has a handler, any condition set for it is true, and the
    // state allows it. acAddSpot never gets a condition, so a condition left unset counts as met.
    TMainActionStates states;
    EXPECT_FALSE(states.Enabled("acAddSpot")) << "no handler yet";
    states.SetHandled("acAddSpot");
    EXPECT_TRUE(states.Enabled("acAddSpot"));
    states.SetCondition("acDeleteSpot", true);
    EXPECT_FALSE(states.Enabled("acDeleteSpot")) << "a condition is no handler";
    states.SetHandled("acDeleteSpot");
    states.SetCondition("acDeleteSpot", false);
    EXPECT_FALSE(states.Enabled("acDeleteSpot"));
    // The sending state disables even a handled action, and an empty state brings it back.
    states.SetState({true, false});
    EXPECT_FALSE(states.Enabled("acAddSpot"));
    states.SetState({});
    EXPECT_TRUE(states.Enabled("acAddSpot"));
}

// The router keeps state between calls, so the order below matters. Tiles move by half the delta
// with its sign turned: 120 gives -60, and -121 gives 60 because half of -121 is cut towards zero
// to -60. The strip moves one page of the given 7 frames per whole notch of 120, so -240 gives 14.
TEST(MainWheelRules, TilesScrollByHalfTheTurnTheStripByPagesOfWholeNotches)
{
    TWheelRouter router;
    EXPECT_EQ(router.Scroll(eWheelTarget::EffectTiles, 120, 7), -60);
    EXPECT_EQ(router.Scroll(eWheelTarget::EffectTiles, -121, 7), 60);
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, 120, 7), -7);
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, -120, 7), 7);
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, -240, 7), 14);
    // A touchpad's small steps add up to one page.
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, 50, 7), 0);
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, 50, 7), 0);
    // 50 + 50 + 50 = 150 passes the notch of 120, so this third step scrolls one page and leaves
    // 30 over.
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, 50, 7), -7);
    // What was left over does not carry into a turn the other way.
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, -100, 7), 0);
    // If the 30 carried over, -100 and -20 would bring the sum to -90 and scroll nothing. Dropped,
    // they make exactly -120, one notch the other way.
    EXPECT_EQ(router.Scroll(eWheelTarget::Frames, -20, 7), 7);
}
