#pragma once
// Test media come from the ffmpeg program, made at test time, and are read back with it and with
// ffprobe, so that what our code reads and writes is checked against a tool no one here wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs ffmpeg quietly with the arguments (-y added, so outputs are overwritten); false, with
// ffmpeg's complaint in *error, when it fails. Its standard output goes to *output when given.
bool RunFfmpeg(const QStringList &args, QByteArray *output = nullptr, QString *error = nullptr);
// The output of ffprobe with the arguments; empty when it fails.
QByteArray RunFfprobe(const QStringList &args);
// AVI movies whose header does not tell their frames right, in 64 x 32 JPEG frames. Cut: 2 s at
// 25 frames a second of which the file keeps the first half of its bytes, while its header still
// states 50 frames. Variable: of 3 s at 30 frames a second the first 20 frames and then every
// fourth, 38 in all, each at its own time, while the header states 89 frames at 30 a second.
// Understated: 2 s at 25 frames a second whose header states 10 frames.
bool MakeCutMovie(const QString &path);
bool MakeVariableRateMovie(const QString &path);
bool MakeUnderstatedMovie(const QString &path);
// 2 s of 320 x 240 at 25 frames a second made with the encoder, in the container that the name's
// extension names; the file keeps the first percent of the bytes, as a download or a copy broken
// off leaves it.
bool MakeCutMovie(const QString &path, const QString &encoder, int percent);
// An MP4 movie (H.264, 2 s of 64 x 32 at 25 frames a second) whose picture data has one bit
// changed in every seventh byte, so that none of its frames can be decoded.
bool MakeBitFlippedMp4(const QString &path);
// Two recordings of 2 s at 25 frames a second joined byte for byte in one MPEG transport stream,
// the second stamped an hour after the first: 100 frames 40 ms apart, with a jump of an hour.
bool MakeJumpingMovie(const QString &path);
// Every frame of a movie as ffmpeg decodes it, as raw BGR24 frames one after the other; the
// filter, when given, is applied first (a scaling, for example).
QByteArray DecodeToBgr24(const QString &path, const QString &filter = QString());
