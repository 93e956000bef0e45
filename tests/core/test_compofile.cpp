/*
 * Tests of the composition file format, built on fixtures that spell a file out field by field
 * with TBytes. Saves are compared byte for byte with those fixtures, and loads are checked field
 * by field against a hand-built model. Damaged inputs are also covered: cut, overlong, oversized
 * or foreign headers must fail and leave the composition as it was. Saves that fail on a size
 * limit or a full disk must keep the old file and the change markers. The last test checks that
 * load progress is reported in file order.
 */
#include "core/Uglobaldefs.h"
#include "core/Utcompoloader.h"
#include "core/Utcomposition.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TSmallDisk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {
// Builds file bytes field by field, little-endian, so a fixture reads like the file's layout.
class TBytes
{
public:
    // qstrlen stops at the first NUL, so only the visible characters are stored, with no
    // terminator.
    TBytes &Raw(const char *text) { return Append(text, qstrlen(text)); }
    TBytes &U8(int v) { return Append(uint8_t(v)); }
    // The value is cut to 16 bits before the byte swap, so -5 is stored as 0xFFFB; SpecialRecord
    // relies on this for its negative coordinates.
    TBytes &U16(int v) { return Append(qToLittleEndian(uint16_t(v))); }
    TBytes &U32(uint32_t v) { return Append(qToLittleEndian(v)); }
    // The length prefix counts bytes, two per UTF-16 unit: "Ab" gives 4, then 41 00 42 00. A name
    // outside the basic plane would count two units per character.
    TBytes &Name(const QString &s)
    {
        U32(uint32_t(s.size() * 2));
        for (QChar c : s)
            U16(c.unicode());
        return *this;
    }
    // Byte i is (i * 7 + seed) mod 256, so seed 1 gives 1, 8, 15, ... Two seeds give different
    // frames, and a swapped frame shows as a mismatch.
    TBytes &Pattern(int count, int seed)
    {
        for (int i = 0; i < count; ++i)
            U8((i * 7 + seed) & 0xFF);
        return *this;
    }
    TBytes &Bytes(const QByteArray &b)
    {
        data += b;
        return *this;
    }
    QByteArray data;

private:
    // Copies the object's bytes as they lie in memory; the callers pass values already turned
    // little-endian, so the order is the file's on any host.
    template <typename T> TBytes &Append(T v) { return Append(&v, sizeof v); }
    TBytes &Append(const void *p, size_t n)
    {
        data.append(static_cast<const char *>(p), qsizetype(n));
        return *this;
    }
};

// The same bytes as Pattern but typed as frame pixels, so a model built with it compares equal to
// what a fixture with the same count and seed loads.
TFramePixels PatternPixels(int count, int seed)
{
    const QByteArray b = TBytes().Pattern(count, seed).data;
    return {b.begin(), b.end()};
}

// Header of a daily composition of one 16 x 8 module.
TBytes Header(const char *identity, uint32_t spotCount)
{
    // Identity (10 bytes), three single bytes, then three 32-bit counts: 25 bytes in all, so a
    // spot's name length starts at offset 25. The 1, 1 match SetDisplaySettings(1, 1, ...) in
    // BuildTwoFrameModel, and the chained calls return a reference, hence the move into the
    // result.
    return std::move(
        TBytes().Raw(identity).U8(ecmDaily).U8(ebtTVX30).U8(edtRectangle).U32(1).U32(1).U32(spotCount));
}

// The special-frame record with a distinct value in every field, in file order.
QByteArray SpecialRecord()
{
    // The first two of the four opening bytes are 1 and 2, as SpecialModel's TimeShown and
    // DateShown. Of the eight coordinates, -5 and -12 go out as 0xFFFB and 0xFFF4 and must read
    // back as signed values. Each of the six colours is three bytes offset by its index, so two
    // swapped colours would not compare equal.
    TBytes b;
    b.U8(1).U8(2).U8(1).U8(3);
    for (int v : {-5, 6, 7, 8, 9, 10, 11, -12})
        b.U16(v);
    b.U8(1).U8(9).U8(1);
    for (int c = 0; c < 6; ++c)
        b.U8(0x10 + c).U8(0x20 + c).U8(0x30 + c);
    b.U8(128).U8(0).U8(2).U8(3).U8(4).U8(5).U32(55).U32(56);
    return b.data;
}

