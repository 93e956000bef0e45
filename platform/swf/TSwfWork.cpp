#include "platform/swf/TSwfWork.h"

namespace {
// Commands one step of the timeline runs at most: a sprite that places itself over and over
// would otherwise cost without end though few instances live.
constexpr int64_t MaxCommandsPerStep = int64_t(1) << 17;
// A frame's drawing at most: far more than any drawing made by hand holds.
constexpr TSwfWork MaxFrameWork{int64_t(1) << 21, 64};
// The store a pass starts with, what each stored byte of the file adds to it (a stored byte of
// outlines holds an edge or two, of a timeline a command or less: this lets what a file holds be
// drawn or run some thousand times over), and what each frame reached adds (about what taking
// the frame costs of itself).
constexpr int64_t PassCommands = int64_t(1) << 17;
constexpr int64_t CommandsPerStoredByte = 16;
constexpr int64_t CommandsPerFrame = 64;
constexpr TSwfWork PassWork{int64_t(1) << 22, 2048};
constexpr TSwfWork WorkPerStoredByte{4096, 1.0 / 16};
constexpr TSwfWork WorkPerFrame{64, 8};
} // namespace

TSwfPass::TSwfPass(size_t storedLength) : m_storedLength(storedLength)
{
    Restart();
}

void TSwfPass::Restart()
{
    m_commands = PassCommands + CommandsPerStoredByte * int64_t(m_storedLength);
    m_store = Store(m_storedLength, 0);
    m_drawn = -1;
    m_paying = false;
}

TSwfWork TSwfPass::FrameLimit()
{
    return MaxFrameWork;
}

TSwfWork TSwfPass::Store(size_t storedLength, int frames)
{
    return {PassWork.Edges + WorkPerStoredByte.Edges * int64_t(storedLength) + WorkPerFrame.Edges * frames,
            PassWork.Areas + WorkPerStoredByte.Areas * double(storedLength) + WorkPerFrame.Areas * frames};
}

size_t TSwfPass::StartStep()
{
    m_commands += CommandsPerFrame;
    return size_t(std::min(MaxCommandsPerStep, m_commands));
}

void TSwfPass::EndStep(size_t commandsRun)
{
    m_commands -= std::min(m_commands, int64_t(commandsRun));
}

TSwfWork TSwfPass::StartDrawing(int frame)
{
    if (frame != m_drawn) {
        m_drawn = frame;
        m_paying = true;
        m_store.Edges += WorkPerFrame.Edges;
        m_store.Areas += WorkPerFrame.Areas;
        m_allowance = {std::min(MaxFrameWork.Edges, m_store.Edges),
                       std::min(MaxFrameWork.Areas, m_store.Areas)};
    }
    return m_allowance;
}

void TSwfPass::EndDrawing(const TSwfWork &left)
{
    if (!m_paying)
        return;
    m_paying = false;
    m_store.Edges -= m_allowance.Edges - left.Edges;
    m_store.Areas -= m_allowance.Areas - left.Areas;
}
