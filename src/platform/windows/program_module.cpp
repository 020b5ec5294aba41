#include "platform/program_module.hpp"

#include <windows.h>

#include <vector>

#include "platform/utf8_path.hpp"
#include "windows_error.hpp"

namespace veltora::platform {
namespace {

// FormatMessageW's text for a Win32 error code, without its line end.
std::string windows_message(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? utf8_from_wide(std::wstring_view(text, length)) : std::string();
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "Win32 error " + std::to_string(code) : message;
}

}  // namespace

std::expected<std::filesystem::path, std::string> executable_folder() {
    // GetModuleFileNameW cuts a name that does not fit and says so only by filling the buffer.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::unexpected(windows_message(GetLastError()));
        if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
}

std::expected<std::filesystem::path, std::string> program_module_path(std::string_view stem) {
    auto folder = executable_folder();
    if (!folder) return std::unexpected(folder.error());
    return *folder / path_from_utf8(std::string(stem) + ".dll");
}

std::expected<ProgramModule, std::string> ProgramModule::load(const std::filesystem::path& path) {
    // An absolute path with LOAD_WITH_ALTERED_SEARCH_PATH: the library's own DLLs (Qt's) are
    // found in its folder, never in the working directory. No error dialog box.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = GetLastError();
    SetErrorMode(previous);
    if (!handle) return std::unexpected(windows_message(error));
    return ProgramModule(handle);
}

void* ProgramModule::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace veltora::platform
