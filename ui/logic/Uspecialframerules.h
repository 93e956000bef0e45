#pragma once
// The rules of the special-frame editors that need no widget: which elements a frame shows, the
// drawing order kept two bits an element, each element's picture in display pixels, the scale of
// the advanced editor's display, dragging in whole display pixels, the opacity percentage and the
// one-element frames of the simple editor.

#include "core/Utspecialframe.h"

#include <QSize>
#include <array>
#include <cstdint>

// The elements in the order of their bits in ElementOrder.
enum eSpecialFrameElement
{
    esfeTime = 0,
    esfeDate = 1,
    esfeTemperature = 2,
    esfeClock = 3
};
inline constexpr int SpecialFrameElementCount = 4;
// Time, date, temperature, clock: the clock is drawn last, on top.
inline constexpr uint8_t DefaultElementOrder = 228;
// The display time of a new special frame.
inline constexpr uint32_t NewSpecialFrameTime = 3000;

// The fields of one element, so that the four are handled alike. The clock's Shown is its style
// (0 for no clock) and it has no Format or Color here: its shape is the style, its colours five.
struct TElementFields
{
    uint8_t *Shown;
    uint8_t *Size;
    uint8_t *Format;
    TBGR *Color;
    int16_t *X;
    int16_t *Y;
};
TElementFields ElementFields(TSpecialFrame &frame, int element);

bool ElementShown(const TSpecialFrame &frame, int element);
bool AnyElementShown(const TSpecialFrame &frame);

// The element drawn in each slot, slot 0 first.
using TElementList = std::array<int, SpecialFrameElementCount>;
// An order that does not give every element a slot of its own gives the default list.
TElementList ElementListFromOrder(uint8_t order);
// The element in list place i gets drawing slot i.
uint8_t ElementOrderFromList(const TElementList &list);
// Takes the entry at place from out and puts it in at place to; places out of range do nothing.
void MoveListEntry(TElementList &list, int from, int to);

// The element's picture in display pixels at its own size; a clock of no size has none.
QSize ElementPictureSize(const TSpecialFrame &frame, int element);
// Gives the element the largest size that fits the display, centred, and returns its picture size
// (the clock's is empty when no clock fits).
QSize LayoutElement(TSpecialFrame &frame, int element, int displayWidth, int displayHeight);

inline constexpr int MaxSpecialFrameScale = 10;
// The largest scale from 10 down to 2 at which the display is smaller than the client both ways,
// else 1.
int InitialSpecialFrameScale(QSize display, QSize client);

// The opacity bar shows 1 to 100 per cent of the stored 0 to 255.
uint8_t OpacityFromPercent(int percent);
int OpacityPercent(uint8_t opacity);

// Where a dragged picture's left (or top) edge goes: the pointer less the grab point, snapped to
// whole display pixels counted from the paint box's edge and kept from boxStart to boxEnd, so an
// element may hang over the far edge but never starts outside the display.
int SnapDraggedEdge(int pointer, int grab, int scale, int boxStart, int boxEnd);
// The display position of an edge placed by SnapDraggedEdge.
int16_t DisplayPositionOfEdge(int edge, int boxStart, int scale);
// The position that centres an element in the display.
int16_t CentredPosition(int displaySize, int elementSize);

// The simple editor's frames show one element.
// The element shown: the clock first, else the date, the time, the temperature; -1 for none.
int SimpleFrameElement(const TSpecialFrame &frame);
// Whether the display can hold the element at all; only a clock can fail (23 pixels either way).
bool SimpleFrameFits(const TSpecialFrame &frame, int displayWidth, int displayHeight);
// Number of entries of the style list: the element's formats, or the clock's shapes.
int SimpleStyleCount(int element);
// The style becomes the element's format (the clock's shape is style + 1), and the element is
// laid out in the whole display.
void ApplySimpleStyle(TSpecialFrame &frame, int style, int displayWidth, int displayHeight);
// Shows or hides the pictogram of every text element that is shown, and lays the element out.
void SetSimplePictogram(TSpecialFrame &frame, bool shown, int displayWidth, int displayHeight);
// Lays the shown element out in the whole display.
void LayoutSimpleFrame(TSpecialFrame &frame, int displayWidth, int displayHeight);
