/*
 * Gathers the files and records that could not be read for the current screen, and shows them as a
 * footer button and a list that opens from it. Both are built from skipped_on_screen, so the
 * number on the button equals the lines in the list. The gathering depends on the mode, so the
 * count can change when the user switches screens. Nothing is cached: each call collects the lines
 * again.
 */
#include "gui/views/skipped_view.hpp"

#include <fmt/format.h>

#include "gui/path_text.hpp"
#include "gui/shared/layout.hpp"
#include "gui/views/frame_texts.hpp"

namespace veltora::gui {
namespace {

// The path, the record where there is one, and the error's own (Romanian) message.
std::string skipped_line(const SkippedSource& skipped) {
    // Tested for presence, not value, so record 0 is still named; without an index the line speaks
    // of the file as a whole.
    if (skipped.record_index) {
        return fmt::format("{} — înregistrarea {}: {}", path_to_text(skipped.path), *skipped.record_index,
                           skipped.error.message());
    }
    return fmt::format("{}: {}", path_to_text(skipped.path), skipped.error.message());
}

}  // namespace

// The order is fixed: refused files, gaps of the loaded registers, then those of the current mode.
// The lines are in Romanian whatever the interface language.
std::vector<std::string> skipped_on_screen(const ViewerApp& app) {
    std::vector<std::string> lines;
    for (const OversizedFile& file : app.dataset.refused_files)
        lines.push_back(refused_file_notice(file, Language::Romanian));
    // The loaded registers are behind every mode.
    for (const SkippedSource& skipped : app.dataset.skipped) lines.push_back(skipped_line(skipped));
    // A card still loading belongs to the previous selection: its figures are not shown, nor its gaps.
    const bool card_shown = app.mode == ViewMode::Members && app.member.selected && !member_detail_loading(app);
    if (card_shown) {
        for (const SkippedSource& skipped : app.member.card.skipped) lines.push_back(skipped_line(skipped));
    }
    if (app.mode == ViewMode::AccountSheets) {
        for (const SkippedSource& skipped : app.sheet.skipped) lines.push_back(skipped_line(skipped));
    }
    if (app.mode == ViewMode::Receipts) {
        for (const SkippedSource& skipped : app.receipts.skipped) lines.push_back(skipped_line(skipped));
    }
    return lines;
}

// Gives no element at all for a zero count, so the footer adds no gap for it.
std::optional<Element> skipped_notice(const ViewerApp& app) {
    const std::size_t count = skipped_on_screen(app).size();
    if (count == 0) return std::nullopt;
    return keyed(button(fmt::format("⚠ {} fișiere sau înregistrări nu au putut fi citite", count), 10,
                        look_for(app.skipped_list_open), msg::SkippedListToggled{}, {2, 8}),
                 "skipped-notice");
}

std::optional<Element> skipped_list_view(const ViewerApp& app) {
    // The open flag can outlast the lines, for example after a change of mode, so an empty list is
    // checked for separately below.
    if (!app.skipped_list_open) return std::nullopt;
    const std::vector<std::string> lines = skipped_on_screen(app);
    if (lines.empty()) return std::nullopt;
    std::vector<Element> rows;
    // One more than the lines, for the heading.
    rows.reserve(lines.size() + 1);
    rows.push_back(text("Nu au putut fi citite:", 11));
    for (const std::string& line : lines) rows.push_back(text("• " + line, 11));
    // The fixed height makes a long list scroll inside its box instead of taking room from the
    // body above it.
    return keyed(
        bordered(vertical_scroll(column(std::move(rows), 2), Length::fixed(120)), Padding::all(6), Length::fill()),
        "skipped-list");
}

}  // namespace veltora::gui
