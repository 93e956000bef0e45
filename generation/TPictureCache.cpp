/*
 * Keeps decoded pictures keyed by path and decode key, and checks on each hit that the file has
 * not changed. Load calls Find for a hit and, on a miss or a stale entry, reads, decodes and calls
 * Store. Entries are shared pointers to const, so a settled entry is replaced by a new one rather
 * than edited. m_order (most recently used first) and m_index point at the same slots under
 * m_lock, and m_held sums their Cost within m_budget.
 */
#include "generation/TPictureCache.h"

#include "platform/TFileBytes.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {
// Longer than the coarsest time stamp of the file systems pictures come from (two seconds),
// with room for a file server's clock running a little apart from ours.
constexpr int64_t SettleNs = 5'000'000'000;
// What an entry costs beyond its pixels and bytes.
constexpr size_t EntryOverhead = 256;
} // namespace

struct TPictureCache::TEntry
{
    TFileIdentity Identity;
    std::shared_ptr<const TBitmap24> Picture;
    QSize FileSize;
    // The file's bytes while its time stamp has not settled; empty once it has.
    std::vector<uint8_t> Bytes;

    size_t Cost() const { return Picture->ByteCount() + Bytes.size() + EntryOverhead; }
    bool Matches(const TFileBytes &file) const
    {
        // A match needs the same identity and every byte equal to the bytes kept.
        return file.Identity() == Identity && file.Size() == Bytes.size() &&
               std::equal(Bytes.begin(), Bytes.end(), file.Data());
    }
};

size_t TPictureCache::TKeyHash::operator()(const TKey &key) const
{
    // A decode key of 0, the key of a whole picture, leaves the path's hash as it is.
    return size_t(qHash(key.Path)) ^ size_t(key.DecodeKey * 0x9E3779B97F4A7C15ull);
}

TPictureCache &TPictureCache::Shared()
{
    // Built once, on first use, with DefaultBudget.
    static TPictureCache cache;
    return cache;
}

TPictureCache::TPictureCache(size_t budget) : m_budget(budget) {}

TPictureCache::~TPictureCache() = default;

TPictureCache::eLoad TPictureCache::Load(const QString &path, uint64_t decodeKey, const TDecode &decode,
                                         TBitmap24 &target, QSize &fileSize)
{
    const TKey key{path, decodeKey};
    TFileBytes file;
    bool read = false;
    // The lock is not held past Find: the shared pointer keeps the entry alive even if another
    // thread evicts it.
    if (const std::shared_ptr<const TEntry> entry = Find(key)) {
        std::shared_ptr<const TEntry> found;
        // A settled entry is checked by its identity alone, without reading the file.
        if (entry->Bytes.empty()) {
            TFileIdentity now;
            if (ReadFileIdentity(path, now) && now == entry->Identity)
                found = entry;
        } else {
            // Kept in read so that a mismatch decodes these bytes without reading the file again.
            read = file.Read(path);
            if (read && entry->Matches(file)) {
                found = entry;
                // For example, modified at 10 s and read at 16 s: 10 + 5 < 16, so the copy without
                // bytes replaces the entry.
                if (entry->Identity.ModifiedNs + SettleNs < file.ReadAtNs()) {
                    // Any later write would now move the time stamp.
                    auto settled = std::make_shared<TEntry>(
                        TEntry{entry->Identity, entry->Picture, entry->FileSize, {}});
                    Store(key, std::move(settled));
                }
            }
        }
        if (found) {
            target = *found->Picture;
            fileSize = found->FileSize;
            return eLoad::Loaded;
        }
    }
    if (!read && !file.Read(path)) {
        // Drops a stale entry so it is not checked again.
        Forget(key);
        return eLoad::NotAFile;
    }
    auto picture = std::make_shared<TBitmap24>();
    QSize size;
    if (!decode(file.Data(), file.Size(), *picture, size)) {
        Forget(key);
        return eLoad::Failed;
    }
    fileSize = size;
    const bool settled = file.Identity().ModifiedNs + SettleNs < file.ReadAtNs();
    // The same sum as Cost: an unsettled file's bytes count too.
    if (picture->ByteCount() + (settled ? 0 : file.Size()) + EntryOverhead > m_budget) {
        // Too large to keep: handed over without a copy.
        Forget(key);
        target = std::move(*picture);
        return eLoad::Loaded;
    }
    auto entry = std::make_shared<TEntry>();
    entry->Identity = file.Identity();
    entry->Picture = picture;
    entry->FileSize = size;
    if (!settled)
        entry->Bytes.assign(file.Data(), file.Data() + file.Size());
    // Copied, since the entry keeps its own picture.
    target = *picture;
    Store(key, std::move(entry));
    return eLoad::Loaded;
}

std::shared_ptr<const TPictureCache::TEntry> TPictureCache::Find(const TKey &key)
{
    const std::lock_guard lock(m_lock);
    const auto at = m_index.find(key);
    if (at == m_index.end())
        return nullptr;
    // Splice moves the slot to the front without invalidating the iterator in m_index.
    m_order.splice(m_order.begin(), m_order, at->second);
    return at->second->Entry;
}

void TPictureCache::Store(const TKey &key, std::shared_ptr<const TEntry> entry)
{
    const std::lock_guard lock(m_lock);
    // A slot already under this key leaves first, so its cost is not counted twice.
    ForgetLocked(key);
    const size_t cost = entry->Cost();
    if (cost > m_budget)
        return;
    // Evicts the least recently used slots from the back until the new cost fits.
    while (m_held + cost > m_budget && !m_order.empty())
        ForgetLocked(m_order.back().Key);
    m_order.push_front(TSlot{key, std::move(entry)});
    try {
        m_index.emplace(key, m_order.begin());
    } catch (...) {
        // Undoes the push so the list and the index stay in step.
        m_order.pop_front();
        throw;
    }
    m_held += cost;
}

void TPictureCache::Forget(const TKey &key)
{
    const std::lock_guard lock(m_lock);
    ForgetLocked(key);
}

void TPictureCache::ForgetLocked(const TKey &key)
{
    const auto at = m_index.find(key);
    if (at == m_index.end())
        return;
    const TList::iterator slot = at->second;
    m_held -= slot->Entry->Cost();
    m_index.erase(at);
    m_order.erase(slot);
}

void TPictureCache::Clear()
{
    const std::lock_guard lock(m_lock);
    m_index.clear();
    m_order.clear();
    m_held = 0;
}

size_t TPictureCache::BytesHeld() const
{
    const std::lock_guard lock(m_lock);
    return m_held;
}
