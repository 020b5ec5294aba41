#pragma once
// A library of this program's own, loaded at run time from the executable's folder: dlopen on
// Linux, LoadLibraryExW on Windows. Never looked for in the working directory or on PATH: the
// path is always absolute, made from where the running executable is.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace veltora::platform {

// The folder of the running executable (/proc/self/exe; GetModuleFileNameW).
std::expected<std::filesystem::path, std::string> executable_folder();

// `stem` with the system's suffix for a loadable library ("veltora-viewer" -> "veltora-viewer.so"
// or "veltora-viewer.dll"), in the executable's folder.
std::expected<std::filesystem::path, std::string> program_module_path(std::string_view stem);

// A loaded library. It stays loaded until the process ends: the viewer's toolkit registers exit
// handlers and threads that must not outlive its code.
class ProgramModule {
public:
    // Resolves every symbol at once, so a library built against other libraries fails here
    // rather than part way through. The error is the system's own description.
    static std::expected<ProgramModule, std::string> load(const std::filesystem::path& path);

    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;

private:
    explicit ProgramModule(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace veltora::platform
