/*
 * Checks the composition's spot list and the frames of a spot: adding, deleting, moving and
 * sorting spots, the Changed and modified flags those edits set, frame selection and deletion,
 * special frames, and copying versus assigning a spot. Each test gets a fresh fixture whose SetUp
 * loads the EN language and gives the composition a 1 by 1 display before any spot is made. The
 * helpers add named spots and read names and numbers back in list order.
 */
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "core/forms/uDM.h"

#include <gtest/gtest.h>

namespace {
class ModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dm.AppSettings.LanguageCode = "EN";
        // The language must load before any spot is added; if it fails the test stops here rather
        // than failing later on the name comparisons.
        ASSERT_TRUE(dm.SetLanguage());
        compo.SetDisplaySettings(1, 1, 0, 0);
    }
    // Appends one spot per name and replaces the default name AddSpot gave it, so tests can pick
    // names that sort in a known order.
    void AddNamed(std::initializer_list<const char *> names)
    {
        for (const char *n : names) {
            compo.AddSpot();
            compo.Spots.back().Name = n;
        }
    }
    QStringList Names() const
    {
        QStringList out;
        for (const TSpot &s : compo.Spots)
            out << s.Name;
        return out;
    }
    // Reading numbers in list order lets each check confirm that every spot's Number was
    // renumbered to match its position after the edit.
    std::vector<int> Numbers() const
    {
        std::vector<int> out;
        for (const TSpot &s : compo.Spots)
            out.push_back(s.Number);
        return out;
    }
    TDM dm;
    TComposition compo;
};
} // namespace

TEST_F(ModelTest, AddSpotNamesAndNumbers)
{
    // The first spot is expected to point at the composition's own Size, not at a copy of it.
    compo.AddSpot();
    compo.AddSpot();
    EXPECT_EQ(compo.Spots[0].Name, "Spot 1");
    EXPECT_EQ(compo.Spots[0].Number, 0);
    EXPECT_EQ(compo.Spots[0].Size, &compo.Size);
    // Worked case: after the first spot is deleted, the remaining one is renumbered to 0 but keeps
    // the name "Spot 2". The next AddSpot, made with one spot in the list, is also named "Spot 2",
    // so default names follow the count at the time of adding and can repeat.
    ASSERT_TRUE(compo.DeleteSpot(0));
    compo.AddSpot();
    EXPECT_EQ(Names(), QStringList({"Spot 2", "Spot 2"}));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
}

TEST_F(ModelTest, DeleteSpotRulesAndCurrentSpot)
{
    AddNamed({"A", "B", "C", "D"});
    // Index 4 is one past the end of four spots, so the call fails and nothing is removed.
    EXPECT_FALSE(compo.DeleteSpot(4));
    EXPECT_EQ(compo.GetSpotCount(), 4);

    // Deleting a spot after the current one leaves CurrentSpot at 2. Spot D has no frames, so
    // SpotWithFramesDeleted stays false.
    compo.CurrentSpot = 2;
    EXPECT_TRUE(compo.DeleteSpot(3));
    EXPECT_EQ(compo.CurrentSpot, 2);
    EXPECT_FALSE(compo.SpotWithFramesDeleted);

    // A spot holding a frame is deleted from before the current one. CurrentSpot becomes -1 rather
    // than shifting down, and both the frames flag and the modified state are set.
    compo.Spots[0].Frames.emplace_back(1, 17);
    EXPECT_TRUE(compo.DeleteSpot(0));
    EXPECT_EQ(compo.CurrentSpot, -1);
    EXPECT_TRUE(compo.SpotWithFramesDeleted);
    EXPECT_TRUE(compo.IsModified());
}

