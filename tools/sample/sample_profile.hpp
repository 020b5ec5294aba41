#pragma once
// How much a sample archive holds, per size.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace veltora::sample {

// A month as year * 12 + (month - 1), so months subtract and compare as integers.
struct Month {
    int index = 0;
    static Month of(int year, int month) { return {year * 12 + month - 1}; }
    int year() const { return index / 12; }
    int month() const { return index % 12 + 1; }  // 1..12
    auto operator<=>(const Month&) const = default;
};

inline int days_in_month(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

struct SampleProfile {
    std::string_view size_name;
    int member_count = 0;
    std::vector<Month> months;        // archive folders, oldest first; the last is the current one
    int journal_lines_per_month = 0;  // target; the journal of a month lands close to it
    int documents_per_month = 0;      // cash-desk documents before the payroll notes
    // Members join all through the folders and most leave again years later, so old folders name
    // other members than new ones. Off for the sizes whose bytes the tests pin down.
    bool member_lifetimes = false;
};

// The current month of every sample: the WOC directory is woc/2021/07.
inline constexpr int kCurrentYear = 2021;
inline constexpr int kCurrentMonth = 7;

// "small", "medium", "large" or "xlarge"; nothing for any other text.
std::optional<SampleProfile> profile_for(std::string_view size_name);

}  // namespace veltora::sample
