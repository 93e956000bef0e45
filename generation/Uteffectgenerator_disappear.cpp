// The content vanishing into black pixel by pixel, or growing out of it.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"

#include <algorithm>

namespace {
constexpr uint32_t HoldTime = 500;
}

void TEffectGenerator::GenerateRandomDisappear(uint8_t &result)
{
    int32_t show = 0, threshold = 0;
    if (!Param("Show", show, result) || !Param("Treshold", threshold, result))
        return;
    TBitmap24 content, frame;
    RenderTextFrame(&content);
    SizeBitmap(frame);
    TFrm pixels = NewFrame();
    if (!BitmapToFrameBits(content, pixels.Pixels)) {
        result = ercDataError;
        return;
    }

    // Each pixel's step of going black; a threshold below 1 leaves them all for the first step.
    const uint32_t range = uint32_t(std::max(threshold, 0));
    const size_t count = size_t(Width) * Height;
    std::vector<uint32_t> counters(count);
    for (uint32_t &c : counters)
        c = Random->Below(range);
    const uint32_t last = counters.empty() ? 0 : *std::max_element(counters.begin(), counters.end());
    // Step s (from 0) lowers every counter above 0 and blacks out the pixels whose counter is 0:
    // those whose drawn counter is at most s + 1. The pixels in the order they go black; a
    // counter beyond the longest frame list never comes to 0 before the list is full.
    const auto bucket = [](uint32_t c) { return size_t(std::min<uint32_t>(c, GlobalDefs::MaxFrameCount)); };
    std::vector<uint32_t> start(bucket(last) + 2, 0), order(count);
    for (const uint32_t c : counters)
        ++start[bucket(c) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    for (size_t i = 0; i < count; ++i)
        order[start[bucket(counters[i])]++] = uint32_t(i);

    std::vector<TFrm> own;
    const auto append = [&](const TBitmap24 &bitmap, uint32_t timeMs) {
        const uint8_t code = AppendBitmapFrame(&bitmap, &own, timeMs);
        if (code != ercSuccess)
            result = code;
        return code == ercSuccess;
    };
    if (!append(content, HoldTime))
        return;
    // At least one step, so that the sequence always ends black.
    size_t black = 0;
    for (uint32_t step = 0; step < std::max(last, 1u); ++step) {
        for (; black < count && counters[order[black]] <= step + 1; ++black)
            std::fill_n(pixels.Pixels.begin() + size_t(order[black]) * 3, 3, 0);
        FrameBitsToBitmap(frame, pixels.Pixels);
        if (!append(frame, GlobalDefs::MinFrameTime))
            return;
    }
    if (show == 0)
        std::reverse(own.begin(), own.end());
    Frames = std::move(own);
}
