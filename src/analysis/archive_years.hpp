#pragma once
// The years of the archive tree as the period, the searches and the year choices count them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parsers/archive_discovery.hpp"

namespace veltora {

// The year choice, and the console's year argument, that means every archive year.
inline constexpr std::string_view kEveryArchiveYear = "Toate";

// The year of a "Curent" folder's books when its WOC directory's path names none.
inline constexpr std::uint16_t kDefaultCurrentYear = 2021;

// The year a "Curent" folder counts in: the WOC directory's year found with it, else
// kDefaultCurrentYear.
std::uint16_t current_folder_year(const ArchiveFolder& folder);

// The years the folders hold, newest first, each once: the year labels of the dated folders and
// the WOC directory's year a "Curent" folder counts in (never the default year).
std::vector<std::string> archive_year_labels(const std::vector<ArchiveFolder>& folders);

}  // namespace veltora
