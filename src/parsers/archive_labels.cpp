/*
 * Turns a folder path into year and month labels and orders folders by them, newest first.
 * PathLabels reads a path one component at a time: the first four-digit one settles the year, the
 * one right after it settles the month or its absence, and later ones change nothing. The same
 * state also gives the bound on all keys at or below a path, so a change to the labelling rules
 * must be carried into newest_key_below().
 */
#include "parsers/archive_labels.hpp"

#include <algorithm>
#include <utility>

#include "encoding/unicode.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

bool is_ascii_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_year(std::string_view component) { return component.size() == 4 && is_ascii_digits(component); }

// The month a component right after the year names, if any.
std::optional<std::string> month_of(std::string_view component) {
    // The component must not be empty, as front() is read for any size but two; callers drop empty
    // components first. "7" becomes "07", so months compare correctly as text, while "copy" and
    // "123" name no month.
    if (component.size() > 2 || !is_ascii_digits(component)) return std::nullopt;
    return component.size() == 2 ? std::string(component) : std::string{'0', component.front()};
}

std::string component_text(const fs::path& element) {
    return unicode::sanitize_utf8(platform::utf8_from_path(element));
}

bool is_skipped(std::string_view text) { return text.empty() || text == "."; }

bool newer_labels(std::string_view year_a, const std::optional<std::string>& month_a, std::string_view year_b,
                  const std::optional<std::string>& month_b) {
    // Text comparison is enough: years all have four digits, and the letter opening "Curent" sorts
    // above any digit. Within a year, folders with a month precede those without.
    if (year_a != year_b) return year_a > year_b;
    if (month_a.has_value() != month_b.has_value()) return month_a.has_value();
    return month_a.has_value() && *month_a > *month_b;
}

}  // namespace

std::vector<std::string> path_components(const std::filesystem::path& path) {
    std::vector<std::string> parts;
    for (const auto& element : path) {
        std::string text = component_text(element);
        if (!is_skipped(text)) parts.push_back(std::move(text));
    }
    return parts;
}

void label_archive_folder(ArchiveFolder& folder) { PathLabels::of(folder.path).label(folder); }

bool newer_first(const ArchiveOrderKey& a, const ArchiveOrderKey& b) {
    return newer_labels(a.year_label, a.month_label, b.year_label, b.month_label);
}

bool newer_first(const ArchiveFolder& a, const ArchiveFolder& b) {
    return newer_labels(a.year_label, a.month_label, b.year_label, b.month_label);
}

bool newer_first(const ArchiveOrderKey& a, const ArchiveFolder& b) {
    return newer_labels(a.year_label, a.month_label, b.year_label, b.month_label);
}

PathLabels PathLabels::of(const std::filesystem::path& path) {
    PathLabels labels;
    for (const std::string& part : path_components(path)) labels = labels.below_text(part);
    return labels;
}

PathLabels PathLabels::below(const std::filesystem::path& name) const {
    const std::string text = component_text(name);
    return is_skipped(text) ? *this : below_text(text);
}

PathLabels PathLabels::below_text(std::string_view component) const {
    PathLabels labels = *this;
    if (settled_ == Settled::nothing && is_year(component)) {
        labels.settled_ = Settled::year;
        labels.year_ = std::string(component);
    } else if (settled_ == Settled::year) {
        // Settled even when the component names no month: .../2021/copy/07 keeps year 2021 and no
        // month.
        labels.settled_ = Settled::year_and_month;
        labels.month_ = month_of(component);
    }
    return labels;
}

void PathLabels::label(ArchiveFolder& folder) const {
    folder.year_label = settled_ == Settled::nothing ? std::string(kCurrentYearLabel) : year_;
    folder.month_label = month_;
}

ArchiveOrderKey PathLabels::newest_key_below() const {
    switch (settled_) {
        case Settled::nothing: return {std::string(kCurrentYearLabel), std::nullopt};  // no key is newer
        // An upper bound, not a real month: a folder below may have any month or none, and neither
        // sorts before 99.
        case Settled::year: return {year_, "99"};                                      // months are two digits
        case Settled::year_and_month: break;
    }
    return {year_, month_};
}

}  // namespace veltora
