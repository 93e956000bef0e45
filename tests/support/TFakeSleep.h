#pragma once
// A sleep that does not sleep: it records each wait, and may run a step of the test in it.

#include <functional>
#include <mutex>
#include <vector>

class TFakeSleep
{
public:
    // Called on the sleeping thread with each wait's milliseconds.
    std::function<void(int)> OnSleep;

    std::function<void(int)> Seam()
    {
        return [this](int ms) {
            {
                std::lock_guard lock(m_mutex);
                m_sleeps.push_back(ms);
            }
            if (OnSleep)
                OnSleep(ms);
        };
    }

    std::vector<int> Sleeps() const
    {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_sleeps;
};
