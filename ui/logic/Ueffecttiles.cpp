/*
 * Names, lays out and loads the pictures of the effect chooser's tiles. A tile's picture is read
 * first from its still, which is a raw copy of the picture's first frame that WriteTileStill
 * leaves beside it. When the still fails any check, the picture itself is decoded. The still's
 * header records the picture file's size, so a picture whose size has changed no longer matches
 * its still. The row and column layout turns each tile's description height, from
 * DescriptionLineCount and TileHeight, into rectangles.
 */
#include "ui/logic/Ueffecttiles.h"

#include "platform/TSafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
constexpr int MsgTemperature = 221, MsgDate = 220, MsgTime = 219, MsgAnalogClock = 254, MsgAdvanced = 255;
constexpr int VariantTileGap = 4;

// A still: this header, then the rows of 32-bit pixels as QImage holds them, top row first, all
// little-endian. Stills are written and read only where the machine's words are little-endian:
// elsewhere the tiles decode their pictures. The picture file's size ties the still to the
// picture it was made from.
constexpr bool StillsReadable = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
constexpr char StillMagic[8] = {'P', 'X', '5', 'S', 'T', 'I', 'L', '2'};
constexpr int MaxStillSide = 1024;
// 32 bytes. The magic sits at 0 and the picture size at 8, followed by four 32-bit fields at 16,
// 20, 24 and 28; ReadStill and WriteTileStill both use these offsets.
constexpr qint64 StillHeaderSize = 8 + 8 + 4 * 4; // magic, picture size, width, height, QImage format, scale

bool StillFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Any mismatch gives a null still, so the caller falls back to decoding. Every header field is
// checked before the pixel buffer is allocated.
TTileStill ReadStill(const QString &stillFile, qint64 pictureSize)
{
    if (!StillsReadable)
        return {};
    QFile file(stillFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    uchar raw[StillHeaderSize];
    if (file.read(reinterpret_cast<char *>(raw), StillHeaderSize) != StillHeaderSize ||
        std::memcmp(raw, StillMagic, sizeof StillMagic) != 0 ||
        qFromLittleEndian<quint64>(raw + 8) != quint64(pictureSize))
        return {};
    const quint32 width = qFromLittleEndian<quint32>(raw + 16), height = qFromLittleEndian<quint32>(raw + 20);
    const auto format = QImage::Format(qFromLittleEndian<quint32>(raw + 24));
    const quint32 scale = qFromLittleEndian<quint32>(raw + 28);
    // The scale must be 1 or 2 and each shown side at most 1024. The file must hold exactly the
    // header plus width x height 32-bit pixels, so a truncated or padded file is refused. Example:
    // a 75 x 40 still needs 32 + 12000 bytes.
    if ((scale != 1 && scale != 2) || width == 0 || height == 0 || width * scale > MaxStillSide ||
        height * scale > MaxStillSide || !StillFormat(format) ||
        file.size() != StillHeaderSize + qint64(width) * height * 4)
        return {};
    // Rows of 32-bit pixels lie in a QImage without padding.
    QImage pixels(int(width), int(height), format);
    // isNull catches an image that could not be allocated. The read then fills the image's buffer
    // directly, which relies on the unpadded 32-bit rows.
    if (pixels.isNull() ||
        file.read(reinterpret_cast<char *>(pixels.bits()), pixels.sizeInBytes()) != pixels.sizeInBytes())
        return {};
    return {std::move(pixels), int(scale)};
}

// Whether every 2 x 2 block of the frame is of one colour.
bool InBlocksOfTwo(const QImage &frame)
{
    // A side of odd length cannot be split into blocks. The rows are compared as 32-bit words,
    // which holds for the formats StillFormat accepts; WriteTileStill converts to one of them
    // before calling.
    if (frame.width() % 2 || frame.height() % 2)
        return false;
    for (int y = 0; y < frame.height(); y += 2) {
        const auto *top = reinterpret_cast<const quint32 *>(frame.constScanLine(y));
        const auto *bottom = reinterpret_cast<const quint32 *>(frame.constScanLine(y + 1));
        for (int x = 0; x < frame.width(); x += 2)
            if (top[x + 1] != top[x] || bottom[x] != top[x] || bottom[x + 1] != top[x])
                return false;
    }
    return true;
}
} // namespace

const std::array<TSpecialTileSpec, SpecialTileCount> &SpecialTileSpecs()
{
    // Each special tile sits 150 pixels, one tile width, to the right of the one before, starting
    // at 4. The advanced tile is twice as wide.
    static const std::array<TSpecialTileSpec, SpecialTileCount> specs = {{
        {"FRMES01", estkTemperature, MsgTemperature, 4, 150},
        {"FRMES02", estkDate, MsgDate, 154, 150},
        {"FRMES03", estkTime, MsgTime, 304, 150},
        {"FRMES04", estkAnalogClock, MsgAnalogClock, 454, 150},
        {"FRMES05", estkAdvanced, MsgAdvanced, 604, 300},
    }};
    return specs;
}

QString CatalogueTileName(int effect, int variant)
{
    return QStringLiteral("FRM%1%2").arg(effect).arg(variant);
}

QString VariantTileName(int variant)
{
    return QStringLiteral("FRM%1").arg(variant);
}

QString SpecialTilePictureName(int kind)
{
    // Kinds count from 0 but picture files from 1, so estkTime (2) reads eefFrmSpec-3.gif.
    return QStringLiteral("eefFrmSpec-%1.gif").arg(kind + 1);
}

