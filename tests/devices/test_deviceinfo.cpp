// The records of the device query's answers and the memory card estimate.

#include "core/Utcomposition.h"
#include "devices/Ucardestimate.h"
#include "devices/Udeviceinfo.h"
#include "tests/support/TDisplaySimulatorUdp.h"

#include <gtest/gtest.h>

namespace {
// Builds raw datagram bytes by hand, for records that SimRecord does not make: empty ones, a
// header cut short, or a length byte that claims more value bytes than follow.
QByteArray Bytes(std::initializer_list<uint8_t> bytes)
{
    QByteArray out;
    for (uint8_t b : bytes)
        out.append(char(b));
    return out;
}
} // namespace

TEST(DeviceInfo, PortOfAnAnswer)
{
    struct TCase
    {
        const char *Name;
        QByteArray Datagram;
        std::optional<uint16_t> Port;
    };
    const QByteArray card = SimRecord(ditCardSize, 1024, 4);
    // As the hand-built cases show, each record is a type byte, a length byte and that many value
    // bytes. In the third case the two-byte port 0 is passed over, so 7 is the first valid port
    // and the later 8 is ignored. A port above 65535 or a value of five bytes gives no port, even
    // though a card record follows.
    const TCase cases[] = {
        {"port first", SimRecord(ditTcpPort, 2101, 2) + card, 2101},
        {"port after the card size", card + SimRecord(ditTcpPort, 2102, 2), 2102},
        {"first valid port record wins",
         SimRecord(ditTcpPort, 0, 2) + SimRecord(ditTcpPort, 7, 1) + SimRecord(ditTcpPort, 8, 1), 7},
        {"port of four bytes", SimRecord(ditTcpPort, 65535, 4) + card, 65535},
        {"port beyond 65535", SimRecord(ditTcpPort, 65536, 4) + card, std::nullopt},
        {"value longer than four bytes", SimRecord(ditTcpPort, 2101, 5) + card, std::nullopt},
        {"no port record", card + SimRecord(1, 5, 3), std::nullopt},
        {"as short as the query", SimRecord(ditTcpPort, 2101, 2), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
        {"port record runs past the end", card + Bytes({ditTcpPort, 200, 0x08, 0x35}), std::nullopt},
        {"empty records do not stall the walk", Bytes({1, 0, 2, 0, 3, 0}) + SimRecord(ditTcpPort, 9, 2), 9},
        {"a record cut in its header", card + Bytes({ditTcpPort}), std::nullopt},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DeviceInfoTcpPort(c.Datagram), c.Port);
    }
}

TEST(DeviceInfo, RecordsStopAtOneThatRunsPastTheDatagram)
{
    // The third record claims 5 value bytes but only 2 follow, so the walk stops before it. Two
    // records come back, the empty type 9 reading as 0, and with the only card record dropped no
    // card size is found.
    const QByteArray datagram = SimRecord(7, 0x0102, 2) + Bytes({9, 0}) + Bytes({ditCardSize, 5, 1, 2});
    const std::vector<TDeviceInfoRecord> records = ParseDeviceInfo(datagram);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Type, 7);
    EXPECT_EQ(DeviceInfoNumber(records[0]), 0x0102u);
    EXPECT_EQ(records[1].Type, 9);
    EXPECT_EQ(DeviceInfoNumber(records[1]), 0u);
    EXPECT_EQ(DeviceInfoCardSize(datagram), std::nullopt);
}

TEST(DeviceInfo, CardSizeIsTheLastValidRecord)
{
    EXPECT_EQ(DeviceInfoCardSize(SimRecord(ditTcpPort, 2101, 2) + SimRecord(ditCardSize, 4096, 4)), 4096u);
    EXPECT_EQ(DeviceInfoCardSize(SimRecord(ditCardSize, 512, 2) + SimRecord(ditCardSize, 2048, 4)), 2048u);
    EXPECT_EQ(DeviceInfoCardSize(SimRecord(ditCardSize, 2048, 4) + SimRecord(ditCardSize, 1, 6)), 2048u);
    EXPECT_EQ(DeviceInfoCardSize(SimRecord(ditCardSize, 0, 4)), 0u);
    EXPECT_EQ(DeviceInfoCardSize(SimRecord(ditTcpPort, 2101, 2)), std::nullopt);
}

TEST(CardEstimate, SpotsTakeWholeKilobytesAndTheRestIsLeft)
{
    TComposition composition;
    composition.AddSpot();
    composition.Spots[0].Name = "one";
    composition.Spots[0].Frames.resize(10, TFrm(1, 40));
    // A card of 1024 gives 1024 × 1024 = 1048576 KB less 500. The spot takes 512 + 10 × 49664 =
    // 497152 bytes, truncated to 485 KB, which leaves 1048576 − 500 − 485 = 1047591.
    const TCardEstimate estimate = EstimateCardUse(1024, composition);
    ASSERT_EQ(estimate.Spots.size(), 1u);
    EXPECT_EQ(estimate.Spots[0].Name, "one");
    EXPECT_EQ(estimate.Spots[0].KB, 485);
    EXPECT_EQ(estimate.RemainingKB, 1047591);
    EXPECT_EQ(estimate.ExcessKB, 0);

    composition.AddSpot();
    EXPECT_EQ(EstimateCardUse(1024, composition).Spots[1].KB, 0) << "512 bytes are less than one KB";
}

TEST(CardEstimate, ACompositionLargerThanTheCardLeavesNothingAndNamesTheExcess)
{
    TComposition composition;
    composition.AddSpot();
    // 90000 frames take 4.4 GB: more than 32 bits of bytes.
    composition.Spots[0].Frames.resize(90000, TFrm(1, 40));
    const TCardEstimate estimate = EstimateCardUse(4096, composition);
    // This is the same per-spot sum as above, done in int64_t. The excess is this use less the
    // 4096 × 1024 − 500 KB the card offers, and no space is left over.
    const int64_t use = (int64_t(90000) * 49664 + 512) / 1024;
    EXPECT_EQ(estimate.Spots[0].KB, use);
    EXPECT_EQ(estimate.RemainingKB, 0);
    EXPECT_EQ(estimate.ExcessKB, use - (4096 * 1024 - 500));
}
