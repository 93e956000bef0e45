#pragma once
// Decoding of the bitmaps a Flash file defines (JPEG with or without separate tables and with a
// zlib alpha plane, PNG or GIF in a JPEG tag, and the zlib-packed lossless formats) into images
// a painter draws: Format_RGB32 when opaque, Format_ARGB32_Premultiplied otherwise.

#include "platform/swf/TSwfMovie.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

// A null image for damaged data or a bitmap over TBitmap24::MaxSide pixels a side.
QImage DecodeSwfBitmap(const TSwfBitmapDef &bitmap, const QByteArray &jpegTables);
// The size the bitmap's data states, read without decoding it; invalid when it cannot be read.
QSize SwfBitmapSize(const TSwfBitmapDef &bitmap, const QByteArray &jpegTables);

// The JPEG data of a Flash tag as one plain stream: the tags may hold tables and picture as two
// streams back to back, or start with an empty one; both decoders want a single stream.
bool JoinJpegStreams(const uint8_t *data, size_t size, std::vector<uint8_t> &out);
