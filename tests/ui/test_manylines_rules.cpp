// The rules of the many-lines block without its window: the movement plan, the drawn layout of
// the lines and the frames of a generation.
#include "ui/logic/Umanylines.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "core/Utspot.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEnglishDM.h"
#include "ui/Upreviewcanvas.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Tests the many-lines rules without a window: the movement plan, the drawn layout and the
// generated frames. The PlanMovement cases use lines built by Line, with width and ink height set
// by hand, so no font is involved. The fixture tests instead add real text in a DejaVu Sans face
// through AddLine. They then compare the spot frames that GenerateManyLines writes, decoded by
// Frame, against the at-rest picture from AtRest over a solid background. SetUp runs first and
// fixes the 128 by 32 display that the plans, the generator and the bitmaps all share.
constexpr int W = 128, H = 32;
// LitRows counts any pixel other than this colour as ink, so drawn text must differ from it.
constexpr uint32_t Back = 0x402010;

// The static keeps the first id, so the font file is registered only once. The name is empty when
// the file is absent, which SetUp turns into a failed assertion.
QString DejaVuSans()
{
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Sets the fields a measurement would fill, so the plan can be tested without fonts. Spacing
// defaults to 1 and ink height to 9.
TMLSingleLine Line(uint8_t effect, int alignment, int width, int spacing = 1, int ink = 9)
{
    TMLSingleLine line;
    line.LineEffect = effect;
    line.Alignment = alignment;
    line.Width = width;
    line.Spacing = spacing;
    line.InkHeight = ink;
    return line;
}

// The first run of rows, from fromRow down, holding a pixel other than the background: its first
// and last row; -1 for none.
std::pair<int, int> LitRows(const TBitmap24 &bitmap, int fromRow = 0)
{
    const auto lit = [&](int y) {
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) != Back)
                return true;
        return false;
    };
    int first = fromRow;
    while (first < bitmap.Height() && !lit(first))
        ++first;
    if (first == bitmap.Height())
        return {-1, -1};
    int last = first;
    while (last + 1 < bitmap.Height() && lit(last + 1))
        ++last;
    return {first, last};
}

class ManyLinesRules : public testing::Test
{
protected:
    // An 8 by 4 display of this board type must come out as 128 by 32 pixels, so W and H agree
    // with the generator's geometry.
    void SetUp() override
    {
        DM->Composition.Size.Set(8, 4, edtRectangle, ebtTVX30);
        ASSERT_EQ(DM->Composition.Size.PixelWidth, W);
        ASSERT_EQ(DM->Composition.Size.PixelHeight, H);
        gen.SetDisplayGeometry(&DM->Composition.Size);
        ASSERT_FALSE(DejaVuSans().isEmpty());
        background = TBitmap24(W, H);
        background.Fill(Back);
    }
    // The reference points into holder.Lines. The tests finish with it before adding the next line
    // and read through holder.Lines afterwards.
    TMLSingleLine &AddLine(uint8_t effect, int alignment, const QString &text)
    {
        TMLSingleLine &line = holder.Lines[size_t(holder.AddLine())];
        line.Font.Face = DejaVuSans();
        line.Text = text;
        line.LineEffect = effect;
        line.Alignment = alignment;
        return line;
    }
    TBitmap24 AtRest()
    {
        // A copy, so the fixture's background stays bare for the generator.
        TBitmap24 rest = background;
        DrawLinesAtRest(rest, holder);
        return rest;
    }
    TBitmap24 Frame(size_t i)
    {
        TBitmap24 bitmap(W, H);
        // A failed decode is reported, but the test goes on with the undecoded bitmap.
        EXPECT_TRUE(FrameBitsToBitmap(spot.Frames[i], bitmap));
        return bitmap;
    }

    TEnglishDM dm;
    TEffectGenerator gen;
    TMLHolder holder;
    TSpot spot{&DM->Composition.Size};
    TBitmap24 background;
};
} // namespace

