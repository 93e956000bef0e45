/*
 * Maps main-window action names to groups and decides from the window's state whether each action
 * may run. MainActionAllowed applies the sending, editor and generating rules in turn.
 * TMainActionStates records, for each action, whether a handler exists and whether its own
 * condition holds. Enabled combines both flags with MainActionAllowed on the stored state.
 */
#include "ui/logic/Umainactions.h"

#include <QHash>

namespace {
const QHash<QString, eMainActionGroup> &Groups()
{
    using G = eMainActionGroup;
    // Names missing here count as Free and so pass every check in MainActionAllowed;
    // KnownMainAction tells callers whether a name is listed.
    static const QHash<QString, eMainActionGroup> groups = {
        {"acEdit", G::WorkMode},
        {"acPreview", G::WorkMode},
        {"acSend", G::WorkMode},
        {"acInstant", G::WorkMode},
        {"acModeAuto", G::CompositionMode},
        {"acModeDay", G::CompositionMode},
        {"acModeWeek", G::CompositionMode},
        {"acModeManual1", G::CompositionMode},
        {"acModeManual2", G::CompositionMode},
        {"acNew", G::File},
        {"acOpen", G::File},
        {"acMergeCompo", G::File},
        {"acSave", G::File},
        {"acSaveAs", G::File},
        {"acExport", G::File},
        {"acExportBySpot", G::File},
        {"acExportToAvi", G::File},
        {"acClose", G::File},
        {"acDisplays", G::Configuration},
        {"acCompoSettings", G::Configuration},
        {"acEstMemAmount", G::Configuration},
        {"acAddSpot", G::Spot},
        {"acDeleteSpot", G::Spot},
        {"acSpotUp", G::Spot},
        {"acSpotDown", G::Spot},
        {"acSortSpots", G::Spot},
        {"acSpotList", G::Spot},
        {"acDeleteFrames", G::Frame},
        {"acSelectAllFrames", G::Frame},
        {"acDuplicateSelectedFrames", G::Frame},
        {"acSelectOdd", G::Frame},
        {"acSelectEven", G::Frame},
        {"acSelectEvenFromCursor", G::Frame},
        {"acSelectOddFromCursor", G::Frame},
        {"acSetFrameTime", G::Frame},
        {"acEditSpecialFrame", G::Frame},
        {"acInsertFramesOk", G::Editor},
        {"acInsertFramesCancel", G::Editor},
        {"acAbout", G::Free},
        {"acHelp", G::Free},
        {"acOpenConfFolder", G::Free},
    };
    return groups;
}

// The file and configuration actions that only read the composition: saving it as it stands,
// exporting it, estimating its memory.
bool OnlyReadsComposition(const QString &actionName)
{
    for (const char *name :
         {"acSave", "acSaveAs", "acExport", "acExportBySpot", "acExportToAvi", "acEstMemAmount"})
        if (actionName == QLatin1String(name))
            return true;
    return false;
}

// The effect editor's page leaves its own OK and Cancel, what needs no composition and what only reads it.
bool AllowedInEditor(const QString &actionName)
{
    const eMainActionGroup group = MainActionGroup(actionName);
    return group == eMainActionGroup::Free || group == eMainActionGroup::Editor ||
           OnlyReadsComposition(actionName);
}
} // namespace

eMainActionGroup MainActionGroup(const QString &actionName)
{
    return Groups().value(actionName, eMainActionGroup::Free);
}

bool KnownMainAction(const QString &actionName)
{
    return Groups().contains(actionName);
}

bool MainActionAllowed(const QString &actionName, const TMainWindowState &state)
{
    const eMainActionGroup group = MainActionGroup(actionName);
    // While sending, only Free actions remain, which also shuts out the editor's OK and Cancel and
    // every file action.
    if (state.Sending && group != eMainActionGroup::Free)
        return false;
    // With the editor open, work mode, composition mode, spot and frame actions are refused, along
    // with file and configuration actions that change the composition. Saving, exporting and
    // estimating memory still run.
    if (state.EditorOpen && !AllowedInEditor(actionName))
        return false;
    // Generating blocks only the editor's OK and Cancel.
    if (state.Generating && group == eMainActionGroup::Editor)
        return false;
    return true;
}

bool CompositionChangeAllowed(const TMainWindowState &state)
{
    // Only sending blocks changes; an open editor or a generation in progress does not.
    return !state.Sending;
}

void TMainActionStates::SetHandled(const QString &actionName, bool handled)
{
    // operator[] creates the entry on first use, and the other flag keeps the entry type's default
    // until it is set.
    m_entries[actionName].Handled = handled;
}

void TMainActionStates::SetCondition(const QString &actionName, bool holds)
{
    m_entries[actionName].Condition = holds;
}

bool TMainActionStates::Enabled(const QString &actionName) const
{
    const auto it = m_entries.find(actionName);
    // A name never passed to SetHandled or SetCondition is disabled.
    return it != m_entries.end() && it->second.Handled && it->second.Condition &&
           MainActionAllowed(actionName, m_state);
}
