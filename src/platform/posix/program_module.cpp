/*
 * Finds shared libraries in the executable's own folder and loads them, so neither the working
 * directory nor a library search path decides which file is used. Errors are returned as readable
 * text.
 */
#include "platform/program_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/utf8_path.hpp"

namespace veltora::platform {

std::expected<std::filesystem::path, std::string> executable_folder() {
    // The link may be longer than any first guess: grow until readlink leaves room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::unexpected(std::string("/proc/self/exe: ") + std::strerror(errno));
        // readlink cuts a long target without an error and adds no terminator. A full buffer may
        // therefore be a cut one: 256 bytes in 256 means another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return path_from_utf8(std::string_view(buffer.data(), static_cast<std::size_t>(length))).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::expected<std::filesystem::path, std::string> program_module_path(std::string_view stem) {
    auto folder = executable_folder();
    if (!folder) return std::unexpected(folder.error());
    return *folder / path_from_utf8(std::string(stem) + ".so");
}

std::expected<ProgramModule, std::string> ProgramModule::load(const std::filesystem::path& path) {
    // RTLD_LOCAL: the library's symbols never stand in for the executable's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* reason = ::dlerror();
        return std::unexpected(std::string(reason ? reason : "dlopen failed"));
    }
    return ProgramModule(handle);
}

// Null when the library has no such symbol.
void* ProgramModule::symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace veltora::platform
