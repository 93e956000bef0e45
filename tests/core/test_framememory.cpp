// Frame pixels read by a load live in arenas advised for huge pages: every pixel and every file
// byte stays as it was through the editing of the composition, and the arenas give their memory
// back to the system as the frames go.

#include "core/Uglobaldefs.h"
#include "core/Utcompoloader.h"
#include "core/Utcomposition.h"
#include "platform/TFrameMemory.h"
#include "tests/support/TEnglishDM.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <thread>

namespace {
constexpr size_t HugePage = size_t(2) << 20;

// The frame's own pattern: its number in every byte's mix, so frames that trade places show it.
const std::vector<uint8_t> &Pattern(uint32_t number, size_t bytes)
{
    static std::map<std::pair<uint32_t, size_t>, std::vector<uint8_t>> made;
    std::vector<uint8_t> &pattern = made[{number, bytes}];
    if (pattern.empty())
        for (size_t i = 0; i < bytes; ++i)
            pattern.push_back(uint8_t(i * 31 + number * 7 + (i >> 9)));
    return pattern;
}

void Paint(TFrm &frame, uint32_t number)
{
    frame.Time = 17 + number;
    const std::vector<uint8_t> &pattern = Pattern(number, frame.Pixels.size());
    std::copy(pattern.begin(), pattern.end(), frame.Pixels.begin());
}

bool Painted(const TFrm &frame, uint32_t number)
{
    const std::vector<uint8_t> &pattern = Pattern(number, frame.Pixels.size());
    return frame.Time == 17 + number && std::memcmp(frame.Pixels.data(), pattern.data(), pattern.size()) == 0;
}

// Frames numbered from first, spot after spot.
void AddSpots(TComposition &c, int spots, int framesPerSpot, uint32_t first = 0)
{
    for (int s = 0; s < spots; ++s) {
        c.AddSpot();
        for (int f = 0; f < framesPerSpot; ++f) {
            c.Spots.back().Frames.emplace_back(c.Size.PixelCount(), 17);
            Paint(c.Spots.back().Frames.back(), first++);
        }
    }
}

const size_t PageBytes = size_t(sysconf(_SC_PAGESIZE));

// The whole pages that the bytes cover.
std::pair<uintptr_t, uintptr_t> WholePages(const void *data, size_t bytes)
{
    const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + PageBytes - 1) / PageBytes * PageBytes;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) / PageBytes * PageBytes;
    return {from, std::max(from, to)};
}

// How many of the whole pages of the bytes are resident.
size_t ResidentPages(const void *data, size_t bytes)
{
    const auto [from, to] = WholePages(data, bytes);
    if (to == from)
        return 0;
    std::vector<unsigned char> pages((to - from) / PageBytes);
    if (mincore(reinterpret_cast<void *>(from), to - from, pages.data()) != 0)
        return SIZE_MAX;
    size_t resident = 0;
    for (unsigned char p : pages)
        resident += p & 1;
    return resident;
}

// The pixel bytes of the composition's frames that lie in arenas.
size_t ArenaPixelBytes(const TComposition &c)
{
    size_t bytes = 0;
    for (const TSpot &s : c.Spots)
        for (const TFrm &f : s.Frames)
            if (FrameMemory::InArena(f.Pixels.data()))
                bytes += f.Pixels.capacity();
    return bytes;
}

class FrameMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitBoardDimensions();
        ASSERT_EQ(FrameMemory::ArenaUse().Arenas, 0u) << "arenas left by an earlier test";
    }
    void TearDown() override { EXPECT_EQ(FrameMemory::ArenaUse().Arenas, 0u) << "arenas left behind"; }

    QString Save(const TComposition &c, const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(const_cast<TComposition &>(c).SaveToFile(path));
        return path;
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TEnglishDM dm;
    QTemporaryDir dir;
};
} // namespace