// The same values, field by field in the order SpecialRecord writes them, so one equality checks
// the whole record.
TSpecialFrame SpecialModel()
{
    TSpecialFrame f;
    f.TimeShown = 1, f.DateShown = 2, f.TempShown = 1, f.ClockStyle = 3;
    f.TimeX = -5, f.TimeY = 6, f.DateX = 7, f.DateY = 8, f.TempX = 9, f.TempY = 10, f.ClockX = 11,
    f.ClockY = -12;
    f.TimeFormat = 1, f.DateFormat = 9, f.TempFormat = 1;
    TBGR *colors[] = {&f.TimeColor, &f.DateColor, &f.TempColor, &f.SecondColor, &f.MinuteColor, &f.HourColor};
    for (int c = 0; c < 6; ++c)
        *colors[c] = TBGR{uint8_t(0x10 + c), uint8_t(0x20 + c), uint8_t(0x30 + c)};
    f.ClockOpacity = 128, f.ClockTransparent = 0;
    f.TimeSize = 2, f.DateSize = 3, f.TempSize = 4, f.ClockSize = 5;
    f.ClockHeight = 55, f.ClockWidth = 56;
    return f;
}

// One spot "Ab" (number 0, 3 repeats, 07:30 on Wednesday) with a plain frame of 40 ms and a
// special frame of 300 ms, each of 16 x 8 pixels.
QByteArray TwoFrameFile()
{
    // Spot layout: name, number, repeat count, hour, minute, day, then the frame count. Each frame
    // is a special flag, the special record when the flag is 1, the time in ms, the pixel byte
    // count and the pixels. The 384 bytes are 16 x 8 pixels at three bytes each.
    return Header("TVXT-PX5-L", 1)
        .Name("Ab")
        .U16(0)
        .U16(3)
        .U8(7)
        .U8(30)
        .U8(2)
        .U32(2)
        .U8(0)
        .U32(40)
        .U32(384)
        .Pattern(384, 1)
        .U8(1)
        .Bytes(SpecialRecord())
        .U32(300)
        .U32(384)
        .Pattern(384, 2)
        .data;
}

