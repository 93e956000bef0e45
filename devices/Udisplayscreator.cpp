/*
 * Button states and the brightness copy of the new-display wizard, each worked out only from its
 * arguments.
 */
#include "devices/Udisplayscreator.h"

#include "core/Utpx5display.h"

TCreatorButtons CreatorButtons(int page, int pageCount)
{
    TCreatorButtons buttons;
    buttons.Previous = page > 0;
    buttons.Next = page < pageCount - 1;
    // With pageCount 1, page 0 gives neither Previous nor Next, and Finish.
    buttons.Finish = !buttons.Next;
    return buttons;
}

void TakeBrightness(TPX5Display &to, const TPX5Display &from)
{
    to.Brightness = from.Brightness;
    to.BrightnessForAllDays = from.BrightnessForAllDays;
    to.Bright_xA = from.Bright_xA;
    to.Bright_xB = from.Bright_xB;
    to.Bright_yA = from.Bright_yA;
    to.Bright_yB = from.Bright_yB;
}
