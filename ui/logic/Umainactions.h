#pragma once
// What the main window lets the operator do when. While the docked sending window sends, the
// sender reads the composition and the display list without locks, so nothing that could change
// them may run: the work modes, the file and configuration actions, the composition modes, the
// spot, frame and editor actions. While the effect editor page is open, the frames it generated
// wait for the spot and the display size they were made for, so nothing may change, replace or
// close the composition, nor change the display list: of the file and configuration actions only
// saving, the exports and the memory estimate stay, which read it. The operator leaves the page
// only through its own OK or Cancel. While frames are generated (a picture effect lets the window
// repaint meanwhile), OK and Cancel wait.

#include <QString>
#include <map>

enum class eMainActionGroup
{
    Free,            // help, about, language: nothing the sender reads
    WorkMode,        // acEdit, acPreview, acSend, acInstant
    CompositionMode, // acModeAuto ... acModeManual2
    File,            // new, open, merge, save, export, close
    Configuration,   // displays, composition settings, memory estimate
    Spot,
    Frame,
    Editor // the effect editor's OK and Cancel
};

// Actions the rules do not know are free; every action of the window should be known.
eMainActionGroup MainActionGroup(const QString &actionName);
bool KnownMainAction(const QString &actionName);

struct TMainWindowState
{
    bool Sending = false;    // the docked sending window reports that it sends
    bool EditorOpen = false; // the effect editor page is shown
    bool Generating = false; // frames are being generated; OK and Cancel wait for the end
};

// Whether the window's state lets the action run; its handler and its own condition come on top.
bool MainActionAllowed(const QString &actionName, const TMainWindowState &state);
// Whether a change of the composition from elsewhere in the window (an effect tile, a drag) may start.
bool CompositionChangeAllowed(const TMainWindowState &state);

// The enabled state of every action of the window: an action is enabled when it has a handler,
// its own condition holds (more than one spot, frames to delete ...) and the window's state allows it.
class TMainActionStates
{
public:
    void SetHandled(const QString &actionName, bool handled = true);
    void SetCondition(const QString &actionName, bool holds);
    void SetState(const TMainWindowState &state) { m_state = state; }
    const TMainWindowState &State() const { return m_state; }
    bool Enabled(const QString &actionName) const;

private:
    struct TEntry
    {
        bool Handled = false;
        bool Condition = true;
    };
    std::map<QString, TEntry> m_entries;
    TMainWindowState m_state;
};
