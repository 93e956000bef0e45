/*
 * Builds a group of checkable placement actions, one per Placements entry in code order, and
 * checks an action by its code. A QActionGroup is exclusive by default, so checking one action
 * unchecks the others.
 */
#include "ui/Uplacementactions.h"

#include "core/forms/Uicons.h"

#include <QAction>
#include <QActionGroup>

namespace {
struct TPlacementAction
{
    const char *Name;
    const char *Icon;
};
// Indexed by the placement code.
constexpr TPlacementAction Placements[] = {{"acFill", "place_fill"},
                                           {"acFit", "place_fit"},
                                           {"acStretch", "place_stretch"},
                                           {"acTile", "place_tile"},
                                           {"acCenter", "place_center"}};
} // namespace

QActionGroup *MakePlacementActions(QObject *parent)
{
    auto *group = new QActionGroup(parent);
    for (int code = 0; code < int(std::size(Placements)); ++code) {
        // The caption is left empty here; each action carries only its icon and object name.
        auto *action = new QAction(ResourceIcon(Placements[code].Icon), QString(), parent);
        action->setObjectName(QString::fromLatin1(Placements[code].Name));
        action->setCheckable(true);
        // The data holds the placement code, the entry's index, which CheckPlacement matches.
        action->setData(code);
        group->addAction(action);
    }
    return group;
}

void CheckPlacement(QActionGroup *group, int placement)
{
    // A code outside 0 to 4 matches no action, and the checked action stays as it was.
    for (QAction *action : group->actions())
        if (action->data().toInt() == placement)
            action->setChecked(true);
}
