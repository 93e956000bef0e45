#pragma once
// What playing a file may cost. A frame may cost only so much; a pass through the file from its
// first frame starts with a store of work, grown by the file's length and by each frame it
// reaches, and each frame pays from it. So a few bytes that place one drawing over and over, or
// repeat one costly frame for every frame of a long timeline, cost no more than a file that
// long could hold of its own, and the frames' count a little more; what goes past it is left out.

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Edges drawn (counted as the rasteriser walks them: each piece of an outline, and each pixel it
// crosses a quarter of one), and pixels covered counted in areas of the whole picture.
struct TSwfWork
{
    int64_t Edges = 0;
    double Areas = 0;
};

class TSwfPass
{
public:
    explicit TSwfPass(size_t storedLength = 0);

    // Starts again from the first frame.
    void Restart();

    // What the current step of the timeline may run in commands (nested sprites' included).
    size_t StartStep();
    void EndStep(size_t commandsRun);

    // What drawing frame may cost. The first drawing of a frame in a pass pays from the store;
    // drawing the same frame again pays nothing and gets the same, so it shows the same.
    TSwfWork StartDrawing(int frame);
    void EndDrawing(const TSwfWork &left);

    // What the drawing of one frame may cost at most, and what drawing the first frames of a
    // pass through a file of storedLength bytes may cost together.
    static TSwfWork FrameLimit();
    static TSwfWork Store(size_t storedLength, int frames);

private:
    size_t m_storedLength;
    int64_t m_commands = 0;
    TSwfWork m_store;
    int m_drawn = -1; // the frame last drawn
    bool m_paying = false;
    TSwfWork m_allowance; // what it got
};
