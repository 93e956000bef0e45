#pragma once
// The rules of the composition file actions that need no window: the names the files get, the
// question about unsaved changes, a merge of another file's spots and the reset of the
// composition for new display settings.

#include "ui/logic/Umainstart.h"

#include <QString>
#include <cstdint>
#include <functional>

class TComposition;
class TEffectGenerator;

// The name a composition is saved under: the chosen one, with ".tvxpx5" appended unless it ends so.
QString CompositionFileName(const QString &chosen);
// The name of an AVI export: the chosen one with its extension replaced by ".avi".
QString AviFileName(const QString &chosen);

// The question before the composition is replaced or the window closes. True when there is
// nothing unsaved, when the operator answers No, or answers Yes and save() succeeds; a failed or
// cancelled save keeps the work, as Cancel does.
bool MayDiscardComposition(const TComposition &composition, const std::function<bool()> &save);

// Appends the loaded composition's spots to the composition, numbered after its own; the mode
// stays, and the composition counts as changed. False, and nothing moved, when the result would
// hold more spots than a display takes.
bool MergeSpots(TComposition &composition, TComposition &loaded);

// Removes every spot; no spot is current then.
void RemoveAllSpots(TComposition &composition);
// For a composition that is just what its file holds, or a new one: nothing to save.
void ForgetChanges(TComposition &composition);

// Empties the composition for new display settings and a mode: one new spot, the generator set
// for the new size.
void ResetComposition(TComposition &composition, TEffectGenerator &generator, const TDisplayChoice &display,
                      uint8_t mode);
