/*
 * Tests HSVToRGB and RGBToHSV against hand-worked values. HSVToRGB takes the hue in degrees,
 * wrapping any hue, negative ones too, into one turn, with saturation from 0 to 1; its channels
 * come out on the value's scale. RGBToHSV takes channels of 0 to 255 and gives the value on that
 * scale, so converting back returns the input channels.
 */
#include "generation/Ucolorconversion.h"

#include <gtest/gtest.h>

TEST(ColorConversion, HsvToRgbOverTheWheel)
{
    struct TCase
    {
        float h, s, v, r, g, b;
    };
    const TCase cases[] = {
        {0, 0, 1, 1, 1, 1},
        {120, 1, 1, 0, 1, 0},
        {240, 1, 1, 0, 0, 1},
        {60, 1, 1, 1, 1, 0},
        {300, 1, 0.5f, 0.5f, 0, 0.5f},
        {30, 1, 1, 1, 0.5f, 0},
        {200, 0.5f, 0, 0, 0, 0}, // value 0 is black whatever the hue
        {360, 1, 1, 1, 0, 0},    // a full turn is red again
        {480, 1, 1, 0, 1, 0},
        {-120, 1, 1, 0, 0, 1},
        {-1e-9f, 1, 1, 1, 0, 0}, // rounds to 360 on the way into range
    };
    for (const TCase &c : cases) {
        float r = -1, g = -1, b = -1;
        HSVToRGB(c.h, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-5) << c.h;
        EXPECT_NEAR(g, c.g, 1e-5) << c.h;
        EXPECT_NEAR(b, c.b, 1e-5) << c.h;
    }
}

TEST(ColorConversion, RgbToHsvAndBack)
{
    struct TCase
    {
        float r, g, b, h, s, v;
    };
    // Grey and black have saturation 0 and hue 0; for 255, 0, 128 the hue is 60 * (0 - 128) / 255
    // = -30.12, wrapped to 329.88.
    const TCase cases[] = {
        {255, 0, 0, 0, 1, 255},     {0, 255, 0, 120, 1, 255},          {0, 0, 255, 240, 1, 255},
        {0, 255, 255, 180, 1, 255}, {255, 255, 0, 60, 1, 255},         {128, 128, 128, 0, 0, 128},
        {0, 0, 0, 0, 0, 0},         {255, 0, 128, 329.88235f, 1, 255},
    };
    for (const TCase &c : cases) {
        float h, s, v;
        RGBToHSV(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-3) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-5);
        EXPECT_NEAR(v, c.v, 1e-5);
        float r, g, b;
        // The value is still on the 0 to 255 scale here, so the channels come back as given.
        HSVToRGB(h, s, v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-3);
        EXPECT_NEAR(g, c.g, 1e-3);
        EXPECT_NEAR(b, c.b, 1e-3);
    }
}
