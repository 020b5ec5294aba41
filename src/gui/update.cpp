#include "gui/update.hpp"

#include <type_traits>
#include <utility>

#include "gui/app_operations.hpp"
#include "gui/path_settings.hpp"
#include "localization/language.hpp"

namespace veltora::gui {

namespace {

// One handler per message. Text payloads are stored exactly as typed; trimming and case folding
// happen only in the operations that search with them.

void handle(ViewerApp& app, const msg::ModeSelected& m) { app.mode = m.mode; }

// A failed load leaves the language and the resources as they were.
void handle(ViewerApp& app, const msg::LanguageToggled&) {
    const Language next = app.language == Language::Romanian ? Language::English : Language::Romanian;
    auto resources = load_language_resources(next);
    if (!resources) return;
    app.strings = std::move(*resources);
    app.language = next;
}

// The first match's loans and card, or the cleared selection when nothing matches.
WorkLeft selection_work(std::optional<MemberDetailRequest> first) {
    WorkLeft work;
    work.member_detail_cleared = !first;
    work.member_detail = std::move(first);
    return work;
}

WorkLeft handle(ViewerApp& app, const msg::MemberSearchChanged& m) {
    app.member_search = m.text;
    return selection_work(begin_refresh_members(app));
}

WorkLeft handle(ViewerApp& app, const msg::MemberSelected& m) {
    return WorkLeft{.member_detail = begin_select_member(app, m.position)};
}
void handle(ViewerApp& app, const msg::DetailTabSelected& m) { app.detail_tab = m.tab; }

// Typing a period does not rebuild the card; ApplyRange or a preset does.
void handle(ViewerApp& app, const msg::RangeStartChanged& m) { app.range_start_text = m.text; }
void handle(ViewerApp& app, const msg::RangeEndChanged& m) { app.range_end_text = m.text; }

WorkLeft handle(ViewerApp& app, const msg::RangePresetSelected& m) {
    app.range_start_text = m.start;
    app.range_end_text = m.end;
    return WorkLeft{.member_detail = card_request(app)};
}

WorkLeft handle(ViewerApp& app, const msg::ApplyRange&) { return WorkLeft{.member_detail = card_request(app)}; }

void handle(ViewerApp& app, const msg::ReceiptSearchChanged& m) {
    app.receipt_search = m.text;
    refresh_receipts(app);
}

void handle(ViewerApp& app, const msg::CashDeskFilterSelected& m) {
    app.cash_desk_filter = m.filter;
    refresh_receipts(app);
}

// Every keystroke in the account and partner inputs re-runs the archive search.
WorkLeft sheet_work(const ViewerApp& app) { return WorkLeft{.ledger = ledger_query(app)}; }

WorkLeft handle(ViewerApp& app, const msg::LedgerAccountChanged& m) {
    app.ledger_account = m.text;
    return sheet_work(app);
}

WorkLeft handle(ViewerApp& app, const msg::LedgerPartnerChanged& m) {
    app.ledger_partner = m.text;
    return sheet_work(app);
}

WorkLeft handle(ViewerApp& app, const msg::ArchiveYearSelected& m) {
    app.ledger_year = m.year;
    return sheet_work(app);
}

WorkLeft handle(ViewerApp& app, const msg::SearchAllArchives&) { return sheet_work(app); }

// The list now shown is not re-filtered: it keeps the result of the last filter applied to it.
void handle(ViewerApp& app, const msg::RegistryToggled& m) { app.show_guarantors = m.show_guarantors; }

void handle(ViewerApp& app, const msg::RegistryFilterChanged& m) {
    app.registry_filter = m.text;
    refresh_registry(app);
}

void handle(ViewerApp& app, const msg::OpenPathPanel&) { open_path_panel(app); }
// The fields keep their texts; opening the panel again resets them.
void handle(ViewerApp& app, const msg::ClosePathPanel&) { app.path_panel_open = false; }
void handle(ViewerApp& app, const msg::WocPathEdited& m) { app.woc_input = m.text; }
void handle(ViewerApp& app, const msg::FirPathEdited& m) { app.fir_input = m.text; }
WorkLeft handle(ViewerApp& app, const msg::SavePaths&) { return begin_save_paths(app); }
void handle(ViewerApp& app, const msg::AutoDetectPaths&) { auto_detect_paths(app); }

FolderDialogTask handle(ViewerApp& app, const msg::BrowseWoc&) { return folder_dialog_task(app, PathTarget::Woc); }
FolderDialogTask handle(ViewerApp& app, const msg::BrowseFir&) { return folder_dialog_task(app, PathTarget::Fir); }
void handle(ViewerApp& app, const msg::WocFolderPicked& m) { folder_picked(app, PathTarget::Woc, m.path); }
void handle(ViewerApp& app, const msg::FirFolderPicked& m) { folder_picked(app, PathTarget::Fir, m.path); }

void handle(ViewerApp& app, const msg::OpenExplorer& m) { open_explorer(app, m.target); }
void handle(ViewerApp& app, const msg::ExplorerNavigate& m) { explorer_navigate(app, m.path); }
void handle(ViewerApp& app, const msg::ExplorerChooseCurrent&) { explorer_choose_current(app); }
void handle(ViewerApp& app, const msg::CloseExplorer&) { app.explorer_target.reset(); }

}  // namespace

UpdateStep update_immediate(ViewerApp& app, const ViewerMessage& message) {
    // A message without a handler above does not compile.
    return std::visit(
        [&app](const auto& m) -> UpdateStep {
            using Result = decltype(handle(app, m));
            if constexpr (std::is_void_v<Result>) {
                handle(app, m);
                return {};
            } else if constexpr (std::is_same_v<Result, WorkLeft>) {
                return UpdateStep{.work = handle(app, m)};
            } else {
                return UpdateStep{.dialog = handle(app, m)};
            }
        },
        message);
}

std::optional<FolderDialogTask> update(ViewerApp& app, const ViewerMessage& message) {
    UpdateStep step = update_immediate(app, message);
    finish_work_now(app, std::move(step.work));
    return std::move(step.dialog);
}

}  // namespace veltora::gui
