#pragma once
// An animated GIF of 24-bit frames, as the effect tiles show them: one palette of at most 256
// colours for the whole animation (the frames' own colours when they have no more, else a
// median cut of them), each frame after the first stored as the rectangle that changed, and the
// animation looping for ever.

#include "platform/TBitmap24.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TGifWriter
{
public:
    // Every frame must have the size of the first; false, with nothing added, otherwise.
    // The delay is in hundredths of a second.
    bool AddFrame(const TBitmap24 &frame, int delayCs);
    int FrameCount() const { return int(m_frames.size()); }

    // The whole file; empty without frames.
    QByteArray Encode() const;
    // Writes the file whole or not at all; false, with the reason in error, when it cannot.
    bool Save(const QString &path, QString &error) const;

private:
    struct TFrame
    {
        TBitmap24 Pixels;
        int DelayCs = 0;
    };
    std::vector<TFrame> m_frames;
};
