#include "platform/console.hpp"

// <windows.h> first: <shellapi.h> needs its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "windows_error.hpp"

namespace veltora::platform {

void prepare_console() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);  // typed lines arrive as UTF-8, like piped ones
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Standard input stays in text mode: a line typed at the console ends in "\r\n", which the
    // prompt must read as the "\n" it reads on Linux.
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

bool standard_error_is_terminal() { return ::_isatty(::_fileno(stderr)) != 0; }

void write_standard_error(std::string_view bytes) {
    [[maybe_unused]] const int written =
        ::_write(::_fileno(stderr), bytes.data(), static_cast<unsigned int>(bytes.size()));
}

}  // namespace veltora::platform
