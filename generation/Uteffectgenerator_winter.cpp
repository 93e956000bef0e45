// Snow falling over the content.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapLine.h"

#include <algorithm>

namespace {
// Snows over the content. Three flakes are made per unit of duration and per board across, each
// with a random column, shape, start delay, speed of 1 to 4 and grey. Each frame repaints the
// background and text, counts down the delays, then moves and draws the flakes. Frames are added
// until no flake can still be seen; with no flakes exactly one frame is made.
constexpr int ShapeCount = 6;
// Pixel height of each shape, which the end test uses so a flake counts until its top passes the
// bottom edge.
constexpr int ShapeHeight[ShapeCount] = {1, 3, 3, 5, 5, 7};

// Y is the bottom point of the shape and starts at 0 from value-initialisation.
struct TFlake
{
    int X;
    int Shape;
    int Delay;
    int Speed;
    int Y;
    uint32_t Color;
};

struct TSegment
{
    int X0, Y0, X1, Y1;
};

// The lines of a shape relative to the flake's bottom point; a zero-length segment is a pixel.
const std::vector<TSegment> &ShapeSegments(int shape)
{
    static const std::vector<TSegment> shapes[ShapeCount] = {
        {{0, 0, 0, 0}},
        {{0, -3, 0, 0}, {-1, -2, 2, -2}},
        {{-1, -3, 2, 0}, {-1, -1, 2, -4}},
        {{0, -3, 5, -3}, {2, -5, 2, 0}},
        {{0, -3, 5, -3}, {2, -5, 2, 0}, {0, -5, 0, -5}, {4, -5, 4, -5}, {0, -1, 0, -1}, {4, -1, 4, -1}},
        {{0, -4, 2, -4},
         {5, -4, 7, -4},
         {3, -7, 3, -5},
         {3, -2, 3, 0},
         {1, -6, 3, -4},
         {1, -2, 3, -4},
         {4, -5, 6, -6},
         {4, -3, 6, -1}},
    };
    return shapes[shape];
}

void DrawFlake(TBitmap24 &target, const TFlake &f)
{
    for (const TSegment &s : ShapeSegments(f.Shape))
        if (s.X0 == s.X1 && s.Y0 == s.Y1)
            target.SetPixel(f.X + s.X0, f.Y + s.Y0, f.Color);
        else
            DrawLine(target, f.X + s.X0, f.Y + s.Y0, f.X + s.X1, f.Y + s.Y1, f.Color);
}
} // namespace

void TEffectGenerator::GenerateWinter(uint8_t &result)
{
    int32_t duration = 0;
    if (!Param("Duration", duration, result))
        return;
    // Boards across: a module type missing from the table counts none, and so makes no snow.
    const int64_t boards =
        SizeRecord ? int64_t(SizeRecord->Width) * BoardDimensionsOf(SizeRecord->BoardType).BoardsAcross : 0;
    // Duration 10 on 4 boards across gives 120 flakes; a negative duration gives none.
    const int64_t count = std::max<int64_t>(0, 3 * int64_t(duration) * boards);

    std::vector<TFlake> flakes;
    flakes.reserve(size_t(count));
    // Start delays spread over up to Height times duration frames, so later flakes keep the snow
    // going.
    const uint32_t delayRange = uint32_t(std::max<int64_t>(0, int64_t(Height) * duration));
    for (int64_t i = 0; i < count; ++i) {
        TFlake f{};
        f.X = int(Random->Below(uint32_t(Width)));
        f.Shape = int(Random->Below(ShapeCount));
        f.Delay = int(Random->Below(delayRange));
        f.Speed = 1 + int(Random->Below(4));
        // Grey from 155 to 254, the same in all three channels.
        const uint32_t grey = 155 + Random->Below(100);
        f.Color = grey | (grey << 8) | (grey << 16);
        flakes.push_back(f);
    }

    TBitmap24 frame;
    FillBitmap(frame, Creation->Picture1);
    // A waiting flake is at the top and counts as visible.
    const auto visible = [&](const TFlake &f) { return f.Y - ShapeHeight[f.Shape] < Height; };
    do {
        PaintBackground(frame);
        PaintText(frame);
        for (TFlake &f : flakes) {
            if (f.Delay > 0) {
                --f.Delay;
                continue;
            }
            // A flake moves before it is drawn, so it first appears at Y equal to its speed.
            f.Y += f.Speed;
            DrawFlake(frame, f);
        }
        if (const uint8_t code = AddBitmapFrame(&frame, GlobalDefs::MinFrameTime); code != ercSuccess) {
            result = code;
            return;
        }
    } while (std::any_of(flakes.begin(), flakes.end(), visible));
}
