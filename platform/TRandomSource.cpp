#include "platform/TRandomSource.h"

#include <chrono>

void TRandomSource::Randomize()
{
    m_engine.seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

uint32_t TRandomSource::Below(uint32_t n)
{
    // Scaling a 32-bit draw; the bias for the small ranges used here is far below one in a million.
    return uint32_t((uint64_t(m_engine()) * n) >> 32);
}
