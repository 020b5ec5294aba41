#include "platform/calendar.hpp"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace veltora::platform {
namespace {

// f_type values of the kernel's own file systems. The last three are missing from older
// <linux/magic.h> copies, so they are spelled out.
constexpr std::array<unsigned long, 21> kPseudoTypes{
    PROC_SUPER_MAGIC,     SYSFS_MAGIC,     DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,        TRACEFS_MAGIC,   SECURITYFS_MAGIC,   PSTOREFS_MAGIC,     BPF_FS_MAGIC,
    SELINUX_MAGIC,        SMACK_MAGIC,     EFIVARFS_MAGIC,     BINFMTFS_MAGIC,     NSFS_MAGIC,
    RDTGROUP_SUPER_MAGIC, HUGETLBFS_MAGIC, AUTOFS_SUPER_MAGIC, 0x62656570UL,  // configfs
    0x65735543UL,                                                             // fusectl
    0x19800202UL,                                                             // mqueue
};

}  // namespace

std::tm utc_calendar(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&time, &utc);
    return utc;
}

bool on_pseudo_file_system(const std::filesystem::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return false;
    const auto type = static_cast<unsigned long>(info.f_type);
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

}  // namespace veltora::platform
