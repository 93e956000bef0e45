#pragma once
// The frame count and frame rate from the header of a Flash file.

#include <QString>

// False for a missing or unreadable file, an unknown signature, and a header that ends early or
// does not inflate; the results are written only on success. The rate is the file's own, 0
// included (TSwfPlayer::PlayingRate tells the rate such a file plays at).
bool ReadSWFInfo(const QString &path, int &frameCount, float &frameRate);
