#pragma once
// The file dialog sizes the columns of its detailed list for sample values, not for their
// titles, which some languages make wider than those values.

class QFileDialog;

// Shows the dialog as exec() does, every column of its list at least as wide as its title and
// the list as wide as before, and the name it opens with selected.
int ExecFileDialog(QFileDialog &dialog);
