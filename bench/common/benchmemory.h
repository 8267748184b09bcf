// The process's memory figures for benchmarks (Linux /proc).
#pragma once

#include <fstream>
#include <string>

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long benchStatusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    const std::string want = std::string(key) + ":";
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(want, 0) == 0)
            return std::stol(line.substr(want.size()));
    return -1;
}

// Starts the peak resident figure (VmHWM) again from what is resident now.
inline void benchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
