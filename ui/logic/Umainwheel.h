#pragma once
// Where a turn of the mouse wheel goes in the main window: the effect tiles scroll by half the
// wheel's turn, everything else on the edit page pages the frames strip.

enum class eWheelTarget
{
    EffectTiles,
    Frames
};

// One notch of a common wheel, as the system reports it.
inline constexpr int WheelNotch = 120;

class TWheelRouter
{
public:
    // The change of the target's scroll position for a turn of delta (positive away from the
    // operator). The frames strip moves a page of framesPerView cells a notch; finer turns,
    // as touchpads give them, add up to notches.
    int Scroll(eWheelTarget target, int delta, int framesPerView);

private:
    int m_framesRest = 0;
};
