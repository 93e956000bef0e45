/*
 * Computes the frames strip's geometry and applies clicks, parity selections and drag-and-drop
 * moves to a spot's frames. The geometry covers where cells lie, how many fit, the scroll range
 * and the cell width. Selection is held in each frame's Selected flag and in the spot's
 * SelectionAnchor, which the click functions set for later Shift clicks. MoveSelectedFrames
 * rebuilds the frame list and clears the moved frames' flags.
 */
#include "ui/logic/Uframesstrip.h"

#include "core/Utspot.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

using namespace FramesStrip;

int DecimalDigits(unsigned n)
{
    int digits = 0;
    for (; n != 0; n /= 10)
        ++digits;
    return digits;
}

int FrameCellLeft(int cell, int cellWidth)
{
    return Margin + cell * (cellWidth + CellGap);
}

int FrameCellAt(int x, int cellWidth)
{
    // Truncated towards zero, as the strip has always counted.
    return (x - Margin) / std::max(1, cellWidth + CellGap);
}

int FramesPerView(int frameCount, int stripWidth, int cellWidth)
{
    // Counting uses the narrower pitch. Example: a strip 300 wide with cells 40 wide counts 300 /
    // 45 = 6 cells, capped by the frame count.
    return std::max(0, std::min(frameCount, stripWidth / std::max(1, cellWidth + CountGap)));
}

int FramesScrollMaximum(int frameCount, int framesPerView)
{
    // Example: 20 frames with 6 per view give 15.
    return frameCount - framesPerView + 1;
}

QString FrameCellWidthText(int frameCount)
{
    // Example: 120 frames give three digits plus five nines, eight 9s in all.
    return QString(DecimalDigits(unsigned(std::max(frameCount, 0))) + 5, QLatin1Char('9'));
}

int FrameCellWidthFor(int pixelWidth, int textCellWidth)
{
    return std::max(pixelWidth + 10, textCellWidth);
}

std::vector<int> VisibleFrames(const TSpot &spot, int scroll, int framesPerView, bool hideSelected)
{
    std::vector<int> frames;
    const int count = spot.GetFrameCount();
    // A negative scroll counts as 0. Hidden selected frames take no cell, so the frames after them
    // move up to fill the cells.
    for (int f = std::max(scroll, 0); f < count && int(frames.size()) < framesPerView; ++f)
        if (!(hideSelected && spot.Frames[size_t(f)].Selected))
            frames.push_back(f);
    return frames;
}

bool ClickFrame(TSpot &spot, int p, bool shift, bool ctrl)
{
    if (shift) {
        // Shift extends the selection from the anchor without moving the anchor and without
        // reporting a clicked frame.
        spot.SelectFramesTo(p);
        return false;
    }
    if (!ctrl)
        spot.SelectAllFrames(false);
    // A click past the last frame has still cleared the selection when Ctrl was not held.
    if (p < 0 || p >= spot.GetFrameCount())
        return false;
    spot.Frames[size_t(p)].ToggleSelected();
    spot.SelectionAnchor = p;
    return true;
}

void ContextClickFrame(TSpot &spot, int p)
{
    if (p < 0 || p >= spot.GetFrameCount())
        return;
    // A right click inside an existing selection keeps that selection as it is.
    if (!spot.Frames[size_t(p)].Selected)
        SelectOnlyFrame(spot, p);
    spot.SelectionAnchor = p;
}

void SelectOnlyFrame(TSpot &spot, int p)
{
    if (p < 0 || p >= spot.GetFrameCount())
        return;
    spot.SelectAllFrames(false);
    spot.Frames[size_t(p)].Selected = true;
    spot.SelectionAnchor = p;
}

void SelectFramesByParity(TSpot &spot, eFrameParity parity, int p)
{
    const bool fromCursor = parity == efpEvenFromCursor || parity == efpOddFromCursor;
    // Example: efpOddFromCursor with p = 3 gives s = 2 and evenDistance false, so frames 3, 5 and
    // so on are selected and 2, 4 and so on are unselected. When p = 0, s is -1 and the loop
    // starts at frame 0.
    const int s = fromCursor ? p - 1 : 0;
    const int count = spot.GetFrameCount();
    if (s >= count)
        return;
    const bool evenDistance = parity == efpOdd || parity == efpEvenFromCursor;
    for (int f = std::max(s, 0); f < count; ++f)
        spot.Frames[size_t(f)].Selected = ((f - s) % 2 == 0) == evenDistance;
}

int DragDropIndex(int x, int cellWidth, int framesPerView, int current)
{
    const int cell = FrameCellAt(x, cellWidth);
    // Example: with 6 counted cells a drop lands on cells 0 to 4, while cell 5 or any cell beyond
    // keeps current.
    return cell < framesPerView - 1 ? cell : current;
}

int DragScrollStep(int x, int stripWidth, int position, int maximum)
{
    if (x < ScrollEdge && position > 0)
        return -1;
    if (stripWidth - x < ScrollEdge && position < maximum)
        return 1;
    return 0;
}

bool MoveSelectedFrames(TSpot &spot, int before)
{
    // Selected frames are taken out in order and the others kept in order. at counts the kept
    // frames that stood before index before, and the moved block goes in there. Example: A B C D E
    // with B and D selected and before = 4 gives at = 2 and the order A C B D E.
    std::vector<TFrm> moved, kept;
    std::vector<size_t> from;
    size_t at = 0;
    for (size_t f = 0; f < spot.Frames.size(); ++f) {
        TFrm &frame = spot.Frames[f];
        if (frame.Selected) {
            frame.Selected = false;
            from.push_back(f);
            moved.push_back(std::move(frame));
        } else {
            // The dragged frames go before the frame the arrow points at: every frame that
            // stood before that one stays before them.
            if (int64_t(f) < before)
                ++at;
            kept.push_back(std::move(frame));
        }
    }
    std::vector<TFrm> frames;
    frames.reserve(moved.size() + kept.size());
    std::move(kept.begin(), kept.begin() + std::ptrdiff_t(at), std::back_inserter(frames));
    std::move(moved.begin(), moved.end(), std::back_inserter(frames));
    std::move(kept.begin() + std::ptrdiff_t(at), kept.end(), std::back_inserter(frames));
    spot.Frames = std::move(frames);
    // Unchanged when the moved frames were already one block starting there.
    for (size_t k = 0; k < from.size(); ++k)
        if (from[k] != at + k)
            return true;
    return false;
}
