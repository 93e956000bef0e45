#pragma once
// A Flash file read into memory: its header, the characters it defines and the timelines (the
// main one and each sprite's) as lists of commands split into frames. Reading is done once; the
// player runs the commands. Nothing here executes scripts or fetches anything.

#include "platform/swf/TSwfShape.h"
#include "platform/swf/TSwfTypes.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

struct TSwfPlace
{
    uint16_t Depth = 0;
    bool Move = false;
    bool HasCharacter = false;
    uint16_t CharacterId = 0;
    bool HasMatrix = false;
    QTransform Matrix;
    bool HasCxform = false;
    TSwfCxform Cxform;
    bool HasRatio = false;
    uint16_t Ratio = 0;
    bool HasClipDepth = false;
    uint16_t ClipDepth = 0;
};

struct TSwfCommand
{
    enum eKind : uint8_t
    {
        Define,     // Id: character id, Index: into TSwfMovie::Characters
        Free,       // Id: character id
        Place,      // Index: into TSwfMovie::Places
        Remove,     // Id: depth
        Background, // Index: the colour value
    };
    eKind Kind;
    uint16_t Id = 0;
    uint32_t Index = 0;
};

struct TSwfTimeline
{
    std::vector<TSwfCommand> Commands;
    // Command index after each frame's last command, one entry per ShowFrame.
    std::vector<size_t> FrameEnds;
    int FrameCount() const { return int(FrameEnds.size()); }
};

struct TSwfShapeDef
{
    TSwfShape Shape;
    std::vector<TSwfGroupPaths> Paths;
};

struct TSwfMorphFill
{
    TSwfFillStyle Start, End;
};
struct TSwfMorphLine
{
    TSwfLineStyle Start, End;
};
struct TSwfMorphDef
{
    std::vector<TSwfMorphFill> Fills;
    std::vector<TSwfMorphLine> Lines;
    std::vector<TSwfEdge> StartEdges, EndEdges;
    // The shape at ratio 0..65535 of the way from start to end.
    TSwfShape At(uint16_t ratio) const;
};

// A bitmap's tag as stored; decoded when it is first drawn.
struct TSwfBitmapDef
{
    uint16_t Tag = 0;
    const uint8_t *Data = nullptr; // the tag body after the character id, inside TSwfMovie::Data
    size_t Size = 0;
};

struct TSwfSpriteDef
{
    TSwfTimeline Timeline;
};

struct TSwfFontDef
{
    std::vector<QPainterPath> Glyphs; // em square units
    std::vector<uint16_t> Codes;      // character of each glyph, when the font has a code table
    std::unordered_map<uint16_t, uint16_t> GlyphOfCode; // the first glyph of each character
    std::vector<float> Advances;                        // em square units, when the font has a layout
    float EmSize = 1024;                                // 20480 for DefineFont3
    float Ascent = 0;
};

struct TSwfGlyph
{
    uint16_t FontId = 0;
    uint16_t Index = 0;
    float X = 0, Y = 0;
    uint16_t Height = 0;
    TSwfRgba Color;
};

struct TSwfTextDef
{
    QTransform Matrix;
    std::vector<TSwfGlyph> Glyphs;
};

struct TSwfEditTextDef
{
    TSwfRect Bounds;
    bool HasFont = false;
    uint16_t FontId = 0;
    uint16_t Height = 240;
    TSwfRgba Color{0, 0, 0, 255};
    bool Border = false;
    bool UseOutlines = false;
    bool WordWrap = false;
    uint8_t Align = 0; // 0 left, 1 right, 2 centre, 3 justify (drawn as left)
    uint16_t LeftMargin = 0, RightMargin = 0, Indent = 0;
    int16_t Leading = 0;
    QString Text; // markup removed
};

struct TSwfButtonDef
{
    // What the button shows in its up state, as a one-frame display list.
    std::vector<TSwfPlace> Up;
};

using TSwfCharacter = std::variant<TSwfShapeDef, TSwfMorphDef, TSwfBitmapDef, TSwfSpriteDef, TSwfFontDef,
                                   TSwfTextDef, TSwfEditTextDef, TSwfButtonDef>;

struct TSwfMovie
{
    enum eError
    {
        NoError,
        CannotRead, // missing or unreadable file
        NotFlash,   // unknown signature, or a compression this player does not read
        BadHeader,  // the header ends early or gives a stage without area
        TooLarge,   // the header gives a length beyond what the player loads
    };

    // Every byte of the file, the body inflated; definitions point into it.
    QByteArray Data;
    int Version = 0;
    bool Compressed = false;
    TSwfRect Stage;
    float FrameRate = 0;
    uint16_t HeaderFrameCount = 0;
    std::vector<TSwfCharacter> Characters;
    std::vector<TSwfPlace> Places;
    TSwfTimeline Root;
    QByteArray JpegTables;
    // Part of the file could not be read: what came before it is kept.
    bool Damaged = false;
};

// Larger files are refused rather than loaded.
inline constexpr uint32_t SwfMaxFileLength = 256u << 20;
// The pixels that a file's bitmaps may hold together, as their data states their sizes: a few
// bytes of data may state a picture that takes seconds and hundreds of megabytes to unpack. A
// bitmap that would go past it is left out, and the file counts as damaged.
inline constexpr int64_t SwfMaxBitmapPixels = 16'000'000;

// Reads a whole file (plain or zlib-compressed) from its bytes; on error movie is left empty.
TSwfMovie::eError ReadSwfMovie(QByteArray file, TSwfMovie &movie);
