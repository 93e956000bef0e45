/*
 * Measures text lines by drawing them, plans each line's pixel movement, and renders the
 * many-lines frames over a prepared background. A line must be measured before planning, because
 * planning reads its Width, InkHeight and Spacing. PlanMovement fixes one frame count for the
 * whole block, and a start x and step for each visible line. DrawMovingLines then draws each line
 * and advances it once per frame. GenerateManyLines drives that loop into the generator's frame
 * list and hands the frames to the spot.
 */
#include "ui/logic/Umanylines.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utspot.h"
#include "generation/Upictureloader.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBitmapOps.h"
#include "platform/TTextPainter.h"

#include <algorithm>

namespace {
constexpr int TextMessage = 290;
constexpr uint32_t LastFrameTime = 400;

// The first row, from the top, holding any ink: a byte other than white.
int FirstInkedRow(const TBitmap24 &bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t *row = bitmap.Row(y);
        if (std::any_of(row, row + bitmap.RowLength(), [](uint8_t b) { return b != 255; }))
            return y;
    }
    // Returns -1 when every byte is white, and also for a bitmap with no rows.
    return -1;
}

int LastInkedRow(const TBitmap24 &bitmap)
{
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const uint8_t *row = bitmap.Row(y);
        if (std::any_of(row, row + bitmap.RowLength(), [](uint8_t b) { return b != 255; }))
            return y;
    }
    // Returns -1 when nothing is inked; otherwise the lowest inked row.
    return -1;
}

void DrawLine(TBitmap24 &target, const TMLSingleLine &line, int left, int right, int y)
{
    // The rectangle starts BlankAbove rows higher, so the ink itself lands Spacing rows below y.
    // The text is drawn without clipping, so it may pass the rectangle's edges.
    const int top = y + line.Spacing - line.BlankAbove;
    DrawCanvasText(target, line.Font, line.Text, {left, top, right, top + line.InkHeight + line.BlankBelow},
                   uint32_t(line.Alignment) | dtNoClip);
}
} // namespace

TMLSingleLine::TMLSingleLine() : Text(LngMessages[TextMessage])
{
    Font.Face = QStringLiteral("Verdana");
    Font.PointSize = 10;
    Font.Color = 0xFFFFFF;
    Font.Style = 0;
}

void TMLSingleLine::Measure(ITextMetrics &metrics)
{
    // One line of the font high even without text, as the system measures an empty line.
    const int width = TextWidth(metrics, Font, Text);
    const int height = metrics.LineHeight(Font);
    // Example: a height of 16 with ink on rows 3 to 12 gives BlankAbove 3, BlankBelow 16 - 12 = 4,
    // and InkHeight 16 - 4 - 3 = 9.
    TextCell = {0, 0, width, height};
    // Rows are what is measured: a cell wider than a bitmap can be is measured on its first part.
    if (m_measuring.Resize(std::min(width, TBitmap24::MaxSide), std::clamp(height, 0, TBitmap24::MaxSide))) {
        // The canvas is white and the ink is drawn black, so any byte other than 255 counts as
        // ink.
        m_measuring.Fill(0xFFFFFF);
        TFontSpec ink = Font;
        ink.Color = 0;
        DrawCanvasText(m_measuring, ink, Text, TextCell, uint32_t(Alignment) | dtNoClip);
        // An empty text or a failed resize finds no ink, so the blanks keep their previous values
        // (0 on a fresh line).
        if (const int first = FirstInkedRow(m_measuring); first >= 0) {
            BlankAbove = first;
            BlankBelow = height - LastInkedRow(m_measuring);
        }
    }
    Width = width;
    // InkHeight is recomputed from whatever blanks the line holds after this measuring.
    InkHeight = height - BlankBelow - BlankAbove;
}

TMLHolder::TMLHolder() : Metrics(std::make_unique<TQtTextMetrics>()) {}

int TMLHolder::AddLine()
{
    // The new line is measured with the holder's metrics before its index is returned, so planning
    // can use it at once.
    Lines.emplace_back();
    Measure(Lines.back());
    return int(Lines.size()) - 1;
}