class CompoFileTest : public testing::Test
{
protected:
    // Every test writes into this directory, so a failure to create it stops the test before any
    // path is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString PathOf(const QString &name) const { return dir.filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        // f closes when it goes out of scope, so the bytes are on disk before the caller loads the
        // returned path.
        QFile f(PathOf(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray Read(const QString &path)
    {
        QFile f(path);
        // An unopenable file reads as empty, which never equals a fixture, so a missing file fails
        // the comparison rather than the test setup.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool LoadBytes(TComposition &c, const QByteArray &bytes)
    {
        // QBuffer needs a non-const array, so the loader reads a copy through the device overload,
        // with no file involved.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return LoadComposition(c, buffer);
    }
    // The composition that TwoFrameFile describes.
    void BuildTwoFrameModel(TComposition &c)
    {
        // Frame pixel counts of 128 are 16 x 8, and the pattern bytes are three per pixel.
        c.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
        c.SetMode(ecmDaily);
        c.AddSpot();
        TSpot &s = c.Spots[0];
        s.Name = "Ab", s.RepeatCount = 3, s.Hour = 7, s.Minute = 30, s.Day = 2;
        s.Frames.emplace_back(128, 40);
        s.Frames[0].Pixels = PatternPixels(384, 1);
        s.Frames.emplace_back(128, 300);
        // The special frame's time is set after SetSpecial, so the 300 ms of the fixture replaces
        // the time SetSpecial leaves.
        s.Frames[1].SetSpecial(true);
        s.Frames[1].Time = 300;
        *s.Frames[1].SpecialFrame = SpecialModel();
        s.Frames[1].Pixels = PatternPixels(384, 2);
    }
    TEnglishDM dm;
    QTemporaryDir dir;
};

TEST_F(CompoFileTest, EmptyCompositionIsTheTwentyFiveByteFile)
{
    // 10 identity bytes, 3 single bytes and three 32-bit fields make 25; the last four are the
    // spot count of zero.
    TComposition c;
    const QString path = PathOf("empty.tvxpx5");
    ASSERT_TRUE(c.SaveToFile(path));
    EXPECT_EQ(Read(path), QByteArray::fromHex("545658542d5058352d4c"
                                              "00"
                                              "ffff0100000001000000"
                                              "00000000"));
}

TEST_F(CompoFileTest, SpotWithPlainAndSpecialFrameIsWrittenByteForByte)
{
    TComposition c;
    BuildTwoFrameModel(c);
    // Not part of the record: they must not shift its bytes.
    c.Spots[0].Frames[1].SpecialFrame->ClockFrameColor = TBGR{1, 2, 3};
    c.Spots[0].Frames[1].SpecialFrame->ElementOrder = 27;
    const QString path = PathOf("two.tvxpx5");
    ASSERT_TRUE(c.SaveToFile(path));
    // The special record must land between the flag and the time, byte for byte as TwoFrameFile
    // has it.
    EXPECT_EQ(Read(path), TwoFrameFile());
}

TEST_F(CompoFileTest, LoadReadsEveryFieldAsStored)
{
    TComposition c;
    ASSERT_TRUE(LoadComposition(c, Write("two.tvxpx5", TwoFrameFile())));
    EXPECT_EQ(c.FormatVersion, 1);
    EXPECT_EQ(c.Mode, ecmDaily);
    EXPECT_FALSE(c.Changed);
    EXPECT_EQ(c.Size.PixelWidth, 16);
    EXPECT_EQ(c.Size.PixelHeight, 8);
    ASSERT_EQ(c.GetSpotCount(), 1);
    const TSpot &s = c.Spots[0];
    // A loaded spot points at its composition's size rather than holding its own.
    EXPECT_EQ(s.Size, &c.Size);
    EXPECT_EQ(s.Name, "Ab");
    EXPECT_EQ(s.RepeatCount, 3);
    EXPECT_EQ(s.Hour, 7);
    EXPECT_EQ(s.Minute, 30);
    EXPECT_EQ(s.Day, 2);
    EXPECT_FALSE(s.IsModified());
    ASSERT_EQ(s.GetFrameCount(), 2);
    EXPECT_FALSE(s.Frames[0].Special);
    EXPECT_EQ(s.Frames[0].Time, 40u);
    EXPECT_EQ(s.Frames[0].Pixels, PatternPixels(384, 1));
    ASSERT_TRUE(s.Frames[1].Special);
    // The stored time wins over the 500 ms that a new special frame gets.
    EXPECT_EQ(s.Frames[1].Time, 300u);
    EXPECT_EQ(*s.Frames[1].SpecialFrame, SpecialModel());
    EXPECT_EQ(s.Frames[1].Pixels, PatternPixels(384, 2));
}

TEST_F(CompoFileTest, VersionZeroFileHasNoScheduleAndIsSavedAsVersionOne)
{
    // Letter K is version 0: after the number comes the frame count directly, with no repeat
    // count, hour, minute or day.
    const QByteArray v0 =
        Header("TVXT-PX5-K", 1).Name("V0").U16(4).U32(1).U8(0).U32(20).U32(3).Raw("abc").data;
    TComposition c;
    ASSERT_TRUE(LoadBytes(c, v0));
    EXPECT_EQ(c.FormatVersion, 0);
    ASSERT_EQ(c.GetSpotCount(), 1);
    const TSpot &s = c.Spots[0];
    EXPECT_EQ(s.Number, 4);
    EXPECT_EQ(s.RepeatCount, 1);
    EXPECT_EQ(s.Hour, 0);
    EXPECT_EQ(s.Minute, 0);
    EXPECT_EQ(s.Day, 0);
    const QString path = PathOf("v1.tvxpx5");
    ASSERT_TRUE(c.SaveToFile(path));
    // The save writes letter L and fills the fields version 0 lacks: repeat count 1 and a zero
    // schedule.
    EXPECT_EQ(Read(path), Header("TVXT-PX5-L", 1)
                              .Name("V0")
                              .U16(4)
                              .U16(1)
                              .U8(0)
                              .U8(0)
                              .U8(0)
                              .U32(1)
                              .U8(0)
                              .U32(20)
                              .U32(3)
                              .Raw("abc")
                              .data);
}

TEST_F(CompoFileTest, LettersAfterLReadLikeL)
{
    QByteArray file = TwoFrameFile();
    // Offset 9 is the last letter of the identity; the version is the letter minus 'K', so 'P'
    // gives 5 and the rest reads as version 1 does.
    file[9] = 'P';
    TComposition c;
    ASSERT_TRUE(LoadBytes(c, file));
    EXPECT_EQ(c.FormatVersion, 'P' - 'K');
    EXPECT_EQ(c.Spots[0].RepeatCount, 3);
}

TEST_F(CompoFileTest, SpotNames)
{
    struct Case
    {
        QString name;
        uint32_t storedBytes;
        QString readBack;
    };
    const QString longName = QString(300, QChar('x'));
    // 300 characters are saved as 260, that is 520 bytes. The mixed-script name is 14 UTF-16
    // units, stored as 28 bytes.
    const Case cases[] = {
        {"", 0, "Spot"}, // no record text: the new spot keeps its default name
        {longName, 520, longName.left(260)},
        {QString::fromUtf8("Żółć Привет 日本"), 28, QString::fromUtf8("Żółć Привет 日本")},
    };
    for (const Case &k : cases) {
        TComposition c;
        c.AddSpot();
        c.Spots[0].Name = k.name;
        const QString path = PathOf("names.tvxpx5");
        ASSERT_TRUE(c.SaveToFile(path));
        const QByteArray bytes = Read(path);
        // Offset 25 is the first byte after the header: the name's byte count.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 25), k.storedBytes) << k.name.toStdString();
        TComposition back;
        ASSERT_TRUE(LoadComposition(back, path));
        EXPECT_EQ(back.Spots[0].Name, k.readBack);
    }
}

TEST_F(CompoFileTest, OverlongNameRecordKeepsTheStreamInStep)
{
    const QString name = QString(300, QChar('n'));
    // A record of 600 name bytes: the load keeps 260 characters and must skip the other 80 units.
    // Otherwise the second spot's fields (number 1, repeat 9) would be read from the name.
    const QByteArray file = Header("TVXT-PX5-L", 2)
                                .Name(name)
                                .U16(0)
                                .U16(1)
                                .U8(0)
                                .U8(0)
                                .U8(0)
                                .U32(0)
                                .Name("Next")
                                .U16(1)
                                .U16(9)
                                .U8(1)
                                .U8(2)
                                .U8(3)
                                .U32(0)
                                .data;
    TComposition c;
    ASSERT_TRUE(LoadBytes(c, file));
    ASSERT_EQ(c.GetSpotCount(), 2);
    EXPECT_EQ(c.Spots[0].Name, name.left(260));
    EXPECT_EQ(c.Spots[1].Name, "Next");
    EXPECT_EQ(c.Spots[1].RepeatCount, 9);
}

TEST_F(CompoFileTest, FrameOfAnotherSizeIsKeptAsStoredAndReportedAsNotFitting)
{
    // Five pixel bytes where a 16 x 8 frame needs 384: the load keeps them, and PixelsFit reports
    // the mismatch.
    const QByteArray file = Header("TVXT-PX5-L", 1)
                                .Name("S")
                                .U16(0)
                                .U16(1)
                                .U8(0)
                                .U8(0)
                                .U8(0)
                                .U32(1)
                                .U8(0)
                                .U32(17)
                                .U32(5)
                                .Raw("12345")
                                .data;
    TComposition c;
    ASSERT_TRUE(LoadBytes(c, file));
    const TFrm &f = c.Spots[0].Frames[0];
    EXPECT_EQ(f.Pixels.size(), 5u);
    EXPECT_FALSE(f.PixelsFit(c.Size.PixelCount()));
}

TEST_F(CompoFileTest, FrameWithoutBytesSurvivesASave)
{
    // A frame with a pixel count of zero is saved back with a count of zero, so the file is
    // unchanged.
    const QByteArray file =
        Header("TVXT-PX5-L", 1).Name("S").U16(0).U16(1).U8(0).U8(0).U8(0).U32(1).U8(0).U32(17).U32(0).data;
    TComposition c;
    ASSERT_TRUE(LoadBytes(c, file));
    ASSERT_TRUE(c.SaveToFile(PathOf("empty frame.tvxpx5")));
    QFile saved(PathOf("empty frame.tvxpx5"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), file);
}

TEST_F(CompoFileTest, HeaderCheck)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool ok;
    };
    auto withLetter = [](char letter) {
        // Only the 25 header bytes are given, so ReadFileHeader must need nothing past the header.
        QByteArray b = TwoFrameFile().left(25);
        b[9] = letter;
        return b;
    };
    QByteArray badMode = TwoFrameFile();
    // Offset 10 is the mode byte, right after the identity.
    badMode[10] = 5;
    const Case cases[] = {
        {"letter K", withLetter('K'), true},
        {"letter L", withLetter('L'), true},
        {"letter Z", withLetter('Z'), true},
        {"foreign identity", QByteArray("TVXT-PX4-L") + TwoFrameFile().mid(10), false},
        {"empty", QByteArray(), false},
        {"cut in the identity", TwoFrameFile().left(9), false},
        {"cut in the size record", TwoFrameFile().left(20), false},
        {"unknown mode", badMode, false},
        {"negative width", Header("TVXT-PX5-L", 0).data.replace(13, 4, "\xff\xff\xff\xff"), false},
        {"pixels beyond any frame",
         TBytes().Raw("TVXT-PX5-L").U8(0).U8(ebtTVX8).U8(0).U32(0x7fffffff).U32(0x7fffffff).data, false},
        {"pixels across beyond range, none down",
         TBytes().Raw("TVXT-PX5-L").U8(0).U8(ebtTVX30).U8(0).U32(0x27000001).U32(0).data, false},
    };
    for (const Case &k : cases) {
        TSizeHelper size;
        uint8_t mode = 99;
        EXPECT_EQ(TComposition::ReadFileHeader(Write("h.tvxpx5", k.bytes), size, mode), k.ok) << k.what;
        // On failure the outputs keep their sentinel values: 99 and a default size show that
        // nothing was written into them.
        if (k.ok) {
            EXPECT_EQ(mode, ecmDaily) << k.what;
            EXPECT_EQ(size.PixelWidth, 16) << k.what;
        } else {
            EXPECT_EQ(mode, 99) << k.what;
            EXPECT_EQ(size, TSizeHelper()) << k.what;
        }
    }
    TSizeHelper size;
    uint8_t mode = 0;
    EXPECT_FALSE(TComposition::ReadFileHeader(PathOf("missing.tvxpx5"), size, mode));
}

TEST_F(CompoFileTest, EveryCutOfAValidFileFailsCleanly)
{
    const QByteArray file = TwoFrameFile();
    // Every prefix from empty to one byte short must fail, including those that hold the whole
    // header.
    for (qsizetype length = 0; length < file.size(); ++length) {
        const QByteArray cut = file.left(length);
        TComposition opened; // as after Open: the spots were removed before the load
        EXPECT_FALSE(LoadBytes(opened, cut)) << length;
        // A fresh composition's default spot "Spot 1" stays, without frames, so a failed load adds
        // no partial spot.
        ASSERT_EQ(opened.GetSpotCount(), 1) << length;
        EXPECT_EQ(opened.Spots[0].Name, "Spot 1");
        EXPECT_EQ(opened.Spots[0].GetFrameCount(), 0);

        TComposition merged;
        merged.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
        merged.AddSpot();
        merged.Spots[0].Name = "Mine";
        EXPECT_FALSE(LoadBytes(merged, cut)) << length;
        ASSERT_EQ(merged.GetSpotCount(), 1) << length;
        EXPECT_EQ(merged.Spots[0].Name, "Mine");
        // Mode stays automatic even when the cut comes after the header's mode byte: nothing read
        // is kept.
        EXPECT_EQ(merged.Mode, ecmAutomatic);
        EXPECT_EQ(merged.FormatVersion, 0);
    }
}

TEST_F(CompoFileTest, CountsBeyondTheFileFailWithoutAllocating)
{
    const QByteArray spot = TBytes().Name("S").U16(0).U16(1).U8(0).U8(0).U8(0).data;
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"spot count", Header("TVXT-PX5-L", 0xFFFFFFFFu).data},
        {"frame count", Header("TVXT-PX5-L", 1).Bytes(spot).U32(0xFFFFFFFFu).data},
        {"pixel count",
         Header("TVXT-PX5-L", 1).Bytes(spot).U32(1).U8(0).U32(17).U32(0xFFFFFFFFu).Raw("xy").data},
        {"name bytes", Header("TVXT-PX5-L", 1).U32(0xFFFFFFFFu).Raw("abcdefghijklmnop").data},
    };
    for (const auto &k : cases) {
        TComposition c;
        EXPECT_FALSE(LoadBytes(c, k.bytes)) << k.what;
        EXPECT_EQ(c.GetSpotCount(), 1) << k.what;
    }
}

