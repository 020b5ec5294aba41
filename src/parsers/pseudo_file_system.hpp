#pragma once
// Kernel file systems that hold no files of anyone's (proc, sysfs, cgroup, debugfs, ...): the
// archive walk never enters them, whatever path leads there.
#include <filesystem>

namespace veltora {

// Whether `folder` lies on such a file system (statfs f_type). False when it cannot be asked.
// tmpfs is an ordinary file system here; devtmpfs reports the same type as tmpfs and cannot be
// told apart this way.
bool on_pseudo_file_system(const std::filesystem::path& folder);

}  // namespace veltora
