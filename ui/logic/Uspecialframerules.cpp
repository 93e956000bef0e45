/*
 * Holds the rules the special-frame editors share. Each element's fields are reached by index, and
 * the elements' order is packed two bits per element into a byte. It also computes the editor's
 * zoom, converts opacity, does the dragging arithmetic, and runs the simple editor, which works on
 * the first shown element. Layout and measuring go to the special-frame drawing functions. Every
 * rule here that changes a style lays the frame out again at the display size.
 */
#include "ui/logic/Uspecialframerules.h"

#include "core/Uglobaldefs.h"
#include "generation/Uspecialframedrawing.h"

#include <algorithm>
#include <limits>

TElementFields ElementFields(TSpecialFrame &f, int element)
{
    // The clock has no format or colour field and uses ClockStyle as its shown flag. Any index
    // other than time, date or temperature gives the clock's fields.
    switch (element) {
    case esfeTime:
        return {&f.TimeShown, &f.TimeSize, &f.TimeFormat, &f.TimeColor, &f.TimeX, &f.TimeY};
    case esfeDate:
        return {&f.DateShown, &f.DateSize, &f.DateFormat, &f.DateColor, &f.DateX, &f.DateY};
    case esfeTemperature:
        return {&f.TempShown, &f.TempSize, &f.TempFormat, &f.TempColor, &f.TempX, &f.TempY};
    default:
        return {&f.ClockStyle, &f.ClockSize, nullptr, nullptr, &f.ClockX, &f.ClockY};
    }
}

bool ElementShown(const TSpecialFrame &frame, int element)
{
    // The range check comes first, because ElementFields maps any stray index to the clock; the
    // const_cast below only reads.
    if (element < 0 || element >= SpecialFrameElementCount)
        return false;
    return *ElementFields(const_cast<TSpecialFrame &>(frame), element).Shown != 0;
}

bool AnyElementShown(const TSpecialFrame &frame)
{
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        if (ElementShown(frame, e))
            return true;
    return false;
}

TElementList ElementListFromOrder(uint8_t order)
{
    // Bits 2e and 2e+1 hold element e's slot, and the list maps slot to element. Example:
    // 0b11100100 gives {0, 1, 2, 3}. Two elements claiming one slot make the whole order fall back
    // to DefaultElementOrder.
    TElementList list{-1, -1, -1, -1};
    for (int e = 0; e < SpecialFrameElementCount; ++e) {
        int &place = list[size_t((order >> (2 * e)) & 3)];
        if (place >= 0)
            return ElementListFromOrder(DefaultElementOrder);
        place = e;
    }
    return list;
}

uint8_t ElementOrderFromList(const TElementList &list)
{
    // The inverse of ElementListFromOrder, expecting each element once. Example: {2, 0, 1, 3}
    // gives 1 + 8 + 192 = 201.
    uint8_t order = 0;
    for (int slot = 0; slot < SpecialFrameElementCount; ++slot)
        order |= uint8_t(slot << (2 * list[size_t(slot)]));
    return order;
}

