#pragma once
// The curve from ambient brightness to display brightness that a display follows in its AUTO
// hours: two points in per cent. A runs along the left and bottom edges of the plot, B along the
// top and right edges, and A stays left of and below B.

#include <QPoint>

struct TSensorPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const TSensorPoint &) const = default;
};

class TBrightnessSensorCurve
{
public:
    enum eHandle
    {
        ehA,
        ehB
    };
    // Where the plot lies in the editor's picture: per cent (0, 0) at Origin, 4 pixels a per cent
    // across and 3 up.
    static constexpr QPoint Origin{70, 330};
    static constexpr int StepX = 4;
    static constexpr int StepY = 3;

    // Points off their paths (older files, other programs) are clamped to 0..100 and put on the
    // nearest edge of their path.
    TBrightnessSensorCurve(int xA, int yA, int xB, int yB);

    TSensorPoint A() const { return m_a; }
    TSensorPoint B() const { return m_b; }
    TSensorPoint Point(eHandle handle) const { return handle == ehA ? m_a : m_b; }
    void SetDefault();

    // Moves a point by the pointer's movement in pixels since the press, in whole per cent
    // toward zero, along its path from where it was pressed; a point in the corner of its path
    // follows the larger movement.
    void Drag(eHandle handle, TSensorPoint pressed, int dxPixels, int dyPixels);

    // The picture position of a point.
    static QPoint PicturePosition(TSensorPoint point);

private:
    TSensorPoint m_a;
    TSensorPoint m_b;
};
