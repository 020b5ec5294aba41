#include "platform/processors.hpp"

#include <sched.h>

#include <thread>

namespace veltora::platform {

unsigned usable_processors() {
    static const unsigned count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        // Fails only past CPU_SETSIZE processors: then the machine's count is as good an answer.
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
            return static_cast<unsigned>(CPU_COUNT(&set));
        }
        const unsigned all = std::thread::hardware_concurrency();
        return all == 0 ? 1u : all;
    }();
    return count;
}

}  // namespace veltora::platform
