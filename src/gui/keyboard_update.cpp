#include "gui/keyboard_update.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace veltora::gui {

namespace {

constexpr std::array<DetailTab, 7> kTabOrder{
    DetailTab::Summary,        DetailTab::FundDeposits,    DetailTab::AidsReceived, DetailTab::CashFlows,
    DetailTab::MemberReceipts, DetailTab::LoansGuarantors, DetailTab::LedgerJournal};

}  // namespace

bool leave_path_panel(ViewerApp& app) {
    if (app.paths.panel_open && !app.dataset.members.empty()) app.paths.panel_open = false;
    // The explorer chooses a folder for the panel: it goes with it, and stays while the panel must.
    if (!app.paths.panel_open) app.paths.explorer_target.reset();
    return !app.paths.panel_open;
}

// One step back at a time: the help page, the explorer (back to the panel), the panel.
void handle(ViewerApp& app, const msg::EscapePressed&) {
    if (app.help_open) {
        app.help_open = false;
        return;
    }
    if (app.paths.explorer_target) {
        app.paths.explorer_target.reset();
        return;
    }
    leave_path_panel(app);
}

// The host puts the focus in the search box once the panel is gone; a panel that must stay keeps
// the focus where it is, so a path field is never typed over.
void handle(ViewerApp& app, const msg::FindAsked&) {
    if (leave_path_panel(app)) app.help_open = false;
}

void handle(ViewerApp& app, const msg::HelpToggled&) { app.help_open = !app.help_open; }

// Only where the tabs are shown: the members mode with a member selected.
void handle(ViewerApp& app, const msg::DetailTabStepped& m) {
    if (app.mode != ViewMode::Members || app.paths.panel_open || app.paths.explorer_target || app.help_open ||
        !selected_member_record(app)) {
        return;
    }
    const auto at = std::ranges::find(kTabOrder, app.detail_tab);
    const auto count = static_cast<std::ptrdiff_t>(kTabOrder.size());
    const std::ptrdiff_t here = at == kTabOrder.end() ? 0 : at - kTabOrder.begin();
    const std::ptrdiff_t next = ((here + m.step) % count + count) % count;
    const DetailTab tab = kTabOrder[static_cast<std::size_t>(next)];
    if (tab != app.detail_tab) app.table_selection = {};  // a selection belongs to the table it was made in
    app.detail_tab = tab;
}

}  // namespace veltora::gui
