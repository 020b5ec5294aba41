/*
 * Draws the detail panel of one member: an identity card, the range bar, the row of tabs and the
 * content of the open tab. The header comes from the record passed in, the rest mostly from
 * app.member, which holds the range texts, the card and the loans. While member_detail_loading()
 * is true, the range bar drops its counts, the tabs show bare labels and the content gives way to
 * a progress line; the three have to agree, or figures of an earlier member would stand under this
 * name. Edits, presets, tab choices and cancelling all leave as messages.
 */
#include "gui/views/member_detail_view.hpp"

#include <array>

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/views/detail_tabs.hpp"
#include "gui/views/period_choices.hpp"
#include "gui/views/summary_tab.hpp"

namespace veltora::gui {
namespace {

// One preset button: its caption and the two dates, kept as text in the form the range inputs use.
struct RangePreset {
    std::string label;
    std::string start;
    std::string end;
};

// "Toată Perioada" (the archive's first month to its last), then each year the archive holds.
std::vector<RangePreset> range_presets(const ViewerApp& app) {
    const std::vector<ArchiveFolder>& folders = app.dataset.archives.folders;
    std::vector<RangePreset> presets;
    // An archive without a span adds no button for the whole period, so an empty one can end up
    // with no presets at all.
    if (const auto span = archive_span(folders))
        presets.push_back({"Toată Perioada", span->start_text, span->end_text});
    for (const std::string& year : archive_years(folders)) {
        // The year "2021" gives "01.01.2021" to "31.12.2021". The button compares these texts with
        // the inputs, so their form has to stay the one the state holds.
        presets.push_back({year, "01.01." + year, "31.12." + year});
    }
    return presets;
}

// The order here is the order on screen. A tab missing from this list has no button in the bar,
// even if its label and content exist.
constexpr std::array<DetailTab, 7> kTabs{DetailTab::Summary,      DetailTab::FundDeposits,   DetailTab::AidsReceived,
                                         DetailTab::CashFlows,    DetailTab::MemberReceipts, DetailTab::LoansGuarantors,
                                         DetailTab::LedgerJournal};

// A row whose parts go on to the next line when the panel is narrow (a 1024-pixel screen).
Element wrapping_row(std::vector<Element> children) {
    Element row = centered_row(std::move(children));
    row.as<Row>()->wrap = true;
    return row;
}

// Reads nothing but the record, so the member's name and numbers are on screen at once, even while
// the card is still being read. The card number is padded to four digits, 57 as "#0057", and a
// longer number is shown whole.
Element header_card(const MemberRecord& member) {
    Element identity = column({
        wrapping_row({text(member.name, 22), fixed_space_w(8),
                      text(fmt::format("• Fișa #{:04}", member.card_number), 16), fixed_space_w(8),
                      text(fmt::format("(Cod #{})", member.member_code), 13)}),
        wrapping_row({text(fmt::format("CNP: {}", member.cnp), 12), fixed_space_w(14),
                      text(fmt::format("CI: {} {}", member.id_series, member.id_number), 12), fixed_space_w(14),
                      text(fmt::format("Secție: {}", member.salary_section_code), 12), fixed_space_w(14),
                      text(fmt::format("Angajator: {}", member.employer), 12)}),
    });
    Element badge = bordered(text("MEMBRU ACTIV", 11), {4, 8});
    return bordered(wrapping_row({std::move(identity), fill_space(), std::move(badge)}), Padding::all(8),
                    Length::fill());
}

// Enter in either input applies the range, like "Filtrează".
Element range_input(std::string placeholder, const std::string& value,
                    std::function<ViewerMessage(std::string)> on_edit) {
    // The input keeps nothing of its own: the text comes from the state and every edit is turned
    // into a message by on_edit.
    TextInput input;
    input.placeholder = std::move(placeholder);
    input.value = value;
    input.on_edit = std::move(on_edit);
    input.on_submit = msg::ApplyRange{};
    input.size = 11;
    input.padding = Padding::all(4);
    input.width = Length::fixed(90);
    // The bar's caption with the field's own name: the placeholder is gone once a date is typed.
    input.label = "Interval Istoric: " + input.placeholder;
    return Element(std::move(input));
}

// Holds the two date inputs, the apply button, the presets, a note on how the period is applied
// and the counts of the card. A typed date takes effect only through ApplyRange, while a preset
// sends both its dates in one message.
Element range_bar(const ViewerApp& app) {
    std::vector<Element> children{
        text("Interval Istoric:", 11),
        fixed_space_w(6),
        range_input("Data Început", app.member.range_start_text,
                    [](std::string t) -> ViewerMessage { return msg::RangeStartChanged{std::move(t)}; }),
        fixed_space_w(4),
        text("-", 11),
        fixed_space_w(4),
        range_input("Data Sfârșit", app.member.range_end_text,
                    [](std::string t) -> ViewerMessage { return msg::RangeEndChanged{std::move(t)}; }),
        fixed_space_w(6),
        call_to_action(button("Filtrează", 11, Look::Primary, msg::ApplyRange{}, {3, 8})),
        fixed_space_w(10),
    };
    const std::vector<RangePreset> presets = range_presets(app);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The gap goes between presets only, so there is none before the first.
        if (i > 0) children.push_back(fixed_space_w(3));
        children.push_back(range_preset_button(app, presets[i].start, presets[i].end, presets[i].label));
    }
    children.push_back(fixed_space_w(8));
    children.push_back(text(kPeriodAppliedToMonths, 10));
    children.push_back(fill_space());
    // Until the card is read, the counts would belong to the previous member or period, so they
    // are left out rather than shown as zero.
    if (!member_detail_loading(app)) {
        const MemberCard& card = app.member.card;
        children.push_back(text(fmt::format("{} depuneri | {} ajutoare | {} fluxuri", fund_deposit_count(card),
                                            aid_count(card), cash_flow_count(card)),
                                11));
    }
    Element bar = centered_row(std::move(children));
    bar.as<Row>()->wrap = true;  // the presets and the counts go on to a second line when narrow
    return bordered(std::move(bar), Padding::all(6), Length::fill());
}

// Returns 0 both for a list that is empty and for a tab that has nothing to count; tab_button()
// shows the plain label in either case.
std::size_t tab_count(const ViewerApp& app, DetailTab tab) {
    if (member_detail_loading(app)) return 0;  // the bare label until this member's card is read
    const MemberCard& card = app.member.card;
    switch (tab) {
        case DetailTab::Summary: return 0;
        case DetailTab::FundDeposits: return fund_deposit_count(card);
        case DetailTab::AidsReceived: return aid_count(card);
        case DetailTab::CashFlows: return cash_flow_count(card);
        case DetailTab::MemberReceipts: return receipt_count(card);
        case DetailTab::LoansGuarantors: return app.member.loans.size();  // guarantors are not counted
        case DetailTab::LedgerJournal: return ledger_line_count(card);
    }
    return 0;
}

Element tab_bar(const ViewerApp& app) {
    std::vector<Element> children;
    for (DetailTab tab : kTabs) {
        // The bar is still empty for the first tab, so the gap is added only between tabs.
        if (!children.empty()) children.push_back(fixed_space_w(4));
        children.push_back(tab_button(app.detail_tab, tab, detail_tab_label(tab), tab_count(app, tab)));
    }
    Element bar = centered_row(std::move(children));
    bar.as<Row>()->wrap = true;  // tabs that do not fit go on to a second line, captions whole
    return bar;
}

// Shown instead of the tab while the card is read, so no figure of the previous selection or
// period appears under this member's name. A card read for more than half a second shows how far
// it got and offers to go back to what was shown before.
Element loading_content(const ViewerApp& app) {
    // With no total yet there is nothing to measure progress against, so only the plain sentence
    // is shown. Both forms carry the same key, so the change from one to the other is an update of
    // one element, not a new one.
    if (app.member.progress_total == 0) {
        return keyed(centered_in_space(text("Se citesc arhivele membrului…", 12)), "member-detail-loading");
    }
    std::vector<Element> children;
    children.push_back(text(viewer_text(app, "viewer_card_reading",
                                        {{"done", std::to_string(app.member.progress_done)},
                                         {"total", std::to_string(app.member.progress_total)}}),
                            12));
    // The cancel button depends on its own test, so progress can be on screen without it.
    if (member_detail_cancellable(app)) {
        children.push_back(fixed_space_w(8));
        children.push_back(
            keyed(button(viewer_text(app, "viewer_cancel"), 11, Look::Secondary, msg::CancelMemberDetail{}, {3, 10}),
                  "cancel-card"));
    }
    return keyed(centered_in_space(centered_row(std::move(children))), "member-detail-loading");
}

Element tab_content(const ViewerApp& app, const MemberRecord& member) {
    // This has to come first: the builders below read app.member as it stands and do not ask
    // whether it is complete.
    if (member_detail_loading(app)) return loading_content(app);
    // The summary is drawn by its own function because detail_tab_content() returns an empty
    // column for it. The key carries the tab's number, so two tabs are never taken for the same
    // element.
    Element content = app.detail_tab == DetailTab::Summary ? summary_tab(app, member) : detail_tab_content(app, member);
    return keyed(std::move(content), fmt::format("tab-{}", static_cast<int>(app.detail_tab)));
}

}  // namespace

