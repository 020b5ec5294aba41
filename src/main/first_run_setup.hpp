#pragma once
// Asks for the WOC and FIR directories when the configured ones cannot be found, then saves
// them to the settings file. Answers are taken as typed; they are not checked for existence.
#include <expected>
#include <filesystem>
#include <iosfwd>

#include "config/viewer_config.hpp"
#include "encoding/legacy_error.hpp"

namespace veltora::console {

// Updates `config` with the answers (an empty answer or end of input keeps the shown default)
// and writes it to `config_path`. Fails when standard output cannot be flushed, standard
// input cannot be read, or the settings cannot be saved.
std::expected<void, LegacyError> run_first_run_setup(ViewerConfig& config, const std::filesystem::path& config_path,
                                                     std::istream& in, std::ostream& out);

}  // namespace veltora::console
