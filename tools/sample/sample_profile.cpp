#include "sample_profile.hpp"

namespace veltora::sample {
namespace {

std::vector<Month> months_between(Month first, Month last) {
    std::vector<Month> months;
    for (Month m = first; m <= last; m.index++) months.push_back(m);
    return months;
}

const Month kCurrent = Month::of(kCurrentYear, kCurrentMonth);

}  // namespace

std::optional<SampleProfile> profile_for(std::string_view size_name) {
    // small: for tests, a few hundred journal lines in three folders (one of them last year's).
    if (size_name == "small") {
        return SampleProfile{"small", 40, {Month::of(2020, 12), Month::of(2021, 6), kCurrent}, 110, 36};
    }
    // medium: the sample a new user opens; three years of monthly folders, about 100 000 lines.
    if (size_name == "medium") {
        return SampleProfile{"medium", 600, months_between(Month::of(2018, 8), kCurrent), 2800, 700};
    }
    // large: benchmarks; 115 folders from 2012-01, about 2 000 000 lines and 500 000 documents.
    if (size_name == "large") {
        return SampleProfile{"large", 20000, months_between(Month::of(2012, 1), kCurrent), 17400, 4300};
    }
    // xlarge: thirty years, 355 folders from 1992-01, about 6 000 000 lines and 1 500 000
    // documents; 50 000 members of whom about 19 000 pay in at any one time.
    if (size_name == "xlarge") {
        return SampleProfile{"xlarge", 50000, months_between(Month::of(1992, 1), kCurrent), 16900, 4200, true};
    }
    return std::nullopt;
}

}  // namespace veltora::sample
