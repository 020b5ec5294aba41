#include "gui/views/account_sheet_view.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "analysis/archive_years.hpp"
#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/views/period_choices.hpp"

namespace veltora::gui {
namespace {

// The code is both sent as the new account text and compared with the current one, so it must be
// spelled exactly as an account is typed. The name is only part of the caption.
struct AccountPreset {
    const char* code;
    const char* name;
};

constexpr std::array<AccountPreset, 6> kAccountPresets{{
    {"113.01.01", "Fond Social"},
    {"2678.01.01", "Împrumuturi"},
    {"2679", "Dobânzi"},
    {"5311.01", "Casă Centrală"},
    {"5311.03", "Casă Teren"},
    {"581", "Viramente"},
}};

constexpr Padding kChoicePadding{4, 8};

Element preset_row(const ViewerApp& app) {
    std::vector<Element> children;
    for (const AccountPreset& preset : kAccountPresets) {
        if (!children.empty()) children.push_back(fixed_space_w(4));
        const bool selected = app.sheet.account == preset.code;
        children.push_back(
            choice(button(selectable_caption(fmt::format("{} - {}", preset.code, preset.name), selected), 12,
                          look_for(selected), msg::LedgerAccountChanged{preset.code}, kChoicePadding)));
    }
    return row(std::move(children));
}

Element year_row(const ViewerApp& app) {
    std::vector<Element> children{text("An Arhivă:", 12), fixed_space_w(8)};
    // "Toate" is itself the value meaning every archive year; then the years the archive holds.
    std::vector<std::string> years{std::string(kEveryArchiveYear)};
    for (std::string& year : account_sheet_years(app.dataset.archives.folders)) years.push_back(std::move(year));
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (i > 0) children.push_back(fixed_space_w(4));
        const std::string& year = years[i];
        const bool selected = app.sheet.year == year;
        children.push_back(choice(button(selectable_caption(year, selected), 12, look_for(selected),
                                         msg::ArchiveYearSelected{year}, kChoicePadding)));
    }
    Element choices = centered_row(std::move(children));
    choices.as<Row>()->wrap = true;  // thirty years of archives go on to further lines
    return choices;
}

Element labelled_input(std::string label, std::string placeholder, const std::string& value, int width,
                       std::function<ViewerMessage(std::string)> on_edit) {
    TextInput input;
    input.placeholder = std::move(placeholder);
    input.value = value;
    input.on_edit = std::move(on_edit);
    input.size = 12;
    input.padding = Padding::all(6);
    input.width = Length::fixed(width);
    input.label = label;
    return column({text(std::move(label), 10), Element(std::move(input))});
}

// Labels stand above the inputs, so the inputs and the button line up along the bottom edge.
Element form_row(const ViewerApp& app) {
    Row form;
    form.align_bottom = true;
    form.children = {
        labelled_input("Simbol Cont", "ex: 113.01.01", app.sheet.account, 150,
                       [](std::string t) -> ViewerMessage { return msg::LedgerAccountChanged{std::move(t)}; }),
        fixed_space_w(10),
        labelled_input("Filtru Partener / Membru", "ex: ADAM sau 4090", app.sheet.partner, 220,
                       [](std::string t) -> ViewerMessage { return msg::LedgerPartnerChanged{std::move(t)}; }),
        fixed_space_w(10),
        call_to_action(button("Caută în Toate Arhivele", 12, Look::Primary, msg::SearchAllArchives{}, {6, 12})),
    };
    return Element(std::move(form));
}

Element summary_figure(std::string caption, std::string value) {
    return column({text(std::move(caption), 10), text(std::move(value), 14)});
}

// The count and the totals cover every matching line, so while a search is under way the figures
// of the sheet it replaces would be wrong for it: they say they are being computed instead.
Element sheet_summary(const ViewerApp& app) {
    const bool computing = app.pending.sheet.busy();
    const auto figure = [&](std::string shown) {
        return computing ? viewer_text(app, "viewer_totals_computing") : std::move(shown);
    };
    return bordered(row({
                        summary_figure(fmt::format("FIȘĂ DE CONT: {}", app.sheet.account),
                                       "Total Linii: " + figure(std::to_string(app.sheet.line_count))),
                        fill_space(),
                        summary_figure("RULAJ DEBIT", figure(ron(app.sheet.total_debit))),
                        fill_space(),
                        summary_figure("RULAJ CREDIT", figure(ron(app.sheet.total_credit))),
                        fill_space(),
                        summary_figure("SOLD NET", figure(balance_text(app.sheet.total_debit, app.sheet.total_credit))),
                    }),
                    Padding::all(8), Length::fill());
}

// The whole answer shows every line (the table is virtualised); otherwise the first kLedgerRowLimit.
std::size_t shown_lines(const ViewerApp& app) {
    return app.sheet.whole ? app.sheet.lines.size() : std::min(app.sheet.lines.size(), kLedgerRowLimit);
}

Element ledger_table(const ViewerApp& app) { return account_sheet_table(app, shown_lines(app)); }

// What the table and the totals cover, said right above the table: the whole answer, or the cut
// (of the exact count) with the way to the whole answer, or the whole search under way.
std::vector<Element> coverage_lines(const ViewerApp& app) {
    const std::uint64_t found = app.sheet.line_count;
    const std::uint64_t shown = shown_lines(app);
    std::vector<Element> texts;
    const auto line = [&](std::string_view key) {
        texts.push_back(text(
            viewer_plural(app, key, found, {{"shown", std::to_string(shown)}, {"total", std::to_string(found)}}), 11));
    };
    if (app.sheet.whole) {
        line("viewer_whole_answer");
    } else if (shown < found) {
        line("viewer_lines_cut");
        line("viewer_totals_every_line");
    }
    std::vector<Element> children;
    if (!texts.empty()) children.push_back(column(std::move(texts), 2));
    if (ledger_whole_searching(app)) {
        if (!children.empty()) children.push_back(fixed_space_w(10));
        children.push_back(text(viewer_text(app, "viewer_searching_all",
                                            {{"done", std::to_string(app.sheet.progress_done)},
                                             {"total", std::to_string(app.sheet.progress_total)}}),
                                11));
        children.push_back(fixed_space_w(8));
        children.push_back(keyed(
            button(viewer_text(app, "viewer_cancel"), 11, Look::Secondary, msg::CancelWholeAccountSheet{}, {3, 10}),
            "cancel-whole"));
    } else if (!app.sheet.whole && shown < found) {
        children.push_back(fixed_space_w(10));
        children.push_back(keyed(call_to_action(button(viewer_text(app, "viewer_all_lines"), 11, Look::Primary,
                                                       msg::SearchWholeAccountSheet{}, {3, 10})),
                                 "all-lines"));
    }
    // A header click's order of a long sheet is computed on a worker (seconds over thirty years):
    // until it is shown, the rows keep their order and this says why.
    if (app.pending.sheet_order.busy()) {
        if (!children.empty()) children.push_back(fixed_space_w(10));
        children.push_back(keyed(text(viewer_text(app, "viewer_sorting_lines"), 11), "sorting"));
    }
    if (children.empty()) return {};
    return {keyed(centered_row(std::move(children)), "coverage")};
}

}  // namespace

// The smaller amount is subtracted from the larger, which keeps the sign out of the text: debit
// 500 and credit 300 give a "Sold Debitor" of 200, the reverse a "Sold Creditor" of 200. Equal
// amounts fall to the second line and read as a "Sold Creditor" of zero.
std::string balance_text(const Amount& debit, const Amount& credit) {
    if (debit > credit) return fmt::format("Sold Debitor: {}", ron(debit - credit));
    return fmt::format("Sold Creditor: {}", ron(credit - debit));
}

Element account_sheet_view(const ViewerApp& app) {
    std::vector<Element> children{preset_row(app), fixed_space_h(4), year_row(app),      fixed_space_h(4),
                                  form_row(app),   fixed_space_h(6), sheet_summary(app), fixed_space_h(6)};
    for (Element& line : coverage_lines(app)) children.push_back(std::move(line));
    children.push_back(keyed(ledger_table(app), "ledger"));
    Element content = column(std::move(children), 4);
    return bordered(std::move(content), Padding::all(8), Length::fill(), Length::fill());
}

}  // namespace veltora::gui
