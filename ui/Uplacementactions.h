#pragma once
// The five placement actions of a picture (fill, fit, stretch, tile, centre), checkable, one of
// them checked at a time; each carries its placement code as its data.

class QActionGroup;
class QObject;

QActionGroup *MakePlacementActions(QObject *parent);
// The action of the code checked; nothing for a code without an action.
void CheckPlacement(QActionGroup *group, int placement);
