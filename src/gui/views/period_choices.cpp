/*
 * Derives the year lists and the overall date range offered for a period from the folders of the
 * archive. Years come from archive_year_labels, while archive_span reads the year and month labels
 * itself and skips folders whose year is not a number.
 */
#include "gui/views/period_choices.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "analysis/archive_years.hpp"

namespace veltora::gui {
namespace {

// Accepts the text only when all of it is digits that fit: "07" gives 7, while "", "12a" and "-1"
// give nothing.
std::optional<unsigned> number(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string> archive_years(const std::vector<ArchiveFolder>& folders) {
    return archive_year_labels(folders);
}

std::vector<std::string> account_sheet_years(const std::vector<ArchiveFolder>& folders) {
    std::vector<std::string> years = archive_years(folders);
    if (years.empty()) years = {"2021", "2020", "2019", "2018", "2016"};  // the legacy list: no 2017
    return years;
}

std::optional<DateRange> archive_span(const std::vector<ArchiveFolder>& folders) {
    std::optional<std::pair<unsigned, unsigned>> first, last;  // (year, month)
    for (const ArchiveFolder& folder : folders) {
        const auto year = number(folder.year_label);
        if (!year) continue;
        const auto month = folder.month_label ? number(*folder.month_label) : std::nullopt;
        const bool dated_month = month && *month >= 1 && *month <= 12;
        // A folder without a usable month covers its whole year. With 2019 and 2021/07 the
        // earliest start is (2019, 1) and the latest end (2021, 7), giving 01.01.2019 to
        // 31.07.2021.
        const std::pair<unsigned, unsigned> from{*year, dated_month ? *month : 1};
        const std::pair<unsigned, unsigned> to{*year, dated_month ? *month : 12};
        if (!first || from < *first) first = from;
        if (!last || to > *last) last = to;
    }
    if (!first) return std::nullopt;
    // The calendar supplies the last day, leap years included: February 2020 ends on 29.02.2020.
    const std::chrono::year_month_day_last end{std::chrono::year{static_cast<int>(last->first)},
                                               std::chrono::month_day_last{std::chrono::month{last->second}}};
    return DateRange{fmt::format("01.{:02}.{}", first->second, first->first),
                     fmt::format("{:02}.{:02}.{}", static_cast<unsigned>(end.day()), last->second, last->first)};
}

}  // namespace veltora::gui
