#pragma once
// Reading a movie file with FFmpeg: its picture size, length, frame rate and frame count, and its
// frames in order, each scaled with an area filter to a size the caller gives, as 24-bit pixels
// (blue, green, red, top row first, rows without padding: the layout of TBitmap24 and of a
// frame's pixel bytes).
//
// Any file FFmpeg opens will do; paths are UTF-8 and always name a local file, and nothing the
// file refers to is fetched from the network. Open fails with the step that failed; a movie whose
// data breaks off or is damaged gives the frames that could be decoded and then ends, and
// Damaged() tells it apart from a movie that was read to its end: the damage that the decoder or
// the container's packets show, and what the container's reader reports in FFmpeg's log (a
// Matroska or WebM file cut short ends as a whole one does). One reader serves one thread.
//
// The length and count a file states are what its container says, which a movie cut short or
// one of variable frame rate does not hold to; the frames read tell their own length by their
// time stamps.

#include "platform/TBitmap24.h"

#include <QString>
#include <cstdint>
#include <memory>

enum class eMovieError : uint8_t
{
    None,
    Open,          // no such file, or not a movie FFmpeg knows
    StreamInfo,    // the streams of the file cannot be read
    NoVideoStream, // no picture in the file
    Decoder        // the pictures are in a format that cannot be decoded
};

class TMovieReader
{
public:
    TMovieReader();
    ~TMovieReader();
    TMovieReader(const TMovieReader &) = delete;
    TMovieReader &operator=(const TMovieReader &) = delete;

    // Closes what was open first; false with Error() set when the movie cannot be read.
    bool Open(const QString &path);
    void Close();
    bool IsOpen() const;
    eMovieError Error() const { return m_error; }
    // FFmpeg's own words on the last failure, for a detail line; empty when there was none.
    QString ErrorText() const { return m_errorText; }

    // The size of the movie's pictures.
    int Width() const;
    int Height() const;
    // The length the file states, else its count over the frame rate; 0 when it does not tell.
    int64_t LengthMs() const;
    double FrameRate() const;
    // The count the length holds at the frame rate, so that the three agree: the count the file
    // states where it is that within a frame (a header of a file cut short still counts the whole
    // movie, while the length is that of the part found), else the length times the rate; the
    // stated count when there is no length or rate; 0 when nothing is known.
    int64_t FrameCount() const;

    // The next frame scaled to the bitmap's size, which must not be empty; false at the end of
    // the movie (or when the movie is not open), with the bitmap unchanged.
    bool ReadFrame(TBitmap24 &target);
    // The same into width * height * 3 bytes.
    bool ReadFrame(uint8_t *bits, int width, int height);
    // Back to the first frame, for a preview that loops.
    bool Rewind();
    // Reading has met data that could not be read or decoded, or that the file marks as damaged.
    bool Damaged() const;
    // The frames read since the movie was opened or rewound, and the time they cover by their own
    // time stamps: each is shown for the average time between two of them, leaving out the gaps
    // of more than ten times the usual one, where the stream jumps (streams joined, a recording
    // resumed later); the file's stated length over its count, else its frame rate, when fewer
    // than two tell their time; 0 when that is not known either.
    int64_t FramesRead() const;
    int64_t ReadLengthMs() const;

private:
    struct TState;
    bool Fail(eMovieError error, int code);
    std::unique_ptr<TState> m_state;
    QString m_path;
    eMovieError m_error = eMovieError::None;
    QString m_errorText;
};
