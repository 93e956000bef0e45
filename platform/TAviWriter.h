#pragma once
// Writing frames into an AVI file with FFmpeg's AVI muxer: uncompressed 24-bit frames, or frames
// compressed by one of the encoders that the muxer takes.
//
// Uncompressed frames are stored as bottom-up bitmaps with rows padded to four bytes, the layout
// that every AVI reader knows. The file is written as every file of the program is (TSafeFile):
// under a new name beside the target, every packet and the trailer checked, synced, renamed into
// place and its folder synced. A failure or a cancel leaves no file, and an older file of that
// name whole.

#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TAviEncoder
{
    QString Name;        // FFmpeg's name of the encoder; empty for uncompressed frames
    QString Description; // FFmpeg's long name, in English
};

// Uncompressed frames first, then every video encoder of this FFmpeg that the AVI muxer takes,
// that works on ordinary pixels without a media chip and whose files serve a display, by
// description.
std::vector<TAviEncoder> AviEncoders();

class TAviWriter
{
public:
    TAviWriter();
    // Discards a file that was not finished.
    ~TAviWriter();
    TAviWriter(const TAviWriter &) = delete;
    TAviWriter &operator=(const TAviWriter &) = delete;

    // Prepares the encoder first and creates the file only when it is ready; false, with no
    // file made, when the size, the rate or the encoder cannot be used or the file not created.
    bool Open(const QString &path, int width, int height, int framesPerSecond, const QString &encoder);
    // One frame of width * height * 3 bytes: blue, green, red, top row first, no row padding.
    bool WriteFrame(const uint8_t *pixels);
    // Writes what the encoder still holds and the trailer, flushes the file to disk and gives it
    // its name. False, with the file discarded, when any of it fails.
    bool Finish();
    // Discards the file; nothing of it remains.
    void Cancel();
    int FramesWritten() const { return m_framesWritten; }
    // FFmpeg's words, or the system's reason where the file could not be made or written.
    QString ErrorText() const { return m_errorText; }
    bool FileFailed() const { return m_fileFailed; }
    // After an Open that failed because the encoder does not take the size: the sizes it takes,
    // for an encoder of a few fixed sizes, each of which it was seen to take; empty otherwise.
    const std::vector<QSize> &SizesTaken() const { return m_sizesTaken; }

private:
    struct TState;
    bool Fail(const QString &what, int code = 0);
    bool WritePacket();
    bool Drain();
    std::unique_ptr<TState> m_state;
    int m_framesWritten = 0;
    QString m_errorText;
    bool m_fileFailed = false;
    std::vector<QSize> m_sizesTaken;
};
