#pragma once
// The periods and years the window offers, from the archive folders it discovered: the years the
// archive holds (newest first) and its whole span, from the first month it holds to the last.
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "parsers/archive_discovery.hpp"

namespace veltora::gui {

// The year labels of the folders that have one ("2021", not "Curent"), newest first, each once.
std::vector<std::string> archive_years(const std::vector<ArchiveFolder>& folders);

// "01.03.1992" – "31.07.2021": the first day of the oldest folder's month and the last of the
// newest's (a folder without a month counts from January to December of its year); none without a
// dated folder.
std::optional<DateRange> archive_span(const std::vector<ArchiveFolder>& folders);

// What the period is applied to, said beside it on screen and on the statement.
inline constexpr const char* kPeriodAppliedToMonths = "perioada se aplică pe lunile arhivelor";

}  // namespace veltora::gui
