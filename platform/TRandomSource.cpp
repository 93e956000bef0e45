#include "platform/TRandomSource.h"

#include <chrono>

void TRandomSource::Randomize()
{
    // A zero state would stay zero.
    m_state = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) | 1;
}

void TRandomSource::FillBelow(uint8_t *out, size_t count, uint32_t n)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(Scale(Next(), n));
}
