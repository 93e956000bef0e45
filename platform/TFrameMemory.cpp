#include "platform/TFrameMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PX5_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PX5_ASAN 1
#endif
#endif
#if defined(PX5_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {
constexpr size_t HugePage = size_t(2) << 20;
// Arenas are mapped this large at most; pages never touched cost nothing but address space.
constexpr size_t MaxArenaBytes = size_t(64) << 20;
constexpr size_t BlockAlignment = 64;
#if defined(PX5_ASAN)
// Poisoned bytes between blocks, so that the sanitizer sees a run past a frame's end.
constexpr size_t RedZone = 64;
#else
constexpr size_t RedZone = 0;
#endif

size_t PageSize()
{
    static const size_t size = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? size_t(s) : size_t(4096);
    }();
    return size;
}

size_t RoundUp(size_t value, size_t unit)
{
    return (value + unit - 1) / unit * unit;
}
size_t RoundDown(size_t value, size_t unit)
{
    return value / unit * unit;
}

void Poison(const void *data, size_t bytes)
{
#if defined(PX5_ASAN)
    ASAN_POISON_MEMORY_REGION(data, bytes);
#else
    (void)data, (void)bytes;
#endif
}

void Unpoison(const void *data, size_t bytes)
{
#if defined(PX5_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(data, bytes);
#else
    (void)data, (void)bytes;
#endif
}

// The address space must be clean again before the system hands it to anyone else.
void Unmap(uint8_t *data, size_t bytes)
{
    if (bytes == 0)
        return;
    Unpoison(data, bytes);
    munmap(data, bytes);
}

struct TBlock
{
    size_t Offset = 0;
    size_t Size = 0;
    bool Live = true;
};

// Live blocks, and freed ones whose pages have not gone back yet, by offset.
struct TArena
{
    uint8_t *Base = nullptr;
    size_t Bytes = 0; // mapped
    size_t Used = 0;  // where the last block ends
    std::vector<TBlock> Blocks;
    size_t LiveBytes = 0;
    size_t LiveBlocks = 0;
    size_t HeldDeadBytes = 0;
    bool Open = true; // its scope may still place blocks in it
};

// Arenas by base address. Never destroyed: frames of static objects may go after it would be.
struct TRegistry
{
    std::mutex Lock;
    std::map<uintptr_t, std::unique_ptr<TArena>> Arenas;
    std::atomic<size_t> Count{0};
};

TRegistry &Registry()
{
    static TRegistry *const registry = new TRegistry;
    return *registry;
}

thread_local TFrameArenaScope *t_scope = nullptr;

// A mapping of bytes (a multiple of the huge page) that starts on a huge page, advised for huge
// pages; null when the system gives no such mapping.
uint8_t *MapAligned(size_t bytes)
{
    const size_t span = bytes + HugePage;
    void *raw =
        mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uint8_t *const start = static_cast<uint8_t *>(raw);
    uint8_t *const base = reinterpret_cast<uint8_t *>(RoundUp(reinterpret_cast<uintptr_t>(start), HugePage));
    if (base > start)
        munmap(start, size_t(base - start));
    if (uint8_t *const end = base + bytes; end < start + span)
        munmap(end, size_t(start + span - end));
    // Without transparent huge pages the advice fails, and the pages are ordinary ones.
    madvise(base, bytes, MADV_HUGEPAGE);
    Poison(base, bytes);
    return base;
}

TArena *ArenaOf(TRegistry &r, const void *data)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    auto it = r.Arenas.upper_bound(at);
    if (it == r.Arenas.begin())
        return nullptr;
    --it;
    TArena &arena = *it->second;
    return at < it->first + arena.Bytes ? &arena : nullptr;
}

void Drop(TRegistry &r, TArena &arena)
{
    uint8_t *const base = arena.Base;
    const size_t bytes = arena.Bytes;
    r.Arenas.erase(reinterpret_cast<uintptr_t>(base));
    r.Count.store(r.Arenas.size(), std::memory_order_relaxed);
    Unmap(base, bytes);
}

// Returns to the system every page that only freed blocks, and the gaps between blocks, lie on;
// then only live blocks are left in the list. A page shared with a live block stays until that
// block goes too.
void ReturnDeadPages(TArena &arena)
{
    const size_t page = PageSize();
    std::vector<TBlock> &blocks = arena.Blocks;
    for (size_t i = 0; i < blocks.size();) {
        if (blocks[i].Live) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < blocks.size() && !blocks[j].Live)
            ++j;
        // From the end of the live block before the run to the start of the one after it, or to
        // the end of what was ever used.
        const size_t from = i == 0 ? 0 : blocks[i - 1].Offset + blocks[i - 1].Size;
        const size_t to = j < blocks.size() ? blocks[j].Offset : RoundUp(arena.Used, page);
        if (const size_t lo = RoundUp(from, page), hi = RoundDown(to, page); lo < hi)
            madvise(arena.Base + lo, hi - lo, MADV_DONTNEED);
        i = j;
    }
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const TBlock &b) { return !b.Live; }),
                 blocks.end());
    arena.HeldDeadBytes = 0;
    // An open arena whose blocks have all gone is filled again from its start.
    if (blocks.empty())
        arena.Used = 0;
}

