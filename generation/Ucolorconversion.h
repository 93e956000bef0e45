#pragma once
// Red-green-blue to hue-saturation-value and back, for the colour picker.

// Hue in degrees (any value: it is taken modulo 360), saturation 0..1; red, green and blue come
// out in the scale of value.
void HSVToRGB(float h, float s, float v, float &r, float &g, float &b);
// Red, green and blue in any common scale; hue in degrees 0..360, saturation 0..1, value in the
// scale of the inputs.
void RGBToHSV(float r, float g, float b, float &h, float &s, float &v);
