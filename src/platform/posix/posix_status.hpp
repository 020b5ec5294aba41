/*
 * Shares one stat conversion between path and descriptor lookups.
 */
#pragma once
#include <sys/stat.h>

#include "platform/file_status.hpp"

namespace veltora::platform {

FileStatus status_from_stat(const struct stat& info);

}  // namespace veltora::platform
