/*
 * Builds the texts of one spot's row and chooses which of them the row's lower line shows in each
 * composition mode. The remaining functions read only the composition's spot count.
 */
#include "ui/logic/Uspotlist.h"

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "ui/logic/Uframesstrip.h"

namespace {
// Index into LngMessages of the label put before the repeat count.
constexpr int MsgRepeats = 211;
}

TSpotRow SpotRow(const TSpot &spot, int index)
{
    TSpotRow row;
    // The number column counts from 1, so index 0 shows "1".
    row.Texts[TSpotRow::Number] = QString::number(index + 1);
    row.Texts[TSpotRow::Name] = spot.Name;
    spot.GetDurationText(row.Texts[TSpotRow::Duration]);
    row.Texts[TSpotRow::Repeats] = QString::number(spot.RepeatCount);
    row.Texts[TSpotRow::StartTime] = SpotTimeToStr(spot);
    row.Texts[TSpotRow::DayTime] = SpotDayTimeToStr(spot);
    row.Texts[TSpotRow::FrameCount] = QString::number(spot.GetFrameCount());
    return row;
}

QString SpotRowTimeText(const TSpotRow &row, uint8_t mode)
{
    switch (mode) {
    case ecmDaily:
        return row.Texts[TSpotRow::StartTime];
    case ecmWeekly:
        return row.Texts[TSpotRow::DayTime];
    default:
        return row.Texts[TSpotRow::Duration];
    }
}

QString SpotRowRepeatText(const TSpotRow &row, uint8_t mode)
{
    // Outside the automatic mode the right side of the lower line stays empty.
    if (mode != ecmAutomatic)
        return QString();
    return QStringLiteral("%1: %2").arg(LngMessages[MsgRepeats], row.Texts[TSpotRow::Repeats]);
}

bool CanAddSpot(const TComposition &composition)
{
    return composition.GetSpotCount() < MaxSpotCount;
}

bool SpotActionsEnabled(const TComposition &composition)
{
    return composition.GetSpotCount() > 1;
}

int SpotDigits(const TComposition &composition)
{
    return DecimalDigits(unsigned(composition.GetSpotCount()));
}
