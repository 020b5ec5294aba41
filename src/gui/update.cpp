#include "gui/update.hpp"

#include <type_traits>
#include <utility>

#include "gui/app_operations.hpp"
#include "gui/audit_navigation.hpp"
#include "gui/disk_observation.hpp"
#include "gui/institution_edit.hpp"
#include "gui/keyboard_update.hpp"
#include "gui/lanes.hpp"
#include "gui/path_settings.hpp"
#include "gui/path_text.hpp"
#include "gui/receipt_trace_update.hpp"
#include "gui/settings_update.hpp"
#include "gui/shared/audit_table.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/table_export.hpp"
#include "gui/table_order.hpp"
#include "gui/update_steps.hpp"
#include "localization/language.hpp"

namespace veltora::gui {

namespace {

// One handler per message. Text payloads are stored exactly as typed; trimming and case folding
// happen only in the operations that search with them.

// Every account-sheet search still unanswered is dropped: the sheet shown stays.
void drop_sheet_searches(PendingEffects& pending) {
    drop_awaited(pending.sheet);
    pending.unanswered_queries.clear();
}

// A selection belongs to the table it was made in: showing another table drops it.
void forget_selection(ViewerApp& app) { app.table_selection = {}; }

// "Verificări" runs the audit the first time it is shown after the records were loaded.
Effects handle(ViewerApp& app, const msg::ModeSelected& m) {
    if (app.mode != m.mode) forget_selection(app);
    app.mode = m.mode;
    leave_path_panel(app);
    app.help_open = false;
    if (m.mode == ViewMode::Audit && !app.audit.report && !app.pending.audit.busy()) return audit_effect(app);
    return {};
}

Effects handle(ViewerApp& app, const msg::RunAudit&) { return audit_effect(app); }

void handle(ViewerApp& app, const msg::CancelAudit&) {
    if (app.pending.audit.busy()) drop_awaited(app.pending.audit);
}

Effects handle(ViewerApp& app, const msg::AuditCheckSelected& m) {
    if (!app.audit.report || m.check >= app.audit.report->checks.size()) return {};
    if (app.audit.selected != m.check) forget_selection(app);
    app.audit.selected = m.check;
    return audit_order_effect(app);
}

// ---- asking for file work ----------------------------------------------------------------------

// Before an operator message that may ask for a card: what to go back to if it is cancelled. Only
// the first of a run of requests keeps it; a card asked while one is under way replaces that one.
void remember_member_origin(ViewerApp& app) {
    if (app.pending.member.busy()) return;
    app.pending.member_origin = static_cast<const MemberChoice&>(app.member);
}

// ---- operator actions ---------------------------------------------------------------------------

Effects handle(ViewerApp& app, const msg::MemberSearchChanged& m) {
    remember_member_origin(app);
    app.member.search = m.text;
    return first_match_effect(app, begin_refresh_members(app));
}

Effects handle(ViewerApp& app, const msg::MemberSelected& m) {
    remember_member_origin(app);
    return member_detail_effect(app, begin_select_member(app, m.position));
}
// A member opened (a double click, Enter on the chosen one): selected as a click would, the card
// shown from its summary.
Effects handle(ViewerApp& app, const msg::MemberOpened& m) {
    if (app.detail_tab != DetailTab::Summary) forget_selection(app);
    app.detail_tab = DetailTab::Summary;
    if (app.member.selected == m.position) return {};
    return handle(app, msg::MemberSelected{m.position});
}
void handle(ViewerApp& app, const msg::DetailTabSelected& m) {
    if (app.detail_tab != m.tab) forget_selection(app);
    app.detail_tab = m.tab;
}

// Typing a period does not rebuild the card; ApplyRange or a preset does.
void handle(ViewerApp& app, const msg::RangeStartChanged& m) { app.member.range_start_text = m.text; }
void handle(ViewerApp& app, const msg::RangeEndChanged& m) { app.member.range_end_text = m.text; }

Effects handle(ViewerApp& app, const msg::RangePresetSelected& m) {
    remember_member_origin(app);
    app.member.range_start_text = m.start;
    app.member.range_end_text = m.end;
    return member_detail_effect(app, card_request(app));
}

Effects handle(ViewerApp& app, const msg::ApplyRange&) {
    remember_member_origin(app);
    return member_detail_effect(app, card_request(app));
}

Effects handle(ViewerApp& app, const msg::ReceiptSearchChanged& m) {
    app.receipts.search = m.text;
    return trace_receipts_effect(app);
}

// A desk button replaces the desk and year an audit summary row chose.
Effects handle(ViewerApp& app, const msg::CashDeskFilterSelected& m) {
    app.receipts.cash_desk_filter = m.filter;
    app.receipts.desk.reset();
    app.receipts.year.reset();
    return trace_receipts_effect(app);
}

Effects handle(ViewerApp& app, const msg::ReceiptScopeSelected& m) {
    app.receipts.whole_archive = m.whole_archive;
    return trace_receipts_effect(app);
}

Effects handle(ViewerApp& app, const msg::ReceiptFilterCleared&) {
    app.receipts.desk.reset();
    app.receipts.year.reset();
    return trace_receipts_effect(app);
}

void handle(ViewerApp& app, const msg::CancelReceiptTrace&) { cancel_receipt_trace(app); }

// Every keystroke in the account and partner inputs re-runs the archive search.
Effects handle(ViewerApp& app, const msg::LedgerAccountChanged& m) {
    app.sheet.account = m.text;
    return sheet_effect(app);
}

Effects handle(ViewerApp& app, const msg::LedgerPartnerChanged& m) {
    app.sheet.partner = m.text;
    return sheet_effect(app);
}

Effects handle(ViewerApp& app, const msg::ArchiveYearSelected& m) {
    app.sheet.year = m.year;
    return sheet_effect(app);
}

Effects handle(ViewerApp& app, const msg::SearchAllArchives&) { return sheet_effect(app); }

// An audit finding opened: the window shows where it lives.
Effects open_finding(ViewerApp& app, const FindingPlace& place) {
    forget_selection(app);
    switch (place.kind) {
        case FindingPlace::Kind::Member: {
            app.mode = ViewMode::Members;
            remember_member_origin(app);
            app.member.search = std::to_string(place.card);
            Effects effects = first_match_effect(app, begin_refresh_members(app));
            // The search holds the card number as text (card 7 also finds 17): the member whose card it is.
            for (std::size_t i = 0; i < app.member.filtered.size(); ++i) {
                if (filtered_member(app, i).card_number != place.card) continue;
                if (app.member.selected != i) effects = member_detail_effect(app, begin_select_member(app, i));
                break;
            }
            return effects;
        }
        case FindingPlace::Kind::AccountSheet:
            app.mode = ViewMode::AccountSheets;
            app.sheet.account = place.account;
            app.sheet.partner.clear();
            app.sheet.year = place.year;
            return sheet_effect(app);
        case FindingPlace::Kind::Receipts: {
            // Searched over the whole archive, where the finding's folder is, and selected there.
            app.mode = ViewMode::Receipts;
            app.receipts.search = place.search;
            app.receipts.cash_desk_filter.reset();
            app.receipts.desk = place.desk;
            app.receipts.year = place.receipt_year;
            app.receipts.whole_archive = true;
            Effects effects = trace_receipts_effect(app);
            app.receipts.target = place.document;
            return effects;
        }
        case FindingPlace::Kind::Guarantors:
            app.mode = ViewMode::AccountsGuarantors;
            app.registry.show_guarantors = true;
            app.registry.filter = place.search;
            refresh_registry(app);
            return {};
    }
    return {};
}

Effects handle(ViewerApp& app, const msg::TableRowOpened& m) {
    if (m.table != TableId::AuditFindings && m.table != TableId::AuditSummary) return {};
    if (m.table != audit_table_id(app)) return {};
    const audit::AuditCheck& check = app.audit.report->checks[app.audit.selected];
    // The row as shown: in the operator's sort, when there is one.
    std::size_t position = m.row;
    if (const SheetOrder order = shown_audit_order(app, *audit_table_source(app)); order.positions) {
        if (m.row >= order.positions->size()) return {};
        position = (*order.positions)[m.row];
    }
    if (position >= check.findings.size()) return {};
    const auto place = place_of_finding(check, check.findings[position]);
    return place ? open_finding(app, *place) : Effects{};
}

// The filter input is shared by both lists, so the list brought into view is filtered with what the
// input shows: the input and the list never disagree.
void handle(ViewerApp& app, const msg::RegistryToggled& m) {
    if (app.registry.show_guarantors != m.show_guarantors) forget_selection(app);
    app.registry.show_guarantors = m.show_guarantors;
    refresh_registry(app);
}

void handle(ViewerApp& app, const msg::RegistryFilterChanged& m) {
    app.registry.filter = m.text;
    refresh_registry(app);
}

void handle(ViewerApp& app, const msg::OpenPathPanel&) { open_path_panel(app); }
// The fields keep their texts; opening the panel again resets them.
void handle(ViewerApp& app, const msg::ClosePathPanel&) { app.paths.panel_open = false; }
Effects handle(ViewerApp& app, const msg::WocPathEdited& m) {
    app.paths.woc_input = m.text;
    return follow_woc_with_fir(app);
}
void handle(ViewerApp& app, const msg::FirPathEdited& m) { app.paths.fir_input = m.text; }
Effects handle(ViewerApp& app, const msg::SavePaths&) { return path_fields_effect(app, true); }
Effects handle(ViewerApp& app, const msg::OpenPathsForRun&) { return path_fields_effect(app, false); }
Effects handle(ViewerApp& app, const msg::AutoDetectPaths&) { return auto_detect_paths(app); }

Effects handle(ViewerApp& app, const msg::BrowseWoc&) { return {folder_dialog(app, PathTarget::Woc)}; }
Effects handle(ViewerApp& app, const msg::BrowseFir&) { return {folder_dialog(app, PathTarget::Fir)}; }
Effects handle(ViewerApp& app, const msg::WocFolderPicked& m) {
    folder_picked(app, PathTarget::Woc, m.path);
    return m.path ? follow_woc_with_fir(app) : Effects{};
}
void handle(ViewerApp& app, const msg::FirFolderPicked& m) { folder_picked(app, PathTarget::Fir, m.path); }

Effects handle(ViewerApp& app, const msg::ChooseWocArchive&) {
    open_path_panel(app);
    app.paths.explorer_target.reset();
    return {folder_dialog(app, PathTarget::Woc)};
}

Effects handle(ViewerApp& app, const msg::OpenExplorer& m) { return open_explorer(app, m.target); }
Effects handle(ViewerApp& app, const msg::ExplorerNavigate& m) { return explorer_navigate(app, m.path); }
Effects handle(ViewerApp& app, const msg::ExplorerChooseCurrent&) {
    const bool woc = app.paths.explorer_target == PathTarget::Woc;
    explorer_choose_current(app);
    return woc ? follow_woc_with_fir(app) : Effects{};
}
void handle(ViewerApp& app, const msg::CloseExplorer&) { app.paths.explorer_target.reset(); }
void handle(ViewerApp& app, const msg::SkippedListToggled&) { app.skipped_list_open = !app.skipped_list_open; }

// ---- the records read again ----------------------------------------------------------------------

Effects handle(ViewerApp& app, const msg::LoadConfiguredData&) {
    remember_dataset_origin(app);
    return reload_effects(app);
}

// ---- tables -------------------------------------------------------------------------------------

// The first click on a column sorts ascending; each further click on it reverses the order.
Effects handle(ViewerApp& app, const msg::TableSortClicked& m) {
    if (m.table == TableId::None) return {};
    auto [sort, first] = app.table_sorts.try_emplace(m.table, ColumnSort{m.column, false});
    if (!first) sort->second = ColumnSort{m.column, sort->second.column == m.column && !sort->second.descending};
    if (m.table == TableId::AuditFindings || m.table == TableId::AuditSummary) return audit_order_effect(app);
    if (m.table != TableId::AccountSheet) return {};
    return sheet_order_effect(app);
}

void handle(ViewerApp& app, const msg::TableSelectionChanged& m) { app.table_selection = m.selection; }

// The selection stays on its member: it is a position among the matches, which a sort does not move.
void handle(ViewerApp& app, const msg::MemberListSortClicked& m) {
    const bool again = app.member.list_sort && app.member.list_sort->column == m.column;
    app.member.list_sort = ColumnSort{m.column, again && !app.member.list_sort->descending};
}

// The same search as the sheet shown, without the line limit; superseded like any other search.
Effects handle(ViewerApp& app, const msg::SearchWholeAccountSheet&) {
    app.sheet.progress_done = app.sheet.progress_total = 0;
    return sheet_effect(app, true);
}

// Every sheet search still unanswered is dropped with it: the sheet shown stays.
void handle(ViewerApp& app, const msg::CancelWholeAccountSheet&) {
    if (!ledger_whole_searching(app)) return;
    drop_sheet_searches(app.pending);
}

// ---- statements and exports ----------------------------------------------------------------------

// One output at a time: a second one asked meanwhile is refused with a word in the footer.
bool refuse_while_busy(ViewerApp& app) {
    if (!app.pending.output.busy()) return false;
    say(app, viewer_text(app, "output_busy"), true);
    return true;
}

std::uint64_t start_output(ViewerApp& app, OutputKind kind) {
    app.output.running = kind;
    app.output.done = app.output.total = 0;
    app.output.notice.reset();
    return ++app.pending.output.issued;
}

Effects handle(ViewerApp& app, const msg::ExportTableAsked& m) {
    if (refuse_while_busy(app)) return {};
    const TableId id = table_to_export(app, m.table);
    if (id == TableId::None) {
        say(app, viewer_text(app, "output_no_table"), true);
        return {};
    }
    // The rows on their way would replace those the operator sees: the export waits for them.
    if ((member_table(id) && member_detail_loading(app)) || (id == TableId::AccountSheet && app.pending.sheet.busy())) {
        say(app, viewer_text(app, "output_loading"), true);
        return {};
    }
    app.output.table_asked = id;
    return {OpenSaveDialog{SavePurpose::TableExport, viewer_text(app, "output_save_table_title"),
                           suggested_export_name(app, id)}};
}

// The statement of the card shown; none, with the reason in the footer, without a member or while
// its card is still read.
std::optional<StatementRequest> shown_statement(ViewerApp& app) {
    std::optional<StatementRequest> request = statement_request_of(app);
    if (!request || member_detail_loading(app)) {
        say(app, viewer_text(app, "output_no_member"), true);
        return std::nullopt;
    }
    return request;
}

// Every statement shows its sections first (OpenStatementOptions), so no tick of an earlier one is
// carried into it unseen; the choice then goes on to the save dialog or the preview.
Effects handle(ViewerApp& app, const msg::SaveStatementPdfAsked&) {
    if (refuse_while_busy(app) || !shown_statement(app)) return {};
    return {OpenStatementOptions{StatementUse::Pdf, app.statement_sections}};
}

Effects save_statement_pdf(ViewerApp& app) {
    if (refuse_while_busy(app) || !shown_statement(app)) return {};
    app.output.table_asked.reset();
    return {OpenSaveDialog{SavePurpose::StatementPdf, viewer_text(app, "output_save_pdf_title"),
                           suggested_statement_name(app, *selected_member_record(app))}};
}

Effects handle(ViewerApp& app, const msg::ExportDatabaseAsked&) {
    if (refuse_while_busy(app)) return {};
    app.output.table_asked.reset();
    return {OpenSaveDialog{SavePurpose::ArchiveDatabase, viewer_text(app, "output_save_database_title"),
                           suggested_database_name(app)}};
}

Effects handle(ViewerApp& app, const msg::PrintStatementAsked&) {
    if (refuse_while_busy(app) || !shown_statement(app)) return {};
    return {OpenStatementOptions{StatementUse::Print, app.statement_sections}};
}

Effects print_statement(ViewerApp& app) {
    if (refuse_while_busy(app)) return {};
    std::optional<StatementRequest> request = shown_statement(app);
    if (!request) return {};
    return {BuildPrintStatement{start_output(app, OutputKind::Print), std::move(*request)}};
}

// The sections chosen become the Extras menu's ticks, so the menu shows what the statement has.
Effects handle(ViewerApp& app, const msg::StatementOptionsChosen& m) {
    if (!m.sections) return {};
    app.statement_sections = *m.sections;
    return m.use == StatementUse::Pdf ? save_statement_pdf(app) : print_statement(app);
}

// The dialog confirmed any overwrite itself; the target's other checks (legacy places, links)
// run on the worker before any file is hashed.
Effects handle(ViewerApp& app, const msg::SaveTargetPicked& m) {
    const std::optional<TableId> table = std::exchange(app.output.table_asked, std::nullopt);
    if (!m.path || refuse_while_busy(app)) return {};
    const std::optional<OutputFormat> format = format_of_extension(*m.path);
    if (m.purpose == SavePurpose::TableExport) {
        if (!table) return {};
        if (!format || *format == OutputFormat::Pdf) {
            say(app, viewer_text(app, "output_wrong_extension", {{"extensions", ".xlsx, .csv"}}), true);
            return {};
        }
        TableExportRequest request = table_export_request(app, *table, *m.path, *format, m.separator);
        return {WriteTableExport{start_output(app, OutputKind::TableExport), std::move(request)}};
    }
    if (m.purpose == SavePurpose::ArchiveDatabase) {
        ArchiveDatabaseRequest request{.woc_dir = app.dataset.loaded_woc_dir,
                                       .fir_dir = app.dataset.loaded_fir_dir,
                                       .archives = app.dataset.archives.folders,
                                       .cnp_policy = cnp_policy_for(CnpOutput::Database, app.cnp_policy_choice),
                                       .target = *m.path,
                                       .places = legacy_places_of(app)};
        return {WriteArchiveDatabase{start_output(app, OutputKind::ArchiveDatabase), std::move(request)}};
    }
    auto statement = statement_request_of(app);
    if (!statement) {
        say(app, viewer_text(app, "output_no_member"), true);
        return {};
    }
    if (format != OutputFormat::Pdf) {
        say(app, viewer_text(app, "output_wrong_extension", {{"extensions", ".pdf"}}), true);
        return {};
    }
    StatementPdfRequest request{std::move(*statement), *m.path, legacy_places_of(app)};
    return {WriteStatementPdf{start_output(app, OutputKind::StatementPdf), std::move(request)}};
}

// The work is told to stop (AsyncViewer); whatever it would still answer is dropped here.
void handle(ViewerApp& app, const msg::CancelOutput&) {
    if (!app.pending.output.busy()) return;
    drop_awaited(app.pending.output);
    say(app, viewer_text(app, "output_cancelled"), false);
}

// Back to the search, selection and period shown before the card was asked for, with their card.
void handle(ViewerApp& app, const msg::CancelMemberDetail&) {
    if (!app.pending.member.busy() || !app.pending.member_origin) return;
    static_cast<MemberChoice&>(app.member) = std::move(*app.pending.member_origin);
    void_member_detail(app);
}

void handle(ViewerApp& app, const msg::CnpPolicyChosen& m) { app.cnp_policy_choice = m.policy; }

void handle(ViewerApp& app, const msg::StatementPartToggled& m) {
    bool& ticked = app.statement_sections.*statement_part_tick(m.part);
    ticked = !ticked;
}

// The records shown stay, and so do the directory and archives they came from; the account sheet
// asked with the load (of the new archives) is dropped too. Saved paths stay saved: the next load
// (F5) reads them.
void handle(ViewerApp& app, const msg::CancelDatasetLoad&) {
    PendingEffects& pending = app.pending;
    if (!pending.dataset.busy() || !pending.dataset_origin) return;
    static_cast<DatasetSource&>(app.dataset) = std::move(*pending.dataset_origin);
    drop_awaited(pending.dataset);
    if (pending.sheet.busy()) drop_sheet_searches(pending);
    say(app, viewer_text(app, "viewer_load_cancelled", {{"dir", path_to_text(app.dataset.loaded_woc_dir)}}), false);
}

}  // namespace

Effects update(ViewerApp& app, const ViewerMessage& message) {
    // An answer goes to the lane whose answer it is (lanes.hpp); an operator message without a
    // handler above does not compile, nor does an answer without its lane's apply.
    Effects effects = std::visit(
        [&app](const auto& m) -> Effects {
            if constexpr (AnswerMessage<std::decay_t<decltype(m)>>) {
                return apply_answer(app, m);
            } else if constexpr (std::is_void_v<decltype(handle(app, m))>) {
                handle(app, m);
                return {};
            } else {
                return handle(app, m);
            }
        },
        message);
    settle_lanes(app);
    for (Effect& effect : disk_observation_effects(app, message)) effects.push_back(std::move(effect));
    member_list_order(app);
    return effects;
}

}  // namespace veltora::gui
