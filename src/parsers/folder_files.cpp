#include "parsers/folder_files.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

bool has_non_ascii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the entry is, on some file system, the file `name` names: the same letters in any ASCII
// case, or a name such as "BAZA.WO\u212A" (Kelvin sign) that Unicode case folding makes equal.
bool may_be_named(std::string_view entry, std::string_view name) {
    return equal_ignoring_ascii_case(entry, name) || has_non_ascii(entry);
}

bool resolved_by_listing(platform::EntryKind kind) {
    return kind != platform::EntryKind::symbolic_link && kind != platform::EntryKind::unknown;
}

}  // namespace

std::optional<bool> listed_legacy_file(std::span<const platform::FolderEntry> entries, const LegacyFileKind& kind) {
    bool candidate = false;
    for (const platform::FolderEntry& entry : entries) {
        const std::string name = platform::utf8_from_path(entry.name);
        if (name == kind.name && resolved_by_listing(entry.kind)) return true;
        candidate = candidate || may_be_named(name, kind.name);
    }
    if (candidate) return std::nullopt;
    return false;  // neither spelling is there, on any file system
}

}  // namespace veltora
