#pragma once
// Rectangles as the drawing code thinks of them: edges, with Right and Bottom outside the area
// (a rectangle from 0 to Width covers Width pixels), and the float form of anti-aliased text.

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    void Offset(int dx, int dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }
    bool operator==(const TRect &) const = default;
};

struct TRectF
{
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const TRectF &) const = default;
};
