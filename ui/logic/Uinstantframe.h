#pragma once
// The frame of the instant page: the generator's text input drawn as one still picture of the
// display's size, which becomes the one frame of the page's own one-spot composition. While the
// page's composition is being sent, only the picture is drawn: the sender reads that composition
// without locks, so nothing of it may change until the upload has ended.

#include <cstdint>

class TBitmap24;
class TComposition;
class TEffectGenerator;

// The page's composition takes the display settings of the composition being edited.
void AdoptDisplaySettings(TComposition &page, const TComposition &edited);

// Draws the generator's text input into picture, whatever source the effect editor used last.
// Unless sending, the page's composition then takes the edited one's display settings and its
// spot holds the picture as its only frame, shown the minimum frame time. The result code of
// adding the frame (success when sending).
uint8_t RegenerateInstantFrame(TEffectGenerator &generator, TComposition &page, const TComposition &edited,
                               bool sending, TBitmap24 &picture);

// After the display size changed: the page's spot holds no frame of the old size, and the page's
// composition has the new settings.
void ResetInstantSpot(TComposition &page, const TComposition &edited);
