#pragma once
// The work of each kind that the readers of outside files have done since it was made.

#include "platform/TWorkCount.h"

#include <array>

class TWorkSince
{
public:
    TWorkSince()
    {
        for (size_t i = 0; i < WorkKinds; ++i)
            m_start[i] = WorkDone(eWork(i));
    }
    int64_t operator()(eWork kind) const { return WorkDone(kind) - m_start[size_t(kind)]; }

private:
    std::array<int64_t, WorkKinds> m_start{};
};