// The frame count covers every position from start to end, both ends included. Entering lines end
// at rest, leaving lines end just off the display at 128 or -40, and passing lines cross from one
// outside position to the other. For example, centre entry from the right goes 128 to 44, which is
// 84 steps and so 85 frames; a pass goes -40 to 128, which is 168 steps and so 169 frames.
TEST(ManyLinesPlan, EveryEffectAndAlignmentNeedsItsFramesAndStartsWhereItMust)
{
    // A line 40 wide on a display 128 wide rests at 0, 44 or 88.
    struct Case
    {
        uint8_t effect;
        int alignment;
        int frames, step, startX;
    };
    const Case cases[] = {
        {lefStatic, laLeft, 1, 0, 0},
        {lefStatic, laCenter, 1, 0, 44},
        {lefStatic, laRight, 1, 0, 88},
        {lefEntryFromRight, laLeft, 129, -1, 128},
        {lefEntryFromRight, laCenter, 85, -1, 128},
        {lefEntryFromRight, laRight, 41, -1, 128},
        {lefEntryFromLeft, laLeft, 41, +1, -40},
        {lefEntryFromLeft, laCenter, 85, +1, -40},
        {lefEntryFromLeft, laRight, 129, +1, -40},
        {lefExitToRight, laLeft, 129, +1, 0},
        {lefExitToRight, laCenter, 85, +1, 44},
        {lefExitToRight, laRight, 41, +1, 88},
        {lefExitToLeft, laLeft, 41, -1, 0},
        {lefExitToLeft, laCenter, 85, -1, 44},
        {lefExitToLeft, laRight, 129, -1, 88},
        {lefPassLeftToRight, laCenter, 169, +1, -40},
        {lefPassRightToLeft, laRight, 169, -1, 128},
    };
    for (const Case &c : cases) {
        TMLHolder holder;
        holder.Lines.push_back(Line(c.effect, c.alignment, 40));
        const TManyLinesPlan plan = PlanMovement(holder, W, H);
        EXPECT_EQ(plan.FrameCount, c.frames) << int(c.effect) << "/" << c.alignment;
        EXPECT_EQ(plan.VisibleLines, 1);
        EXPECT_EQ(plan.Moves[0], (TLinePos{c.step, c.startX})) << int(c.effect) << "/" << c.alignment;
    }
}

TEST(ManyLinesPlan, EnteringLinesArriveAtRestInTheLastFrameOfTheLongestMovement)
{
    TMLHolder holder;
    holder.Lines = {Line(lefEntryFromLeft, laCenter, 30, 1, 2), Line(lefEntryFromRight, laRight, 20, 1, 2),
                    Line(lefPassLeftToRight, laRight, 50, 1, 2), Line(lefExitToLeft, laCenter, 10, 1, 2)};
    const TManyLinesPlan plan = PlanMovement(holder, W, H);
    ASSERT_EQ(plan.FrameCount, 50 + W + 1);
    const int last = plan.FrameCount - 1;
    EXPECT_EQ(plan.Moves[0].X + last * plan.Moves[0].Step, RestingX(laCenter, 30, W));
    EXPECT_EQ(plan.Moves[1].X + last * plan.Moves[1].Step, RestingX(laRight, 20, W));
    // Passing starts just outside the left edge whatever its alignment; leaving starts at rest.
    EXPECT_EQ(plan.Moves[2], (TLinePos{+1, -50}));
    EXPECT_EQ(plan.Moves[3], (TLinePos{-1, RestingX(laCenter, 10, W)}));
}

TEST(ManyLinesPlan, ALineBelowTheDisplayEndsTheVisibleLinesAndLinesAboveStayStill)
{
    TMLHolder holder;
    // Rows 0..9, then a slot pushed down by 36 blank rows: the third line starts at row 55,
    // below the display's 32 rows.
    holder.Lines = {Line(lefStatic, laLeft, 40), Line(lefExitToLeft, laLeft, 40, 36),
                    Line(lefPassRightToLeft, laLeft, 40), Line(lefPassRightToLeft, laLeft, 40)};
    TManyLinesPlan plan = PlanMovement(holder, W, H);
    EXPECT_EQ(plan.VisibleLines, 2);
    EXPECT_EQ(plan.FrameCount, 41);
    EXPECT_EQ(plan.Moves[2], TLinePos{});
    EXPECT_EQ(plan.Moves[3], TLinePos{});

    // Above the top: the passing line neither counts nor moves; the next one does.
    holder.Offset = -30;
    holder.Lines = {Line(lefPassRightToLeft, laLeft, 40), Line(lefStatic, laLeft, 40, 12),
                    Line(lefEntryFromLeft, laLeft, 20)};
    // The 21 frames are the 20-wide third line entering from -20 to 0. The passing first line
    // would have needed 169.
    plan = PlanMovement(holder, W, H);
    EXPECT_EQ(plan.VisibleLines, 3);
    EXPECT_EQ(plan.FrameCount, 21);
    EXPECT_EQ(plan.Moves[0], TLinePos{});
    EXPECT_EQ(plan.Moves[2], (TLinePos{+1, -20}));
}

