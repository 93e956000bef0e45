#pragma once
// Shapes as the file stores them (styles and edges) and the painter paths they turn into.
//
// Each edge carries the fill style on its left (Fill0) and on its right (Fill1) and a line style;
// a fill's outline is found by turning its left-side edges round and chaining the edges end to
// start. Style indexes are 1-based into the group the edge belongs to; 0 means none. A shape
// that brings new style lists starts a new group, drawn over the ones before it.

#include "platform/swf/TSwfReader.h"
#include "platform/swf/TSwfTypes.h"

#include <QPainterPath>
#include <QTransform>
#include <cstdint>
#include <vector>

enum eSwfFillType : uint8_t
{
    SwfFillSolid = 0x00,
    SwfFillLinear = 0x10,
    SwfFillRadial = 0x12,
    SwfFillFocal = 0x13,
    SwfFillBitmapRepeat = 0x40,
    SwfFillBitmapClip = 0x41,
    SwfFillBitmapRepeatHard = 0x42,
    SwfFillBitmapClipHard = 0x43,
};

struct TSwfGradientStop
{
    uint8_t Ratio = 0;
    TSwfRgba Color;
};

struct TSwfFillStyle
{
    uint8_t Type = SwfFillSolid;
    TSwfRgba Color;
    // Gradient square (-16384..16384) or bitmap pixels to shape space.
    QTransform Matrix;
    std::vector<TSwfGradientStop> Stops;
    uint8_t Spread = 0; // 0 pad, 1 reflect, 2 repeat
    float Focal = 0;    // -1..1 along the gradient's x axis
    uint16_t BitmapId = 0;

    bool IsGradient() const { return Type == SwfFillLinear || Type == SwfFillRadial || Type == SwfFillFocal; }
    bool IsBitmap() const { return Type >= SwfFillBitmapRepeat && Type <= SwfFillBitmapClipHard; }
    bool Clipped() const { return Type == SwfFillBitmapClip || Type == SwfFillBitmapClipHard; }
    bool Smooth() const { return Type == SwfFillBitmapRepeat || Type == SwfFillBitmapClip; }
};

struct TSwfLineStyle
{
    uint16_t Width = 0; // twips
    TSwfRgba Color;
    bool HasFill = false;
    TSwfFillStyle Fill;
    uint8_t Cap = 0;  // 0 round, 1 none, 2 square
    uint8_t Join = 0; // 0 round, 1 bevel, 2 miter
    float Miter = 3;
    bool NoScale = false; // the width stays in pixels whatever the object's scale
};

struct TSwfEdge
{
    int32_t X0 = 0, Y0 = 0, CX = 0, CY = 0, X1 = 0, Y1 = 0;
    uint16_t Fill0 = 0, Fill1 = 0, Line = 0;
    bool Curve = false;
};

struct TSwfShapeGroup
{
    std::vector<TSwfFillStyle> Fills;
    std::vector<TSwfLineStyle> Lines;
    std::vector<TSwfEdge> Edges;
};

struct TSwfShape
{
    TSwfRect Bounds;
    std::vector<TSwfShapeGroup> Groups;
};

// Painter paths of one group, in twips: one per fill style and one per line style.
struct TSwfGroupPaths
{
    std::vector<QPainterPath> Fills;
    std::vector<QPainterPath> Lines;
};

// Style lists as DefineShape of the given version (1..4) stores them.
bool ReadFillStyles(TSwfReader &in, int version, std::vector<TSwfFillStyle> &out);
bool ReadLineStyles(TSwfReader &in, int version, std::vector<TSwfLineStyle> &out);
TSwfFillStyle ReadFillStyle(TSwfReader &in, int version);
// The edges of a SHAPE or SHAPEWITHSTYLE record (withStyles: the style lists come first and
// later records may bring new ones). Groups are appended to shape; false when the data ends
// before the end record, or holds more edges than any real shape or than edgesLeft, which counts
// down the edges read.
bool ReadShapeRecords(TSwfReader &in, int version, bool withStyles, TSwfShape &shape, size_t &edgesLeft);

// The closed outline of everything that has fill style index style on either side.
QPainterPath FillPath(const std::vector<TSwfEdge> &edges, uint16_t style);
std::vector<TSwfGroupPaths> BuildPaths(const TSwfShape &shape);
