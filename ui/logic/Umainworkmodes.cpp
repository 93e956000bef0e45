/*
 * Decides, for each work mode, whether the switch may happen, which message explains a refusal,
 * and which page and controls it shows.
 */
#include "ui/logic/Umainworkmodes.h"

namespace {
constexpr int MsgEmptyComposition = 189;
} // namespace

TWorkModeSwitch WorkModeSwitch(eMainWorkMode mode, bool spotSelected, int compositionFrameCount)
{
    switch (mode) {
    case eMainWorkMode::Edit:
        return {true, 0, {eMainPage::EditAndPreview, false, true}};
    case eMainWorkMode::Preview:
        // The player needs a spot to play.
        if (!spotSelected)
            return {};
        return {true, 0, {eMainPage::EditAndPreview, true, false}};
    case eMainWorkMode::Send:
        // Sending needs at least one frame. Sending and Instant leave the preview and edit
        // controls as they are.
        if (compositionFrameCount <= 0)
            return {false, MsgEmptyComposition, {}};
        return {true, 0, {eMainPage::Sending, std::nullopt, std::nullopt}};
    case eMainWorkMode::Instant:
        return {true, 0, {eMainPage::Instant, std::nullopt, std::nullopt}};
    }
    return {};
}