TEST_F(CompoFileTest, ASpotOfMoreFramesThanASpotHoldsIsRefused)
{
    const QByteArray spot = TBytes().Name("S").U16(0).U16(1).U8(0).U8(0).U8(0).data;
    // Frames without pixels, so that the bytes are there for every count.
    const QByteArray emptyFrame = TBytes().U8(0).U32(17).U32(0).data;
    for (const uint32_t frames : {65535u, 65536u}) {
        TComposition c;
        const bool loaded = LoadBytes(
            c, Header("TVXT-PX5-L", 1).Bytes(spot).U32(frames).Bytes(emptyFrame.repeated(frames)).data);
        // 65535 frames is the most a spot takes; one more refuses the whole load, and the spot
        // gets no frames.
        EXPECT_EQ(loaded, frames == 65535u) << frames;
        EXPECT_EQ(c.GetSpotCount(), 1);
        EXPECT_EQ(c.Spots[0].GetFrameCount(), frames == 65535u ? 65535 : 0);
    }
}

TEST_F(CompoFileTest, MergeAppendsTheFileSpotsAndTakesItsMode)
{
    TComposition c;
    c.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
    c.AddSpot();
    c.Spots[0].Name = "Mine";
    ASSERT_TRUE(LoadBytes(c, TwoFrameFile()));
    ASSERT_EQ(c.GetSpotCount(), 2);
    EXPECT_EQ(c.Spots[0].Name, "Mine");
    EXPECT_EQ(c.Spots[1].Name, "Ab");
    // Numbers are taken as stored, so they repeat after a merge.
    EXPECT_EQ(c.Spots[1].Number, 0);
    EXPECT_EQ(c.Spots[1].Size, &c.Size);
    EXPECT_EQ(c.Mode, ecmDaily);
    EXPECT_FALSE(c.Changed);
}

