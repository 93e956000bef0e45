/*
 * Writes every frame of a composition as a BMP file, either into one folder or into a sub-folder
 * per spot. One 24-bit bitmap is reused, and the generator fills it for each frame. Folder and
 * file names are built by SafeFolderName, SpotExportFolderName and FrameExportFileName, and each
 * file is written through WriteBitmapFile. The first folder or file that fails ends the export,
 * reporting its path and reason.
 */
#include "ui/logic/Uframeexport.h"

#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBitmap24.h"
#include "platform/TSafeSave.h"
#include "ui/logic/Uframesstrip.h"

#include <QDir>
#include <QImageWriter>

namespace {
// The writer's error is passed to the file through Fail before Commit. When either step fails, the
// reason is taken from file.Error().
bool WriteBitmapFile(TBitmap24 &bitmap, const QString &fileName, QString &error)
{
    TSafeFile file(fileName);
    if (file.Open()) {
        QImageWriter writer(&file, "bmp");
        // 24 bits a pixel: the writer stores pictures without alpha so.
        if (!writer.write(bitmap.Image()))
            file.Fail(writer.errorString());
        if (file.Commit())
            return true;
    }
    error = file.Error();
    return false;
}
} // namespace

QString SafeFolderName(const QString &spotName)
{
    QString name;
    name.reserve(spotName.size());
    // Example: " a/b\c " becomes "abc" once the blanks around it are trimmed.
    for (const QChar c : spotName)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.category() != QChar::Other_Control)
            name.append(c);
    name = name.trimmed();
    // A leading dot would hide the folder, and "." or ".." would not be a folder of its own.
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    return name;
}

QString SpotExportFolderName(int spotNumber, const QString &spotName)
{
    // One pass over the pattern, so nothing in the name is read as a place holder.
    return QStringLiteral("[%1] %2")
        .arg(QStringLiteral("%1").arg(spotNumber, 3, 10, QLatin1Char('0')), SafeFolderName(spotName))
        .trimmed();
}

QString FrameExportFileName(int frameNumber, int digits)
{
    return QStringLiteral("%1.bmp").arg(frameNumber, digits, 10, QLatin1Char('0'));
}

TFrameExportResult ExportFramesToFolders(const TComposition &composition, const TEffectGenerator &generator,
                                         const QString &folder, bool bySpot,
                                         const TFrameExportProgress &progress)
{
    TFrameExportResult result;
    const int total = composition.GetFrameCount();
    TBitmap24 bitmap(composition.Size.PixelWidth, composition.Size.PixelHeight);
    // The digits of the total frame count, so 120 frames give 001.bmp to 120.bmp.
    int digits = DecimalDigits(unsigned(total));
    int frameNumber = 1;
    int spotNumber = 1;
    for (const TSpot &spot : composition.Spots) {
        QDir target(folder);
        if (bySpot) {
            const QString sub = target.filePath(SpotExportFolderName(spotNumber++, spot.Name));
            if (!MakeFolders(sub, result.Reason)) {
                result.Status = TFrameExportResult::FolderFailed;
                result.FailedPath = sub;
                return result;
            }
            target.setPath(sub);
            // Only the padding follows the spot; frame numbers keep counting across spots. A
            // 5-frame spot holding frames 118 to 122 gets 118.bmp to 122.bmp.
            digits = DecimalDigits(unsigned(spot.GetFrameCount()));
        }
        for (const TFrm &frame : spot.Frames) {
            const int number = frameNumber++;
            // A frame the generator cannot draw is counted as skipped. Its number is still used
            // up, which leaves a gap in the file names.
            if (!generator.FrameBitsToBitmap(bitmap, frame.Pixels)) {
                ++result.Skipped;
            } else {
                const QString file = target.filePath(FrameExportFileName(number, digits));
                if (!WriteBitmapFile(bitmap, file, result.Reason)) {
                    result.Status = TFrameExportResult::WriteFailed;
                    result.FailedPath = file;
                    return result;
                }
                ++result.Written;
            }
            // Progress is reported for skipped frames as well, so done reaches total when nothing
            // fails.
            if (progress)
                progress(number, total);
        }
    }
    return result;
}
