/*
 * Console bytes pass unconverted here, and write_standard_error makes a single attempt whose
 * result is dropped, so a failed or short write goes unreported.
 */
#include "platform/console.hpp"

#include <unistd.h>

namespace veltora::platform {

void prepare_console() {}

std::vector<std::string> utf8_arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

void write_standard_error(std::string_view bytes) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace veltora::platform
