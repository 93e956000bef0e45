#pragma once
// The rules of the main window's frames strip that need no widget: where its cells lie, which
// frame each cell shows, which cell a strip position falls in, how clicks select frames and where
// dragged frames land.
//
// Cell i spans x = 5 + i * (cell width + 10) to that + cell width. The strip counts its cells at
// a pitch of cell width + 5, so the last counted cell may be cut off at the right edge.

#include <QString>
#include <vector>

class TSpot;

// The number of decimal digits of n; 0 for 0.
int DecimalDigits(unsigned n);

namespace FramesStrip {
inline constexpr int Margin = 5;
inline constexpr int CellGap = 10;
inline constexpr int CountGap = 5;
// The cell width asked for while no spot is selected.
inline constexpr int NoSpotCellWidth = 50;
// Pixels beside the strip's ends within which a drag scrolls it.
inline constexpr int ScrollEdge = 20;
} // namespace FramesStrip

int FrameCellLeft(int cell, int cellWidth);
// The cell a strip position falls in; positions before the first cell count as cell 0.
int FrameCellAt(int x, int cellWidth);
// The cells counted for a strip of the width: at most the frame count.
int FramesPerView(int frameCount, int stripWidth, int cellWidth);
// The largest scroll position: the frame count - frames per view + 1.
int FramesScrollMaximum(int frameCount, int framesPerView);
// The text whose width, plus 15, sizes a cell for a spot of that many frames: its digits + 5 nines.
QString FrameCellWidthText(int frameCount);
inline constexpr int FrameCellTextMargin = 15;
// The cell width of a display: the larger of its pixel width + 10 and the text-based width.
int FrameCellWidthFor(int pixelWidth, int textCellWidth);

// The frames the strip shows from the scroll position on, one a cell: at most framesPerView.
// While frames are being picked up for a drag the selected ones are left out and the following
// frames move into their cells.
std::vector<int> VisibleFrames(const TSpot &spot, int scroll, int framesPerView, bool hideSelected);

// A left click on frame index p (which may lie past the last frame). With Shift, the frames from
// the spot's anchor to p are added to the selection, up to the last frame. Otherwise, without
// Ctrl, every frame is unselected first; then frame p, when it exists, flips its selection and
// becomes the anchor. True when frame p became the clicked (context) frame.
bool ClickFrame(TSpot &spot, int p, bool shift, bool ctrl);
// A right click on frame p: an unselected frame becomes the only selected one; p is the anchor.
void ContextClickFrame(TSpot &spot, int p);
// Only frame p selected, and the anchor.
void SelectOnlyFrame(TSpot &spot, int p);

enum eFrameParity
{
    efpOdd = 0,
    efpEven = 1,
    efpEvenFromCursor = 2,
    efpOddFromCursor = 3
};
// Counting from s = 0 (odd, even) or s = p - 1 (from the cursor at frame p), every frame from s on
// is selected when its distance from s is even (odd, even from the cursor) or odd (even, odd from
// the cursor) and unselected otherwise; frames before s keep their state. Nothing happens when s
// lies past the last frame.
void SelectFramesByParity(TSpot &spot, eFrameParity parity, int p);

// The drop index of a drag over strip position x: the cell under it while that is not the last
// counted cell (nor the cut-off one after it); otherwise the current index stays.
int DragDropIndex(int x, int cellWidth, int framesPerView, int current);
// How far a drag near the strip's ends scrolls it: one frame back within 20 pixels of the left
// edge, one on within 20 pixels of the right, while the scroll position allows it.
int DragScrollStep(int x, int stripWidth, int position, int maximum);
// Moves the selected frames, in their order and unselected, so that they stand before the frame
// that had index `before` (past the last frame, or before a selected frame at the end, they are
// appended). True when the order of the frames changed.
bool MoveSelectedFrames(TSpot &spot, int before);
