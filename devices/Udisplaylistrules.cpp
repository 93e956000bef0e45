/*
 * Keeps the display list window's rules apart from its widgets: whether an action is enabled by
 * the row count, which row is selected after a rebuild, and the configuration upload.
 * BuildConfigUpload stops at the first check that fails and returns a TConfigUpload holding only
 * the refusal text. Only when every check passes does the payload hold the configuration block
 * with the font block packed straight behind it.
 */
#include "devices/Udisplaylistrules.h"

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "devices/Uaddressgrid.h"

#include <algorithm>

namespace {
// Indexes into LngMessages for the refusals below.
constexpr int MsgIncorrectType = 185;
constexpr int MsgNoAddresses = 256;
constexpr int MsgNoModules = 257;
constexpr int MsgFontUnfit = 425;

// A refusal carries no payload; openAddressing is set only for address problems.
TConfigUpload Refused(const QString &text, bool openAddressing = false)
{
    TConfigUpload upload;
    upload.Refusal = text;
    upload.OpenAddressing = openAddressing;
    return upload;
}

// Gives result codes that have no message of their own a text through ErrorCodeToText.
QString ResultText(eResultCode code)
{
    QString text;
    ErrorCodeToText(code, text);
    return text;
}
} // namespace

bool DisplayListActionEnabled(const QString &actionName, int rowCount)
{
    static const QStringList free = {QStringLiteral("acFindDevices"), QStringLiteral("acCreator"),
                                     QStringLiteral("acAdd"),         QStringLiteral("acImport"),
                                     QStringLiteral("acHelp"),        QStringLiteral("acCancel")};
    // Any action name not in the static list needs at least one row.
    return rowCount > 0 || free.contains(actionName);
}

int RowAfterRefresh(int previous, int rowCount, int chosen)
{
    if (rowCount <= 0)
        return -1;
    if (chosen >= 0 && chosen < rowCount)
        return chosen;
    if (previous < 0)
        return 0;
    // For example previous 5 with 3 rows gives 2, previous -1 gives 0, and chosen 1 with 3 rows
    // gives 1 whatever previous is.
    return std::min(previous, rowCount - 1);
}

TConfigUpload BuildConfigUpload(const TPX5Display &display, const TFontPictures &fonts)
{
    if (display.DisplayType == edtNone)
        return Refused(LngMessages[MsgIncorrectType]);
    if (display.Boards.empty())
        return Refused(LngMessages[MsgNoModules]);
    const bool addressesGiven =
        std::all_of(display.Boards.begin(), display.Boards.end(), [](const TBoard &board) {
            // The empty board list was refused above, so all_of cannot pass with no boards.
            return board.Adress.size() == size_t(TAddressGrid::AddressLength);
        });
    if (!addressesGiven)
        return Refused(LngMessages[MsgNoAddresses], true);
    // The block has sixteen address slots a port; the builder would write a seventeenth board
    // over the sixteenth.
    TAddressGrid grid;
    grid.Load(display);
    if (const TAddressCheck check = grid.Validate(); !check.Passed)
        return Refused(check.Failure);

    TConfigUpload upload;
    // Only ercDataError sends the operator to the addressing editor; any other failure shows the
    // result code's own text.
    switch (const eResultCode code = display.BuildConfigBlock(upload.Payload)) {
    case ercSuccess:
        break;
    case ercDataError:
        // Six characters that are not all hexadecimal digits.
        return Refused(LngMessages[MsgNoAddresses], true);
    default:
        return Refused(ResultText(code));
    }
    // PackFontBlock gets what remains of the payload after the configuration block and returns
    // SpecialFrameFontCount + 1 when that is shorter than FontBlockBytes.
    const size_t fontsAt = DeviceBlocks::DisplayConfigBlockSize;
    const int unfit = PackFontBlock(fonts, upload.Payload.data() + fontsAt, upload.Payload.size() - fontsAt);
    // A result above the font count means the space was too small; 1 to the count names the first
    // bad picture.
    if (unfit > SpecialFrameFontCount)
        return Refused(ResultText(ercRangeExceeded));
    if (unfit != 0)
        return Refused(FormatMessageTexts(MsgFontUnfit, {SpecialFrameFontFileName(unfit)}));
    return upload;
}
