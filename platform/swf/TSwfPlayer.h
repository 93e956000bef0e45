#pragma once
// Our player of Flash files: the part of the format that display content uses (shapes,
// gradients, bitmaps, sprites, morphs, static text). It runs no scripts, plays no sound, shows no
// video and fetches nothing.
//
// Frames are numbered from 0. The player steps forward through the timeline; going to an earlier
// frame starts again from the first and replays up to it. Rendering draws the current frame
// anti-aliased into a bitmap of any size: the stage is scaled to fit with its aspect kept and
// centred, and the given colour fills the margins and stands in for the file's background.
//
// A damaged file opens with what could be read before the damage; Damaged() says so. A bitmap
// that cannot be decoded is left out of the picture and marks the file damaged as well, and so
// does a file that goes past the player's bounds (objects placed, edges of outlines read for
// its length, and the work of a frame and of a pass through the file, see TSwfWork.h), which is
// cut short there, and one whose bitmaps hold more pixels than SwfMaxBitmapPixels, whose bitmaps
// past it are left out. Sprites nest at most 32 deep and masks 8 deep.

#include "platform/TBitmap24.h"
#include "platform/swf/TSwfWork.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class TSwfPlayerState;

class TSwfPlayer
{
public:
    enum eOpenError
    {
        NoError,
        CannotRead, // missing or unreadable file
        NotFlash,   // not a plain or zlib-compressed Flash file (LZMA-compressed ones are refused)
        BadHeader,  // the header ends early or gives a stage without area
        TooLarge,   // the header gives a length beyond what the player loads
    };

    TSwfPlayer();
    ~TSwfPlayer();
    TSwfPlayer(const TSwfPlayer &) = delete;
    TSwfPlayer &operator=(const TSwfPlayer &) = delete;

    // Opening shows frame 0. A failure leaves the player closed.
    bool Open(const QString &path);
    bool OpenData(const QByteArray &data);
    void Close();
    bool IsOpen() const;
    eOpenError OpenError() const { return m_error; }
    bool Damaged() const;

    // The header's values: stage size in whole pixels, frames a second, the frame count it states.
    int StageWidth() const;
    int StageHeight() const;
    float FrameRate() const;
    int HeaderFrameCount() const;
    // The frames the file holds (its ShowFrame tags), at least 1 for an open file.
    int FrameCount() const;
    // Milliseconds between frames at the rate the file plays at (at least 1).
    int FrameInterval() const;
    // The rate a file plays at: its own, or for a file that gives 0, which says nothing of its
    // speed, 12 frames a second, a usual rate of Flash animation, rather than as fast as can be.
    static constexpr float RateOfRateless = 12;
    static float PlayingRate(float headerRate) { return headerRate > 0 ? headerRate : RateOfRateless; }

    int CurrentFrame() const;
    // False, with nothing changed, for a frame outside 0..FrameCount() - 1.
    bool GotoFrame(int frame);
    // The next frame, after the last the first again: a looping preview calls it on its timer.
    void NextFrame();

    // The current frame into the target's whole area (see above); nothing for an empty target.
    void Paint(TBitmap24 &target, uint32_t color) const;
    // GotoFrame and Paint together.
    bool Render(int frame, TBitmap24 &target, uint32_t color);
    // What the last Paint drew, as the player counts its work.
    TSwfWork FrameWork() const;

private:
    std::unique_ptr<TSwfPlayerState> m_state;
    eOpenError m_error = NoError;
};
