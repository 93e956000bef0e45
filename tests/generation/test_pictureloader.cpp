#include "generation/Upictureloader.h"

#include "platform/TExifOrientation.h"
#include "platform/TJpegReader.h"
#include "platform/TPictureLayout.h"
#include "tests/support/TTestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF;

// 2 x 2 pixels: red, green / blue, white.
QImage Quad(QImage::Format format = QImage::Format_RGB32)
{
    QImage img(2, 2, format);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(0, 1, qRgb(0, 0, 255));
    img.setPixel(1, 1, qRgb(255, 255, 255));
    return img;
}

QByteArray Encode(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(img)) << format;
    return bytes;
}

// A GIF of two 2 x 2 frames; palette red, green, blue, white; index 3 of the first frame is
// transparent. The codes are 3 bits wide and each pixel follows a clear code, so the coder's
// table never grows.
QByteArray TwoFrameGif()
{
    QByteArray g("GIF89a");
    g += QByteArray::fromHex("0200020091"
                             "0000"); // 2 x 2, a global table of 4 colours
    g += QByteArray::fromHex("ff0000"
                             "00ff00"
                             "0000ff"
                             "ffffff");
    const auto frame = [&g](std::initializer_list<int> pixels, bool transparent) {
        if (transparent)
            g += QByteArray::fromHex("21f904"
                                     "01"
                                     "0000"
                                     "03"
                                     "00");
        g += QByteArray::fromHex("2c"
                                 "00000000"
                                 "02000200"
                                 "00"
                                 "02");
        std::vector<int> codes;
        for (int p : pixels) {
            codes.push_back(4);
            codes.push_back(p);
        }
        codes.push_back(5);
        QByteArray data;
        unsigned acc = 0, bits = 0;
        for (int c : codes) {
            acc |= unsigned(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data += char(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits)
            data += char(acc);
        g += char(data.size());
        g += data;
        g += char(0);
    };
    frame({0, 1, 2, 3}, true);
    frame({3, 3, 3, 3}, false);
    g += char(0x3B);
    return g;
}

class PictureLoader : public testing::Test
{
protected:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    bool Load(const QString &path)
    {
        TEffectImageOptions options;
        options.Path = path;
        return LoadPicture(target, options);
    }
    QTemporaryDir dir;
    TBitmap24 target;
};

// Within a JPEG's loss of a few levels a channel.
bool Near(uint32_t got, uint32_t want)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 24)
            return false;
    return true;
}
} // namespace

TEST_F(PictureLoader, EveryKindLoadsWithItsSizeAndPixels)
{
    QImage alpha = Quad(QImage::Format_ARGB32);
    alpha.setPixel(1, 1, qRgba(255, 255, 255, 0)); // transparent: black
    QImage indexed = Quad().convertToFormat(QImage::Format_Indexed8);
    struct TCase
    {
        QString name;
        QByteArray bytes;
        uint32_t lastPixel;
    };
    const std::vector<TCase> cases = {
        {"quad.bmp", Encode(Quad(), "bmp"), White},
        {"QUAD.BMP", Encode(Quad(), "bmp"), White},
        {"indexed.bmp", Encode(indexed, "bmp"), White},
        {"quad.png", Encode(alpha, "png"), 0},
        {"quad.ico", Encode(alpha, "ico"), 0},
        {"quad.gif", TwoFrameGif(), 0}, // the first frame only, its transparent pixel black
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(Load(Write(c.name, c.bytes)));
        ASSERT_EQ(target.Width(), 2);
        ASSERT_EQ(target.Height(), 2);
        EXPECT_EQ(target.Pixel(0, 0), Red);
        EXPECT_EQ(target.Pixel(1, 0), Green);
        EXPECT_EQ(target.Pixel(0, 1), Blue);
        EXPECT_EQ(target.Pixel(1, 1), c.lastPixel);
    }
}

TEST_F(PictureLoader, JpegDecodesThroughLibjpeg)
{
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    const QByteArray jpeg = Encode(img, "jpeg", 95);
    for (const QString name : {"a.jpg", "b.JPEG"}) {
        ASSERT_TRUE(Load(Write(name, jpeg))) << name.toStdString();
        ASSERT_EQ(target.Width(), 32);
        ASSERT_EQ(target.Height(), 16);
        EXPECT_TRUE(Near(target.Pixel(4, 8), Red)) << std::hex << target.Pixel(4, 8);
        EXPECT_TRUE(Near(target.Pixel(28, 8), Blue)) << std::hex << target.Pixel(28, 8);
    }
    ASSERT_TRUE(Load(Write("grey.jpg", Encode(img.convertToFormat(QImage::Format_Grayscale8), "jpeg"))));
    EXPECT_EQ(target.Width(), 32);
}