// With offset -2 and spacing 3, the first ink row is 1 and the last is 1 + InkHeight. The second
// line's ink starts three rows lower: one row after that, plus its own spacing of 2.
TEST_F(ManyLinesRules, LinesAreDrawnInkOnTheirSpacingOneAfterAnother)
{
    holder.Offset = -2;
    TMLSingleLine &first = AddLine(lefStatic, laLeft, QStringLiteral("Hg"));
    first.Font.PointSize = 8;
    first.Spacing = 3;
    TMLSingleLine &second = AddLine(lefStatic, laRight, QStringLiteral("Ex"));
    second.Font.PointSize = 6;
    second.Spacing = 2;
    const TBitmap24 rest = AtRest();
    const TMLSingleLine &a = holder.Lines[0], &b = holder.Lines[1];
    EXPECT_EQ(a.BlankAbove + a.InkHeight + a.BlankBelow, a.TextCell.Height());
    const auto [top, bottom] = LitRows(rest);
    EXPECT_EQ(top, -2 + 3);
    EXPECT_EQ(bottom, -2 + 3 + a.InkHeight);
    // Searching from the row after the first run keeps the first line's ink out of the second
    // result.
    const auto [secondTop, secondBottom] = LitRows(rest, bottom + 1);
    EXPECT_EQ(secondTop, -2 + 3 + a.InkHeight + 1 + 2);
    EXPECT_EQ(secondBottom, secondTop + b.InkHeight);

    // A text without ink keeps the rows it had; an empty text is still a line high.
    const int above = a.BlankAbove, below = a.BlankBelow;
    holder.Lines[0].Text = QStringLiteral("   ");
    holder.Measure(holder.Lines[0]);
    EXPECT_EQ(holder.Lines[0].BlankAbove, above);
    EXPECT_EQ(holder.Lines[0].BlankBelow, below);
    holder.Lines[0].Text.clear();
    holder.Measure(holder.Lines[0]);
    EXPECT_EQ(holder.Lines[0].Width, 0);
    // The empty text keeps the same blanks and fills the rest of the cell with its ink height, so
    // it stays as tall as the cell.
    EXPECT_EQ(holder.Lines[0].InkHeight, holder.Lines[0].TextCell.Height() - above - below);
}

// Nothing moves, so a single frame of the minimum frame time holds the at-rest picture, and the
// generator's own frame list is left empty.
TEST_F(ManyLinesRules, TwoStaticLinesGiveOneFrameAsTheyRest)
{
    AddLine(lefStatic, laCenter, QStringLiteral("AB"));
    AddLine(lefStatic, laRight, QStringLiteral("cd"));
    const TBitmap24 rest = AtRest();
    const TManyLinesOutcome outcome = GenerateManyLines(gen, holder, background, spot);
    EXPECT_EQ(outcome.Code, ercSuccess);
    EXPECT_EQ(outcome.Made, 1);
    ASSERT_EQ(spot.Frames.size(), 1u);
    EXPECT_TRUE(gen.Frames.empty());
    EXPECT_EQ(spot.Frames[0].Time, uint32_t(GlobalDefs::MinFrameTime));
    EXPECT_EQ(Frame(0), rest);
}

// Entering from the right and resting at 0 takes frames 0 to 128 at the minimum time. One more
// frame, held 400 ms, repeats the rest picture, for 130 in all. Frame i has the line at x 128 - i,
// so frame W - k is the rest picture shifted k pixels right, with background in columns 0 to k -
// 1. For k = 40 that is frame 88.
TEST_F(ManyLinesRules, ALineEnteringFromTheRightMovesAPixelAFrameFromTheEdgeToRest)
{
    AddLine(lefEntryFromRight, laLeft, QStringLiteral("entry from right"));
    const TBitmap24 rest = AtRest();
    ASSERT_GT(holder.Lines[0].Width, 40);
    const TManyLinesOutcome outcome = GenerateManyLines(gen, holder, background, spot);
    ASSERT_EQ(spot.Frames.size(), size_t(W + 2));
    EXPECT_EQ(outcome.Made, W + 2);
    for (size_t i = 0; i <= size_t(W); ++i)
        ASSERT_EQ(spot.Frames[i].Time, uint32_t(GlobalDefs::MinFrameTime)) << i;
    EXPECT_EQ(spot.Frames[W + 1].Time, 400u);
    EXPECT_EQ(spot.Frames[W + 1].Pixels, spot.Frames[W].Pixels);
    // Frame 0 has the line at x 128, just outside; frame 128 at rest; between, k pixels right.
    EXPECT_EQ(Frame(0), background);
    EXPECT_EQ(Frame(W), rest);
    for (int k : {1, 40, 100}) {
        const TBitmap24 frame = Frame(size_t(W - k));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(frame.Pixel(x, y), x < k ? Back : rest.Pixel(x - k, y))
                    << k << " " << x << "," << y;
    }
}

