#pragma once
// How an archive folder's path names its year and month, and the order folders are listed in.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsers/archive_discovery.hpp"

namespace veltora {

inline constexpr std::string_view kCurrentYearLabel = "Curent";

// Path components as texts, without the empty and "." elements a trailing or doubled separator
// leaves behind.
std::vector<std::string> path_components(const std::filesystem::path& path);

// Year: the first component of exactly four ASCII digits, "Curent" when there is none. Month: the
// component right after it when it is one or two ASCII digits, padded to two.
void label_archive_folder(ArchiveFolder& folder);

// The labels a folder is sorted by.
struct ArchiveOrderKey {
    std::string year_label;
    std::optional<std::string> month_label;
};
// Newest first: year descending (byte-wise, so "Curent" comes before every year), then month
// descending, no month last.
bool newer_first(const ArchiveOrderKey& a, const ArchiveOrderKey& b);
bool newer_first(const ArchiveFolder& a, const ArchiveFolder& b);
bool newer_first(const ArchiveOrderKey& a, const ArchiveFolder& b);

// What a path's components already settle of the labels of every folder at or below it. The
// labels read the components from the first, so a component added below settles more, never less:
// a path without a year leaves every label open, a path ending in its year leaves the month open,
// and one more component settles both.
class PathLabels {
public:
    static PathLabels of(const std::filesystem::path& path);
    // The labels of `name`, one component, in the folder this path names.
    PathLabels below(const std::filesystem::path& name) const;
    // The labels of the folder the path names (label_archive_folder).
    void label(ArchiveFolder& folder) const;
    // The newest key a folder at or below the path can have.
    ArchiveOrderKey newest_key_below() const;

private:
    PathLabels below_text(std::string_view component) const;

    enum class Settled { nothing, year, year_and_month };
    Settled settled_ = Settled::nothing;
    std::string year_;
    std::optional<std::string> month_;
};

}  // namespace veltora
