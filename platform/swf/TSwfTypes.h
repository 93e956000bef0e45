#pragma once
// Small value types of the Flash format shared by the reader, the definitions and the renderer.
// Coordinates are in twips (1/20 pixel) unless said otherwise.

#include <QColor>
#include <QTransform>
#include <algorithm>
#include <cstdint>

struct TSwfRect
{
    int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    // Wide enough for any two fields of the file.
    int64_t Width() const { return int64_t(XMax) - XMin; }
    int64_t Height() const { return int64_t(YMax) - YMin; }
};

// A colour as stored: not premultiplied.
struct TSwfRgba
{
    uint8_t R = 0, G = 0, B = 0, A = 255;
    bool operator==(const TSwfRgba &) const = default;
    QColor ToQColor() const { return QColor(R, G, B, A); }
};

// Colour transform: each channel c becomes c * Mult / 256 + Add, clamped to 0..255. The fields
// keep the file's integer scale in floats, so nested transforms combine without rounding.
struct TSwfCxform
{
    float Mult[4] = {256, 256, 256, 256}; // red, green, blue, alpha
    float Add[4] = {0, 0, 0, 0};

    bool IsIdentity() const
    {
        for (int i = 0; i < 4; ++i)
            if (Mult[i] != 256 || Add[i] != 0)
                return false;
        return true;
    }
    // Only the opacity changes, which a painter's opacity can carry.
    bool IsAlphaOnly() const
    {
        for (int i = 0; i < 3; ++i)
            if (Mult[i] != 256 || Add[i] != 0)
                return false;
        return Add[3] == 0 && Mult[3] >= 0;
    }
    static uint8_t Clamp(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }
    uint8_t Channel(int i, uint8_t v) const { return Clamp(v * Mult[i] / 256 + Add[i]); }
    TSwfRgba Apply(TSwfRgba c) const
    {
        return {Channel(0, c.R), Channel(1, c.G), Channel(2, c.B), Channel(3, c.A)};
    }
    // This transform applied after inner.
    TSwfCxform After(const TSwfCxform &inner) const
    {
        TSwfCxform r;
        for (int i = 0; i < 4; ++i) {
            r.Mult[i] = inner.Mult[i] * Mult[i] / 256;
            r.Add[i] = inner.Add[i] * Mult[i] / 256 + Add[i];
        }
        return r;
    }
};
