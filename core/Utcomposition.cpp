/*
 * Keeps a composition's spots in order and tracks whether there are unsaved changes. AddSpot,
 * DeleteSpot, MoveSpot and a sort that reorders all end in Renumber, which numbers each spot by
 * its position and points it at the composition's size record. Moves, exchanges, sorts and mode
 * changes set Changed, and deleting a spot that has frames sets SpotWithFramesDeleted. SaveToFile
 * writes the header, the spot count and each spot through a TSafeFile that is committed only after
 * the stream has flushed. ReadFileHeader reads the header alone.
 */
#include "core/Utcomposition.h"

#include "core/Ucompofileheader.h"
#include "core/Ulngmessages.h"
#include "platform/TLEStream.h"
#include "platform/TSafeSave.h"

#include <QFile>

#include <algorithm>

void TComposition::Renumber()
{
    for (size_t i = 0; i < Spots.size(); ++i) {
        Spots[i].Number = static_cast<int16_t>(i);
        // Spots that came from a loaded file or were moved in from elsewhere point at this record
        // from here on.
        Spots[i].Size = &Size;
    }
}

void TComposition::AddSpot()
{
    TSpot spot(&Size);
    // The name is message 170 followed by the new count: with two spots already present, the new
    // spot is named "<message 170> 3".
    spot.Name = QString::asprintf("%s %d", LngMessages[170].toUtf8().constData(), GetSpotCount() + 1);
    Spots.push_back(std::move(spot));
    Renumber();
}

bool TComposition::DeleteSpot(int index)
{
    if (index < 0 || index >= GetSpotCount())
        return false;
    // The marker stays set until a successful save, even if every other change is undone.
    if (!Spots[index].Frames.empty())
        SpotWithFramesDeleted = true;
    Spots.erase(Spots.begin() + index);
    Renumber();
    // Compared as unsigned, so a CurrentSpot of -1 is also cleared.
    if (static_cast<uint32_t>(index) <= static_cast<uint32_t>(CurrentSpot))
        CurrentSpot = -1;
    return true;
}

int TComposition::GetFrameCount() const
{
    int count = 0;
    for (const TSpot &s : Spots)
        count += s.GetFrameCount();
    return count;
}

bool TComposition::IsModified() const
{
    if (SpotWithFramesDeleted || Changed)
        return true;
    return std::any_of(Spots.begin(), Spots.end(), [](const TSpot &s) { return s.IsModified(); });
}

int TComposition::SortSpots(int follow)
{
    // Daily mode orders by time, weekly mode by day and time, and every other mode by name.
    auto less = Mode == ecmDaily    ? CompareSpotsByTime
                : Mode == ecmWeekly ? CompareSpotsByDayTime
                                    : CompareSpotsByName;
    // An order that is already sorted returns follow unchanged and leaves Changed alone.
    if (std::is_sorted(Spots.begin(), Spots.end(), less))
        return follow;
    std::vector<size_t> order(Spots.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted instead of spots so that each new position knows where its spot came
    // from. With order {2, 0, 1}, the spot from 2 goes to 0, and a follow of 0 comes back as 1.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(Spots[a], Spots[b]); });
    // Contents move between positions; each position keeps its number and anchor.
    std::vector<TSpot> sorted;
    sorted.reserve(Spots.size());
    int followed = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (int(order[i]) == follow)
            followed = int(i);
        sorted.push_back(std::move(Spots[order[i]]));
        sorted.back().SelectionAnchor = Spots[i].SelectionAnchor;
    }
    Spots = std::move(sorted);
    Renumber();
    // The new order is an unsaved change like a moved spot.
    Changed = true;
    return followed;
}

void TComposition::ExchangeSpots(int a, int b)
{
    // Only the two positions' contents are exchanged; the order is part of the file, so it counts
    // as a change.
    Spots[a].Swap(Spots[b]);
    Changed = true;
}

void TComposition::MoveSpotUp(int spot)
{
    // An index out of range or already at the top does nothing, and Changed stays as it was.
    if (spot > 0 && spot < GetSpotCount())
        ExchangeSpots(spot, spot - 1);
}

void TComposition::MoveSpotDown(int spot)
{
    if (spot >= 0 && spot + 1 < GetSpotCount())
        ExchangeSpots(spot, spot + 1);
}

void TComposition::MoveSpot(int from, int to)
{
    const int count = GetSpotCount();
    // The same index, or one out of range, returns without marking a change.
    if (from == to || from < 0 || from >= count || to < 0 || to >= count)
        return;
    TSpot moved(std::move(Spots[from]));
    Spots.erase(Spots.begin() + from);
    // The insert goes into the shortened vector: moving from 0 to 2 turns [A, B, C] into [B, C,
    // A].
    Spots.insert(Spots.begin() + to, std::move(moved));
    Renumber();
    Changed = true;
}

void TComposition::SetDisplaySettings(int width, int height, uint8_t displayType, uint8_t boardType)
{
    Size.Set(width, height, displayType, boardType);
    // Every spot is re-pointed after the size record is set, so their frames follow the new size.
    for (TSpot &s : Spots)
        s.SetDisplaySize(&Size);
}

void TComposition::SetMode(uint8_t mode)
{
    // Only a real change of mode marks the composition as changed.
    if (mode != Mode) {
        Mode = mode;
        Changed = true;
    }
}

bool TComposition::SaveToFile(const QString &fileName, QString *error)
{
    TSafeFile file(fileName);
    if (!file.Open()) {
        if (error)
            *error = file.Error();
        return false;
    }
    TLEWriter stream(file);
    WriteCompoFileHeader(stream, Mode, Size);
    stream.WriteU32(static_cast<uint32_t>(Spots.size()));
    // Only the spots the loop reached are recorded, so the restore loop below touches exactly
    // those.
    std::vector<bool> wasModified;
    bool ok = true;
    for (TSpot &spot : Spots) {
        wasModified.push_back(spot.IsModified());
        if (!spot.SaveToStream(stream)) {
            ok = false;
            break;
        }
    }
    // A failed flush skips Commit, so the file on disk stays as it was.
    ok = ok && stream.Flush() && file.Commit();
    if (!ok) {
        // Nothing reached the file, so no spot counts as saved.
        for (size_t i = 0; i < wasModified.size(); ++i)
            Spots[i].Modified = wasModified[i];
        if (error)
            *error = file.Error();
        return false;
    }
    FileName = fileName;
    SpotWithFramesDeleted = false;
    Changed = false;
    return true;
}

bool TComposition::ReadFileHeader(const QString &fileName, TSizeHelper &size, uint8_t &mode)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TLEReader stream(file, 64);
    TCompoFileHeader header;
    // A file whose header does not read leaves size and mode untouched.
    if (!ReadCompoFileHeader(stream, header))
        return false;
    size = header.Size;
    mode = header.Mode;
    return true;
}