QString EffectTilePictureName(const QString &effectKey, int variant)
{
    // Variant 0 maps to "<key>-1.gif".
    return QStringLiteral("%1-%2.gif").arg(effectKey).arg(variant + 1);
}

QString TileStillFileName(const QString &pictureFile)
{
    return pictureFile + QStringLiteral(".still");
}

QImage TTileStill::Shown() const
{
    // Scale 2 doubles both sides back to the size the frame had before it was halved.
    return Scale == 1 ? Pixels : Pixels.scaled(Pixels.size() * Scale);
}

TTileStill ReadTileStill(const QString &pictureFile)
{
    const QFileInfo picture(pictureFile);
    // A missing picture gives a null still, because there is no size for the still's header to
    // match.
    return picture.exists() ? ReadStill(TileStillFileName(pictureFile), picture.size()) : TTileStill();
}

TTileStill ReadTilePicture(const QString &pictureFile)
{
    const QFileInfo picture(pictureFile);
    if (pictureFile.isEmpty() || !picture.exists())
        return {};
    TTileStill first = ReadStill(TileStillFileName(pictureFile), picture.size());
    if (first.IsNull())
        first = {QImageReader(pictureFile).read(), 1};
    return first;
}

bool WriteTileStill(const QString &pictureFile, const QImage &firstFrame, QString &error)
{
    const QFileInfo picture(pictureFile);
    if (!picture.exists()) {
        error = pictureFile + QStringLiteral(" does not exist");
        return false;
    }
    // Checked at full size, before any halving, so a frame larger than a still can hold is refused
    // even if halving would have made it fit.
    if (firstFrame.isNull() || firstFrame.width() > MaxStillSide || firstFrame.height() > MaxStillSide) {
        error = QStringLiteral("no first frame of a size a still can hold");
        return false;
    }
    // On these machines a still would never be read back, so any still from before is removed and
    // the call still succeeds.
    if (!StillsReadable) {
        QFile::remove(TileStillFileName(pictureFile));
        return true;
    }
    // Other formats are converted to ARGB32, so every still holds the 32-bit pixels that
    // ReadStill's format check accepts.
    QImage frame =
        StillFormat(firstFrame.format()) ? firstFrame : firstFrame.convertToFormat(QImage::Format_ARGB32);
    // Half the pixels to read when they come in blocks: the tile shows each one doubled.
    const int scale = InBlocksOfTwo(frame) ? 2 : 1;
    // Example: a 200 x 100 frame made of 2 x 2 blocks is stored as 100 x 50 with scale 2, and
    // Shown gives back 200 x 100.
    if (scale == 2)
        frame = frame.scaled(frame.size() / 2);
    uchar raw[StillHeaderSize];
    std::memcpy(raw, StillMagic, sizeof StillMagic);
    // The size of the picture file, not of the frame, ties the still to its source.
    qToLittleEndian<quint64>(quint64(picture.size()), raw + 8);
    qToLittleEndian<quint32>(quint32(frame.width()), raw + 16);
    qToLittleEndian<quint32>(quint32(frame.height()), raw + 20);
    qToLittleEndian<quint32>(quint32(frame.format()), raw + 24);
    qToLittleEndian<quint32>(quint32(scale), raw + 28);
    // The still is replaced only when the header, the pixels and Commit all succeed; otherwise the
    // reason comes from the file.
    TSafeFile file(TileStillFileName(pictureFile));
    if (file.Open() && file.write(reinterpret_cast<const char *>(raw), StillHeaderSize) == StillHeaderSize &&
        file.write(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes()) ==
            frame.sizeInBytes() &&
        file.Commit())
        return true;
    error = file.Error();
    return false;
}

int DescriptionLineCount(const QString &description, int labelWidth,
                         const std::function<int(const QString &)> &width)
{
    int lines = 1, sum = 0;
    const int blank = width(QStringLiteral(" "));
    for (const QString &word : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int w = width(word) + blank;
        sum += w;
        if (sum >= labelWidth) {
            ++lines;
            sum = w;
        }
    }
    return lines;
}

int TileHeight(int lines, int lineHeight)
{
    // Example: 3 lines of 15 pixels give 45 + 94 + 10 = 149.
    return lines * lineHeight + TileDescriptionTop + TileBottomMargin;
}

std::vector<std::vector<TTilePlace>> LayoutTileRows(const std::vector<std::vector<int>> &heights,
                                                    int firstTop)
{
    std::vector<std::vector<TTilePlace>> rows;
    int top = firstTop;
    for (const std::vector<int> &row : heights) {
        // An empty row still takes its place in the result but adds no height.
        const int height = row.empty() ? 0 : *std::max_element(row.begin(), row.end());
        std::vector<TTilePlace> places;
        for (size_t v = 0; v < row.size(); ++v)
            places.push_back({TileLeft + TileWidth * int(v), top, TileWidth, height});
        rows.push_back(std::move(places));
        top += height;
    }
    return rows;
}

std::vector<TTilePlace> LayoutVariantTiles(const std::vector<int> &heights, int width)
{
    std::vector<TTilePlace> places;
    int top = TileTop;
    for (const int height : heights) {
        places.push_back({0, top, width, height});
        // Example: heights 100 and 120 put the tiles' tops at 4 and 108.
        top += height + VariantTileGap;
    }
    return places;
}
