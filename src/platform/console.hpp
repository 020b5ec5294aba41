#pragma once
// The process's console and command line, the same for the rest of the program on every system.
#include <string>
#include <string_view>
#include <vector>

namespace veltora::platform {

// Before anything is printed. Windows: the console shows and reads UTF-8 (SetConsoleOutputCP,
// SetConsoleCP), standard output and error are binary, so line ends stay "\n" exactly as on
// Linux, and standard input turns "\r\n" into "\n".
void prepare_console();

// The arguments as UTF-8, program name first. Windows: from the wide command line, split by the
// platform's rules (CommandLineToArgvW); POSIX: argv as it is.
std::vector<std::string> utf8_arguments(int argc, char** argv);

bool standard_error_is_terminal();
// Straight to the standard error descriptor, past every stream buffer (progress lines).
void write_standard_error(std::string_view bytes);

}  // namespace veltora::platform
