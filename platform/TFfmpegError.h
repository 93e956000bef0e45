#pragma once
// FFmpeg's words for one of its error codes, for the detail lines of the movie reader and writer.

#include <QString>

extern "C" {
#include <libavutil/error.h>
}

inline QString FfmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
