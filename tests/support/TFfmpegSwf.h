#pragma once
// Flash files that the ffmpeg program writes (JPEG pictures placed and removed frame by frame),
// and FFmpeg's own decoding of them through its libraries, to measure our player against.

#include "platform/TBitmap24.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Writes a w x h test-pattern movie of the given frames and rate to path; the header's frame
// count, which ffmpeg leaves at 0, is set to the real count, and the header's rate to headerRate
// when it is given. False when ffmpeg fails.
bool MakeFfmpegSwf(const QString &path, int w, int h, int frames, int rate, int headerRate = -1);

// A w x h JPEG picture of one colour (red, green, blue) written by the ffmpeg program; empty on failure.
QByteArray MakeFfmpegJpeg(const QString &dir, int w, int h, int r, int g, int b);

// Every frame of the file as FFmpeg decodes it, in 24-bit pixels of the stream's size.
std::vector<TBitmap24> DecodeWithFfmpeg(const QString &path);

// Peak signal-to-noise ratio of two bitmaps of one size, over all three channels, in dB;
// 99 for identical ones, 0 for different sizes.
double Psnr(const TBitmap24 &a, const TBitmap24 &b);
