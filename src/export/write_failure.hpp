#pragma once
// The operator's message for a write that failed: what, where, in Romanian.
#include <filesystem>
#include <system_error>

#include "export/export_error.hpp"

namespace veltora {

ExportError write_failure(const std::filesystem::path& target, std::error_code code);

}  // namespace veltora
