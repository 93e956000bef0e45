#pragma once
// Reads a whole composition file into a composition, reporting its progress as it goes.

#include "core/Utcomposition.h"

#include <QString>
#include <cstdint>

class QIODevice;

class ICompoLoadProgress
{
public:
    virtual ~ICompoLoadProgress() = default;
    virtual void SpotsCounted(uint32_t spotCount) = 0;
    virtual void SpotStarted(const TSpot &spot, uint32_t frameCount) = 0;
    virtual void FrameRead(uint32_t framesRead) = 0;
    virtual void SpotRead(uint32_t spotsRead) = 0;
};

// Appends the file's spots to those the composition holds (none after an open, the existing ones
// after a merge); the composition takes the file's mode, size and format version. The spots are
// read aside and join only when the whole file was read, so a failed load keeps the spots that
// were there, or leaves one new spot when there were none. Counts are checked against the bytes
// left in the file before anything is allocated for them.
bool LoadComposition(TComposition &compo, const QString &fileName, ICompoLoadProgress *progress = nullptr);
bool LoadComposition(TComposition &compo, QIODevice &device, ICompoLoadProgress *progress = nullptr);

// "<Number + 1> : <name> (klatek: <frame count>)", the number read as unsigned 16-bit.
QString SpotProgressText(const TSpot &spot, uint32_t frameCount);
