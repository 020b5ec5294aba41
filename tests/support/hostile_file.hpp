#pragma once
// The one way tests put something hostile where a legacy file belongs: a FIFO without a writer
// (a blocking open would hang), a folder, a dangling symbolic link, a link to an endless device,
// or the file cut short or extended (sparsely) behind the program's back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace veltora::test_support {

enum class Stand { Fifo, Directory, DanglingLink, DeviceLink };

inline const char* stand_name(Stand stand) {
    switch (stand) {
        case Stand::Fifo: return "FIFO";
        case Stand::Directory: return "directory";
        case Stand::DanglingLink: return "dangling link";
        case Stand::DeviceLink: return "link to /dev/zero";
    }
    return "?";
}

// Removes whatever is at `path` and puts `stand` there.
inline void put_in_place(const std::filesystem::path& path, Stand stand) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (stand) {
        case Stand::Fifo:
            if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
            break;
        case Stand::Directory: std::filesystem::create_directory(path); break;
        case Stand::DanglingLink:
            std::filesystem::create_symlink(path.parent_path() / "nowhere" / path.filename(), path);
            break;
        case Stand::DeviceLink: std::filesystem::create_symlink("/dev/zero", path); break;
    }
}

// Cuts or extends a file to `bytes`; an extension is sparse, so a gigabyte costs no disk space.
inline void resize_to(const std::filesystem::path& path, std::uint64_t bytes) {
    if (::truncate(path.c_str(), static_cast<off_t>(bytes)) != 0) throw std::runtime_error("truncate failed");
}

}  // namespace veltora::test_support
