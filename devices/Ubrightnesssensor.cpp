/*
 * Keeps the two sensor-curve points in per cent, with A on the left or bottom edge and B on the
 * top or right edge, and with A.x below B.x and A.y at most B.y. The constructor forces loaded
 * values into that shape. Drag moves a point along its path from where it was pressed, in pixel
 * deltas, and PicturePosition turns per cent into picture pixels.
 */
#include "devices/Ubrightnesssensor.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int Full = 100;
} // namespace

TBrightnessSensorCurve::TBrightnessSensorCurve(int xA, int yA, int xB, int yB)
{
    m_a = {std::clamp(xA, 0, Full), std::clamp(yA, 0, Full)};
    m_b = {std::clamp(xB, 0, Full), std::clamp(yB, 0, Full)};
    // B off its edges moves to the edge its larger coordinate is nearer: (80, 60) becomes (100,
    // 60).
    if (m_b.x != Full && m_b.y != Full) {
        if (m_b.x >= m_b.y)
            m_b.x = Full;
        else
            m_b.y = Full;
    }
    // B on the top edge keeps x at least 1, so A can stay strictly left of it.
    if (m_b.y == Full)
        m_b.x = std::max(m_b.x, 1);
    if (m_a.x != 0 && m_a.y != 0) {
        // A's smaller coordinate is set to 0: (10, 30) becomes (0, 30), and a tie goes to the left
        // edge.
        if (m_a.x <= m_a.y)
            m_a.x = 0;
        else
            m_a.y = 0;
    }
    // Now B is on its path with room for A left of it; A's range follows from B.
    if (m_a.x == 0)
        m_a.y = std::min(m_a.y, m_b.y);
    else
        m_a.x = std::min(m_a.x, m_b.x - 1);
}

void TBrightnessSensorCurve::SetDefault()
{
    // A diagonal from corner to corner.
    m_a = {0, 0};
    m_b = {Full, Full};
}

void TBrightnessSensorCurve::Drag(eHandle handle, TSensorPoint pressed, int dxPixels, int dyPixels)
{
    // -7 pixels gives -1 per cent, not -2.
    const int dx = dxPixels / StepX;  // division truncates toward zero
    const int dy = -dyPixels / StepY; // up is positive
    // An equal movement counts as across.
    const bool acrossWins = std::abs(dx) >= std::abs(dy);
    if (handle == ehA) {
        // A at (0, 0) lies on both edges, so the larger movement picks the edge.
        bool up = pressed.x == 0, across = pressed.y == 0;
        if (up && across) {
            up = !acrossWins;
            across = acrossWins;
        }
        // The limits keep A below and left of B.
        if (up)
            m_a = {0, std::clamp(pressed.y + dy, 0, m_b.y)};
        else if (across)
            m_a = {std::clamp(pressed.x + dx, 0, m_b.x - 1), 0};
    } else {
        // B at (100, 100) lies on both edges and is treated the same way.
        bool across = pressed.y == Full, up = pressed.x == Full;
        if (up && across) {
            up = !acrossWins;
            across = acrossWins;
        }
        if (across)
            m_b = {std::clamp(pressed.x + dx, m_a.x + 1, Full), Full};
        else if (up)
            m_b = {Full, std::clamp(pressed.y + dy, m_a.y, Full)};
    }
}

QPoint TBrightnessSensorCurve::PicturePosition(TSensorPoint point)
{
    // Point (50, 20) lands at (270, 270); picture y grows downward, hence the subtraction.
    return {Origin.x() + StepX * point.x, Origin.y() - StepY * point.y};
}
