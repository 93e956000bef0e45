#pragma once
// The memory that frame pixels live in.
//
// A frame owns its pixels as a TFramePixels, a vector of bytes whose memory comes from one of two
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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace FrameMemory {
// Bytes whose content is unset, and their release; the size released is the size allocated.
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

// A frame's pixel bytes: a vector of bytes whose memory comes from FrameMemory.
class TFramePixels
{
public:
    using value_type = uint8_t;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint8_t &;
    using const_reference = const uint8_t &;
    using pointer = uint8_t *;
    using const_pointer = const uint8_t *;
    using iterator = uint8_t *;
    using const_iterator = const uint8_t *;

    TFramePixels() noexcept = default;
    explicit TFramePixels(size_t count, uint8_t value = 0) { assign(count, value); }
    TFramePixels(std::initializer_list<uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    template <std::forward_iterator Iterator> TFramePixels(Iterator first, Iterator last)
    {
        assign(first, last);
    }
    TFramePixels(const TFramePixels &other) { assign(other.begin(), other.end()); }
    TFramePixels(TFramePixels &&other) noexcept { swap(other); }
    TFramePixels &operator=(const TFramePixels &other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    TFramePixels &operator=(TFramePixels &&other) noexcept
    {
        TFramePixels gone(std::move(*this));
        swap(other);
        return *this;
    }
    ~TFramePixels() { FrameMemory::Release(m_data, m_capacity); }

    uint8_t *data() noexcept { return m_data; }
    const uint8_t *data() const noexcept { return m_data; }
    size_t size() const noexcept { return m_size; }
    size_t capacity() const noexcept { return m_capacity; }
    bool empty() const noexcept { return m_size == 0; }
    uint8_t *begin() noexcept { return m_data; }
    uint8_t *end() noexcept { return m_data + m_size; }
    const uint8_t *begin() const noexcept { return m_data; }
    const uint8_t *end() const noexcept { return m_data + m_size; }
    uint8_t &operator[](size_t i) noexcept { return m_data[i]; }
    const uint8_t &operator[](size_t i) const noexcept { return m_data[i]; }

    template <std::forward_iterator Iterator> void assign(Iterator first, Iterator last)
    {
        const size_t count = size_t(std::distance(first, last));
        ResizeForOverwrite(count);
        std::copy(first, last, m_data);
    }
    void assign(size_t count, uint8_t value)
    {
        ResizeForOverwrite(count);
        std::fill_n(m_data, count, value);
    }
    // New bytes take the value, as a vector's do.
    void resize(size_t count, uint8_t value = 0)
    {
        const size_t old = m_size;
        Reserve(count, true);
        if (count > old)
            std::fill_n(m_data + old, count - old, value);
        m_size = count;
    }
    // For bytes that the caller writes at once: the bytes kept stay, new ones are left as the
    // memory has them.
    void ResizeForOverwrite(size_t count)
    {
        Reserve(count, false);
        m_size = count;
    }
    void push_back(uint8_t value) { resize(m_size + 1, value); }
    void pop_back() noexcept { --m_size; }
    void clear() noexcept { m_size = 0; }
    void swap(TFramePixels &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    bool operator==(const TFramePixels &other) const
    {
        return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, m_size) == 0);
    }

private:
    // Room for count bytes; the bytes held are kept when told to (else they may be lost).
    void Reserve(size_t count, bool keep)
    {
        if (count <= m_capacity)
            return;
        // Growing one byte at a time doubles the room, as a vector does.
        const size_t room = std::max(count, m_size + 1 == count ? 2 * m_capacity : 0);
        uint8_t *const grown = static_cast<uint8_t *>(FrameMemory::Allocate(room));
        if (keep && m_size > 0)
            std::memcpy(grown, m_data, m_size);
        FrameMemory::Release(m_data, m_capacity);
        m_data = grown;
        m_capacity = room;
    }

    uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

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
