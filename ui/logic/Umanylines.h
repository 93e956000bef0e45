#pragma once
// The block of text lines of the many-lines editor and the frames that move them: each line has
// its own text, font, spacing, alignment and line effect; the block starts at a row of the
// display and its lines follow one another downwards. Generating moves every line one pixel a
// frame in its direction until the longest movement is done.
//
// A line's ink is measured by drawing it: blank above is the count of clear rows above the ink,
// blank below one more than the clear rows under it, and the ink height one less than the inked
// rows, so a line's slot is spacing + ink height + 1 rows.

#include "generation/Uteffect.h"
#include "platform/TBitmap24.h"
#include "platform/TRect.h"
#include "platform/TTextMetrics.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TEffectGenerator;
class TSpot;

enum eLineEffect : uint8_t
{
    lefStatic = 0,
    lefEntryFromRight = 1,
    lefEntryFromLeft = 2,
    lefExitToRight = 3,
    lefExitToLeft = 4,
    lefPassLeftToRight = 5,
    lefPassRightToLeft = 6,
};

// Line alignment, as the text-drawing flags take it.
enum eLineAlignment
{
    laLeft = 0,
    laCenter = 1,
    laRight = 2
};

class TMLSingleLine
{
public:
    // The text of message 290, "Verdana" 10 pt, white, no style.
    TMLSingleLine();

    QString Text;
    int Spacing = 1; // blank rows above the ink, 0 to 36
    int Width = 0;   // of the text cell
    int InkHeight = 0;
    int BlankAbove = 0;
    int BlankBelow = 0;
    int Alignment = laLeft;
    TFontSpec Font;
    uint8_t LineEffect = lefStatic;
    TRect TextCell;

    // Measures the cell with the metrics and the ink by drawing the text; a text without ink
    // keeps the blank rows of the previous measuring.
    void Measure(ITextMetrics &metrics);

private:
    TBitmap24 m_measuring;
};

class TMLHolder
{
public:
    TMLHolder();

    // The display row at which the first line's slot begins; negative starts above the top.
    int Offset = 0;
    std::vector<TMLSingleLine> Lines;
    // Measuring seam; the canvas's own metrics unless a test fixes them.
    std::unique_ptr<ITextMetrics> Metrics;

    // A default line, measured, at the end; returns its index.
    int AddLine();
    // Each does nothing for an index without a line (or without a neighbour to exchange with).
    void DeleteLine(int index);
    void MoveLineUp(int index);
    void MoveLineDown(int index);
    void Measure(TMLSingleLine &line) { line.Measure(*Metrics); }
};

// The movement of one line during one generation: pixels a frame and the current left edge.
struct TLinePos
{
    int Step = 0;
    int X = 0;
    bool operator==(const TLinePos &) const = default;
};

struct TManyLinesPlan
{
    int FrameCount = 1;
    // Lines from this index on lie below the display: neither moved nor drawn.
    int VisibleLines = 0;
    std::vector<TLinePos> Moves; // one per line
};

// The left edge of a line at rest: left 0, centred (W - w) / 2 truncated towards zero, right W - w.
int RestingX(int alignment, int lineWidth, int displayWidth);
// The frames a moving line needs to complete its movement; 1 for a static line.
int FramesNeeded(uint8_t effect, int alignment, int lineWidth, int displayWidth);
TManyLinesPlan PlanMovement(const TMLHolder &holder, int displayWidth, int displayHeight);

// Measures every line and draws the block at rest over the target, each line across the whole
// width by its alignment.
void DrawLinesAtRest(TBitmap24 &target, TMLHolder &holder);
// Draws the visible lines at their current x, then moves each by its step (one frame).
void DrawMovingLines(TBitmap24 &target, const TMLHolder &holder, TManyLinesPlan &plan);

// The background kinds, in the order of the editor's background pages.
enum eManyLinesBackground
{
    mlbGradient = 0,
    mlbColor = 1,
    mlbPicture = 2
};

struct TManyLinesBackground
{
    int Kind = mlbColor;
    uint32_t GradientFirst = 0x955901;
    uint32_t GradientSecond = 0x462A01;
    bool GradientDown = false; // top to bottom; else left to right
    uint32_t Color = 0x955901;
    // Path, placement and colour of the picture background.
    TEffectImageOptions Picture;
};

// The background at the generator's display size. A picture that does not load leaves its
// colour alone, and the result is false. Uses the generator's picture bitmap.
bool DrawManyLinesBackground(TBitmap24 &target, const TManyLinesBackground &background,
                             TEffectGenerator &generator);

struct TManyLinesOutcome
{
    uint8_t Code = 0; // the first refusal of the frame list, or success
    int Needed = 0;   // frames of the whole movement, the 400 ms frame included
    int Made = 0;
};

// Empties the generator's frames and the spot's, renders the movement over the background (one
// frame of the minimum frame time each, then the last one again for 400 ms when the lines move)
// into the generator's list and moves the frames into the spot. Rendering stops at the first
// frame the list refuses: what follows would be refused as well.
TManyLinesOutcome GenerateManyLines(TEffectGenerator &generator, const TMLHolder &holder,
                                    const TBitmap24 &background, TSpot &spot);
