#pragma once
// Picture files for tests, written byte by byte so that large ones cost little to make: a
// picture of tens of megapixels in a few kilobytes, or in a file whose unwritten part reads as
// zeros. Colours are given as the files store them.

#include <QByteArray>
#include <QString>

// An 8-bit RGB PNG whose left half (width / 2 columns) is red and the rest blue.
QByteArray LargePng(int width, int height);
// A 24-bit BMP, black but for its top row, whose left half is red and the rest blue. The rows
// below are never written: the file holds no data blocks for them.
bool WriteLargeBmp(const QString &path, int width, int height);
// A GIF whose picture area is width x height of the background colour red, with a 2 x 2 picture
// in its bottom right corner: green, blue / white, green.
QByteArray LargeGif(int width, int height);
// The JPEG file with an EXIF segment that states the orientation (1 to 8, or any other value
// the tag may hold) in the byte order named, put right after the start marker.
QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation, bool bigEndian);
// The PNG file with an EXIF chunk that states the orientation, put right after its header.
QByteArray WithPngOrientation(const QByteArray &png, int orientation);
// A picture file that a judge (Pillow or ImageMagick) made, from tests/generation/golden/pictures;
// empty when it cannot be read.
QByteArray JudgedPicture(const QString &name);
// The bytes as the whole of the file at path, which is made or replaced.
bool WritePictureFile(const QString &path, const QByteArray &bytes);