TEST_F(CompoFileTest, SaveClearsTheChangeMarkersAndStoresTheName)
{
    TComposition c;
    BuildTwoFrameModel(c);
    // A spot with a frame is added and deleted, so SpotWithFramesDeleted can be checked after the
    // save.
    c.AddSpot();
    c.Spots[1].Frames.emplace_back(128, 17);
    ASSERT_TRUE(c.DeleteSpot(1));
    c.Spots[0].SetModified();
    ASSERT_TRUE(c.IsModified());
    const QString path = PathOf("saved.tvxpx5");
    ASSERT_TRUE(c.SaveToFile(path));
    EXPECT_EQ(c.FileName, path);
    EXPECT_FALSE(c.SpotWithFramesDeleted);
    EXPECT_FALSE(c.Changed);
    EXPECT_FALSE(c.Spots[0].IsModified());
    EXPECT_FALSE(c.IsModified());
}

TEST_F(CompoFileTest, FailedSaveKeepsTheOldFileAndTheMarkers)
{
    // Small frames go through the stream's buffer, large ones are written from where they are.
    for (const int framePixels : {128, 4096}) {
        SCOPED_TRACE(framePixels);
        TComposition c;
        BuildTwoFrameModel(c);
        const QString path = PathOf("kept.tvxpx5");
        ASSERT_TRUE(c.SaveToFile(path));
        const QByteArray old = Read(path);

        // Enough frames that the file passes the size limit set below.
        for (int i = 0; i < 3; ++i) {
            c.AddSpot();
            for (int f = 0; f < 100; ++f)
                c.Spots.back().Frames.emplace_back(framePixels, 17);
            c.Spots.back().SetModified();
        }
        c.SetMode(ecmWeekly);
        ASSERT_TRUE(c.Changed);

        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Writes past 64 KiB fail; the 300 added frames push the file beyond that.
        rlimit small = previous;
        small.rlim_cur = 64 * 1024;
        // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the
        // process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString reason;
        const bool saved = c.SaveToFile(path, &reason);
        // The limit and handler are restored before any expectation, so a failed check leaves
        // later tests unaffected.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(saved);
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(Read(path), old);
        // Only the kept file remains: a failed save leaves no other file behind in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.tvxpx5"});
        EXPECT_TRUE(c.Changed);
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(c.Spots[i].IsModified()) << i;

        const QString nowhere = PathOf("no-such-folder/x.tvxpx5");
        EXPECT_FALSE(c.SaveToFile(nowhere, &reason));
        // The reason is the system's error text; FileName keeps the last path that was saved.
        EXPECT_EQ(reason, "No such file or directory");
        EXPECT_EQ(c.FileName, path);
        EXPECT_TRUE(c.IsModified());
    }
}

