#pragma once
// Two writers of the same output never interleave: each holds an advisory lock on a lock file of
// our own beside the target while it writes ("." + the target's name + ".lock", or a short hashed
// name when that would not fit in a file name). The lock file is never a legacy file, and it is
// removed again by the holder, still locked, so a later writer cannot lock a file nobody sees.
#include <expected>
#include <filesystem>
#include <system_error>

#include "platform/lock_file.hpp"

namespace veltora {

// Held while an output is written; the lock file goes with it.
using OutputLock = platform::LockedFile;

// The lock file for `target`: in the target's folder, at most 255 bytes long.
std::filesystem::path output_lock_path(const std::filesystem::path& target);

// Takes the lock without waiting: EWOULDBLOCK while another writer holds it (a hang behind a
// stuck writer would be worse than a clear refusal).
std::expected<OutputLock, std::error_code> lock_output(const std::filesystem::path& target);

}  // namespace veltora