// Every failure leaves the target empty, whatever it held before.
TEST_F(PictureLoader, RefusesWhatItCannotRead)
{
    const QByteArray jpeg = Encode(Quad(), "jpeg");
    const QByteArray png = Encode(Quad(), "png");
    // Cut inside the picture data, so that the tables and the frame header are whole.
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
    const QByteArray noisyJpeg = Encode(noisy, "jpeg", 95);
    QImage wide(TBitmap24::MaxSide + 1, 1, QImage::Format_RGB32);
    wide.fill(0);
    // A few hundred bytes that declare 10880 x 11777 pixels (128 megapixels), each side allowed.
    QByteArray huge = jpeg;
    const qsizetype frame = huge.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    huge.replace(frame + 5, 4, QByteArray::fromHex("2e012a80"));
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"quad.jpe", jpeg},
        {"quad.txt", png},
        {"noextension", png},
        {"png-inside.jpg", png},
        {"jpeg-inside.png", jpeg},
        {"truncated.jpg", noisyJpeg.left(noisyJpeg.size() * 3 / 4)},
        {"header-only.jpg", jpeg.left(20)},
        {"garbage.png", QByteArray(64, 'x')},
        {"truncated.png", png.left(png.size() - 20)},
        {"truncated.gif", TwoFrameGif().left(30)},
        {"empty.bmp", QByteArray()},
        {"wide.png", Encode(wide, "png")},
        {"wide.jpg", Encode(wide, "jpeg")},
        {"huge.jpg", huge},
    };
    for (const auto &[name, bytes] : cases) {
        target.Resize(4, 4);
        EXPECT_FALSE(Load(Write(name, bytes))) << name.toStdString();
        EXPECT_TRUE(target.IsEmpty()) << name.toStdString();
    }
    EXPECT_FALSE(Load(dir.filePath("missing.png")));
}