// Ends an arena's growth: the address space beyond the huge page its last block ends in goes
// back, and so does the whole arena when it holds nothing.
void Close(TRegistry &r, TArena &arena)
{
    arena.Open = false;
    if (arena.LiveBlocks == 0) {
        Drop(r, arena);
        return;
    }
    const size_t keep = RoundUp(arena.Used, HugePage);
    if (keep < arena.Bytes) {
        Unmap(arena.Base + keep, arena.Bytes - keep);
        arena.Bytes = keep;
    }
}
} // namespace

struct TArenaScopeAccess
{
    static void *Place(TFrameArenaScope &scope, size_t bytes)
    {
        TRegistry &r = Registry();
        const std::lock_guard lock(r.Lock);
        TArena *arena = scope.m_open ? ArenaOf(r, scope.m_open) : nullptr;
        size_t offset = arena && !arena->Blocks.empty() ? RoundUp(arena->Used + RedZone, BlockAlignment) : 0;
        if (!arena || offset + bytes > arena->Bytes) {
            if (arena)
                Close(r, *arena);
            scope.m_open = nullptr;
            const size_t mapped = std::max(scope.m_arenaBytes, RoundUp(bytes + RedZone, HugePage));
            uint8_t *const base = MapAligned(mapped);
            if (!base)
                return nullptr;
            auto made = std::make_unique<TArena>();
            made->Base = base;
            made->Bytes = mapped;
            arena = made.get();
            r.Arenas.emplace(reinterpret_cast<uintptr_t>(base), std::move(made));
            r.Count.store(r.Arenas.size(), std::memory_order_relaxed);
            scope.m_open = base;
            offset = 0;
        }
        arena->Blocks.push_back({offset, bytes});
        arena->Used = offset + bytes;
        arena->LiveBytes += bytes;
        ++arena->LiveBlocks;
        Unpoison(arena->Base + offset, bytes);
        return arena->Base + offset;
    }

    static void End(TFrameArenaScope &scope)
    {
        if (!scope.m_open)
            return;
        TRegistry &r = Registry();
        const std::lock_guard lock(r.Lock);
        if (TArena *arena = ArenaOf(r, scope.m_open))
            Close(r, *arena);
        scope.m_open = nullptr;
    }
};

namespace FrameMemory {
void *Allocate(size_t bytes)
{
    if (t_scope && bytes > 0)
        if (void *placed = TArenaScopeAccess::Place(*t_scope, bytes))
            return placed;
    return ::operator new(bytes);
}

void Release(void *data, size_t bytes) noexcept
{
    if (!data)
        return;
    TRegistry &r = Registry();
    if (r.Count.load(std::memory_order_relaxed) > 0) {
        const std::lock_guard lock(r.Lock);
        if (TArena *arena = ArenaOf(r, data)) {
            const size_t offset = size_t(static_cast<uint8_t *>(data) - arena->Base);
            const auto block = std::lower_bound(arena->Blocks.begin(), arena->Blocks.end(), offset,
                                                [](const TBlock &b, size_t at) { return b.Offset < at; });
            // Anything else is not memory this arena handed out: freeing it would damage it.
            if (block == arena->Blocks.end() || block->Offset != offset || !block->Live ||
                block->Size != bytes)
                std::abort();
            block->Live = false;
            Poison(data, bytes);
            arena->LiveBytes -= bytes;
            --arena->LiveBlocks;
            arena->HeldDeadBytes += bytes;
            if (arena->LiveBlocks == 0 && !arena->Open)
                Drop(r, *arena);
            else if (arena->HeldDeadBytes >= HugePage || arena->LiveBlocks == 0)
                ReturnDeadPages(*arena);
            return;
        }
    }
    ::operator delete(data);
}

TArenaUse ArenaUse()
{
    TRegistry &r = Registry();
    const std::lock_guard lock(r.Lock);
    TArenaUse use;
    for (const auto &[base, arena] : r.Arenas) {
        ++use.Arenas;
        use.MappedBytes += arena->Bytes;
        use.LiveBytes += arena->LiveBytes;
        use.HeldDeadBytes += arena->HeldDeadBytes;
    }
    return use;
}

bool InArena(const void *data)
{
    TRegistry &r = Registry();
    const std::lock_guard lock(r.Lock);
    return ArenaOf(r, data) != nullptr;
}
} // namespace FrameMemory

TFrameArenaScope::TFrameArenaScope(uint64_t expectedBytes) : m_outer(t_scope)
{
    // Too little for a huge page: the heap serves it as well.
    if (expectedBytes < HugePage)
        return;
    m_arenaBytes = RoundUp(size_t(std::min<uint64_t>(expectedBytes, MaxArenaBytes)), HugePage);
    t_scope = this;
}

TFrameArenaScope::~TFrameArenaScope()
{
    if (t_scope != this)
        return;
    TArenaScopeAccess::End(*this);
    t_scope = m_outer;
}
