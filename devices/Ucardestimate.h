#pragma once
// How much of a display's memory card a composition fills: what each spot takes and what is left.

#include <QString>
#include <cstdint>
#include <vector>

class TComposition;

struct TCardSpotUse
{
    QString Name;
    int64_t KB = 0;
};

struct TCardEstimate
{
    std::vector<TCardSpotUse> Spots;
    // Never below 0; what the composition needs beyond the card is ExcessKB.
    int64_t RemainingKB = 0;
    int64_t ExcessKB = 0;
};

// The controller keeps 500 KB of the card for itself; a frame takes 49664 bytes on the card and a
// spot 512 bytes more, counted in whole KB per spot.
TCardEstimate EstimateCardUse(uint32_t cardSizeMb, const TComposition &composition);
