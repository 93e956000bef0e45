/*
 * Turns a display into what its list row shows: the column texts, a title used in questions, and
 * the row image that warns while the kind or module type is unset.
 */
#include "devices/Udisplayrows.h"

#include "core/Uglobaldefs.h"

std::array<QString, DisplayRow::ColumnCount> DisplayRowTexts(const TPX5Display &display)
{
    // The order must follow DisplayRow::eColumn, because the array is indexed by it.
    return {display.Name,
            display.IP,
            QString::number(display.Port),
            DisplayTypeName(display.DisplayType),
            DisplaySizeText(display.Width, display.Height, display.PixelWidth, display.PixelHeight),
            BoardTypeName(display.BoardType)};
}

QString DisplayTitle(const TPX5Display &display)
{
    return !display.Name.isEmpty() ? display.Name
                                   : display.IP + QLatin1Char(':') + QString::number(display.Port);
}

int DisplayRowImage(const TPX5Display &display)
{
    // Either unset value alone is enough for the warning image.
    return display.DisplayType == edtNone || display.BoardType == ebtNone ? DisplayRow::ImageUnset
                                                                          : DisplayRow::ImageDisplay;
}
