// Writing fixture files and the temporary folder that holds them for one test.
#include <fstream>
#include <stdexcept>

#include "support/legacy_writers.hpp"

namespace veltora::fixtures {
namespace fs = std::filesystem;

namespace {
// Missing parent folders are made first because a file stream cannot create them; a bare file name
// has no parent and skips that step. Binary mode keeps the bytes untranslated, and truncation
// means a second write replaces the earlier content.
std::ofstream open_for_writing(const fs::path& path) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return out;
}

// Closing flushes what is still buffered, so a late failure, such as a full disk, shows only after
// close(). An earlier failed write also leaves its error flag set, so this one check covers both.
// The destructor would swallow the error.
void finish(std::ofstream& out, const fs::path& path) {
    out.close();
    if (!out) throw std::runtime_error("failed writing " + path.string());
}
}  // namespace

void write_bytes(const fs::path& path, std::span<const std::byte> bytes) {
    auto out = open_for_writing(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    finish(out, path);
}

void write_records(const fs::path& path, const std::vector<Bytes>& records) {
    auto out = open_for_writing(path);
    for (const auto& record : records) {
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    finish(out, path);
}

void write_text_file(const fs::path& path, std::string_view content) {
    auto out = open_for_writing(path);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    finish(out, path);
}

fs::path FixtureArchive::path(const fs::path& relative_dir) const {
    // An empty relative_dir gives the root itself, since joining an empty path would add a
    // trailing separator.
    const fs::path dir = relative_dir.empty() ? root() : root() / relative_dir;
    fs::create_directories(dir);
    return dir;
}

fs::path FixtureArchive::write(const fs::path& relative_dir, const std::string& file_name,
                               const std::vector<Bytes>& records) const {
    // path() creates the folder as a side effect.
    const fs::path file = path(relative_dir) / file_name;
    write_records(file, records);
    return file;
}

fs::path FixtureArchive::write_text(const fs::path& relative_file, std::string_view content) const {
    // Must be relative: joining an absolute path would replace the root.
    const fs::path file = root() / relative_file;
    write_text_file(file, content);
    return file;
}

}  // namespace veltora::fixtures
