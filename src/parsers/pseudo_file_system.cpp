/*
 * Forwards the folder check to the platform layer and returns its answer.
 */
#include "parsers/pseudo_file_system.hpp"

#include "platform/calendar.hpp"

namespace veltora {

bool on_pseudo_file_system(const std::filesystem::path& folder) { return platform::on_pseudo_file_system(folder); }

}  // namespace veltora
