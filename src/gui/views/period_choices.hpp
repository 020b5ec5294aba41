#pragma once
// The periods and years the window offers, from the archive folders it discovered: the years the
// archive holds (newest first) and its whole span, from the first month it holds to the last.
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "parsers/archive_discovery.hpp"

namespace veltora::gui {

// The years the folders hold ("2021"; a "Curent" folder the WOC directory's year, when that names
// one), newest first, each once.
std::vector<std::string> archive_years(const std::vector<ArchiveFolder>& folders);

// The account sheet's year choices after "Toate": the archive's years, or the legacy program's
// fixed list when none is known.
std::vector<std::string> account_sheet_years(const std::vector<ArchiveFolder>& folders);

// "01.03.1992" – "31.07.2021": the first day of the oldest folder's month and the last of the
// newest's (a folder without a month counts from January to December of its year); none without a
// dated folder.
std::optional<DateRange> archive_span(const std::vector<ArchiveFolder>& folders);

// What the period is applied to, said beside it on screen and on the statement.
inline constexpr const char* kPeriodAppliedToMonths = "perioada se aplică pe lunile arhivelor";

}  // namespace veltora::gui
