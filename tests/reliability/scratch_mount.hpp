#pragma once
// A file system mounted on a folder of a test's own archive, for the length of one test. Needs
// root (CAP_SYS_ADMIN); where mounting is refused the caller skips with the reason given.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <expected>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace veltora::reliability {

class ScratchMount {
public:
    // A small empty tmpfs on `where` (created when missing).
    static std::expected<std::unique_ptr<ScratchMount>, std::string> tmpfs(const std::filesystem::path& where) {
        return mount_on(where, "tmpfs", "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0755");
    }
    // A fresh, read-only instance of the proc file system on `where`.
    static std::expected<std::unique_ptr<ScratchMount>, std::string> proc(const std::filesystem::path& where) {
        return mount_on(where, "proc", "proc", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
    }

    // Detached, so a process still inside cannot keep it; before the archive folder is removed,
    // which must never recurse into a live mount.
    ~ScratchMount() {
        if (::umount2(target_.c_str(), MNT_DETACH) != 0) {
            std::cerr << "cannot unmount " << target_ << ": " << std::strerror(errno) << '\n';
        }
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    const std::filesystem::path& target() const { return target_; }

private:
    explicit ScratchMount(std::filesystem::path target) : target_(std::move(target)) {}

    static std::expected<std::unique_ptr<ScratchMount>, std::string> mount_on(const std::filesystem::path& where,
                                                                              const char* source, const char* type,
                                                                              unsigned long flags,
                                                                              const char* options) {
        std::filesystem::create_directories(where);
        if (::mount(source, where.c_str(), type, flags, options) != 0) {
            return std::unexpected(std::string("mounting ") + type +
                                   " on a scratch folder was refused: " + std::strerror(errno));
        }
        return std::unique_ptr<ScratchMount>(new ScratchMount(where));
    }

    std::filesystem::path target_;
};

}  // namespace veltora::reliability
