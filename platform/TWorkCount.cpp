/*
 * Keeps one atomic counter per work kind; the adds and loads are relaxed because no other data is
 * ordered by the counts.
 */
#include "platform/TWorkCount.h"

#include <array>
#include <atomic>

namespace {
std::array<std::atomic<int64_t>, WorkKinds> Counts{};
} // namespace

void CountWork(eWork kind, int64_t amount)
{
    Counts[size_t(kind)].fetch_add(amount, std::memory_order_relaxed);
}

int64_t WorkDone(eWork kind)
{
    return Counts[size_t(kind)].load(std::memory_order_relaxed);
}
