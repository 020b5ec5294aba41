#include "config/whole_file.hpp"

#include <cerrno>
#include <string>

#include "platform/atomic_replace.hpp"
#include "platform/error_codes.hpp"
#include "platform/file_status.hpp"
#include "platform/read_only_file.hpp"

namespace veltora {
namespace {

std::error_code error_of(int code) { return platform::errno_error(code); }

std::error_code not_regular_error(const platform::FileStatus& info) {
    return error_of(info.kind == platform::FileKind::directory ? EISDIR : EINVAL);
}

}  // namespace

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // What the status already shows is not a regular file is never opened; after the open, the
    // open file must be the same regular file (nothing swapped in between). The open does not
    // wait for a writer, should a FIFO be swapped in anyway. Reading stops past max_bytes, so a
    // file that grows while it is read cannot exhaust memory.
    auto probe = platform::file_status(path);
    if (!probe) return std::unexpected(probe.error());
    if (probe->kind != platform::FileKind::regular) return std::unexpected(not_regular_error(*probe));

    auto file = platform::ReadOnlyFile::open(path);
    if (!file) return std::unexpected(file.error());
    auto info = file->status();
    if (!info) return std::unexpected(info.error());
    if (info->kind != platform::FileKind::regular) return std::unexpected(not_regular_error(*info));
    if (info->identity != probe->identity) return std::unexpected(error_of(platform::kStaleFileError));

    std::string bytes;
    std::byte buffer[16 * 1024];
    for (std::uint64_t offset = 0;;) {
        auto got = file->read_at(offset, buffer);
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer), *got);
        offset += *got;
        if (bytes.size() > max_bytes) return std::unexpected(error_of(EFBIG));
    }
    return bytes;
}

std::expected<void, std::error_code> write_whole(int fd, std::string_view bytes) {
    return platform::write_all(fd, bytes);
}

}  // namespace veltora