TEST_F(ModelTest, MovesAndSortMarkTheCompositionChangedOnlyWhenOrderChanges)
{
    AddNamed({"A", "B", "C"});
    compo.MoveSpot(0, 2);
    EXPECT_EQ(Names(), QStringList({"B", "C", "A"}));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(compo.Changed);

    struct Case
    {
        const char *what;
        std::function<void()> op;
        QStringList expected;
        bool changed;
    };
    // The cases run in order on the same list, so each expected order starts from the one before
    // it: B,C,A becomes C,B,A, then C,A,B, and then is sorted by name.
    const std::vector<Case> cases = {
        {"up on first", [&] { compo.MoveSpotUp(0); }, {"B", "C", "A"}, false},
        {"down on last", [&] { compo.MoveSpotDown(2); }, {"B", "C", "A"}, false},
        {"down on first", [&] { compo.MoveSpotDown(0); }, {"C", "B", "A"}, true},
        {"up on last", [&] { compo.MoveSpotUp(2); }, {"C", "A", "B"}, true},
        {"sort", [&] { compo.SortSpots(); }, {"A", "B", "C"}, true},
        {"sort sorted", [&] { compo.SortSpots(); }, {"A", "B", "C"}, false},
        {"move to itself", [&] { compo.MoveSpot(1, 1); }, {"A", "B", "C"}, false},
    };
    for (const Case &c : cases) {
        // Changed is reset before each case so only that case's own effect is read. Moves at the
        // ends, sorting a sorted list and moving a spot onto itself all leave it false.
        compo.Changed = false;
        c.op();
        EXPECT_EQ(Names(), c.expected) << c.what;
        EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2})) << c.what;
        EXPECT_EQ(compo.Changed, c.changed) << c.what;
    }
}

TEST_F(ModelTest, SortByModeKeys)
{
    // Worked case: code-unit order puts "B" before "a" before "b", so "b", which stood at index 0,
    // ends at index 2.
    AddNamed({"b", "B", "a"});
    // Where the spot that stood first went; an order that stays leaves it where it was.
    EXPECT_EQ(compo.SortSpots(0), 2);
    EXPECT_EQ(Names(), QStringList({"B", "a", "b"})); // code units: upper case first
    // The list is already sorted, so the spot at index 1 ("a") stays at index 1.
    EXPECT_EQ(compo.SortSpots(1), 1);

    // The order is now B, a, b, so B gets hour 10, a gets hour 8 and b gets 8 hours 5 minutes, and
    // the daily sort by time of day gives a, b, B.
    compo.Spots[0].Hour = 10;
    compo.Spots[1].Hour = 8;
    compo.Spots[2].Hour = 8;
    compo.Spots[2].Minute = 5;
    compo.Changed = false;
    // AssignMode switches the mode without setting Changed, while SetMode does set it.
    compo.AssignMode(ecmDaily);
    EXPECT_FALSE(compo.Changed);
    compo.SortSpots();
    EXPECT_EQ(Names(), QStringList({"a", "b", "B"}));

    // After the daily sort the order is a, b, B; giving them days 3, 1 and 0 makes the weekly
    // order B, b, a.
    compo.Spots[2].Day = 0;
    compo.Spots[0].Day = 3;
    compo.Spots[1].Day = 1;
    compo.SetMode(ecmWeekly);
    compo.SortSpots();
    EXPECT_EQ(Names(), QStringList({"B", "b", "a"}));
}

TEST_F(ModelTest, SetModeOnlyMarksARealChange)
{
    // This relies on a new composition already being in ecmAutomatic, so setting that mode is no
    // change.
    compo.SetMode(ecmAutomatic);
    EXPECT_FALSE(compo.Changed);
    compo.SetMode(ecmManual2);
    EXPECT_TRUE(compo.Changed);
}

