#pragma once
// The font of the drawing canvas and the measuring of text with it.
//
// Sizes are in points at 96 dots per inch: a font of p points is round(p * 96 / 72) pixels high
// (its em). A line is as high as the font's ascent plus descent and as wide as its advance.
// Text layout asks an ITextMetrics, so tests can fix the metrics; the drawing code measures with
// the same Qt metrics that TQtTextMetrics reports, so what is measured is what is drawn.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <tuple>

struct TFontSpec
{
    QString Face = QStringLiteral("Tahoma");
    uint8_t Style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    int PointSize = 8;
    uint8_t Quality = 4; // 3 aliased, 4 anti-aliased, 5 sub-pixel (drawn as greyscale anti-aliasing)
    uint32_t Color = 0;  // colour value 0x00BBGGRR
    bool operator==(const TFontSpec &) const = default;
};

// The Qt font of a canvas font.
QFont CanvasFont(const TFontSpec &spec);
// Pixel em of a point size at 96 dots per inch, rounded half away from zero.
int PointsToPixels(int points);

// Lines as the canvas draws them: split at CR LF, and at a lone CR or LF. Empty text is no line.
QStringList SplitTextLines(const QString &text);

class ITextMetrics
{
public:
    virtual ~ITextMetrics() = default;
    virtual int LineHeight(const TFontSpec &font) = 0;
    virtual int LineWidth(const TFontSpec &font, const QString &line) = 0;
};

// The block the canvas draws the text's lines (SplitTextLines) in: the widest line by the line
// count times the line height; 0 x 0 for no lines.
QSize LinesExtent(ITextMetrics &metrics, const TFontSpec &font, const QStringList &lines);
// The canvas's measures of a text taken as one line; an empty text measures 0 x 0.
int TextWidth(ITextMetrics &metrics, const TFontSpec &font, const QString &text);
int TextHeight(ITextMetrics &metrics, const TFontSpec &font, const QString &text);

class TQtTextMetrics : public ITextMetrics
{
public:
    int LineHeight(const TFontSpec &font) override;
    int LineWidth(const TFontSpec &font, const QString &line) override;

private:
    struct TFontEntry
    {
        QFontMetrics Metrics;
        int Height = 0;
        QHash<QString, int> Widths;
    };
    TFontEntry &EntryOf(const TFontSpec &font);
    // Every layout measures the text at every size from 3 up; shaping is the cost, so the
    // fonts and the widths they measured are kept. Sizes first: they tell most keys apart.
    std::map<std::tuple<int, uint8_t, uint8_t, QString>, TFontEntry> m_fonts;
};
