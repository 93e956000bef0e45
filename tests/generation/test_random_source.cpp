/*
 * Checks the random source's bulk fill against its single draws. The first test fills bytes from
 * one source while an identical source draws them one at a time, and requires equal bytes and an
 * equal next draw. The second test gives the same lane states to the portable and the wide vector
 * lane fillers and requires equal bytes and equal final states.
 */
#include "platform/TRandomSource.h"
#include "platform/TRandomStreamsCore.h"

#include <gtest/gtest.h>
#include <vector>

// A fill must be the draws one at a time, also across the blocks of streams and their remainder,
// and must leave the sequence where those draws would.
TEST(RandomSource, FillGivesTheDrawsInOrderAndContinuesTheSequence)
{
    for (const size_t count : {size_t(0), size_t(1), size_t(511), size_t(2048), size_t(4099), size_t(6144),
                               size_t(2 * 4096 + 2048 + 100), size_t(2 * 8192 + 4096 + 2048 + 7)})
        for (const uint32_t n : {255u, 16u, 1000u}) {
            TRandomSource filled, single;
            // Three matching draws show both sources start alike, and they make the fill begin
            // partway into the sequence.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(filled.Below(7), single.Below(7));
            // The byte after count is preset to 0xAB and must survive, so the fill may write at
            // most count bytes.
            std::vector<uint8_t> out(count + 1, 0xAB);
            filled.FillBelow(out.data(), count, n);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(out[i], uint8_t(single.Below(n)))
                    << count << " draws below " << n << ", draw " << i;
            EXPECT_EQ(out[count], 0xAB) << count;
            // A matching later draw shows the fill used exactly as much of the sequence as count
            // single draws.
            EXPECT_EQ(filled.Below(1u << 31), single.Below(1u << 31)) << count;
        }
}

TEST(RandomSource, BothStreamBuildsGiveTheSameBytes)
{
    using namespace randomstreams;
    if (!FastLanes())
        GTEST_SKIP() << "no wide vector build on this processor";
    for (const size_t lanes : {size_t(4), size_t(8), size_t(16)}) {
        uint64_t portable[MaxLanes], fast[MaxLanes];
        for (size_t j = 0; j < MaxLanes; ++j)
            portable[j] = fast[j] = 0x9E3779B97F4A7C15ULL * (j + 1) ^ (uint64_t(1) << (j * 7 % 64));
        std::vector<uint8_t> a(lanes * LaneSteps), b(lanes * LaneSteps);
        FillLanesPortable(portable, lanes, a.data(), 255);
        FillLanesFast(fast, lanes, b.data(), 255);
        EXPECT_EQ(a, b) << lanes;
        // The lane states must also match, so either build can carry on from where the other
        // stopped.
        for (size_t j = 0; j < lanes; ++j)
            EXPECT_EQ(portable[j], fast[j]) << lanes << " lane " << j;
    }
}