// Displays whose frames are a few bytes, whole pages, and neither; each file is larger than a
// huge page, so its frames go into arenas, and saving what was loaded writes the same bytes.
TEST_F(FrameMemoryTest, ALoadPlacesItsFramesInArenasAndKeepsEveryByte)
{
    struct TCase
    {
        int Across, Down;
        eBoardType Board;
        int Frames;
    };
    for (const TCase &t : {TCase{1, 1, ebtTVX30, 6000},   // 16 x 8: 384 bytes a frame
                           TCase{4, 4, ebtTVX10, 60},     // 128 x 128: 12 pages a frame
                           TCase{5, 3, ebtTVX20, 300}}) { // 80 x 48: 11520 bytes
        TComposition made;
        made.SetDisplaySettings(t.Across, t.Down, edtRectangle, t.Board);
        AddSpots(made, 2, t.Frames / 2);
        SCOPED_TRACE(made.Size.PixelCount());
        const QString path = Save(made, "made.tvxpx5");
        ASSERT_GT(QFile(path).size(), qint64(HugePage));
        {
            TComposition loaded;
            ASSERT_TRUE(LoadComposition(loaded, path));
            uint32_t number = 0;
            for (const TSpot &s : loaded.Spots)
                for (const TFrm &f : s.Frames) {
                    EXPECT_TRUE(FrameMemory::InArena(f.Pixels.data())) << number;
                    EXPECT_TRUE(Painted(f, number++));
                }
            const FrameMemory::TArenaUse use = FrameMemory::ArenaUse();
            EXPECT_EQ(use.LiveBytes, ArenaPixelBytes(loaded));
            // What is mapped is the pixels, their alignment and at most a huge page per arena.
            EXPECT_LE(use.MappedBytes, use.LiveBytes + use.LiveBytes / 4 + use.Arenas * HugePage);
            EXPECT_EQ(Bytes(Save(loaded, "again.tvxpx5")), Bytes(path));
        }
        EXPECT_EQ(FrameMemory::ArenaUse().Arenas, 0u);
    }
}

