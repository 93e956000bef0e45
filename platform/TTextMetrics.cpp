/*
 * Turns a TFontSpec into a Qt font at 96 dots per inch, splits text into the lines the canvas
 * draws, and measures text through ITextMetrics. LinesExtent, TextWidth and TextHeight call only
 * LineWidth and LineHeight, so they give the same results on any implementation. TQtTextMetrics
 * answers from Qt's metrics and keeps, for each font key, the metrics, the line height and the
 * widths it has already measured, so laying out the same strings again skips shaping.
 */
#include "platform/TTextMetrics.h"

#include <algorithm>
#include <cmath>

int PointsToPixels(int points)
{
    // For example, 8 points gives 8 * 96 / 72 = 10.67 and rounds to 11 pixels, while 9 points
    // gives exactly 12.
    return int(std::lround(points * 96.0 / 72.0));
}

QFont CanvasFont(const TFontSpec &spec)
{
    QFont font(spec.Face);
    // The floor of 1 gives a zero or negative point size a 1-pixel font rather than a pixel size
    // of 0 or less.
    font.setPixelSize(std::max(1, PointsToPixels(spec.PointSize)));
    font.setBold(spec.Style & 1);
    font.setItalic(spec.Style & 2);
    font.setUnderline(spec.Style & 4);
    font.setStrikeOut(spec.Style & 8);
    // Quality 3 draws aliased; every other value draws greyscale anti-aliasing, with subpixel
    // rendering turned off.
    font.setStyleStrategy(spec.Quality == 3
                              ? QFont::NoAntialias
                              : QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    // Each CR, LF or CR LF ends a line, and the rest after the last break is always appended:
    // "a\r\nb\rc" gives "a", "b", "c", and "a\n" gives "a" and "".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF pair is stepped over here, so that it does not end a second, empty
        // line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QSize LinesExtent(ITextMetrics &metrics, const TFontSpec &font, const QStringList &lines)
{
    if (lines.isEmpty())
        return QSize(0, 0);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.LineWidth(font, line));
    // Every line counts one full line height, empty ones included, so three lines at height 13
    // give a height of 39.
    return QSize(width, int(lines.size()) * metrics.LineHeight(font));
}

int TextWidth(ITextMetrics &metrics, const TFontSpec &font, const QString &text)
{
    return text.isEmpty() ? 0 : metrics.LineWidth(font, text);
}

int TextHeight(ITextMetrics &metrics, const TFontSpec &font, const QString &text)
{
    // The text counts as one line, whatever line breaks it holds.
    return text.isEmpty() ? 0 : metrics.LineHeight(font);
}

TQtTextMetrics::TFontEntry &TQtTextMetrics::EntryOf(const TFontSpec &font)
{
    // When 512 fonts are held the whole map is cleared rather than one entry dropped, so a
    // reference from an earlier EntryOf call is valid only until the next call that misses.
    constexpr size_t MaxFonts = 512;
    // Colour does not change the metrics.
    auto key = std::make_tuple(font.PointSize, font.Style, font.Quality, font.Face);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        if (m_fonts.size() >= MaxFonts)
            m_fonts.clear();
        const QFontMetrics metrics(CanvasFont(font));
        // The height is ascent plus descent, without Qt's leading, to match the line step
        // PlaceCanvasText uses.
        it = m_fonts.emplace(key, TFontEntry{metrics, metrics.ascent() + metrics.descent(), {}}).first;
    }
    return it->second;
}

int TQtTextMetrics::LineHeight(const TFontSpec &font)
{
    return EntryOf(font).Height;
}

int TQtTextMetrics::LineWidth(const TFontSpec &font, const QString &line)
{
    // Each font keeps at most 1024 widths; when full, its table is emptied and refilled as lines
    // are measured again.
    constexpr qsizetype MaxWidths = 1024;
    TFontEntry &entry = EntryOf(font);
    if (auto it = entry.Widths.constFind(line); it != entry.Widths.constEnd())
        return *it;
    if (entry.Widths.size() >= MaxWidths)
        entry.Widths.clear();
    const int width = entry.Metrics.horizontalAdvance(line);
    entry.Widths.insert(line, width);
    return width;
}
