/*
 * Decides whether settings may be written at a path and returns the file to replace, or a
 * SaveError with text for the operator. Links are resolved first, so the status, content and
 * folder checks look at the real target, while refusals name the path the caller gave. The first
 * check that fails decides the error.
 */
#include "config/settings_target.hpp"

#include <cerrno>
#include <string>

#include <fmt/format.h>

#include "config/legacy_places.hpp"
#include "config/settings_text.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "platform/error_codes.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

SaveError system_error(std::error_code code) { return SaveError{code, code.message()}; }

SaveError refusal(std::string_view why, const fs::path& shown) {
    return SaveError{std::make_error_code(std::errc::operation_not_permitted),
                     fmt::format("{}: {}", why, unicode::sanitize_utf8(platform::utf8_from_path(shown)))};
}

const char* special_file_kind(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::character_device: return "dispozitiv de tip caracter";
        case platform::FileKind::block_device: return "dispozitiv de tip bloc";
        case platform::FileKind::fifo: return "FIFO";
        case platform::FileKind::socket: return "socket";
        default: return "fișier special";
    }
}

// An existing file may be replaced only when it is a single-link regular file that holds
// settings (or nothing).
std::expected<void, SaveError> check_existing(const fs::path& target, const platform::FileStatus& info,
                                              const fs::path& shown) {
    if (info.kind == platform::FileKind::directory) return std::unexpected(system_error(platform::errno_error(EISDIR)));
    if (info.kind != platform::FileKind::regular) {
        return std::unexpected(refusal(
            fmt::format("nu este un fișier obișnuit ({}), nu se suprascrie", special_file_kind(info.kind)), shown));
    }
    // Replacing by rename would detach this name from the file's other links, which would keep the
    // old content.
    if (info.links > 1) return std::unexpected(refusal("fișier cu mai multe legături fizice, nu se suprascrie", shown));
    auto text = read_whole_file(target, kMaxSettingsFileBytes);
    // Too large is let through here so that the next test reports it as not a settings file
    // instead of as a system error; `!text` there also guards the dereference.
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
    // Both names count: an ordinary-looking link may lead to a legacy file, and a legacy name may
    // itself be a link.
    if (legacy_file_name(settings_path) || legacy_file_name(*target)) {
        return std::unexpected(refusal("fișier moștenit, nu se suprascrie", settings_path));
    }

    // The status, not an open: a device may act on being opened.
    if (auto info = platform::file_status(*target)) {
        if (auto fits = check_existing(*target, *info, settings_path); !fits) return std::unexpected(fits.error());
    } else if (info.error().value() != ENOENT) {
        // Only ENOENT means the path is free; EACCES, for instance, leaves the target unknown and
        // stops the write.
        return std::unexpected(system_error(info.error()));
    }

    // Outside the status branches, so a target that does not exist yet is refused here too.
    if (inside_legacy_folders(*target, config)) {
        return std::unexpected(refusal("director de arhivă moștenită, nu se scrie acolo", settings_path));
    }
    return *target;
}

}  // namespace veltora
