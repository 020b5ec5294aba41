/*
 * Decides which file a settings save may replace, or why it must not. The path is resolved through
 * its links first, and the later checks work on that result: the name, then any existing file's
 * type, link count and content, then the folder. The first check that fails ends the run with its
 * error, while messages that name a path show the one passed in.
 */
#include "config/settings_target.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include <fmt/format.h>

#include "config/legacy_places.hpp"
#include "config/settings_text.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

SaveError system_error(std::error_code code) { return SaveError{code, code.message()}; }

SaveError refusal(std::string_view why, const fs::path& shown) {
    return SaveError{std::make_error_code(std::errc::operation_not_permitted),
                     fmt::format("{}: {}", why, unicode::sanitize_utf8(shown.string()))};
}

const char* special_file_kind(mode_t mode) {
    if (S_ISCHR(mode)) return "dispozitiv de tip caracter";
    if (S_ISBLK(mode)) return "dispozitiv de tip bloc";
    if (S_ISFIFO(mode)) return "FIFO";
    if (S_ISSOCK(mode)) return "socket";
    return "fișier special";
}

// An existing file may be replaced only when it is a single-link regular file that holds
// settings (or nothing).
std::expected<void, SaveError> check_existing(const fs::path& target, const struct stat& info,
                                              const fs::path& shown) {
    if (S_ISDIR(info.st_mode)) return std::unexpected(system_error(std::error_code(EISDIR, std::system_category())));
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(
            refusal(fmt::format("nu este un fișier obișnuit ({}), nu se suprascrie", special_file_kind(info.st_mode)),
                    shown));
    }
    // Replacing one name by rename would leave the other names on the old content.
    if (info.st_nlink > 1) return std::unexpected(refusal("fișier cu mai multe legături fizice, nu se suprascrie", shown));
    auto text = read_whole_file(target, kMaxSettingsFileBytes);
    // An oversized file is no read failure here; it falls through to the refusal below as not
    // being settings.
    if (!text && text.error() != std::errc::file_too_large) return std::unexpected(system_error(text.error()));
    if (!text || !looks_like_settings_text(*text)) {
        return std::unexpected(refusal("nu este un fișier de setări, nu se suprascrie", shown));
    }
    return {};
}

}  // namespace

std::expected<fs::path, SaveError> settings_write_target(const fs::path& settings_path, const ViewerConfig& config) {
    auto target = follow_links(settings_path);
    if (!target) return std::unexpected(system_error(target.error()));
    // Both names count: a link called X.WOK is refused wherever it points, and so is a plainly
    // named link that ends at X.WOK.
    if (legacy_file_name(settings_path) || legacy_file_name(*target)) {
        return std::unexpected(refusal("fișier moștenit, nu se suprascrie", settings_path));
    }

    // stat, not open: a device may act on being opened.
    struct stat info {};
    if (::stat(target->c_str(), &info) == 0) {
        if (auto fits = check_existing(*target, info, settings_path); !fits) return std::unexpected(fits.error());
    } else if (errno != ENOENT) {
        // Only a missing target may go on as a new file; another stat failure, such as a denied
        // folder, is reported.
        return std::unexpected(system_error(std::error_code(errno, std::system_category())));
    }

    // Applies to new and existing targets alike, and uses the resolved path so that a link leading
    // into an archive folder is caught.
    if (inside_legacy_folders(*target, config)) {
        return std::unexpected(refusal("director de arhivă moștenită, nu se scrie acolo", settings_path));
    }
    return *target;
}

}  // namespace veltora