TEST_F(CompoFileTest, AFullDiskKeepsTheOldFileAndNamesTheReason)
{
    TSmallDisk disk(PathOf("small"));
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    // Small frames go through the stream's buffer, large ones are written from where they are.
    for (const int framePixels : {128, 4096}) {
        SCOPED_TRACE(framePixels);
        TComposition c;
        BuildTwoFrameModel(c);
        const QString path = PathOf("small/kept.tvxpx5");
        ASSERT_TRUE(c.SaveToFile(path));
        const QByteArray old = Read(path);
        disk.Fill();
        c.AddSpot();
        for (int f = 0; f < 100; ++f)
            c.Spots.back().Frames.emplace_back(framePixels, 17);
        c.Spots.back().SetModified();
        QString reason;
        EXPECT_FALSE(c.SaveToFile(path, &reason));
        EXPECT_EQ(reason, "No space left on device");
        EXPECT_EQ(Read(path), old);
        EXPECT_TRUE(c.IsModified());
        // The filler is removed at the end of each round, so the next round's first save has room.
        QFile::remove(PathOf("small/filler"));
    }
}

TEST_F(CompoFileTest, NonLatinPathAndLargeFramesRoundTrip)
{
    TComposition c;
    c.SetDisplaySettings(2, 2, edtRectangleDouble, ebtTVX10); // 64 x 64 pixels, larger than any buffer
    c.AddSpot();
    for (int i = 0; i < 3; ++i) {
        c.Spots[0].Frames.emplace_back(c.Size.PixelCount(), 17 + i);
        // 4096 pixels at three bytes each make 12288 bytes per frame.
        c.Spots[0].Frames.back().Pixels = PatternPixels(c.Size.PixelCount() * 3, i);
    }
    const QString path = PathOf(QString::fromUtf8("Kompozycja żółć Привет 日本.tvxpx5"));
    ASSERT_TRUE(c.SaveToFile(path));
    TSizeHelper size;
    uint8_t mode = 9;
    ASSERT_TRUE(TComposition::ReadFileHeader(path, size, mode));
    EXPECT_EQ(size, c.Size);
    TComposition back;
    ASSERT_TRUE(LoadComposition(back, path));
    ASSERT_EQ(back.Spots[0].GetFrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Spots[0].Frames[i].Pixels, c.Spots[0].Frames[i].Pixels) << i;
        EXPECT_EQ(back.Spots[0].Frames[i].Time, uint32_t(17 + i));
    }

    // A file cut inside a frame, opened by name.
    const QString cut = Write("cut.tvxpx5", Read(path).left(30000));
    TComposition damaged;
    EXPECT_FALSE(LoadComposition(damaged, cut));
    // The default composition's single spot is all that remains after either failed load.
    EXPECT_EQ(damaged.GetSpotCount(), 1);
    EXPECT_FALSE(LoadComposition(damaged, PathOf("missing.tvxpx5")));
    EXPECT_EQ(damaged.GetSpotCount(), 1);
}

