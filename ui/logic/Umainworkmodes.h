#pragma once
// The work modes of the main window (edit, preview, send, instant): when the operator may switch
// to one, and which pages and controls it shows. The mode is not stored anywhere: it is the
// checked work-mode action together with the page shown.

#include <optional>

enum class eMainWorkMode
{
    Edit,
    Preview,
    Send,
    Instant
};
inline constexpr int MainWorkModeCount = 4;

// The pages of the main window's page control.
enum class eMainPage
{
    EditAndPreview,
    Editor,
    Sending,
    Instant
};

struct TWorkModeView
{
    eMainPage Page = eMainPage::EditAndPreview;
    // Beside the spot list: the preview player (true) or the effect tiles; none leaves it.
    std::optional<bool> ShowPreview;
    // The frames strip, the spot toolbar and the composition-mode button; none leaves them.
    std::optional<bool> ShowEditControls;
};

struct TWorkModeSwitch
{
    bool Allowed = false;
    // The message that explains a refusal; 0 when the refusal says nothing.
    int Message = 0;
    TWorkModeView View;
};

TWorkModeSwitch WorkModeSwitch(eMainWorkMode mode, bool spotSelected, int compositionFrameCount);
