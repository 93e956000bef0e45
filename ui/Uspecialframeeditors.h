#pragma once
// Adding and editing special frames in one call each, for the effect chooser's special tiles and
// the frames strip.

class QWidget;
class TSpot;

// The special tiles, by what their frame shows.
enum eSpecialFrameTile
{
    esftTemperature = 0,
    esftDate = 1,
    esftTime = 2,
    esftClock = 3,
    esftAdvanced = 4 // every element, in the advanced editor
};

// Opens the tile's editor for a new special frame (the simple editor for one element, the advanced
// one for the fifth tile) and, on OK, appends the frame to the spot and marks the spot changed.
// Refused before any editor opens: no spot or a full spot (message "choose a spot"), and the clock
// on a composition below 32 x 32 pixels. True when a frame was added.
bool AddSpecialFrame(QWidget *owner, int tile, TSpot *spot);
// Edits the spot's special frame at index in the advanced editor; on OK the frame is replaced and
// the spot marked changed. False when cancelled or when there is no special frame at index.
bool EditSpecialFrame(QWidget *owner, TSpot &spot, int index);
