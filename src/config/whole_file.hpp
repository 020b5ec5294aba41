#pragma once
// Whole-file reads and writes for the program's own small text files (config.ini and the
// language files). Legacy files never come through here: they are read by RecordFile only.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace veltora {

// Settings and language files are small; anything larger is not one.
inline constexpr std::size_t kMaxWholeFileBytes = 64u * 1024u * 1024u;  // bytes

// The file's bytes, or the operating system's error: EISDIR for a directory, EINVAL for a FIFO,
// device or socket, EFBIG past kMaxWholeFileBytes.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);
// Creates or truncates the file and writes the bytes straight into it (no temporary, no
// rename); the first error of creating, writing or closing is returned.
std::expected<void, std::error_code> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace veltora
