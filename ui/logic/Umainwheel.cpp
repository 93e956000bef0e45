/*
 * Turns wheel deltas into scroll changes, keeping the frames strip's unspent turn between calls.
 */
#include "ui/logic/Umainwheel.h"

int TWheelRouter::Scroll(eWheelTarget target, int delta, int framesPerView)
{
    if (target != eWheelTarget::Frames)
        return -static_cast<int>(delta * 0.5);
    // A turn the other way starts afresh.
    if ((delta > 0) != (m_framesRest > 0))
        m_framesRest = 0;
    m_framesRest += delta;
    // Two touchpad deltas of 60 leave 60, then make 120: one notch, so the strip moves by
    // -framesPerView.
    const int notches = m_framesRest / WheelNotch;
    m_framesRest -= notches * WheelNotch;
    return -notches * framesPerView;
}
