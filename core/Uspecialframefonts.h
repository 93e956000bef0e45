#pragma once
// The six special-frame font pictures beside the program: one row of 18 glyph cells of the
// font's glyph size, 24 bits a pixel. The drawing code and the font upload index them by the
// glyph size, so a picture of another size or depth is refused before anyone reads it.

#include "platform/TBitmap24.h"

#include <QSize>
#include <QString>

inline constexpr int SpecialFrameFontCount = 6;
inline constexpr uint32_t TransparentColor = 0xFF00FF; // fuchsia
inline constexpr int MsgBadBitmapFormat = 183;
inline constexpr int MsgNoBitmapFile = 184;

QString SpecialFrameFontFileName(int fontNumber);
// Picture size of font 1 to 6.
QSize SpecialFrameFontPictureSize(int fontNumber);
// Loads font 1 to 6 into picture; 0, or the number of the message that says
// why not: the file is missing, or it is not a 24-bit BMP of the font's picture size.
int LoadSpecialFrameFont(const QString &fileName, int fontNumber, TBitmap24 &picture);
// A blank work strip, wide and high enough for the largest font; fuchsia is its transparent colour.
TBitmap24 NewWorkBitmap();
void DrawFontOnWorkBitmap(const TBitmap24 &font, TBitmap24 &work);