void MoveListEntry(TElementList &list, int from, int to)
{
    const auto inRange = [](int i) { return i >= 0 && i < SpecialFrameElementCount; };
    if (!inRange(from) || !inRange(to) || from == to)
        return;
    // The entry is taken out and reinserted, and the ones between shift by one. Example: {a, b, c,
    // d} moved from 0 to 2 gives {b, c, a, d}; from 2 to 0 it gives {c, a, b, d}.
    const int element = list[size_t(from)];
    if (from < to)
        std::copy(list.begin() + from + 1, list.begin() + to + 1, list.begin() + from);
    else
        std::copy_backward(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    list[size_t(to)] = element;
}

QSize ElementPictureSize(const TSpecialFrame &frame, int element)
{
    if (element == esfeClock) {
        // A clock size outside 1..SpecialFrameMaxSize gives an empty size instead of a clock side.
        if (frame.ClockSize < 1 || frame.ClockSize > SpecialFrameMaxSize)
            return {};
        const int side = SpecialFrameClockSide(frame.ClockSize);
        return {side, side};
    }
    int w = 0, h = 0;
    MeasureSpecialFrameText(element, frame, w, h);
    return {w, h};
}

QSize LayoutElement(TSpecialFrame &frame, int element, int displayWidth, int displayHeight)
{
    int w = 0, h = 0;
    switch (element) {
    case esfeTime:
        LayoutSpecialFrameTime(frame, displayWidth, displayHeight, &w, &h);
        break;
    case esfeDate:
        LayoutSpecialFrameDate(frame, displayWidth, displayHeight, &w, &h);
        break;
    case esfeTemperature:
        LayoutSpecialFrameTemperature(frame, displayWidth, displayHeight, &w, &h);
        break;
    default:
        // The clock layout returns one side, used for both width and height. Layouts may change
        // the frame's fields.
        w = h = LayoutSpecialFrameClock(frame, displayWidth, displayHeight);
        break;
    }
    return {w, h};
}

int InitialSpecialFrameScale(QSize display, QSize client)
{
    // The scaled display must be strictly smaller than the client in both directions. Example:
    // 64×32 in 500×300 fails at 8 (512) and takes 7 (448, 224), if the maximum allows it.
    for (int s = MaxSpecialFrameScale; s >= 2; --s)
        if (s * display.width() < client.width() && s * display.height() < client.height())
            return s;
    return 1;
}

uint8_t OpacityFromPercent(int percent)
{
    // The result is truncated: 50 gives 12750 / 100 = 127.
    return uint8_t(std::clamp(percent, 0, 100) * 255 / 100);
}

int OpacityPercent(uint8_t opacity)
{
    // The result is rounded: 127 gives 50. It is never below 1, so opacity 0 shows as 1.
    return std::max(1, (opacity * 100 + 127) / 255);
}

int SnapDraggedEdge(int pointer, int grab, int scale, int boxStart, int boxEnd)
{
    scale = std::max(scale, 1);
    // The edge moves by whole scale steps from the box start. Example: pointer 107, grab 3, scale
    // 4 and box start 10 give 10 + 94 / 4 * 4 = 102. A box end below its start pins the edge to
    // the start.
    const int edge = boxStart + (pointer - grab - boxStart) / scale * scale;
    return std::clamp(edge, boxStart, std::max(boxStart, boxEnd));
}

int16_t DisplayPositionOfEdge(int edge, int boxStart, int scale)
{
    // Example: edge 102, box start 10, scale 4 gives 23, clamped to 0..32767.
    const int position = (edge - boxStart) / std::max(scale, 1);
    return int16_t(std::clamp(position, 0, int(std::numeric_limits<int16_t>::max())));
}

int16_t CentredPosition(int displaySize, int elementSize)
{
    // The result is negative when the element is larger than the display: 64 and 70 give -3.
    return int16_t(std::clamp((displaySize - elementSize) / 2, int(std::numeric_limits<int16_t>::min()),
                              int(std::numeric_limits<int16_t>::max())));
}

int SimpleFrameElement(const TSpecialFrame &frame)
{
    // Preference order is clock, date, time, then temperature; -1 means nothing is shown.
    for (int e : {esfeClock, esfeDate, esfeTime, esfeTemperature})
        if (ElementShown(frame, e))
            return e;
    return -1;
}

bool SimpleFrameFits(const TSpecialFrame &frame, int displayWidth, int displayHeight)
{
    // Only a clock can fail to fit. It is laid out on a copy so the frame stays untouched, and a
    // zero side means it does not fit.
    if (SimpleFrameElement(frame) != esfeClock)
        return true;
    TSpecialFrame probe = frame;
    return LayoutSpecialFrameClock(probe, displayWidth, displayHeight) > 0;
}

int SimpleStyleCount(int element)
{
    switch (element) {
    case esfeTime:
        return int(TimeFormats.size());
    case esfeDate:
        return int(DateFormats.size());
    case esfeTemperature:
        return int(TempFormats.size());
    case esfeClock:
        return ClockShapeCount;
    default:
        return 0;
    }
}

void LayoutSimpleFrame(TSpecialFrame &frame, int displayWidth, int displayHeight)
{
    const int element = SimpleFrameElement(frame);
    if (element >= 0)
        LayoutElement(frame, element, displayWidth, displayHeight);
}

void ApplySimpleStyle(TSpecialFrame &frame, int style, int displayWidth, int displayHeight)
{
    const int element = SimpleFrameElement(frame);
    // With no shown element the count is 0, so nothing changes. Clock styles are stored one above
    // the index, because ClockStyle 0 would hide the clock.
    if (style < 0 || style >= SimpleStyleCount(element))
        return;
    if (element == esfeClock)
        frame.ClockStyle = uint8_t(style + 1);
    else
        *ElementFields(frame, element).Format = uint8_t(style);
    LayoutSimpleFrame(frame, displayWidth, displayHeight);
}

void SetSimplePictogram(TSpecialFrame &frame, bool shown, int displayWidth, int displayHeight)
{
    // Only shown text elements change: 2 with the pictogram, 1 without. Hidden ones and the clock
    // stay as they were.
    for (uint8_t *field : {&frame.TimeShown, &frame.DateShown, &frame.TempShown})
        if (*field != 0)
            *field = shown ? 2 : 1;
    LayoutSimpleFrame(frame, displayWidth, displayHeight);
}
