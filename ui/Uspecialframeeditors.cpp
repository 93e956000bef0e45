/*
 * Guards and dispatches the special-frame editors. AddSpecialFrame checks the data module, the
 * tile, the spot and the clock's size before any dialog opens, then builds a one-element template
 * for the simple editor or asks the advanced editor for a whole new frame, and appends what comes
 * back to the spot. EditSpecialFrame hands an existing frame to the advanced editor. Both mark the
 * spot modified only when the dialog succeeds, so a cancelled dialog leaves the spot's changed
 * state as it was.
 */
#include "ui/Uspecialframeeditors.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utspot.h"
#include "core/forms/uDM.h"
#include "ui/FR_SpecialFrameAdvanced.h"
#include "ui/FR_SpecialFrameSimple.h"

namespace {
constexpr int MsgClockNeeds32 = 245;
constexpr int MsgChooseSpot = 291;
constexpr int ClockTileMinSide = 32;
} // namespace

bool AddSpecialFrame(QWidget *owner, int tile, TSpot *spot)
{
    if (!DM || tile < esftTemperature || tile > esftAdvanced)
        return false;
    // The operator's work in the editor would have nowhere to go.
    if (!spot || spot->Frames.size() >= GlobalDefs::MaxFrameCount) {
        ShowErrorMessage(LngMessages[MsgChooseSpot]);
        return false;
    }
    const TSizeHelper &size = DM->Composition.Size;
    if (tile == esftClock && (size.PixelWidth < ClockTileMinSide || size.PixelHeight < ClockTileMinSide)) {
        ShowErrorMessage(LngMessages[MsgClockNeeds32]);
        return false;
    }
    std::optional<TFrm> frame;
    if (tile == esftAdvanced) {
        frame = TfSpecialFrameAdvanced::NewFrame(owner);
    } else {
        // Each simple tile sets only its own element's field to 2 on a default template. The clock
        // instead gets style 1, and it is the only tile left for the else branch, since the
        // advanced tile and out-of-range values were dealt with above.
        TSpecialFrame templ;
        if (tile == esftTemperature)
            templ.TempShown = 2;
        else if (tile == esftDate)
            templ.DateShown = 2;
        else if (tile == esftTime)
            templ.TimeShown = 2;
        else
            templ.ClockStyle = 1;
        frame = TfSpecialFrameSimple::NewFrame(owner, templ);
    }
    if (!frame)
        return false;
    // This is reached only when the dialog returned a frame, and the frame is moved into the spot
    // rather than copied.
    spot->Frames.push_back(std::move(*frame));
    spot->SetModified();
    return true;
}

bool EditSpecialFrame(QWidget *owner, TSpot &spot, int index)
{
    if (index < 0 || index >= spot.GetFrameCount())
        return false;
    if (!TfSpecialFrameAdvanced::EditFrame(owner, spot.Frames[size_t(index)]))
        return false;
    spot.SetModified();
    return true;
}
