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
// Every frame of a movie as ffmpeg decodes it, as raw BGR24 frames one after the other; the
// filter, when given, is applied first (a scaling, for example).
QByteArray DecodeToBgr24(const QString &path, const QString &filter = QString());
