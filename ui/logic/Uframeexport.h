#pragma once
// The export of a composition's frames as 24-bit bitmap files: all of them into one folder, or a
// sub-folder for each spot named "[001] Intro". Frames are numbered from 1 across the whole
// composition, zero-padded to the digits of the total frame count, or of the spot's frame count
// when exported by spot. Names are built from their parts, so a '%' in a folder or spot name is
// only a character, and a spot name never leads out of the chosen folder.

#include <QString>
#include <functional>

class TComposition;
class TEffectGenerator;

// The spot name as a folder name: without '/', '\', control characters, leading dots and the
// blanks around it.
QString SafeFolderName(const QString &spotName);
// "[001] Intro": the spot's number from 1, then its safe name.
QString SpotExportFolderName(int spotNumber, const QString &spotName);
// "04.bmp": the frame's number padded with zeros to the digits given.
QString FrameExportFileName(int frameNumber, int digits);

struct TFrameExportResult
{
    enum eStatus
    {
        Done,
        FolderFailed,
        WriteFailed
    };
    eStatus Status = Done;
    // The folder or file that could not be made, and the system's reason.
    QString FailedPath;
    QString Reason;
    int Written = 0;
    // Frames whose pixels do not fit the display: not written, their numbers left out.
    int Skipped = 0;
};

// Frames done so far and the frame count, after each frame.
using TFrameExportProgress = std::function<void(int done, int total)>;

// Writes every frame of the composition as a bitmap of the display's size; special frames
// without their elements. Each file is written as every file is (TSafeFile), whole or not at all,
// and an older file of its name stays whole until then; the export stops at the first folder or
// file that cannot be written.
TFrameExportResult ExportFramesToFolders(const TComposition &composition, const TEffectGenerator &generator,
                                         const QString &folder, bool bySpot,
                                         const TFrameExportProgress &progress = {});