// A value outside the enumerators gives an empty label. The switch has no default, so a compiler
// can point out a new tab without a name.
std::string detail_tab_label(DetailTab tab) {
    switch (tab) {
        case DetailTab::Summary: return "Sinteză & Fond";
        case DetailTab::FundDeposits: return "Depuneri la Fond";
        case DetailTab::AidsReceived: return "Ajutoare Primite";
        case DetailTab::CashFlows: return "Încasări & Plăți";
        case DetailTab::MemberReceipts: return "Chitanțe & Casierii";
        case DetailTab::LoansGuarantors: return "Credite & Giranți";
        case DetailTab::LedgerJournal: return "Jurnal Arhivă";
    }
    return "";
}

// A count of 0 leaves the number out: "Depuneri la Fond" with 12 rows reads "Depuneri la Fond
// (12)", and with none just "Depuneri la Fond". The chosen tab is marked in the caption as well as
// in the look.
Element tab_button(DetailTab current, DetailTab tab, const std::string& label, std::size_t count) {
    const std::string caption = count == 0 ? label : fmt::format("{} ({})", label, count);
    const bool selected = current == tab;
    return choice(
        button(selectable_caption(caption, selected), 11, look_for(selected), msg::DetailTabSelected{tab}, {5, 9}));
}

// A preset counts as chosen when both texts match the inputs exactly, character by character.
// Dates typed by hand light it up too, but "1.1.2021" does not match "01.01.2021".
Element range_preset_button(const ViewerApp& app, const std::string& start, const std::string& end,
                            const std::string& label) {
    const bool selected = app.member.range_start_text == start && app.member.range_end_text == end;
    return choice(button(label, 11, look_for(selected), msg::RangePresetSelected{start, end}, {3, 7}));
}

Element member_detail_view(const ViewerApp& app, const MemberRecord& member) {
    Column frame;
    frame.children.push_back(header_card(member));
    frame.children.push_back(fixed_space_h(4));
    frame.children.push_back(range_bar(app));
    frame.children.push_back(fixed_space_h(4));
    frame.children.push_back(tab_bar(app));
    frame.children.push_back(fixed_space_h(6));
    frame.children.push_back(tab_content(app, member));
    // This spacing is added between all the children, the fixed gaps included, so the visible
    // distance between two parts is more than the gap alone.
    frame.spacing = 2;
    frame.width = Length::fill();
    // The frame takes all the height it is given, which leaves the tab content the space below the
    // three bars.
    frame.height = Length::fill();
    return Element(std::move(frame));
}

}  // namespace veltora::gui
