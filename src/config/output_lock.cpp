/*
 * Derives a lock file path from a target's folder and file name alone, so writers given the same
 * target path contend for the same lock, and takes it through platform::LockedFile.
 */
#include "config/output_lock.hpp"

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

// FNV-1a: a stable short name for a target whose own name leaves no room for the lock's.
std::uint64_t name_hash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::filesystem::path output_lock_path(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = platform::utf8_from_path(target.filename());
    std::string lock_name = "." + name + ".lock";
    // The dot and ".lock" add 6 bytes: a 249-byte name still fits at 255, a 250-byte one gives 256
    // and takes the 26-byte hashed form.
    if (lock_name.size() > kMaxFileNameBytes) lock_name = fmt::format(".vlv-{:016x}.lock", name_hash(name));
    return folder / platform::path_from_utf8(lock_name);
}

std::expected<OutputLock, std::error_code> lock_output(const std::filesystem::path& target) {
    return platform::LockedFile::lock(output_lock_path(target));
}

}  // namespace veltora
