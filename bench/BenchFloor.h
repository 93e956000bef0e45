#pragma once
// Physical floors that every benchmark measures in the same run, and the ratio it prints.

#include <benchmark/benchmark.h>

#include <QString>
#include <cstddef>

// Seconds to copy the given number of bytes once with memcpy (best of a few runs).
double MemcpySeconds(size_t bytes);
// Seconds to write the bytes sequentially in place of an existing file of the same size in dir,
// the way every save replaces a file (QSaveFile: a new file, flushed to disk, renamed over the
// old one); the old file is written first, outside the timing, the same way.
double RawReplaceSeconds(const QString &dir, size_t bytes);
// Seconds to read a file of the given size sequentially (it is written first, outside the timing).
double RawReadSeconds(const QString &dir, size_t bytes);
// Seconds to send the bytes over a plain TCP connection on 127.0.0.1 and have them received.
double LoopbackTcpSeconds(size_t bytes);

// Puts the floor and the ratio of the measured time to it into the benchmark's counters.
void ReportRatio(benchmark::State &state, double seconds, double floorSeconds, const char *floorName);

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM") or of another such file; -1 without
// the line.
long StatusKb(const char *key, const char *file = "/proc/self/status");
// Sets the peak resident size back to the current one, so the next peak belongs to what follows.
bool ResetPeak();
