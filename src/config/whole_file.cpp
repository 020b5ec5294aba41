#include "config/whole_file.hpp"

#include <cerrno>
#include <string>

#include "platform/atomic_replace.hpp"
#include "platform/error_codes.hpp"
#include "platform/file_status.hpp"
#include "platform/read_only_file.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

std::error_code error_of(int code) { return platform::errno_error(code); }

std::error_code not_regular_error(const platform::FileStatus& info) {
    return error_of(info.kind == platform::FileKind::directory ? EISDIR : EINVAL);
}

// Closes the temporary file's descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) platform::close_file(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a late write error (e.g. on network file systems).
    std::error_code close() {
        int fd = fd_;
        fd_ = -1;
        return platform::close_file(fd);
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) platform::remove_file(path_);
    }
    const std::filesystem::path& path() const { return path_; }
    void renamed() { path_.clear(); }

private:
    std::filesystem::path path_;
};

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

std::expected<void, std::error_code> write_whole(int fd, std::string_view bytes) { return platform::write_all(fd, bytes); }

std::expected<void, std::error_code> replace_file_atomically(const std::filesystem::path& target,
                                                             std::string_view bytes) {
    return replace_file_atomically_with(target, [bytes](int fd, const std::filesystem::path&) {
        return platform::write_all(fd, bytes);
    });
}

std::expected<void, std::error_code> replace_file_atomically_with(const std::filesystem::path& target,
                                                                  const TemporaryFiller& fill) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Appended piece by piece: GCC 12 at -O3 warns (wrongly) about "." + string overlapping.
    std::string temporary_prefix = ".";
    temporary_prefix += platform::utf8_from_path(target.filename());
    temporary_prefix += ".tmp-";
    auto created = platform::create_temporary_file(folder, temporary_prefix);
    if (!created) return std::unexpected(created.error());
    FileDescriptor file(created->fd);
    TemporaryFile temporary(created->path);

    if (auto kept = platform::copy_permissions(file.get(), target); !kept) return kept;

    if (auto written = fill(file.get(), temporary.path()); !written) return written;
    if (auto flushed = platform::flush_to_disk(file.get()); !flushed) return flushed;
    if (std::error_code closed = file.close()) return std::unexpected(closed);
    if (auto renamed = platform::replace_by_rename(temporary.path(), target); !renamed) return renamed;
    temporary.renamed();
    return {};
}

}  // namespace veltora