void TMLHolder::DeleteLine(int index)
{
    if (index >= 0 && index < int(Lines.size()))
        Lines.erase(Lines.begin() + index);
}

void TMLHolder::MoveLineUp(int index)
{
    if (index > 0 && index < int(Lines.size()))
        std::swap(Lines[size_t(index)], Lines[size_t(index) - 1]);
}

void TMLHolder::MoveLineDown(int index)
{
    if (index >= 0 && index + 1 < int(Lines.size()))
        std::swap(Lines[size_t(index)], Lines[size_t(index) + 1]);
}

int RestingX(int alignment, int lineWidth, int displayWidth)
{
    switch (alignment) {
    case laCenter:
        // Example: width 30 on a display of 64 gives (64 - 30) / 2 = 17. A line wider than the
        // display gets a negative x: width 70 gives -3.
        return (displayWidth - lineWidth) / 2;
    case laRight:
        return displayWidth - lineWidth;
    default:
        return 0;
    }
}

int FramesNeeded(uint8_t effect, int alignment, int lineWidth, int displayWidth)
{
    // Any alignment other than centre or right counts as left. Entries start just past an edge (x
    // = W or x = -w), exits end there, and the count spans that distance plus the resting frame.
    // Example: left-aligned entry from the right with W = 64 needs 65 frames, with x running from
    // 64 down to 0.
    const int w = lineWidth, W = displayWidth, g = RestingX(alignment, w, W);
    // Columns: left, centre, right.
    const auto by = [alignment](int left, int centre, int right) {
        return alignment == laCenter ? centre : alignment == laRight ? right : left;
    };
    switch (effect) {
    case lefEntryFromRight:
        return by(W + 1, W - g + 1, w + 1);
    case lefEntryFromLeft:
        return by(w + 1, w + g + 1, W + 1);
    case lefExitToRight:
        return by(W + 1, w + g + 1, w + 1);
    case lefExitToLeft:
        return by(w + 1, W - g + 1, W + 1);
    case lefPassLeftToRight:
    case lefPassRightToLeft:
        return w + W + 1;
    default:
        return 1;
    }
}

TManyLinesPlan PlanMovement(const TMLHolder &holder, int displayWidth, int displayHeight)
{
    const int W = displayWidth;
    const int count = int(holder.Lines.size());
    TManyLinesPlan plan;
    plan.VisibleLines = count;
    plan.Moves.assign(size_t(count), TLinePos{});
    // Counting and placing step a line by spacing + ink height, without the slot's last row.
    int y = holder.Offset;
    for (int i = 0; i < count; ++i) {
        const TMLSingleLine &line = holder.Lines[size_t(i)];
        // Lines whose slot starts above row 0 add nothing to the frame count, but they still count
        // as visible. The first slot starting below displayHeight ends the visible lines.
        if (y >= 0) {
            if (y > displayHeight) {
                plan.VisibleLines = i;
                break;
            }
            if (line.LineEffect != lefStatic)
                plan.FrameCount =
                    std::max(plan.FrameCount, FramesNeeded(line.LineEffect, line.Alignment, line.Width, W));
        }
        y += line.Spacing + line.InkHeight;
    }
    // N is shared by every line, and it is 1 when no counted line moves. Entry lines start N - 1
    // pixels from rest, so each one reaches its resting x on the last frame. Exit and pass lines
    // start at fixed points and travel further when N is larger.
    const int N = plan.FrameCount;
    y = holder.Offset;
    for (int i = 0; i < plan.VisibleLines; ++i) {
        const TMLSingleLine &line = holder.Lines[size_t(i)];
        // Here y is advanced before the test, so a line keeps its zero move only when its whole
        // slot lies above row 0.
        y += line.Spacing + line.InkHeight;
        if (y < 0)
            continue;
        const int g = RestingX(line.Alignment, line.Width, W);
        TLinePos &move = plan.Moves[size_t(i)];
        switch (line.LineEffect) {
        case lefEntryFromRight:
            move = {-1, g + N - 1};
            break;
        case lefEntryFromLeft:
            move = {+1, g - N + 1};
            break;
        case lefExitToRight:
            move = {+1, g};
            break;
        case lefExitToLeft:
            move = {-1, g};
            break;
        case lefPassLeftToRight:
            move = {+1, -line.Width};
            break;
        case lefPassRightToLeft:
            move = {-1, W};
            break;
        default:
            move = {0, g};
            break;
        }
    }
    return plan;
}