// Records each callback as text, in call order, so one comparison checks both content and order.
class TRecordingProgress : public ICompoLoadProgress
{
public:
    void SpotsCounted(uint32_t n) override { events << QString("spots %1").arg(n); }
    void SpotStarted(const TSpot &s, uint32_t n) override { events << SpotProgressText(s, n); }
    void FrameRead(uint32_t n) override { events << QString("frame %1").arg(n); }
    void SpotRead(uint32_t n) override { events << QString("spot %1").arg(n); }
    QStringList events;
};

TEST_F(CompoFileTest, ProgressFollowsTheFile)
{
    TComposition c;
    TRecordingProgress progress;
    ASSERT_TRUE(LoadComposition(c, Write("p.tvxpx5", TwoFrameFile()), &progress));
    EXPECT_EQ(progress.events,
              QStringList({"spots 1", "1 : Ab (klatek: 2)", "frame 1", "frame 2", "spot 1"}));

    TSpot last;
    last.Number = -1; // read as unsigned 16-bit
    last.Name = "%1";
    // The number is shown as its unsigned 16-bit value plus one: -1 becomes 65535 + 1 = 65536, and
    // 0 becomes 1 as for "Ab". A "%1" in the name is shown as it stands.
    EXPECT_EQ(SpotProgressText(last, 0), "65536 : %1 (klatek: 0)");
}
} // namespace
