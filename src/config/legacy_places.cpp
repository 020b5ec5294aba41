/*
 * Answers where legacy files live, so that code about to write can keep away from them. Names are
 * judged by their ending, folders by their canonical location or by what they directly contain.
 * Nothing is written here.
 */
#include "config/legacy_places.hpp"

#include <algorithm>
#include <cerrno>
#include <string>

#include "encoding/unicode.hpp"
#include "platform/error_codes.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

// Links are followed at most this many times, as the kernel does (ELOOP past it).
constexpr int kMaxLinkHops = 40;

}  // namespace

bool legacy_file_name(const fs::path& path) {
    // Upper-cased first, so "fise.wok" matches like "FISE.WOK".
    const std::string name = unicode::to_upper(unicode::sanitize_utf8(platform::utf8_from_path(path.filename())));
    return name.ends_with(".WOK") || name.ends_with(".WDX") || name == "CHITANTA.XML";
}

std::expected<fs::path, std::error_code> follow_links(fs::path path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        // A path that is no link, or whose status cannot be read, ends the chain, so a file yet to
        // be created resolves to its own path.
        if (ec || !fs::is_symlink(status)) return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return std::unexpected(ec);
        // A relative link counts from the folder holding it: /a/b pointing to c gives /a/c.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::unexpected(platform::errno_error(ELOOP));
}

bool same_or_below(const fs::path& folder, const fs::path& ancestor) {
    // Compared by whole path components, so /data/woc2 is not below /data/woc.
    auto [end_of_ancestor, rest] = std::mismatch(ancestor.begin(), ancestor.end(), folder.begin(), folder.end());
    return end_of_ancestor == ancestor.end();
}

bool folder_holds_legacy_files(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (legacy_file_name(it->path())) return true;
    }
    return false;
}

bool inside_legacy_folders(const fs::path& target, const ViewerConfig& config) {
    std::error_code ec;
    // The parent is resolved rather than the target, which may not exist yet.
    const fs::path folder = fs::canonical(target.has_parent_path() ? target.parent_path() : ".", ec);
    if (ec) return false;
    for (const fs::path& dir : {resolve_woc_dir(config), resolve_fir_dir(config)}) {
        const fs::path legacy = fs::canonical(dir, ec);
        if (!ec && same_or_below(folder, legacy)) return true;
    }
    return folder_holds_legacy_files(folder);
}

}  // namespace veltora
