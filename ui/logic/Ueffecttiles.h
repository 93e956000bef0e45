#pragma once
// The tiles of the effect chooser without their widgets: the five special-frame tiles, one row of
// tiles per catalogue effect with a tile per variant, the tiles' names and pictures, and how tall
// a tile must be for its wrapped description.

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <vector>

// Special kinds, the variant index of a special tile.
enum eSpecialTileKind
{
    estkTemperature = 0,
    estkDate = 1,
    estkTime = 2,
    estkAnalogClock = 3,
    estkAdvanced = 4
};
inline constexpr int SpecialTileCount = 5;

struct TSpecialTileSpec
{
    const char *Name;
    int Kind;
    int Description; // message number
    int Left;
    int Width;
};
const std::array<TSpecialTileSpec, SpecialTileCount> &SpecialTileSpecs();

inline constexpr int TileTop = 4;
inline constexpr int TileWidth = 150;
inline constexpr int TileLeft = 4;
// The description starts this far down the tile and leaves this much below it.
inline constexpr int TileDescriptionTop = 94;
inline constexpr int TileBottomMargin = 10;
// The description label is inset this far on each side.
inline constexpr int TileDescriptionInset = 5;

// "FRM" followed by the effect's and the variant's index, for a catalogue tile; "FRM" and the
// variant's index for a variant tile of the editor.
QString CatalogueTileName(int effect, int variant);
QString VariantTileName(int variant);

// The picture files of the tiles, in the folder "gfx" beside the program.
QString SpecialTilePictureName(int kind);
QString EffectTilePictureName(const QString &effectKey, int variant);

// The first frame of a tile's picture: its pixels, each shown as Scale x Scale pixels.
struct TTileStill
{
    QImage Pixels;
    int Scale = 1;
    bool IsNull() const { return Pixels.isNull(); }
    // The frame at the size it is shown.
    QImage Shown() const;
};

// The first frame of a tile's picture, null when the file is missing or unreadable. Decoding an
// animation costs far more than the tile's paint, so the tile generator leaves beside each
// picture its first frame as it decodes, uncompressed (at half size when its pixels come in
// blocks of 2 x 2), in "<picture>.still"; a still that is missing, damaged or made for another
// picture file gives way to the picture's own first frame.
TTileStill ReadTilePicture(const QString &pictureFile);
QString TileStillFileName(const QString &pictureFile);
// The still alone: null when it is missing, damaged or not that picture file's.
TTileStill ReadTileStill(const QString &pictureFile);
// Writes the still of that picture file (which must exist) from its first frame; false, with
// the reason in error, when it cannot. Where stills are not read (machines whose words are
// big-endian) it writes none and removes one left from before.
bool WriteTileStill(const QString &pictureFile, const QImage &firstFrame, QString &error);

// The number of lines the description takes in a label of that width: words are summed with
// one blank each, and a word that brings the sum to the width starts the next line.
int DescriptionLineCount(const QString &description, int labelWidth,
                         const std::function<int(const QString &)> &width);
// The tile's height for that many lines of that height.
int TileHeight(int lines, int lineHeight);

struct TTilePlace
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The catalogue tiles, a row per effect from firstTop down without gaps: variant v at
// 4 + 150 v, every tile of a row as tall as the row's tallest. heights[e][v] is the height the
// tile needs for its description.
std::vector<std::vector<TTilePlace>> LayoutTileRows(const std::vector<std::vector<int>> &heights,
                                                    int firstTop);

// The variant tiles of the editor, one under another 4 pixels apart from the top.
std::vector<TTilePlace> LayoutVariantTiles(const std::vector<int> &heights, int width);