namespace {
QByteArray JudgedFile(const QString &name)
{
    const QByteArray bytes = JudgedPicture(name);
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes;
}

// Rows as a judge decodes them: a line a row, pixels as red, green, blue in hex, left to right.
::testing::AssertionResult HasRows(const TBitmap24 &picture, const QString &rowsFile)
{
    const QList<QByteArray> rows = JudgedFile(rowsFile).trimmed().split('\n');
    if (picture.Height() != rows.size())
        return ::testing::AssertionFailure() << picture.Height() << " rows, the judge " << rows.size();
    for (int y = 0; y < rows.size(); ++y) {
        const QList<QByteArray> pixels = rows[y].trimmed().split(' ');
        if (picture.Width() != pixels.size())
            return ::testing::AssertionFailure()
                   << picture.Width() << " columns, the judge " << pixels.size();
        for (int x = 0; x < pixels.size(); ++x) {
            const uint32_t rgb = pixels[x].toUInt(nullptr, 16);
            const uint32_t want = (rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
            if (picture.Pixel(x, y) != want)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") " << std::hex
                                                     << picture.Pixel(x, y) << ", the judge " << want;
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// Pictures as independent decoders take them. The files: BMPs of one 5 x 3 picture stored from
// the top row down (a negative height; 24 and 32 bits written by Pillow, 8 bits by its palette,
// a 124-byte header by ImageMagick, their rows turned over), a run-length coded BMP written by
// ImageMagick, and GIFs written by Pillow and by ImageMagick. Each loads with the rows Pillow
// decodes (ImageMagick decodes the same). Cut short inside its pixels, at the points below, each
// is refused as damaged, as both judges refuse it, rather than loaded with rows made up or black;
// so is the first with a header that says 10000 x 10000 pixels.
TEST_F(PictureLoader, PicturesLoadAsIndependentDecodersTakeThemAndCutOnesAreRefused)
{
    struct TCase
    {
        const char *File, *Rows;
        std::vector<int> Cuts; // lengths the file is cut to
    };
    const TCase cases[] = {
        {"topdown24.bmp", "topdown.rows", {55, 78, 100}},
        {"topdown32.bmp", "topdown.rows", {55, 84, 113}},
        {"topdown8.bmp", "topdown.rows", {60, 1079, 1090, 1098}}, // in the colour table, in the pixels
        {"topdown24v5.bmp", "topdown.rows", {139, 162, 184}},
        {"rle8.bmp", "rle8.rows", {1079, 1175, 1264}},
        {"pillow.gif", "gif.rows", {102, 205, 307}},
        {"magick.gif", "gif.rows", {87, 175, 262}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = JudgedFile(c.File);
        ASSERT_TRUE(Load(Write(c.File, bytes)));
        EXPECT_TRUE(HasRows(target, c.Rows));
        for (const int cut : c.Cuts) {
            target.Resize(4, 4);
            EXPECT_FALSE(Load(Write(QStringLiteral("cut%1-").arg(cut) + c.File, bytes.left(cut)))) << cut;
            EXPECT_TRUE(target.IsEmpty());
        }
    }
    // The 102 bytes of the first, its header saying 10000 x 10000 pixels.
    QByteArray huge = JudgedFile("topdown24.bmp");
    huge.replace(18, 8,
                 QByteArray::fromHex("10270000"
                                     "10270000"));
    EXPECT_FALSE(Load(Write("huge.bmp", huge)));
}

// A file that ends before its pixels is known to from its length and structure, before a picture
// of its size is made: the 102 bytes of a BMP that declares 10000 x 10000 pixels, coded data that
// ends before the picture's last pixel.
TEST(PictureLayout, FilesThatEndBeforeTheirPixelsAreKnownFromTheirBytes)
{
    const QByteArray topDown = JudgedFile("topdown24.bmp");
    const auto bmp = [](const QByteArray &b) {
        TBmpLayout layout;
        const bool read =
            ReadBmpLayout(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()), layout);
        return std::tuple(read, layout.Width, layout.Height, layout.TopDown, layout.Whole);
    };
    EXPECT_EQ(bmp(topDown), std::tuple(true, 5, 3, true, true));
    QByteArray huge = topDown;
    huge.replace(18, 8,
                 QByteArray::fromHex("10270000"
                                     "10270000"));
    EXPECT_EQ(bmp(huge), std::tuple(true, 10000, 10000, false, false));
    QByteArray farData = topDown;
    farData.replace(10, 4, QByteArray::fromHex("00000100")); // the pixels said to start past the end
    EXPECT_EQ(bmp(farData), std::tuple(true, 5, 3, true, false));
    // A run-length coded file ends where its picture does; one with a jump past its rows is whole too.
    const QByteArray rle = JudgedFile("rle8.bmp");
    EXPECT_EQ(bmp(rle), std::tuple(true, 20, 12, false, true));
    QByteArray jumps = rle.left(1078) + QByteArray::fromHex("0002"
                                                            "0014"
                                                            "0001");
    EXPECT_EQ(bmp(jumps), std::tuple(true, 20, 12, false, true));
    EXPECT_EQ(bmp(rle.left(1078) + QByteArray::fromHex("0200"
                                                       "0000")),
              std::tuple(true, 20, 12, false, false));
    // The header forms the toolkit's reader takes, and none else (a 56-byte header it misreads).
    QByteArray v3 = topDown;
    v3[14] = 56;
    EXPECT_FALSE(std::get<0>(bmp(v3)));
    EXPECT_FALSE(std::get<0>(bmp(topDown.left(30))));

    // A GIF of 2 x 2 pixels, its codes 3 bits wide, a clear code before each pixel.
    const auto gif = [](std::initializer_list<int> codes) {
        QByteArray g = QByteArray("GIF89a") + QByteArray::fromHex("0200020091"
                                                                  "0000"
                                                                  "ff000000ff000000ffffffff");
        g += QByteArray::fromHex("2c"
                                 "00000000"
                                 "02000200"
                                 "00"
                                 "02");
        QByteArray data;
        unsigned acc = 0, bits = 0;
        for (int c : codes) {
            acc |= unsigned(c) << bits;
            for (bits += 3; bits >= 8; bits -= 8, acc >>= 8)
                data += char(acc & 0xFF);
        }
        if (bits)
            data += char(acc);
        return g + char(data.size()) + data + char(0) + char(0x3B);
    };
    const auto whole = [](const QByteArray &g) {
        return GifHoldsFirstPicture(reinterpret_cast<const uint8_t *>(g.constData()), size_t(g.size()));
    };
    EXPECT_TRUE(whole(gif({4, 0, 4, 1, 4, 2, 4, 3, 5})));
    EXPECT_TRUE(whole(gif({4, 0, 4, 1, 4, 2, 4, 3}))) << "no end code, all four pixels";
    EXPECT_FALSE(whole(gif({4, 0, 4, 1, 4, 2, 5}))) << "three pixels, then the end";
    EXPECT_FALSE(whole(gif({4, 0, 4, 1, 4, 2, 4, 3, 5}).left(37))) << "cut in the coded data";
    EXPECT_FALSE(whole(gif({}).left(32))) << "cut before the picture";
    for (const char *name : {"pillow.gif", "magick.gif"})
        EXPECT_TRUE(whole(JudgedFile(name))) << name;
}

// Pictures up to the program's own limits load in each kind the toolkit reads, however much room
// its decoder takes for them; one past a limit is refused. The largest: 16384 x 6103 pixels.
TEST_F(PictureLoader, PicturesUpToTheLimitsLoadAndOnePastIsRefused)
{
    constexpr int W = TBitmap24::MaxSide, H = int(TBitmap24::MaxPicturePixels / TBitmap24::MaxSide);
    constexpr uint32_t Black = 0;
    struct TCase
    {
        QString name;
        int width, height;
        // Three pixels: bottom left, top right, bottom right.
        uint32_t bottomLeft, topRight, bottomRight;
    };
    // Each needs more room than the toolkit's readers allow by default (128 MB). One is of the
    // largest size: the room follows from the size alone, and so large a picture is slow to load
    // in a test build.
    const std::vector<TCase> cases = {
        {"largest.png", W, H, Red, Blue, Blue},
        {"photo.bmp", 7000, 5000, Black, Blue, Black},
        {"photo.gif", 7000, 5000, Red, Red, Green},
    };
    const auto write = [&](const QString &name, int width, int height) {
        const QString path = dir.filePath(name);
        if (name.endsWith(".bmp"))
            EXPECT_TRUE(WriteLargeBmp(path, width, height));
        else
            Write(name, name.endsWith(".png") ? LargePng(width, height) : LargeGif(width, height));
        return path;
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = write(c.name, c.width, c.height);
        ASSERT_TRUE(Load(path));
        ASSERT_EQ(target.Width(), c.width);
        ASSERT_EQ(target.Height(), c.height);
        EXPECT_EQ(target.Pixel(0, 0), Red);
        EXPECT_EQ(target.Pixel(0, c.height - 1), c.bottomLeft);
        EXPECT_EQ(target.Pixel(c.width - 1, 0), c.topRight);
        EXPECT_EQ(target.Pixel(c.width - 1, c.height - 1), c.bottomRight);
        target.Clear();
        QFile::remove(path);
    }
    for (const QString kind : {"png", "bmp", "gif"})
        for (const QSize past : {QSize(W, H + 1), QSize(W + 1, 1)}) {
            const QString name = QStringLiteral("past%1x%2.").arg(past.width()).arg(past.height()) + kind;
            target.Resize(4, 4);
            EXPECT_FALSE(Load(write(name, past.width(), past.height()))) << name.toStdString();
            EXPECT_TRUE(target.IsEmpty()) << name.toStdString();
        }
}

// A photo is drawn as its orientation tag says, in frames and previews alike. The picture, as
// stored: 64 x 32 of four quarters, red and green above, blue and white below.
TEST_F(PictureLoader, PicturesAreTurnedAsTheirOrientationSays)
{
    QImage stored(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            stored.setPixel(x, y,
                            y < 16 ? (x < 32 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                   : (x < 32 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    const QByteArray jpeg = Encode(stored, "jpeg", 95), png = Encode(stored, "png");
    struct TCase
    {
        int orientation;
        // The quarters as shown: top left, top right, bottom left, bottom right.
        uint32_t quarters[4];
    };
    const std::vector<TCase> cases = {
        {1, {Red, Green, Blue, White}}, {2, {Green, Red, White, Blue}}, // mirrored
        {3, {White, Blue, Green, Red}}, {4, {Blue, White, Red, Green}}, // turned half round, flipped
        {5, {Red, Blue, Green, White}},                                 // mirrored along the diagonal
        {6, {Blue, Red, White, Green}},                                 // a quarter clockwise
        {7, {White, Green, Blue, Red}},                                 // along the other diagonal
        {8, {Green, White, Red, Blue}},                                 // a quarter anticlockwise
        {0, {Red, Green, Blue, White}}, {9, {Red, Green, Blue, White}}, // not an orientation
    };
    const auto quartersOf = [](const TBitmap24 &b, const uint32_t(&want)[4]) {
        const int w = b.Width(), h = b.Height();
        const uint32_t got[4] = {b.Pixel(w / 4, h / 4), b.Pixel(w * 3 / 4, h / 4), b.Pixel(w / 4, h * 3 / 4),
                                 b.Pixel(w * 3 / 4, h * 3 / 4)};
        for (int i = 0; i < 4; ++i)
            if (!Near(got[i], want[i]))
                return ::testing::AssertionFailure() << "quarter " << i << ": " << std::hex << got[i];
        return ::testing::AssertionSuccess();
    };
    for (const TCase &c : cases) {
        const std::pair<QString, QByteArray> files[] = {
            {"-II.jpg", WithExifOrientation(jpeg, c.orientation, false)},
            {"-MM.jpg", WithExifOrientation(jpeg, c.orientation, true)},
            {".png", WithPngOrientation(png, c.orientation)},
        };
        for (const auto &[kind, bytes] : files) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << kind.toStdString());
            const QString path = Write(QStringLiteral("photo%1").arg(c.orientation) + kind, bytes);
            const bool turned = c.orientation >= 5 && c.orientation <= 8;
            const QSize upright = turned ? QSize(32, 64) : QSize(64, 32);
            ASSERT_TRUE(Load(path));
            EXPECT_EQ(QSize(target.Width(), target.Height()), upright);
            EXPECT_TRUE(quartersOf(target, c.quarters));
            // The preview shows the same and tells the upright size; a JPEG preview is decoded
            // at a quarter of the size.
            TBitmap24 preview;
            QSize size;
            ASSERT_TRUE(LoadPreviewPicture(preview, path, QSize(16, 16), size));
            EXPECT_EQ(size, upright);
            EXPECT_EQ(QSize(preview.Width(), preview.Height()), upright / (kind.endsWith(".jpg") ? 4 : 1));
            EXPECT_TRUE(quartersOf(preview, c.quarters));
        }
    }
}

// The orientation is read from the markers or chunks before the picture data, each within its
// own length; damaged or hostile EXIF data leaves the picture as stored.
TEST(OrientationTags, ReadWithinTheFileAndOtherwiseAsStored)
{
    const QByteArray jpeg = Encode(Quad(), "jpeg");
    const QByteArray turned = WithExifOrientation(jpeg, 6, true);
    const qsizetype tiff = turned.indexOf("MM");
    const auto patched = [&](qsizetype at, const QByteArray &bytes) {
        QByteArray b = turned;
        b.replace(tiff + at, bytes.size(), bytes);
        return b;
    };
    const QByteArray xmp = QByteArray::fromHex("ffe10009") + "http:/x";
    const QByteArray png = Encode(Quad(), "png"), turnedPng = WithPngOrientation(png, 6);
    const qsizetype exifChunk = turnedPng.indexOf("eXIf") - 4;
    const QByteArray exif = turnedPng.mid(exifChunk, turnedPng.size() - png.size());
    struct TCase
    {
        const char *name;
        bool png;
        QByteArray bytes;
        int orientation;
    };
    const std::vector<TCase> cases = {
        {"turned", false, turned, 6},
        {"after another APP1", false, jpeg.left(2) + xmp + turned.mid(2), 6},
        {"none", false, jpeg, 1},
        {"cut in the segment", false, turned.left(tiff + 20), 1},
        {"segment longer than the file", false, patched(-8, QByteArray::fromHex("ffff")), 1},
        {"directory past the end", false, patched(4, QByteArray::fromHex("7ffffff0")), 1},
        {"more entries than the segment holds", false,
         patched(8, QByteArray::fromHex("ffff")).replace(tiff + 22, 2, QByteArray::fromHex("0113")), 1},
        {"not a short", false, patched(24, QByteArray::fromHex("0004")), 1},
        {"no byte order", false, patched(0, "XX"), 1},
        {"not TIFF", false, patched(2, QByteArray::fromHex("002b")), 1},
        {"after the picture data", false,
         jpeg.left(jpeg.indexOf("\xFF\xDA")) + jpeg.mid(jpeg.indexOf("\xFF\xDA"), 4) +
             turned.mid(2, tiff + 30),
         1},
        {"no start marker", false, turned.mid(2), 1},
        {"empty", false, QByteArray(), 1},
        {"turned PNG", true, turnedPng, 6},
        {"PNG without", true, png, 1},
        {"PNG chunk longer than the file", true,
         QByteArray(turnedPng).replace(exifChunk, 4, QByteArray::fromHex("7ffffff0")), 1},
        {"PNG cut in the chunk", true, turnedPng.left(exifChunk + 20), 1},
        {"PNG after the picture data", true, png.left(png.size() - 12) + exif + png.right(12), 1},
        {"not a PNG", true, turnedPng.mid(1), 1},
    };
    for (const TCase &c : cases) {
        const auto *data = reinterpret_cast<const uint8_t *>(c.bytes.constData());
        const size_t size = size_t(c.bytes.size());
        EXPECT_EQ(c.png ? ReadPngOrientation(data, size) : ReadJpegOrientation(data, size), c.orientation)
            << c.name;
    }
}

TEST(JpegScale, SmallestScaleThatStillFills)
{
    struct TCase
    {
        int width, height, minWidth, minHeight, numerator;
    };
    for (const TCase c :
         {TCase{4000, 3000, 400, 300, 1}, TCase{4000, 3000, 501, 300, 2}, TCase{4000, 3000, 500, 376, 2},
          TCase{4000, 3000, 3500, 2000, 7}, TCase{4000, 3000, 3501, 2000, 8}, TCase{100, 50, 400, 300, 8},
          TCase{9, 9, 3, 3, 2}, TCase{4000, 3000, 0, 0, 1}})
        EXPECT_EQ(JpegScaleFor(c.width, c.height, c.minWidth, c.minHeight), c.numerator)
            << c.width << "x" << c.height << " for " << c.minWidth << "x" << c.minHeight;
}

// A preview decodes only what it shows, reports the picture's own size and draws the same
// picture; a full decode is what it always was.
TEST_F(PictureLoader, PreviewDecodesAtTheScaleItShows)
{
    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 400; ++y)
        for (int x = 400; x < 800; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    const QString path = Write("big.jpg", Encode(img, "jpeg", 95));
    TBitmap24 preview;
    QSize size;
    ASSERT_TRUE(LoadPreviewPicture(preview, path, QSize(200, 200), size));
    EXPECT_EQ(size, QSize(800, 400));
    EXPECT_EQ(preview.Width(), 200) << "a quarter scale fills 200 x 100";
    EXPECT_EQ(preview.Height(), 100);
    EXPECT_TRUE(Near(preview.Pixel(20, 50), Red));
    EXPECT_TRUE(Near(preview.Pixel(180, 50), Blue));

    ASSERT_TRUE(Load(path));
    EXPECT_EQ(target.Width(), 800);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    TBitmap24 whole;
    ASSERT_TRUE(ReadJpegScaled(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()),
                               800, 400, whole));
    EXPECT_EQ(whole, target);

    // Other kinds load whole; what does not load leaves nothing and no size.
    ASSERT_TRUE(LoadPreviewPicture(preview, Write("quad.png", Encode(Quad(), "png")), QSize(200, 200), size));
    EXPECT_EQ(size, QSize(2, 2));
    EXPECT_EQ(preview.Width(), 2);
    size = QSize(7, 7);
    for (const auto &[name, bytes] :
         std::vector<std::pair<QString, QByteArray>>{{"cut.jpg", Encode(img, "jpeg").left(600)},
                                                     {"garbage.jpg", QByteArray(64, 'x')},
                                                     {"x.txt", "x"}}) {
        EXPECT_FALSE(LoadPreviewPicture(preview, Write(name, bytes), QSize(200, 200), size))
            << name.toStdString();
        EXPECT_TRUE(preview.IsEmpty());
        EXPECT_EQ(size, QSize(7, 7));
    }
}

TEST(PictureResources, LogosLoadByNameAndAMissingNameChangesNothing)
{
    for (const char *name : {"ID_SWF_LOGO", "ID_VIDEO_LOGO"}) {
        TBitmap24 logo;
        ASSERT_TRUE(LoadJpegResource(logo, name)) << name;
        EXPECT_EQ(logo.Width(), 128);
        EXPECT_EQ(logo.Height(), 64);
    }
    TBitmap24 kept(3, 3);
    kept.Fill(0x010203);
    const TBitmap24 before = kept;
    EXPECT_FALSE(LoadJpegResource(kept, "ID_NO_SUCH_PICTURE"));
    EXPECT_EQ(kept, before);
}
