#pragma once
// The rules of the new-display wizard that need no window: which buttons a page offers, and what
// the new display takes from the brightness page.

class TPX5Display;

struct TCreatorButtons
{
    bool Previous = false;
    bool Next = false;
    bool Finish = false;
};

// Previous everywhere but on the first page, Next everywhere but on the last, Confirm exactly
// where Next is not.
TCreatorButtons CreatorButtons(int page, int pageCount);

// The brightness table, its one-for-all-days switch and the sensor curve; nothing else.
void TakeBrightness(TPX5Display &to, const TPX5Display &from);
