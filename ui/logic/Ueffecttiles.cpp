#include "ui/logic/Ueffecttiles.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int MsgTemperature = 221, MsgDate = 220, MsgTime = 219, MsgAnalogClock = 254, MsgAdvanced = 255;
constexpr int VariantTileGap = 4;
} // namespace

const std::array<TSpecialTileSpec, SpecialTileCount> &SpecialTileSpecs()
{
    static const std::array<TSpecialTileSpec, SpecialTileCount> specs = {{
        {"FRMES01", estkTemperature, MsgTemperature, 4, 150},
        {"FRMES02", estkDate, MsgDate, 154, 150},
        {"FRMES03", estkTime, MsgTime, 304, 150},
        {"FRMES04", estkAnalogClock, MsgAnalogClock, 454, 150},
        {"FRMES05", estkAdvanced, MsgAdvanced, 604, 300},
    }};
    return specs;
}

QString CatalogueTileName(int effect, int variant)
{
    return QStringLiteral("FRM%1%2").arg(effect).arg(variant);
}

QString VariantTileName(int variant)
{
    return QStringLiteral("FRM%1").arg(variant);
}

QString SpecialTilePictureName(int kind)
{
    return QStringLiteral("eefFrmSpec-%1.gif").arg(kind + 1);
}

QString EffectTilePictureName(const QString &effectKey, int variant)
{
    return QStringLiteral("%1-%2.gif").arg(effectKey).arg(variant + 1);
}

int DescriptionLineCount(const QString &description, int labelWidth, const std::function<int(const QString &)> &width)
{
    int lines = 1, sum = 0;
    const int blank = width(QStringLiteral(" "));
    for (const QString &word : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int w = width(word) + blank;
        sum += w;
        if (sum >= labelWidth) {
            ++lines;
            sum = w;
        }
    }
    return lines;
}

int TileHeight(int lines, int lineHeight)
{
    return lines * lineHeight + TileDescriptionTop + TileBottomMargin;
}

std::vector<std::vector<TTilePlace>> LayoutTileRows(const std::vector<std::vector<int>> &heights, int firstTop)
{
    std::vector<std::vector<TTilePlace>> rows;
    int top = firstTop;
    for (const std::vector<int> &row : heights) {
        const int height = row.empty() ? 0 : *std::max_element(row.begin(), row.end());
        std::vector<TTilePlace> places;
        for (size_t v = 0; v < row.size(); ++v)
            places.push_back({TileLeft + TileWidth * int(v), top, TileWidth, height});
        rows.push_back(std::move(places));
        top += height;
    }
    return rows;
}

std::vector<TTilePlace> LayoutVariantTiles(const std::vector<int> &heights, int width)
{
    std::vector<TTilePlace> places;
    int top = TileTop;
    for (const int height : heights) {
        places.push_back({0, top, width, height});
        top += height + VariantTileGap;
    }
    return places;
}
