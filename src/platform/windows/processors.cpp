#include "platform/processors.hpp"

#include <windows.h>

#include <bit>
#include <thread>

namespace veltora::platform {

unsigned usable_processors() {
    static const unsigned count = [] {
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        // The mask covers the process's processor group, which is all a process starts with.
        if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0 && process != 0) {
            return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
        }
        const unsigned all = std::thread::hardware_concurrency();
        return all == 0 ? 1u : all;
    }();
    return count;
}

}  // namespace veltora::platform