TEST_F(ModelTest, FrameSelection)
{
    // The spot is built on its own over the composition's Size and given ten frames of time 17.
    TSpot spot(&compo.Size);
    for (int i = 0; i < 10; ++i)
        spot.Frames.emplace_back(1, 17);
    spot.Frames[9].Selected = true;
    // A range from anchor 5 to index 2 adds frames 2 to 5 and keeps the earlier selection of frame
    // 9.
    spot.SelectionAnchor = 5;
    spot.SelectFramesTo(2);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(spot.Frames[i].Selected, (i >= 2 && i <= 5) || i == 9) << i;

    // A stale anchor beyond the end selects only what exists.
    spot.SelectAllFrames(false);
    spot.SelectionAnchor = 40;
    // Anchor 40 lies beyond the ten frames, so selecting to 8 reaches only frames 8 and 9. A
    // negative start in SelectFrames is likewise held to frame 0.
    spot.SelectFramesTo(8);
    EXPECT_TRUE(spot.Frames[8].Selected && spot.Frames[9].Selected);
    spot.SelectFrames(-3, 1);
    EXPECT_TRUE(spot.Frames[0].Selected && spot.Frames[1].Selected);

    spot.SelectAllFrames(false);
    // With nothing selected, no frame is removed, yet the spot is still expected to report itself
    // modified.
    spot.DeleteSelectedFrames();
    EXPECT_EQ(spot.GetFrameCount(), 10);
    EXPECT_TRUE(spot.IsModified());

    spot.Frames[3].Selected = true;
    // Frame 3 is the only one with time 99, so every remaining frame must hold 17 if the right
    // frame was deleted.
    spot.Frames[3].Time = 99;
    spot.DeleteSelectedFrames();
    EXPECT_EQ(spot.GetFrameCount(), 9);
    for (const TFrm &f : spot.Frames)
        EXPECT_EQ(f.Time, 17u);

    spot.SelectAllFrames(true);
    EXPECT_TRUE(spot.AllFramesSelected());
    spot.DeleteSelectedFrames();
    // An empty spot counts as having all of its frames selected.
    EXPECT_EQ(spot.GetFrameCount(), 0);
    EXPECT_TRUE(spot.AllFramesSelected());
}

TEST_F(ModelTest, SpecialFrameTimes)
{
    TFrm f(4, 100);
    // Worked case: a frame built with 4 and time 100 turns special with time 500, while the frame
    // below, with time 800, keeps 800. Clearing the flag keeps the time and drops the special
    // data.
    f.SetSpecial(true);
    EXPECT_EQ(f.Time, 500u);
    ASSERT_TRUE(f.SpecialFrame);
    EXPECT_EQ(f.SpecialFrame->ElementOrder, 228);
    EXPECT_EQ(f.SpecialFrame->ClockFrameColor.Value(), 0xBD6500u);
    EXPECT_EQ(f.SpecialFrame->HourColor.Value(), 0x9B9C9Au);
    f.SetSpecial(false);
    EXPECT_EQ(f.Time, 500u);
    EXPECT_FALSE(f.SpecialFrame);

    TFrm g(4, 800);
    g.SetSpecial(true);
    EXPECT_EQ(g.Time, 800u);
    // The copy gets its own special data rather than sharing the pointer. It fits 4 but not 5,
    // which matches the 4 it was built with.
    TFrm copy(g);
    EXPECT_TRUE(copy.SpecialFrame && copy.SpecialFrame.get() != g.SpecialFrame.get());
    EXPECT_TRUE(copy.PixelsFit(4));
    EXPECT_FALSE(copy.PixelsFit(5));
}

TEST_F(ModelTest, CopyKeepsNumberAssignmentKeepsOwn)
{
    AddNamed({"A", "B"});
    compo.Spots[1].SelectionAnchor = 7;
    compo.Spots[1].Frames.emplace_back(1, 40);
    // Copy construction keeps the source's Number but not its selection anchor. Assignment below
    // keeps the target's own Number 0 while taking the source's name and frames.
    TSpot copy(compo.Spots[1]);
    EXPECT_EQ(copy.Number, 1);
    EXPECT_EQ(copy.SelectionAnchor, 0);
    compo.Spots[0] = compo.Spots[1];
    EXPECT_EQ(compo.Spots[0].Number, 0);
    EXPECT_EQ(compo.Spots[0].Name, "B");
    EXPECT_EQ(compo.Spots[0].GetFrameCount(), 1);
    QString text;
    // GetDurationText returns the total time of the spot's frames, here one frame of 83500, and
    // writes that time as text.
    compo.Spots[0].Frames[0].Time = 83500;
    EXPECT_EQ(compo.Spots[0].GetDurationText(text), 83500u);
    EXPECT_EQ(text, "01:23:0500");
}
