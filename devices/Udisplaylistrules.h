#pragma once
// The display list window's rules without its widgets: which actions need a display, which row
// stays selected when the rows are rebuilt, and the checks and payload of the configuration
// upload.

#include "core/Utpx5display.h"
#include "devices/Ufontblock.h"

#include <QString>
#include <cstdint>
#include <vector>

// Finding, creating, adding and importing displays and the help need no display; every other
// action of the window works on the selected one and is enabled only while the list has rows.
bool DisplayListActionEnabled(const QString &actionName, int rowCount);
// The row selected after the rows were rebuilt: the chosen one when it exists (the first of the
// displays just added, so that what the next action takes is what the window shows); else the
// first when none was selected (previous -1), the same index while it exists, else the last; -1
// for an empty list.
int RowAfterRefresh(int previous, int rowCount, int chosen = -1);

// The payload of the configuration upload, or why the display cannot take it.
struct TConfigUpload
{
    // The message to show, in an error box; empty when the payload is complete.
    QString Refusal;
    // The addresses are missing or wrong: the addressing editor follows the message.
    bool OpenAddressing = false;
    // The configuration block, then the font block.
    std::vector<uint8_t> Payload;
    bool Ready() const { return Refusal.isEmpty(); }
};

// Checks, in order: the display has a kind, it has boards, every board has a six-digit
// hexadecimal address, no port drives more than the controller's 16 boards (the cut-out corners
// of a cross hold none); then builds the configuration block and packs the fonts behind it. A
// font picture missing or damaged refuses the upload with its file named.
TConfigUpload BuildConfigUpload(const TPX5Display &display, const TFontPictures &fonts);
