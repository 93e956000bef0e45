/*
 * Holds the window-free steps behind the composition file commands: naming saved and exported
 * files, asking before unsaved work is dropped, merging another composition's spots, and clearing
 * change flags or resetting the composition. The functions act directly on the TComposition passed
 * in and keep no state of their own. ResetComposition builds on RemoveAllSpots and then sets the
 * new display size before it adds the single fresh spot.
 */
#include "ui/logic/Ucompofileactions.h"

#include "core/Udeviceblocks.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"

#include <iterator>

namespace {
constexpr int MsgSaveChanges = 174;
const QString CompositionSuffix = QStringLiteral(".") + QLatin1String(Identity::ExtensionStem);
} // namespace

QString CompositionFileName(const QString &chosen)
{
    // The comparison ignores case, so a name that already ends in the suffix in any case is kept
    // as it is; any other name gets the suffix appended.
    return chosen.endsWith(CompositionSuffix, Qt::CaseInsensitive) ? chosen : chosen + CompositionSuffix;
}

QString AviFileName(const QString &chosen)
{
    // A name with no slash gets nameStart 0. For "/a/b.x" the stem is "/a/b", giving "/a/b.avi".
    // For "/a/.cfg" or "/a.b/c" the dot is not past nameStart, so the whole name is kept and
    // ".avi" is appended to it.
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    // A name that starts with its only dot is a hidden name, not an extension.
    const QString stem = dot > nameStart ? chosen.left(dot) : chosen;
    return stem + QStringLiteral(".avi");
}

bool MayDiscardComposition(const TComposition &composition, const std::function<bool()> &save)
{
    if (!composition.IsModified())
        return true;
    switch (AskYesNoCancel(LngMessages[MsgSaveChanges])) {
    case eAnswer::Yes:
        return save();
    case eAnswer::No:
        return true;
    case eAnswer::Cancel:
        break;
    }
    return false;
}

bool MergeSpots(TComposition &composition, TComposition &loaded)
{
    // The limit is checked before anything moves, so a refusal leaves both compositions as they
    // were.
    if (composition.Spots.size() + loaded.Spots.size() > DeviceBlocks::MaxScheduleSpots)
        return false;
    composition.Spots.insert(composition.Spots.end(), std::make_move_iterator(loaded.Spots.begin()),
                             std::make_move_iterator(loaded.Spots.end()));
    // This drops the moved-from spots, so that loaded holds no emptied entries.
    loaded.Spots.clear();
    // The appended spots take their numbers after the composition's own spots.
    composition.Renumber();
    composition.Changed = true;
    return true;
}

void RemoveAllSpots(TComposition &composition)
{
    composition.Spots.clear();
    composition.CurrentSpot = -1;
}

void ForgetChanges(TComposition &composition)
{
    composition.Changed = false;
    composition.SpotWithFramesDeleted = false;
    for (TSpot &spot : composition.Spots)
        spot.ClearModified();
}

void ResetComposition(TComposition &composition, TEffectGenerator &generator, const TDisplayChoice &display,
                      uint8_t mode)
{
    RemoveAllSpots(composition);
    composition.SetDisplaySettings(display.Width, display.Height, display.DisplayType, display.BoardType);
    // The generator is pointed at the composition's size only after the new display settings are
    // in place.
    generator.SetDisplayGeometry(&composition.Size);
    composition.AddSpot();
    composition.SetMode(mode);
}