void DrawLinesAtRest(TBitmap24 &target, TMLHolder &holder)
{
    // Each line is re-measured first, so the slots follow any change of text or font. Each line is
    // drawn across the full width, where its alignment places it, and the step adds the slot's
    // last row.
    int y = holder.Offset;
    for (TMLSingleLine &line : holder.Lines) {
        holder.Measure(line);
        DrawLine(target, line, 0, target.Width(), y);
        y += line.InkHeight + line.Spacing + 1;
    }
}

void DrawMovingLines(TBitmap24 &target, const TMLHolder &holder, TManyLinesPlan &plan)
{
    int y = holder.Offset;
    for (int j = 0; j < plan.VisibleLines; ++j) {
        const TMLSingleLine &line = holder.Lines[size_t(j)];
        TLinePos &move = plan.Moves[size_t(j)];
        // The text cell keeps its width while X moves. Advancing after drawing makes the first
        // frame show the planned start.
        DrawLine(target, line, move.X, move.X + line.Width, y);
        move.X += move.Step;
        y += line.Spacing + line.InkHeight + 1;
    }
}

bool DrawManyLinesBackground(TBitmap24 &target, const TManyLinesBackground &background,
                             TEffectGenerator &generator)
{
    // The generator gives the target the display size before anything is drawn.
    generator.SizeBitmap(target);
    const TRect all{0, 0, target.Width(), target.Height()};
    switch (background.Kind) {
    case mlbGradient:
        // The last argument is true for a horizontal gradient, as FillVerticalGradient passing
        // false shows, so GradientDown is negated.
        GradientFill(target, all, background.GradientFirst, background.GradientSecond,
                     !background.GradientDown);
        break;
    case mlbPicture:
        // The colour is filled first, so a picture that fails to load still leaves the colour.
        target.Fill(background.Picture.BackColor);
        // No path: the colour alone was asked for.
        if (!LoadPicture(generator.WorkBitmap, background.Picture))
            return background.Picture.Path.isEmpty();
        // LoadPicture filled the generator's work bitmap; PlacePicture draws it over the target by
        // its placement.
        generator.PlacePicture(target, background.Picture.Placement);
        break;
    default:
        target.Fill(background.Color);
        break;
    }
    return true;
}

TManyLinesOutcome GenerateManyLines(TEffectGenerator &generator, const TMLHolder &holder,
                                    const TBitmap24 &background, TSpot &spot)
{
    generator.Frames.clear();
    spot.Frames.clear();
    TManyLinesPlan plan = PlanMovement(holder, generator.Width, generator.Height);
    const int N = plan.FrameCount;
    TManyLinesOutcome outcome;
    // Example: N = 65 gives Needed 66: 65 frames at the minimum time, then the last one held. N =
    // 1 gives a single frame with no hold.
    outcome.Needed = N > 1 ? N + 1 : N;
    TBitmap24 frame;
    for (int f = 0; f < N && outcome.Code == ercSuccess; ++f) {
        // Each frame starts from a fresh copy of the background, because DrawMovingLines draws
        // over it and advances the plan.
        frame = background;
        DrawMovingLines(frame, holder, plan);
        outcome.Code = generator.AddBitmapFrame(&frame, GlobalDefs::MinFrameTime);
        if (outcome.Code == ercSuccess)
            ++outcome.Made;
    }
    if (N > 1 && outcome.Code == ercSuccess) {
        // frame still holds the last rendered image, so the held frame repeats it.
        outcome.Code = generator.AddBitmapFrame(&frame, LastFrameTime);
        if (outcome.Code == ercSuccess)
            ++outcome.Made;
    }
    // This runs even after a refusal, so the spot gets the frames made before it.
    generator.AddFramesToSpot(spot, true);
    return outcome;
}
