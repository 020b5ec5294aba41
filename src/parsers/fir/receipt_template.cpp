#include "parsers/fir/receipt_template.hpp"

#include <charconv>
#include <system_error>

#include "encoding/unicode.hpp"
#include "parsers/record_file.hpp"

namespace veltora {
namespace {

// A real template is a few kilobytes; anything far larger is not one, and reading it whole
// would only waste memory.
constexpr std::uintmax_t kMaxTemplateBytes = 16u * 1024u * 1024u;

bool entry_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::filesystem::path> locate_template(const std::filesystem::path& fir_dir) {
    for (const char* name : {"chitanta.xml", "CHITANTA.XML"}) {
        auto candidate = fir_dir / name;
        if (entry_exists(candidate)) return candidate;
    }
    return std::nullopt;
}

// Value of attribute `name` found by plain substring search for name="...": the first
// occurrence anywhere in the line counts, even inside a longer attribute name.
std::optional<std::string> attribute(std::string_view line, std::string_view name) {
    std::string needle{name};
    needle += "=\"";
    auto start = line.find(needle);
    if (start == std::string_view::npos) return std::nullopt;
    start += needle.size();
    auto end = line.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return unicode::trim(line.substr(start, end - start));
}

// Decimal digits with an optional leading '+', within unsigned 32-bit range.
std::optional<std::uint32_t> template_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::uint32_t number_attribute(std::string_view line, std::string_view name, std::uint32_t missing) {
    auto text = attribute(line, name);
    if (!text) return missing;
    return template_number(*text).value_or(missing);
}

std::optional<TemplateField> parse_element_line(std::string_view raw_line) {
    std::string line = unicode::trim(raw_line);
    if (!line.starts_with("<element ")) return std::nullopt;
    auto denumire = attribute(line, "denumire");
    if (!denumire) return std::nullopt;
    TemplateField field;
    field.denumire = std::move(*denumire);
    if (auto font = attribute(line, "font")) field.font = std::move(*font);
    field.pozx = number_attribute(line, "pozx", 0);
    field.pozy = number_attribute(line, "pozy", 0);
    field.lungime = number_attribute(line, "lungime", 0);
    field.latime = number_attribute(line, "latime", 0);
    field.marimefont = number_attribute(line, "marimefont", 10);
    return field;
}

}  // namespace

ReceiptTemplate parse_receipt_template(std::string_view text) {
    ReceiptTemplate result;
    while (!text.empty()) {
        auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto field = parse_element_line(line)) result.fields.push_back(std::move(*field));
    }
    return result;
}

std::optional<ReceiptTemplate> load_receipt_template(const std::filesystem::path& fir_dir) {
    auto path = locate_template(fir_dir);
    if (!path) return std::nullopt;
    // Read through the legacy files' one opener: read-only, regular files only, bounded.
    auto bytes = read_whole_legacy_file(*path, kMaxTemplateBytes);
    if (!bytes || !unicode::is_valid_utf8(*bytes)) return std::nullopt;
    return parse_receipt_template(*bytes);
}

}  // namespace veltora
