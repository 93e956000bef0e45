#pragma once
// Makes file permissions bind the test's thread even when the tests run as root: root passes
// them by its override capability, which this object takes from the thread's effective set for
// its lifetime. A user without the capability has nothing to give up.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TFilePermissions
{
public:
    TFilePermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0; // the calling thread
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~TFilePermissions()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    TFilePermissions(const TFilePermissions &) = delete;
    TFilePermissions &operator=(const TFilePermissions &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};
