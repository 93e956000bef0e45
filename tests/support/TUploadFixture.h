#pragma once
// Displays and frames for upload tests and benchmarks against the display simulator.

#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "tests/support/TDisplaySimulator.h"

#include <atomic>
#include <cstdint>
#include <vector>

// A ticked one-sided rectangle of width x height boards on 127.0.0.1:port, every board addressed
// and at its place, the boards spread over all eight ports so that their order on the wire
// differs from their order in the frame.
TPX5Display SimDisplay(uint16_t port, int width, int height);
// The display's boards as the simulator needs them to put the pixels back in place.
std::vector<TSimBoard> Wiring(const TPX5Display &display);
// Sizes the composition for SimDisplay's module type.
void SizeComposition(TComposition &composition, int width, int height);
// A frame in which neighbouring pixels hardly ever repeat: it is sent raw.
TFrm NoiseFrame(int pixelCount, uint32_t seed, uint32_t timeMs = 40);
// A frame of one colour: it is sent compressed.
TFrm FlatFrame(int pixelCount, uint8_t blue, uint8_t green, uint8_t red, uint32_t timeMs = 40);

// Holds an upload at the display's composition command until released, so that a test can act
// while the sender waits for its reply. Made before the simulator it holds and released before
// that simulator ends.
class TUploadHold
{
public:
    // Sets the options' event handler.
    void Hold(TSimOptions &options);
    bool Arrived() const { return m_arrived; }
    void Release() { m_release = true; }

private:
    std::atomic<bool> m_arrived{false}, m_release{false};
};
