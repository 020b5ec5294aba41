/*
 * Answers the four questions of the path panel by looking at the disk. Each answer repeats the
 * generation of its question, so the update step can tell the newest from an outdated one. A path
 * that is missing or cannot be read becomes a plain negative answer or a fallback folder.
 */
#include "gui/path_lookups.hpp"

#include <system_error>

#include "config/viewer_config.hpp"

namespace veltora::gui {

namespace {

namespace fs = std::filesystem;

// Two spellings are tried because file names may be case-sensitive; a mixed one such as
// Chitanta.xml is then not found.
bool holds_template(const fs::path& dir) {
    return path_exists(dir / "chitanta.xml") || path_exists(dir / "CHITANTA.XML");
}

}  // namespace

std::optional<fs::path> fir_beside(const fs::path& woc) {
    fs::path folder = woc;
    while (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();  // "a/b/" is "a/b"
    // For /a/b/c/WOC this tries /a/b/c, /a/b and /a in turn, each with FIR before fir. It ends
    // sooner at the root, where no relative part is left.
    for (int level = 0; level < 3 && folder.has_relative_path(); ++level) {
        const fs::path parent = folder.parent_path();
        for (const char* name : {"FIR", "fir"}) {
            // A bare "WOC" has no parent, so its sibling is sought in the working directory.
            const fs::path candidate = parent.empty() ? fs::path(name) : parent / name;
            if (holds_template(candidate)) return candidate;
        }
        folder = parent;
    }
    return std::nullopt;
}

fs::path working_directory_or_dot() {
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    if (error) return ".";
    return cwd;
}

msg::PathLookedUp answer_of(const DetectPaths& effect) {
    const ViewerConfig detected = detect_default_paths();
    return {effect.generation, msg::PathsDetected{detected.woc_dir, detected.fir_dir, paths_valid(detected)}};
}

msg::PathLookedUp answer_of(const FindExplorerStart& effect) {
    const bool found = !effect.start.empty() && path_exists(effect.start);
    return {effect.generation,
            msg::ExplorerStartFound{effect.target, found ? effect.start : working_directory_or_dot()}};
}

msg::PathLookedUp answer_of(const CheckExplorerFolder& effect) {
    std::error_code error;
    // With an error code the test does not throw; a failed look counts as no folder.
    return {effect.generation, msg::ExplorerFolderChecked{effect.path, fs::is_directory(effect.path, error)}};
}

msg::PathLookedUp answer_of(const FindFirBeside& effect) {
    if (effect.woc.empty() || !path_exists(effect.woc)) return {effect.generation, msg::FirBesideFound{std::nullopt}};
    return {effect.generation, msg::FirBesideFound{fir_beside(effect.woc)}};
}

}  // namespace veltora::gui
