#include "platform/calendar.hpp"

namespace veltora::platform {

std::tm utc_calendar(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_s(&utc, &time);
    return utc;
}

// Windows has no kernel pseudo file systems under a drive letter.
bool on_pseudo_file_system(const std::filesystem::path&) { return false; }

}  // namespace veltora::platform
