#pragma once
// The program's own icons, drawn as SVG pictures among the resources.

#include <QIcon>

// The icon resources/icons/<name>.svg.
QIcon ResourceIcon(const char *name);
