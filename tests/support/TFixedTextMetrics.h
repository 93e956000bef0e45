#pragma once
// Text metrics that do not depend on any font: every character is as wide as the point size and
// a line is the point size plus 2 pixels high.

#include "platform/TTextMetrics.h"

class TFixedTextMetrics : public ITextMetrics
{
public:
    int LineHeight(const TFontSpec &font) override { return font.PointSize + 2; }
    int LineWidth(const TFontSpec &font, const QString &line) override
    {
        return int(line.size()) * font.PointSize;
    }
};
