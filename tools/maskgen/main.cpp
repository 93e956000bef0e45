// Draws the preview's LED grid pattern sheet: 4 columns of 20 pixels (grids 1 to 4) and 19 rows
// of 20 pixels (zoom 2 to 20). The tile of grid g at zoom z is the z x z square at the top left
// of its cell; black with an alpha that says how much each pixel of an enlarged LED is darkened.
//
// 1: thin lines between the LEDs; 2: square LEDs with rounded corners; 3: horizontal scan lines;
// 4: round LEDs. Edges are drawn with coverage (4 x 4 samples a pixel), so even small zooms get
// soft LED outlines.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
constexpr int Step = 20, Grids = 4, MinZoom = 2, MaxZoom = 20, Samples = 4;

// Share of the pixel (x, y) whose samples lie inside the shape.
double Coverage(int x, int y, const std::function<bool(double, double)> &inside)
{
    int hits = 0;
    for (int j = 0; j < Samples; ++j)
        for (int i = 0; i < Samples; ++i)
            hits += inside(x + (i + 0.5) / Samples, y + (j + 0.5) / Samples) ? 1 : 0;
    return double(hits) / (Samples * Samples);
}

bool InRoundedSquare(double px, double py, double side, double radius)
{
    if (px < 0 || py < 0 || px > side || py > side)
        return false;
    const double cx = std::clamp(px, radius, side - radius), cy = std::clamp(py, radius, side - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

int Alpha(int grid, int z, int x, int y)
{
    switch (grid) {
    case 1: {
        const int line = std::max(1, z / 8);
        const bool on = x >= z - line || y >= z - line;
        return on ? (z < 3 ? 128 : 255) : 0;
    }
    case 2: {
        const double gap = std::max(1.0, std::round(z / 5.0));
        const double side = z - gap;
        const double c =
            Coverage(x, y, [&](double px, double py) { return InRoundedSquare(px, py, side, side / 4); });
        return int(std::lround(255 * (1 - c)));
    }
    case 3: {
        const int line = std::max(1, z / 4);
        return y >= z - line ? 200 : 0;
    }
    default: {
        const double r = 0.45 * z, m = z / 2.0;
        const double c = Coverage(
            x, y, [&](double px, double py) { return (px - m) * (px - m) + (py - m) * (py - m) <= r * r; });
        return int(std::lround(255 * (1 - c)));
    }
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QImage sheet(Step * Grids, Step * (MaxZoom - MinZoom + 1), QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int g = 1; g <= Grids; ++g)
        for (int z = MinZoom; z <= MaxZoom; ++z)
            for (int y = 0; y < z; ++y)
                for (int x = 0; x < z; ++x)
                    sheet.setPixel(Step * (g - 1) + x, Step * (z - MinZoom) + y,
                                   qRgba(0, 0, 0, Alpha(g, z, x, y)));
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