// What the editor does to frames one after another: every frame keeps its pixels, the arenas
// account for exactly the frames still in them, and pages that only freed frames lay on are no
// longer resident.
TEST_F(FrameMemoryTest, EditingKeepsThePixelsAndGivesTheMemoryBack)
{
    TComposition made;
    made.SetDisplaySettings(4, 4, edtRectangle, ebtTVX10); // 128 x 128: 49152 bytes, 12 whole pages
    AddSpots(made, 2, 120);
    const QString path = Save(made, "made.tvxpx5");
    TComposition extra;
    extra.SetDisplaySettings(4, 4, edtRectangle, ebtTVX10);
    AddSpots(extra, 1, 60, 1000);
    const QString extraPath = Save(extra, "extra.tvxpx5");

    TComposition c;
    ASSERT_TRUE(LoadComposition(c, path));
    // Which numbered frame each place holds, as the edits go.
    std::vector<std::vector<uint32_t>> expected(2);
    for (uint32_t i = 0; i < 240; ++i)
        expected[i / 120].push_back(i);
    std::vector<std::pair<const uint8_t *, size_t>> freed;

    const auto deleteEvery = [&](size_t spot, size_t step) {
        TSpot &s = c.Spots[spot];
        std::vector<uint32_t> kept;
        for (size_t i = 0; i < s.Frames.size(); ++i) {
            s.Frames[i].Selected = i % step == 0;
            if (s.Frames[i].Selected && FrameMemory::InArena(s.Frames[i].Pixels.data()))
                freed.emplace_back(s.Frames[i].Pixels.data(), s.Frames[i].Pixels.size());
            else if (!s.Frames[i].Selected)
                kept.push_back(expected[spot][i]);
        }
        s.DeleteSelectedFrames();
        expected[spot] = kept;
    };
    struct TEdit
    {
        const char *Name;
        std::function<void()> Apply;
    };
    const TEdit edits[] = {
        {"delete every other frame", [&] { deleteEvery(0, 2); }},
        {"move a frame to the front",
         [&] {
             TSpot &s = c.Spots[1];
             std::rotate(s.Frames.begin(), s.Frames.begin() + 7, s.Frames.begin() + 8);
             std::rotate(expected[1].begin(), expected[1].begin() + 7, expected[1].begin() + 8);
         }},
        {"swap two spots",
         [&] {
             c.MoveSpotDown(0);
             std::swap(expected[0], expected[1]);
         }},
        {"move a spot (copied)",
         [&] {
             c.MoveSpot(1, 0);
             std::swap(expected[0], expected[1]);
         }},
        {"replace a frame by another's copy",
         [&] {
             c.Spots[1].Frames[3] = c.Spots[0].Frames[5];
             expected[1][3] = expected[0][5];
         }},
        {"insert new frames",
         [&] {
             for (uint32_t n = 2000; n < 2010; ++n) {
                 TFrm frame(c.Size.PixelCount(), 17);
                 Paint(frame, n);
                 c.Spots[0].Frames.insert(c.Spots[0].Frames.begin() + 2, std::move(frame));
                 expected[0].insert(expected[0].begin() + 2, n);
             }
         }},
        {"duplicate selected frames",
         [&] {
             c.Spots[1].SelectAllFrames(false);
             c.Spots[1].Frames[1].Selected = c.Spots[1].Frames[4].Selected = true;
             TSpot &s = c.Spots[1];
             for (size_t i : {size_t(1), size_t(4)}) {
                 TFrm copy(s.Frames[i]);
                 s.Frames.push_back(std::move(copy));
                 expected[1].push_back(expected[1][i]);
             }
         }},
        {"merge a file",
         [&] {
             ASSERT_TRUE(LoadComposition(c, extraPath));
             expected.push_back(std::vector<uint32_t>(60));
             std::iota(expected.back().begin(), expected.back().end(), 1000u);
         }},
        {"delete every frame of the merged spot", [&] { deleteEvery(2, 1); }},
        {"delete a spot",
         [&] {
             c.DeleteSpot(0);
             expected.erase(expected.begin());
         }},
    };
    for (const TEdit &edit : edits) {
        SCOPED_TRACE(edit.Name);
        edit.Apply();
        ASSERT_EQ(c.Spots.size(), expected.size());
        for (size_t s = 0; s < expected.size(); ++s) {
            ASSERT_EQ(c.Spots[s].Frames.size(), expected[s].size()) << s;
            for (size_t f = 0; f < expected[s].size(); ++f)
                EXPECT_TRUE(Painted(c.Spots[s].Frames[f], expected[s][f])) << s << "/" << f;
        }
        const FrameMemory::TArenaUse use = FrameMemory::ArenaUse();
        EXPECT_EQ(use.LiveBytes, ArenaPixelBytes(c));
        EXPECT_LT(use.HeldDeadBytes, HugePage);
    }
    // Frames of whole pages that went, where the arena is still mapped, hold no memory any more,
    // unless fewer than a huge page's worth of them wait to be returned.
    size_t stillResident = 0;
    for (const auto &[data, bytes] : freed)
        if (FrameMemory::InArena(data))
            stillResident += ResidentPages(data, bytes) * PageBytes;
    EXPECT_LT(stillResident, HugePage);
    for (const TSpot &s : c.Spots)
        for (const TFrm &f : s.Frames)
            if (FrameMemory::InArena(f.Pixels.data())) {
                const auto [from, to] = WholePages(f.Pixels.data(), f.Pixels.size());
                EXPECT_EQ(ResidentPages(f.Pixels.data(), f.Pixels.size()), (to - from) / PageBytes);
            }

    // Open after open: the arenas of the frames that went are gone, whatever was edited.
    for (int round = 0; round < 3; ++round) {
        c.Spots.clear();
        ASSERT_TRUE(LoadComposition(c, path));
        EXPECT_EQ(FrameMemory::ArenaUse().LiveBytes, size_t(240) * 49152);
    }
    c.Spots.clear();
}

