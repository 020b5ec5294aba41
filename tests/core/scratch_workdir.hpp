#pragma once
// A fresh temporary folder tree that is the working directory for one test. Settings and
// language lookups are relative to the working directory and look up to two levels higher, so
// the working directory sits two levels below the tree's root:
//
//   root()/            "../.."
//   root()/up/         ".."
//   root()/up/work/    "."   (the working directory)
//
// The previous working directory is restored and the tree removed on destruction.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/temp_folder.hpp"

namespace veltora::scratch {

class ScratchWorkdir {
public:
    ScratchWorkdir() : saved_(std::filesystem::current_path()) {
        std::filesystem::create_directories(root() / "up" / "work");
        std::filesystem::current_path(root() / "up" / "work");
    }
    ~ScratchWorkdir() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    ScratchWorkdir(const ScratchWorkdir&) = delete;
    ScratchWorkdir& operator=(const ScratchWorkdir&) = delete;

    const std::filesystem::path& root() const { return root_.path(); }

private:
    std::filesystem::path saved_;
    veltora::test_support::TempFolder root_{"veltora-workdir"};
};

// Relative paths are taken from the working directory; parent folders are created.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace veltora::scratch
