#include "generation/Ucolorconversion.h"

#include <algorithm>
#include <cmath>

void HSVToRGB(float h, float s, float v, float &r, float &g, float &b)
{
    if (v == 0) {
        r = g = b = 0;
        return;
    }
    // Every hue names a colour: 360 is red again, and so is a hue that is not a finite number.
    h = std::isfinite(h) ? std::fmod(h, 360.0f) : 0.0f;
    if (h < 0)
        h += 360.0f;
    if (h >= 360.0f) // a tiny negative hue rounds up to 360 above
        h = 0;
    const float sector = h / 60.0f;
    const int i = std::min(int(std::floor(sector)), 5);
    const float f = sector - float(i);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    const float bySector[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    r = bySector[i][0];
    g = bySector[i][1];
    b = bySector[i][2];
}

void RGBToHSV(float r, float g, float b, float &h, float &s, float &v)
{
    v = std::max({r, g, b});
    const float m = std::min({r, g, b});
    if (v == m) {
        h = 0;
        s = 0;
        return;
    }
    const float d = v - m;
    if (m == r)
        h = (3 - (g - b) / d) * 60;
    else if (m != g)
        h = (1 - (r - g) / d) * 60;
    else
        h = (5 - (b - r) / d) * 60;
    h = std::fmod(h, 360.0f);
    s = d / v;
}
