// Draws the image lists' SVG icons ahead, each at the size of its list, and the small list's flags
// and console marks, takes the Fusion style's toolbar extension chevrons at each of their sizes
// and reads the preview's grid sheet, into a C++ source of pixels (see core/forms/Udrawnicons.h).
//
// px5_icongen <output .cpp> <resources folder> <list folder>=<width>x<height>...

#include "core/forms/Udrawnicons.h"
#include "core/forms/Ulistpictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <cstdio>
#include <memory>

namespace {
struct TEntry
{
    QString Path;
    QSize Size;
    QImage Picture;
};

bool ParseList(const QString &argument, QString &folder, QSize &size)
{
    const int eq = int(argument.indexOf(QLatin1Char('=')));
    const QStringList wh = argument.mid(eq + 1).split(QLatin1Char('x'));
    bool w = false, h = false;
    if (eq <= 0 || wh.size() != 2)
        return false;
    folder = argument.left(eq);
    size = QSize(wh[0].toInt(&w), wh[1].toInt(&h));
    return w && h && !size.isEmpty();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: px5_icongen <output .cpp> <resources folder> <list folder>=<w>x<h>...\n");
        return 2;
    }
    std::vector<TEntry> entries;
    for (int a = 3; a < int(args.size()); ++a) {
        QString folder;
        QSize size;
        if (!ParseList(args[a], folder, size)) {
            std::fprintf(stderr, "px5_icongen: bad list %s\n", qPrintable(args[a]));
            return 2;
        }
        const QDir dir(QDir(args[2]).filePath(QStringLiteral("icons/") + folder));
        // The names the image list takes: "<index>.svg".
        for (const QString &name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
            bool number = false;
            name.chopped(4).toInt(&number);
            if (!number)
                continue;
            QSvgRenderer renderer(dir.filePath(name));
            if (!renderer.isValid()) {
                std::fprintf(stderr, "px5_icongen: cannot read %s\n", qPrintable(dir.filePath(name)));
                return 1;
            }
            entries.push_back({folder + QLatin1Char('/') + name, size,
                               DrawSvgPicture(renderer, size)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied)});
        }
    }

    const QSize small(SmallListSide, SmallListSide);
    for (const char *code : FlagCodes)
        entries.push_back({QString::fromLatin1(LanguageFlagName(QLatin1String(code))), small,
                           DrawLanguageFlag(QLatin1String(code), small).toImage()});
    for (const QRgb color : ConsoleMarkColors)
        entries.push_back({QString::fromLatin1(DiscName(QColor::fromRgba(color))), small,
                           DrawDisc(QColor::fromRgba(color), small).toImage()});

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    if (!fusion) {
        std::fprintf(stderr, "px5_icongen: no Fusion style\n");
        return 1;
    }
    for (int which = 0; which < 3; ++which) {
        QStyleOption option;
        option.direction = which == 1 ? Qt::RightToLeft : Qt::LeftToRight;
        const QIcon icon = fusion->standardIcon(which == 2 ? QStyle::SP_ToolBarVerticalExtensionButton
                                                           : QStyle::SP_ToolBarHorizontalExtensionButton,
                                                &option);
        for (const QSize size : icon.availableSizes()) {
            QImage picture = icon.pixmap(size).toImage();
            if (picture.depth() != 32)
                picture = picture.convertToFormat(QImage::Format_ARGB32);
            entries.push_back({QString::fromLatin1(StyleChevronName(which)), size, picture});
        }
    }

    QImageReader sheet(QDir(args[2]).filePath(QLatin1String(PreviewGridSheetName)), "png");
    const QImage grids = sheet.read().convertToFormat(QImage::Format_ARGB32);
    if (grids.isNull()) {
        std::fprintf(stderr, "px5_icongen: cannot read %s\n", qPrintable(sheet.fileName()));
        return 1;
    }
    entries.push_back({QString::fromLatin1(PreviewGridSheetName), grids.size(), grids});

    QByteArray out = "// Written by px5_icongen from the SVG icons; do not edit.\n"
                     "#include \"core/forms/Udrawnicons.h\"\n\nnamespace {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const QImage &picture = entries[i].Picture;
        out += "const uint32_t Pixels" + QByteArray::number(qulonglong(i)) + "[] = {";
        for (int y = 0; y < picture.height(); ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                out += (x % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(row[x], 16) + "u,";
        }
        out += "\n};\n";
    }
    out += "} // namespace\n\nextern const TDrawnIcon DrawnIcons[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i)
        out += "    {\"" + entries[i].Path.toLatin1() + "\", " + QByteArray::number(entries[i].Size.width()) +
               ", " + QByteArray::number(entries[i].Size.height()) + ", " +
               QByteArray::number(int(entries[i].Picture.format())) + ", Pixels" +
               QByteArray::number(qulonglong(i)) + "},\n";
    out += "};\nextern const int DrawnIconCount = " + QByteArray::number(qulonglong(entries.size())) + ";\n";

    QSaveFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "px5_icongen: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
