#pragma once
// Counts of the work that reading outside files costs, kept by the readers as they go, so that a
// test bounds what a hostile file costs by the work it caused, which a busy machine does not
// change, rather than by the time it took.

#include <cstddef>
#include <cstdint>

enum class eWork
{
    FileBytesRead,       // bytes of XML files read from disk
    DocumentBytesParsed, // bytes of XML files built into a document of Qt's
    BytesInflated,       // bytes the readers of Flash files inflated
};
inline constexpr size_t WorkKinds = size_t(eWork::BytesInflated) + 1;

// Adds to the count of a kind of work; from any thread.
void CountWork(eWork kind, int64_t amount);
// All of that kind done since the program started.
int64_t WorkDone(eWork kind);
