#pragma once
// Calendar time in UTC, and what kind of file system a folder is on.
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace veltora::platform {

// Broken-down UTC time of `seconds` since the Unix epoch (gmtime_r / gmtime_s).
std::tm utc_calendar(std::int64_t seconds);

// A kernel pseudo file system (/proc, /sys, ...): never a place for archives or outputs.
// Always false where the system has none.
bool on_pseudo_file_system(const std::filesystem::path& folder);

}  // namespace veltora::platform
