// The composition file actions of the main window.

#include "ui/FR_Main.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/FR_CompoLoad.h"
#include "core/forms/uDM.h"
#include "ui/FR_Question.h"

#include <algorithm>

namespace {
constexpr int MsgSetParameters = 207;
constexpr int MsgOtherParameters = 209;
constexpr int MsgReadFailed = 176;
constexpr int MsgCheckFailed = 177;

// The question's explanation: the composition's size, kind and module, then the file's.
QString OtherParametersText(const TSizeHelper &ours, const TSizeHelper &file)
{
    const QByteArray ourKind = DisplayTypeName(ours.DisplayType).toUtf8();
    const QByteArray ourModule = BoardTypeName(ours.BoardType).toUtf8();
    const QByteArray fileKind = DisplayTypeName(file.DisplayType).toUtf8();
    const QByteArray fileModule = BoardTypeName(file.BoardType).toUtf8();
    return FormatMessage(MsgOtherParameters, ours.PixelWidth, ours.PixelHeight, ourKind.constData(),
                         ourModule.constData(), file.PixelWidth, file.PixelHeight, fileKind.constData(),
                         fileModule.constData());
}
} // namespace

bool TfMain::OpenCompositionFile(const QString &fileName)
{
    TComposition &composition = DM->Composition;
    TSizeHelper size;
    uint8_t mode = 0;
    if (!TComposition::ReadFileHeader(fileName, size, mode)) {
        ShowErrorMessage(LngMessages[MsgCheckFailed]);
        return false;
    }
    if (!(size == composition.Size)) {
        if (!TfQuestion::Ask(LngMessages[MsgSetParameters], OtherParametersText(composition.Size, size)))
            return false;
        composition.SetMode(mode);
        composition.SetDisplaySettings(size.Width, size.Height, size.DisplayType, size.BoardType);
        DM->Generator->SetDisplayGeometry(&composition.Size);
        FCellWidth = composition.Size.PixelWidth + 10;
        DM->SaveConfig();
    }
    composition.Spots.clear();
    RefreshSpotList();

    bool result = true;
    TfCompoLoad loading(this, fileName, composition);
    if (loading.exec() != TfCompoLoad::LoadSucceeded) {
        ShowErrorMessage(LngMessages[MsgReadFailed]);
        result = false;
    }
    FSpotDigits = int(QString::number(composition.GetSpotCount()).size());
    RefreshSpotList();
    UpdateStatusTexts();
    return result;
}
