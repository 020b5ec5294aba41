/*
 * Turns the year labels of archive folders into one number for the current folder and a
 * newest-first list without repeats, both accepting a label only if it parses whole as a number.
 */
#include "analysis/archive_years.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>

namespace veltora {
namespace {

// Decimal digits, nothing else (a year label is four of them).
std::optional<unsigned> year_number(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2021a" stops before the end, and an empty or too large number sets ec.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::uint16_t current_folder_year(const ArchiveFolder& folder) {
    const auto year = folder.current_year_label ? year_number(*folder.current_year_label) : std::nullopt;
    // Without the upper bound, 65536 would wrap to 0 in the cast.
    if (!year || *year > UINT16_MAX) return kDefaultCurrentYear;
    return static_cast<std::uint16_t>(*year);
}

std::vector<std::string> archive_year_labels(const std::vector<ArchiveFolder>& folders) {
    std::vector<std::string> years;
    for (const ArchiveFolder& folder : folders) {
        if (year_number(folder.year_label)) {
            years.push_back(folder.year_label);
        } else if (folder.current_year_label && year_number(*folder.current_year_label)) {
            years.push_back(*folder.current_year_label);
        }
    }
    // Sorting must come first, since unique drops only adjacent repeats; labels compare as text,
    // so "999" precedes "2021".
    std::ranges::sort(years, std::greater<>{});
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

}  // namespace veltora
