#pragma once
// A legacy file's size, modification time and SHA-256, read through the one legacy opener
// (read-only, non-blocking, no lock, no mapping) in sequential chunks.
#include <cstdint>
#include <filesystem>
#include <string>

#include "encoding/legacy_error.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct FileFacts {
    std::uint64_t size = 0;        // bytes, as hashed
    std::int64_t modified_s = 0;   // seconds since the Unix epoch
    std::int64_t modified_ns = 0;  // nanoseconds within that second
    std::string sha256;            // 64 lower-case hex digits
};

// Progress is reported in bytes of this file. A cancelled run gives an Io error (ECANCELED).
LegacyResult<FileFacts> digest_legacy_file(const std::filesystem::path& path, const WorkControl& control = {});

// The modification time as "YYYY-MM-DD HH:MM:SS.nnnnnnnnn UTC".
std::string modified_text(const FileFacts& facts);

}  // namespace veltora
