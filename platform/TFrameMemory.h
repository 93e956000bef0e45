#pragma once
// The memory that frame pixels live in.
//
// A frame owns its pixels as a TFramePixels, an ordinary vector whose allocator knows two
// places. Outside a TFrameArenaScope the pixels come from the heap. While a scope lives on a
// thread, the pixels that thread allocates are laid one after another in arenas: large mappings
// advised for transparent huge pages, so that a load of many frames is handed its memory 2 MB
// at a time rather than 4 KB at a time (where the system has no huge pages they are ordinary
// pages, and a mapping that cannot be made gives way to the heap).
//
// An arena never grows once its scope has ended, and gives its memory back as its frames go:
// the pages that only freed pixels lay on are returned to the system once a huge page's worth of
// them has gathered, and the whole mapping when its last frame goes. Freeing goes by address, so
// a frame copied, moved or swapped anywhere frees its pixels correctly, on any thread.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace FrameMemory {
void *Allocate(size_t bytes);
void Release(void *data, size_t bytes) noexcept;

// What the arenas hold at this moment, for checks of the bookkeeping.
struct TArenaUse
{
    size_t Arenas = 0;        // mappings alive
    size_t MappedBytes = 0;   // their size
    size_t LiveBytes = 0;     // pixels allocated in them and not yet freed
    size_t HeldDeadBytes = 0; // freed pixels whose pages are not yet returned
};
TArenaUse ArenaUse();
// Whether the bytes lie in an arena.
bool InArena(const void *data);
} // namespace FrameMemory

template <typename T>
struct TFrameAllocator
{
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    TFrameAllocator() noexcept = default;
    template <typename U>
    TFrameAllocator(const TFrameAllocator<U> &) noexcept
    {
    }

    T *allocate(size_t n)
    {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(FrameMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T *p, size_t n) noexcept { FrameMemory::Release(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const TFrameAllocator<U> &) const noexcept
    {
        return true;
    }
};

using TFramePixels = std::vector<uint8_t, TFrameAllocator<uint8_t>>;

// Frame pixels allocated on this thread while the scope lives go into arenas of their own.
// expectedBytes is what the frames to come may take at most (a file's size, say): below a huge
// page the heap serves them as usual, and no arena is larger than needed for it.
class TFrameArenaScope
{
public:
    explicit TFrameArenaScope(uint64_t expectedBytes);
    ~TFrameArenaScope();
    TFrameArenaScope(const TFrameArenaScope &) = delete;
    TFrameArenaScope &operator=(const TFrameArenaScope &) = delete;

private:
    friend struct TArenaScopeAccess;
    TFrameArenaScope *m_outer = nullptr;
    size_t m_arenaBytes = 0;
    void *m_open = nullptr; // the arena blocks are placed in now
};
