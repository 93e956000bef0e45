/*
 * Writes and reads the overlay settings record as groups of flags, coordinates, formats, colours
 * and sizes, each colour as three bytes in blue, green, red order. LoadFromStream must read the
 * groups in exactly the order SaveToStream writes them, so a change to one needs the same change
 * to the other.
 */
#include "core/Utspecialframe.h"

#include "platform/TLEStream.h"

namespace {
void WriteColor(TLEWriter &stream, const TBGR &c)
{
    stream.WriteU8(c.B);
    stream.WriteU8(c.G);
    stream.WriteU8(c.R);
}

TBGR ReadColor(TLEReader &stream)
{
    TBGR c;
    c.B = stream.ReadU8();
    c.G = stream.ReadU8();
    c.R = stream.ReadU8();
    return c;
}
} // namespace

bool TSpecialFrame::SaveToStream(TLEWriter &stream) const
{
    for (uint8_t v : {TimeShown, DateShown, TempShown, ClockStyle})
        stream.WriteU8(v);
    for (int16_t v : {TimeX, TimeY, DateX, DateY, TempX, TempY, ClockX, ClockY})
        stream.WriteI16(v);
    for (uint8_t v : {TimeFormat, DateFormat, TempFormat})
        stream.WriteU8(v);
    for (const TBGR &c : {TimeColor, DateColor, TempColor, SecondColor, MinuteColor, HourColor})
        WriteColor(stream, c);
    for (uint8_t v : {ClockOpacity, ClockTransparent, TimeSize, DateSize, TempSize, ClockSize})
        stream.WriteU8(v);
    // Height goes before width here, and LoadFromStream reads them in that order.
    stream.WriteI32(ClockHeight);
    stream.WriteI32(ClockWidth);
    // No single write is checked on the way, so the stream's state is what reports a failure
    // anywhere in the record.
    return stream.Ok();
}

void TSpecialFrame::LoadFromStream(TLEReader &stream)
{
    for (uint8_t *v : {&TimeShown, &DateShown, &TempShown, &ClockStyle})
        *v = stream.ReadU8();
    for (int16_t *v : {&TimeX, &TimeY, &DateX, &DateY, &TempX, &TempY, &ClockX, &ClockY})
        *v = stream.ReadI16();
    for (uint8_t *v : {&TimeFormat, &DateFormat, &TempFormat})
        *v = stream.ReadU8();
    for (TBGR *c : {&TimeColor, &DateColor, &TempColor, &SecondColor, &MinuteColor, &HourColor})
        *c = ReadColor(stream);
    for (uint8_t *v : {&ClockOpacity, &ClockTransparent, &TimeSize, &DateSize, &TempSize, &ClockSize})
        *v = stream.ReadU8();
    // Height first, matching the order SaveToStream wrote.
    ClockHeight = stream.ReadI32();
    ClockWidth = stream.ReadI32();
}