// A damaged file leaves nothing mapped; frames made outside a load come from the heap; a frame
// larger than the arena a load expected gets one of its own; pixels may go on any thread.
TEST_F(FrameMemoryTest, ArenasOnlyServeLoadsAndGoWithTheirLastFrame)
{
    TComposition made;
    made.SetDisplaySettings(4, 4, edtRectangle, ebtTVX10);
    AddSpots(made, 1, 80);
    const QByteArray whole = Bytes(Save(made, "made.tvxpx5"));
    const QString cut = dir.filePath("cut.tvxpx5");
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() - 100));
    }
    TComposition damaged;
    EXPECT_FALSE(LoadComposition(damaged, cut));
    EXPECT_EQ(damaged.GetSpotCount(), 1);
    EXPECT_EQ(FrameMemory::ArenaUse().Arenas, 0u);

    TFrm plain(128 * 128, 17);
    EXPECT_FALSE(FrameMemory::InArena(plain.Pixels.data()));
    {
        // Too little expected for a huge page: the heap.
        const TFrameArenaScope small(HugePage - 1);
        TFrm frame(128 * 128, 17);
        EXPECT_FALSE(FrameMemory::InArena(frame.Pixels.data()));
    }
    std::vector<TFrm> frames;
    {
        const TFrameArenaScope scope(3 * HugePage);
        frames.emplace_back(1000, 17);
        frames.emplace_back(3 * 1024 * 1024, 17); // 9 MB, more than the arena expected
        frames.emplace_back(1000, 17);
    }
    for (TFrm &f : frames) {
        EXPECT_TRUE(FrameMemory::InArena(f.Pixels.data()));
        Paint(f, 5);
    }
    EXPECT_EQ(FrameMemory::ArenaUse().Arenas, 2u)
        << "the first arena, and the large frame's own that the next one shares";
    std::thread([&frames] { frames.clear(); }).join();
    EXPECT_EQ(FrameMemory::ArenaUse().Arenas, 0u);
}

// The pixel bytes behave as a vector of bytes does, in the heap and in an arena alike: growing
// keeps the bytes and gives new ones their value, copies are their own, a move leaves nothing.
TEST_F(FrameMemoryTest, PixelsBehaveAsAVectorOfBytes)
{
    for (const bool inArena : {false, true}) {
        SCOPED_TRACE(inArena);
        std::optional<TFrameArenaScope> scope;
        if (inArena)
            scope.emplace(HugePage);
        TFramePixels p{1, 2, 3};
        EXPECT_EQ(FrameMemory::InArena(p.data()), inArena);
        p.resize(5, 9);
        EXPECT_EQ(p, (TFramePixels{1, 2, 3, 9, 9}));
        p.resize(70000);
        EXPECT_EQ(p.size(), 70000u);
        EXPECT_EQ(p[4], 9);
        EXPECT_TRUE(std::all_of(p.begin() + 5, p.end(), [](uint8_t b) { return b == 0; }));
        p.resize(2);
        p.push_back(7);
        EXPECT_EQ(p, (TFramePixels{1, 2, 7}));
        p.pop_back();
        TFramePixels copy = p;
        copy[0] = 5;
        EXPECT_EQ(p, (TFramePixels{1, 2}));
        EXPECT_NE(copy, p);
        TFramePixels moved = std::move(copy);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(moved, (TFramePixels{5, 2}));
        moved = p;
        EXPECT_EQ(moved, p);
        moved.assign(size_t(3), uint8_t(4));
        EXPECT_EQ(moved, TFramePixels(3, 4));
        const std::vector<uint8_t> bytes{8, 8, 1};
        moved.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(moved, (TFramePixels{8, 8, 1}));
        moved.swap(p);
        EXPECT_EQ(p, (TFramePixels{8, 8, 1}));
        p.clear();
        EXPECT_TRUE(p.empty());
    }
}
