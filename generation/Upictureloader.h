#pragma once
// Loading picture files (BMP, JPEG, GIF, PNG, ICO) and the pictures compiled into the program
// into a 24-bit bitmap.

#include "generation/Uteffect.h"
#include "platform/TBitmap24.h"

#include <QSize>
#include <QString>

// The kind is chosen by the lower-cased extension of options.Path; the target is emptied first
// and stays empty on any failure (unknown extension, unreadable or damaged file, one that ends
// before its pixels among them, a picture that declares more than TBitmap24::MaxSide a side or
// TBitmap24::MaxPicturePixels in all). A picture whose orientation tag says to turn or mirror it
// is loaded turned or mirrored so; a BMP stored from its top row down is loaded upright.
bool LoadPicture(TBitmap24 &target, const TEffectImageOptions &options);
// A picture for a preview that shows it within fitInto, proportions kept: a JPEG picture is
// decoded at the smallest scale that still fills that (see ReadJpegScaled), other kinds whole.
// pictureSize receives the size of the picture as it is shown (a photo turned by its orientation
// tag has its sides exchanged). Failures as for LoadPicture.
bool LoadPreviewPicture(TBitmap24 &target, const QString &path, QSize fitInto, QSize &pictureSize);
// A JPEG picture of the program's resources, asked for by name ("ID_SWF_LOGO"); false, with
// the target unchanged, when there is no such resource or it does not decode.
bool LoadJpegResource(TBitmap24 &target, const QString &name);
