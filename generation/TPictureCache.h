#pragma once
// Decoded pictures kept between generations: the effect editor generates again on every change
// of a setting, and decoding the same files each time costs more than the frames themselves.
//
// An entry is found by the path and the way the picture was decoded, and is used only while the
// file is still the one it was decoded from (same device, inode, size and modification time).
// A file modified too recently for its time stamp to tell a later write apart is compared byte
// for byte instead, until its time stamp has settled. The pictures held stay within a budget of
// bytes; the least recently used go first. Safe to call from any thread.

#include "platform/TBitmap24.h"

#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

class TPictureCache
{
public:
    // Decodes the file's bytes into the picture; fileSize receives the picture's size in its
    // file. False when the bytes are not a picture that can be shown.
    using TDecode =
        std::function<bool(const uint8_t *data, size_t size, TBitmap24 &picture, QSize &fileSize)>;
    enum class eLoad
    {
        Loaded,
        Failed,
        // Not a plain file (a resource, a missing path): nothing was read; the caller reads it
        // its own way.
        NotAFile
    };

    static constexpr size_t DefaultBudget = size_t(64) << 20;
    // The cache that picture loading uses.
    static TPictureCache &Shared();

    explicit TPictureCache(size_t budget = DefaultBudget);
    ~TPictureCache();
    TPictureCache(const TPictureCache &) = delete;
    TPictureCache &operator=(const TPictureCache &) = delete;

    // The picture of path decoded as decodeKey names (callers give each way of decoding its own
    // key), from the cache or by decode. On failure the target is left as it was.
    eLoad Load(const QString &path, uint64_t decodeKey, const TDecode &decode, TBitmap24 &target,
               QSize &fileSize);
    void Clear();
    size_t BytesHeld() const;

private:
    struct TEntry;
    struct TKey
    {
        QString Path;
        uint64_t DecodeKey;
        bool operator==(const TKey &) const = default;
    };
    struct TKeyHash
    {
        size_t operator()(const TKey &key) const;
    };
    struct TSlot
    {
        TKey Key;
        std::shared_ptr<const TEntry> Entry;
    };
    using TList = std::list<TSlot>;

    std::shared_ptr<const TEntry> Find(const TKey &key);
    void Store(const TKey &key, std::shared_ptr<const TEntry> entry);
    void Forget(const TKey &key);
    void ForgetLocked(const TKey &key);

    const size_t m_budget;
    mutable std::mutex m_lock;
    size_t m_held = 0;
    // Most recently used first.
    TList m_order;
    std::unordered_map<TKey, TList::iterator, TKeyHash> m_index;
};
