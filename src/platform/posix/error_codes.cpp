/*
 * errno values are the system's own error numbers here.
 */
#include "platform/error_codes.hpp"

namespace veltora::platform {

const std::error_category& errno_category() { return std::system_category(); }

}  // namespace veltora::platform
