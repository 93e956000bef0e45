#include "ui/logic/Ueffecttiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
constexpr int MsgTemperature = 221, MsgDate = 220, MsgTime = 219, MsgAnalogClock = 254, MsgAdvanced = 255;
constexpr int VariantTileGap = 4;

// A still: this header, little-endian, then the rows of 32-bit pixels as QImage holds them on
// this machine, top row first. It is made where it is used, beside the program. The picture
// file's size ties the still to the picture it was made from.
constexpr char StillMagic[8] = {'P', 'X', '5', 'S', 'T', 'I', 'L', '1'};
constexpr int MaxStillSide = 1024;
constexpr qint64 StillHeaderSize = 8 + 8 + 3 * 4; // magic, picture size, width, height, QImage format

bool StillFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

QImage ReadStill(const QString &stillFile, qint64 pictureSize)
{
    QFile file(stillFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    uchar raw[StillHeaderSize];
    if (file.read(reinterpret_cast<char *>(raw), StillHeaderSize) != StillHeaderSize ||
        std::memcmp(raw, StillMagic, sizeof StillMagic) != 0 || qFromLittleEndian<quint64>(raw + 8) != quint64(pictureSize))
        return {};
    const quint32 width = qFromLittleEndian<quint32>(raw + 16), height = qFromLittleEndian<quint32>(raw + 20);
    const auto format = QImage::Format(qFromLittleEndian<quint32>(raw + 24));
    if (width == 0 || height == 0 || width > MaxStillSide || height > MaxStillSide || !StillFormat(format) ||
        file.size() != StillHeaderSize + qint64(width) * height * 4)
        return {};
    // Rows of 32-bit pixels lie in a QImage without padding.
    QImage still(int(width), int(height), format);
    if (still.isNull() || file.read(reinterpret_cast<char *>(still.bits()), still.sizeInBytes()) != still.sizeInBytes())
        return {};
    return still;
}
} // namespace

const std::array<TSpecialTileSpec, SpecialTileCount> &SpecialTileSpecs()
{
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
    return QStringLiteral("eefFrmSpec-%1.gif").arg(kind + 1);
}

QString EffectTilePictureName(const QString &effectKey, int variant)
{
    return QStringLiteral("%1-%2.gif").arg(effectKey).arg(variant + 1);
}

QString TileStillFileName(const QString &pictureFile)
{
    return pictureFile + QStringLiteral(".still");
}

QImage ReadTileStill(const QString &pictureFile)
{
    const QFileInfo picture(pictureFile);
    return picture.exists() ? ReadStill(TileStillFileName(pictureFile), picture.size()) : QImage();
}

QImage ReadTilePicture(const QString &pictureFile)
{
    const QFileInfo picture(pictureFile);
    if (pictureFile.isEmpty() || !picture.exists())
        return {};
    QImage first = ReadStill(TileStillFileName(pictureFile), picture.size());
    if (first.isNull())
        first = QImageReader(pictureFile).read();
    return first;
}

bool WriteTileStill(const QString &pictureFile, const QImage &firstFrame, QString &error)
{
    const QFileInfo picture(pictureFile);
    if (!picture.exists()) {
        error = pictureFile + QStringLiteral(" does not exist");
        return false;
    }
    if (firstFrame.isNull() || firstFrame.width() > MaxStillSide || firstFrame.height() > MaxStillSide) {
        error = QStringLiteral("no first frame of a size a still can hold");
        return false;
    }
    const QImage frame = StillFormat(firstFrame.format()) ? firstFrame
                                                          : firstFrame.convertToFormat(QImage::Format_ARGB32);
    uchar raw[StillHeaderSize];
    std::memcpy(raw, StillMagic, sizeof StillMagic);
    qToLittleEndian<quint64>(quint64(picture.size()), raw + 8);
    qToLittleEndian<quint32>(quint32(frame.width()), raw + 16);
    qToLittleEndian<quint32>(quint32(frame.height()), raw + 20);
    qToLittleEndian<quint32>(quint32(frame.format()), raw + 24);
    QSaveFile file(TileStillFileName(pictureFile));
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(reinterpret_cast<const char *>(raw), StillHeaderSize) == StillHeaderSize &&
                    file.write(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes()) ==
                        frame.sizeInBytes();
    if (!ok || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

int DescriptionLineCount(const QString &description, int labelWidth, const std::function<int(const QString &)> &width)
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
    return lines * lineHeight + TileDescriptionTop + TileBottomMargin;
}

std::vector<std::vector<TTilePlace>> LayoutTileRows(const std::vector<std::vector<int>> &heights, int firstTop)
{
    std::vector<std::vector<TTilePlace>> rows;
    int top = firstTop;
    for (const std::vector<int> &row : heights) {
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
        top += height + VariantTileGap;
    }
    return places;
}