TEST_F(ManyLinesRules, WithoutLinesTheBackgroundIsTheOneFrame)
{
    AddLine(lefPassLeftToRight, laLeft, QStringLiteral("gone"));
    // With the only line deleted there is nothing to plan, yet one frame is still made.
    holder.DeleteLine(0);
    GenerateManyLines(gen, holder, background, spot);
    ASSERT_EQ(spot.Frames.size(), 1u);
    EXPECT_EQ(Frame(0), background);
}

// A pass 70000 wide needs 70000 + Width + 2 frames, more than one spot holds. Generation stops at
// MaxFrameCount, reports both the full list and the count it needed, and still empties gen.Frames,
// which was given three entries beforehand.
TEST_F(ManyLinesRules, AMovementLongerThanASpotStopsAtTheLimitAndSaysHowManyWereMade)
{
    // The smallest display keeps the full frame list small.
    DM->Composition.Size.Set(1, 1, edtRectangle, ebtTVX30);
    gen.SetDisplayGeometry(&DM->Composition.Size);
    gen.SizeBitmap(background);
    AddLine(lefPassRightToLeft, laLeft, QStringLiteral("x"));
    holder.Lines[0].Width = 70000;
    gen.Frames.resize(3);
    const TManyLinesOutcome outcome = GenerateManyLines(gen, holder, background, spot);
    EXPECT_EQ(outcome.Code, ercFrameListFull);
    EXPECT_EQ(outcome.Needed, 70000 + gen.Width + 2);
    EXPECT_EQ(outcome.Made, int(GlobalDefs::MaxFrameCount));
    EXPECT_EQ(spot.Frames.size(), size_t(GlobalDefs::MaxFrameCount));
    EXPECT_TRUE(gen.Frames.empty());
}

// Colour values keep red in the low byte: the picture filled with red 0x10, green 0x20 and blue
// 0x30 reads back as 0x302010.
TEST_F(ManyLinesRules, BackgroundsByKind)
{
    QTemporaryDir dir;
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(0x10, 0x20, 0x30));
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(path));

    TManyLinesBackground b;
    TBitmap24 target;
    b.Kind = mlbColor;
    b.Color = 0x123456;
    // The empty target is also sized to the display, not only filled.
    DrawManyLinesBackground(target, b, gen);
    EXPECT_EQ(target.Width(), W);
    EXPECT_EQ(target.Pixel(W - 1, H - 1), 0x123456u);

    b.Kind = mlbGradient;
    b.GradientFirst = 0x0000FF;
    b.GradientSecond = 0xFF0000;
    // By default the gradient runs left to right, so any pixel in column 0 has the first colour.
    // With GradientDown it runs top to bottom, so row 0 has the first colour.
    DrawManyLinesBackground(target, b, gen);
    EXPECT_EQ(target.Pixel(0, H - 1), 0x0000FFu);
    EXPECT_EQ(target.Pixel(W - 1, 0), 0xFF0000u);
    b.GradientDown = true;
    DrawManyLinesBackground(target, b, gen);
    EXPECT_EQ(target.Pixel(W - 1, 0), 0x0000FFu);
    EXPECT_EQ(target.Pixel(0, H - 1), 0xFF0000u);

    // A picture stretched over the whole display; one that does not load leaves its colour.
    b.Kind = mlbPicture;
    b.Picture.BackColor = 0x00FF00;
    b.Picture.Placement = 2;
    b.Picture.Path = path;
    DrawManyLinesBackground(target, b, gen);
    EXPECT_EQ(target.Pixel(0, 0), 0x302010u);
    EXPECT_EQ(target.Pixel(W - 1, H - 1), 0x302010u);
    b.Picture.Path = dir.filePath(QStringLiteral("missing.png"));
    DrawManyLinesBackground(target, b, gen);
    EXPECT_EQ(target.Pixel(W / 2, H / 2), 0x00FF00u);
}
