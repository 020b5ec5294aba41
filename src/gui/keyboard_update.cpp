#include "gui/keyboard_update.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "config/viewer_config.hpp"
#include "gui/path_settings.hpp"
#include "gui/path_text.hpp"

namespace veltora::gui {

namespace {

namespace fs = std::filesystem;

constexpr std::array<DetailTab, 7> kTabOrder{
    DetailTab::Summary,        DetailTab::FundDeposits,    DetailTab::AidsReceived, DetailTab::CashFlows,
    DetailTab::MemberReceipts, DetailTab::LoansGuarantors, DetailTab::LedgerJournal};

bool holds_template(const fs::path& dir) {
    return path_exists(dir / "chitanta.xml") || path_exists(dir / "CHITANTA.XML");
}

}  // namespace

bool leave_path_panel(ViewerApp& app) {
    if (app.path_panel_open && !app.members.empty()) app.path_panel_open = false;
    // The explorer chooses a folder for the panel: it goes with it, and stays while the panel must.
    if (!app.path_panel_open) app.explorer_target.reset();
    return !app.path_panel_open;
}

// One step back at a time: the help page, the explorer (back to the panel), the panel.
void handle(ViewerApp& app, const msg::EscapePressed&) {
    if (app.help_open) {
        app.help_open = false;
        return;
    }
    if (app.explorer_target) {
        app.explorer_target.reset();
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
    if (app.mode != ViewMode::Members || app.path_panel_open || app.explorer_target || app.help_open ||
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

std::optional<fs::path> fir_beside(const fs::path& woc) {
    fs::path folder = woc;
    while (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();  // "a/b/" is "a/b"
    for (int level = 0; level < 3 && folder.has_relative_path(); ++level) {
        const fs::path parent = folder.parent_path();
        for (const char* name : {"FIR", "fir"}) {
            const fs::path candidate = parent.empty() ? fs::path(name) : parent / name;
            if (holds_template(candidate)) return candidate;
        }
        folder = parent;
    }
    return std::nullopt;
}

void follow_woc_with_fir(ViewerApp& app) {
    const fs::path woc = path_from_input(app.woc_input);
    if (woc.empty() || !path_exists(woc)) return;
    if (auto fir = fir_beside(woc)) app.fir_input = path_to_text(*fir);
}

}  // namespace veltora::gui
