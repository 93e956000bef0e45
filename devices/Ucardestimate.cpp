/*
 * Takes the controller's reserve and then each spot's whole-KB size from the card size, recording
 * each spot's use. The final balance is split into space remaining and space exceeded.
 */
#include "devices/Ucardestimate.h"

#include "core/Utcomposition.h"

#include <algorithm>

namespace {
constexpr int64_t ReservedKB = 500;
constexpr int64_t FrameBytes = 49664;
constexpr int64_t SpotBytes = 512;
} // namespace

TCardEstimate EstimateCardUse(uint32_t cardSizeMb, const TComposition &composition)
{
    TCardEstimate estimate;
    // In 64 bits, a card of any 32-bit size in MB times 1024 cannot overflow. A 1 MB card leaves
    // 524 KB.
    int64_t free = int64_t(cardSizeMb) * 1024 - ReservedKB;
    for (const TSpot &spot : composition.Spots) {
        // Two frames take 99328 + 512 = 99840 bytes, which truncates to 97 KB.
        const int64_t use = (int64_t(spot.Frames.size()) * FrameBytes + SpotBytes) / 1024;
        free -= use;
        estimate.Spots.push_back({spot.Name, use});
    }
    // A negative balance becomes ExcessKB, so exactly one of the two fields can be non-zero.
    estimate.RemainingKB = std::max<int64_t>(free, 0);
    estimate.ExcessKB = std::max<int64_t>(-free, 0);
    return estimate;
}
