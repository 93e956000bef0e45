#pragma once
// The frame count and frame rate from the header of a Flash file.

#include <QString>

// False for a missing or unreadable file, an unknown signature, a header that ends early or does
// not inflate, and a frame rate of 0; the results are written only on success.
bool ReadSWFInfo(const QString &path, int &frameCount, float &frameRate);
