#pragma once
// The whole state of the viewer window. Written only by update() (start-up builds the first one);
// read by the views, which find here every fact they show, those about the disk included.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/archive_years.hpp"
#include "analysis/member_card.hpp"
#include "analysis/member_filter.hpp"
#include "config/viewer_config.hpp"
#include "export/cnp_policy.hpp"
#include "gui/disk_question.hpp"
#include "gui/effects.hpp"
#include "gui/member_order.hpp"
#include "gui/messages.hpp"
#include "gui/receipt_trace_work.hpp"
#include "gui/shared_lines.hpp"
#include "gui/table_identity.hpp"
#include "gui/table_source.hpp"
#include "localization/language.hpp"
#include "parsers/dataset.hpp"
#include "parsers/skipped_source.hpp"

namespace veltora::gui {

// A sheet of at most this many lines (every sheet the search cut at kLedgerLineLimit) is sorted by
// the view on each redraw, in a millisecond or two; a longer one (the whole answer) on a worker.
inline constexpr std::size_t kSheetSortedInView = kLedgerLineLimit;

// The member search, the selection and the period: the part of the state a member card asked by
// the operator may change, and a cancelled one goes back to as it was (PendingEffects::member_origin),
// copied whole. The card and loans shown then are still in the state, since only the newest answer
// replaces them. A base of MemberPane, so that its fields read as the pane's own.
struct MemberChoice {
    // Positions in the loaded `members` of those the member search keeps, ascending: no record is
    // copied per keystroke.
    std::vector<std::uint32_t> filtered;
    // The search key (trimmed, lower-cased `search`) that `filtered` answers; none when they answer
    // no known key. Every rule is "a field contains the key", so a key holding this one looks only
    // among `filtered`.
    std::optional<std::string> filtered_key;
    std::string search;
    std::optional<std::size_t> selected;  // position in `filtered`
    std::vector<GuarantorRecord> guarantors;
    std::string range_start_text = "01.01.2016";
    std::string range_end_text = "31.12.2021";
};

// The directory the records shown came from and its archives: what a cancelled dataset load goes
// back to (PendingEffects::dataset_origin; saving new paths changes both before loading). A base of
// LoadedRecords, so that its fields read as the records' own.
struct DatasetSource {
    std::filesystem::path loaded_woc_dir;
    ArchiveCatalogue archives;
};

// The file effects asked and not yet answered, by kind. Each kind touches its own part of the
// state, so the newest answer of each is all the state needs; older answers are dropped.
struct PendingEffects {
    EffectLane dataset;
    EffectLane member;
    EffectLane sheet;
    // The newest member effect re-reads the loans, from here: a new period asked for before the
    // selection's answer came must read them too, since it supersedes the selection's effect.
    std::optional<std::filesystem::path> loans_owed_from;
    // Kept only while a member card asked by the operator is under way (not one a dataset load asked).
    std::optional<MemberChoice> member_origin;
    // Kept while a dataset load is under way: the directory the records shown came from and its
    // archives, which a cancelled load goes back to (saving new paths changes both before loading).
    std::optional<DatasetSource> dataset_origin;
    // Account-sheet queries asked since the last answer was applied, oldest first.
    std::vector<LedgerQuery> unanswered_queries;
    // The order of a sheet too long to sort on the UI thread, computed on a worker.
    EffectLane sheet_order;
    // The table export, the PDF statement or the statement for the print preview: one at a time.
    EffectLane output;
    // The audit checks of the loaded archive.
    EffectLane audit;
    // The order of a check's rows too long to sort on the UI thread.
    EffectLane audit_order;
    // The receipts trace over the archive folders.
    EffectLane receipts;
    // The disk facts the views show, and the question they were last asked for (disk_observation.hpp);
    // a state made in memory holds empty facts, the answer to the empty question.
    EffectLane disk;
    DiskQuestion disk_asked;
    // The language files read for a toggle, and the language asked: a second toggle before the
    // answer flips back from it, not from the language shown.
    EffectLane language;
    Language language_asked = Language::Romanian;
    // config.ini written, or the paths checked for one run, before the new paths are adopted.
    EffectLane paths;
    // institutie.ini written.
    EffectLane institution;
    // The path panel's questions to the disk: auto-detection, the explorer's folders, the FIR folder
    // beside a new WOC folder (path_lookup_lane.hpp).
    EffectLane path_lookup;
};

// A row of a table's rows (before the operator's sort) to select once, by request number.
struct RowFocus {
    TableId table = TableId::None;
    std::size_t position = 0;
    std::uint64_t request = 0;
};

// "Verificări": the last audit of the loaded archive and the check whose findings are shown.
struct AuditState {
    std::shared_ptr<const audit::AuditReport> report;  // none: not run since the records were loaded
    std::size_t selected = 0;                          // position in report->checks
    std::uint64_t done = 0;                            // archive folders read, of `total`, while it runs
    std::uint64_t total = 0;
    // The order of a check's rows too long to sort on the UI thread (kSheetSortedInView), computed on
    // a worker, and the cells it orders (which keep their report).
    std::shared_ptr<const TableSource> order_cells;
    std::shared_ptr<const RowOrder> order;
    std::optional<ColumnSort> order_sort;

    void forget_order() {
        order_cells.reset();
        order.reset();
        order_sort.reset();
    }
};

// The operator's outputs: what the save dialog was opened for, the one under way and how it ended.
struct OutputState {
    std::optional<TableId> table_asked;  // the table the open save dialog is for
    OutputKind running = OutputKind::None;
    std::uint64_t done = 0;  // legacy files hashed, of `total`
    std::uint64_t total = 0;
    // The footer's line after the last output: the path written, or why nothing was.
    std::optional<std::string> notice;
    bool notice_is_error = false;
};

// "Trasabilitate Chitanțe": the receipts trace over the archive folders, its scope and its answer
// (ReceiptTraceLane, receipt_trace_update.cpp).
struct ReceiptsTrace {
    std::string search;
    std::optional<std::string> cash_desk_filter;
    // The trace's answer: the first kReceiptTraceKept matches of the scope and their count.
    std::vector<TracedReceipt> results;
    std::uint64_t total = 0;
    std::vector<SkippedSource> skipped;
    std::vector<std::filesystem::path> files;  // the files the trace shown read
    bool whole_archive = true;                 // "Toate arhivele"; false: "Arhiva curentă"
    std::optional<std::uint8_t> desk;          // a desk code and a folder year an audit summary row
    std::optional<std::string> year;           // opened the trace with; none: every desk, every year
    std::optional<ReceiptTarget> target;       // the document to select when the trace answers
    // How far the trace under way got, in folders; zero of zero until it has run for half a second.
    std::uint64_t progress_done = 0;
    std::uint64_t progress_total = 0;
};

// "Fișă de Cont": the account sheet asked and the one shown, its order and how far a whole-sheet
// search got (AccountSheetLane; the order of a long sheet, SheetOrderLane).
struct ShownSheet {
    std::string account = "113.01.01";
    std::string partner;
    std::string year{kEveryArchiveYear};
    SharedLedgerLines lines;
    // The order of a sheet longer than kSheetSortedInView as the last sort computed on a worker left
    // it (none: the archives' order), and the sort it answers. A header click shows its arrow once
    // that order is here; until then the rows keep the order they had.
    std::shared_ptr<const RowOrder> order;
    std::optional<ColumnSort> order_sort;
    // Over every matching line, those past kLedgerLineLimit included (counted by the same search).
    Amount total_debit;
    Amount total_credit;
    std::uint64_t line_count = 0;
    // Journals the shown sheet had to leave out (its lines and totals lack theirs); the card's own
    // are in member.card.skipped. The footer's notice counts both.
    std::vector<SkippedSource> skipped;
    // The shown sheet holds every matching line ("Toate liniile"); otherwise at most kLedgerLineLimit
    // of its line_count (the totals cover every one either way).
    bool whole = false;
    // How far the whole-sheet search under way (ledger_whole_searching) got: journals searched, of
    // those to search. Zero of zero until the first report.
    std::uint64_t progress_done = 0;
    std::uint64_t progress_total = 0;
};

// The path panel and its folder explorer ("Explorator"): the fields as typed and the folder browsed
// (path_settings.cpp; their looks at the disk, PathLookupLane; the paths saved, PathFieldsLane).
struct PathPanel {
    bool panel_open = false;
    std::string woc_input;
    std::string fir_input;
    std::optional<PathTarget> explorer_target;  // the field the explorer is open for; none: closed
    std::filesystem::path explorer_dir;
};

// "Plan de Conturi & Giranți": the registry shown (accounts, or guarantors), its filter and the records
// the filter keeps, filtered again by update() when the filter or the records change.
struct AccountRegistry {
    bool show_guarantors = false;
    std::string filter;
    std::vector<AccountRecord> filtered_accounts;
    std::vector<GuarantorRecord> filtered_guarantors;
};

// The records of the loaded WOC directory and FIR folder, replaced together by a dataset load
// (DatasetLane, dataset_lane_update.cpp), and how far the load under way got.
struct LoadedRecords : DatasetSource {
    std::vector<MemberRecord> members;
    // `members` prepared for the member search. Replaced together with them (apply_dataset); a search
    // finding none, or one of another size, prepares them again first.
    std::shared_ptr<const MemberFilterIndex> member_filter;
    std::vector<VoucherRecord> vouchers;
    std::vector<AccountRecord> accounts;
    std::vector<GuarantorRecord> guarantors;
    ContractIndex member_contracts;
    std::filesystem::path loaded_fir_dir;
    std::optional<ReceiptTemplate> receipt_template;
    // Registers of the loaded WOC directory refused for their length (empty lists stand for them).
    std::vector<OversizedFile> refused_files;
    // What the loaded lists lack: registers that could not be opened and records that could not be read.
    std::vector<SkippedSource> skipped;
    // How far the load under way got, in registers; zero of zero until it has run for half a second,
    // and whenever no load is under way. While it is not zero the body shows the load.
    std::uint64_t progress_done = 0;
    std::uint64_t progress_total = 0;
};

// "Fișă Membru": the member search and its matches in the operator's order, the selection, and the
// selected member's card and loans for the period (MemberCardLane, member_card_lane_update.cpp).
struct MemberPane : MemberChoice {
    // The operator's sort of the member list (column: MemberSortKey); none: register order. And the
    // order it gives the matches, computed by update (member_order.hpp).
    std::optional<ColumnSort> list_sort;
    MemberListOrder order;
    std::vector<LoanRecord> loans;
    MemberCard card;
    // The period of the card shown (or on its way): the statement covers the same years.
    std::optional<DateRange> card_range;  // none: the range inputs, which the first card used
    // How far the card under way got, in archive folders; zero of zero until it has run for half a
    // second (a quick card shows no progress), and whenever no card is read.
    std::uint64_t progress_done = 0;
    std::uint64_t progress_total = 0;
};

// Every field is the window's own (its mode, language, settings, status line and the choices of its
// menus) or in the slice of the part of the window, and of the lane, that writes it.
struct ViewerApp {
    ViewMode mode = ViewMode::Members;
    DetailTab detail_tab = DetailTab::Summary;
    Language language = Language::Romanian;
    LanguageResources strings;
    ViewerConfig config;
    std::filesystem::path config_path;
    std::optional<std::string> status_message;
    bool status_is_error = true;
    // The help page (F1) stands in the body instead of the mode's content.
    bool help_open = false;
    bool skipped_list_open = false;  // the footer's list of what could not be read

    // The operator's sort of each table (header clicks); a table shown again, with new rows after a
    // new period or search, keeps it.
    std::map<TableId, ColumnSort> table_sorts;
    // The host's selected cells; the footer shows their count and sum while their table is shown.
    TableSelection table_selection;
    // The row the window selects and brings into view (an opened audit finding), and the requests so far.
    std::optional<RowFocus> row_focus;
    std::uint64_t row_focus_requests = 0;

    // The sections a statement has (the "Extras" menu's ticks): every one until the operator unticks it.
    StatementSections statement_sections;
    // The C.A.R. named on every statement's pages (institutie.ini beside config.ini, else the default).
    Institution institution;
    // The operator's CNP policy for the files written (Fișier menu); none: each output's own default.
    std::optional<CnpPolicy> cnp_policy_choice;

    LoadedRecords dataset;
    MemberPane member;
    ShownSheet sheet;
    ReceiptsTrace receipts;
    AccountRegistry registry;
    PathPanel paths;
    // Facts about the disk the views show, answered by ObserveDisk (DiskLane, disk_observation.hpp):
    // the configured FIR directory resolved, the path panel's validation lines while it is open, the
    // explorer's listing while it is open, the sample receipt in the templates mode.
    DiskFacts disk;
    OutputState output;
    AuditState audit;

    PendingEffects pending;
};

// The viewer is still reading the selected member's card and loans from the archives: until it is
// done, member.card and member.loans may still be those of the previous selection or period, so the
// detail shows no figures from them.
inline bool member_detail_loading(const ViewerApp& app) { return app.pending.member.busy(); }

// The card under way can be cancelled back to what was shown before (pending.member_origin).
inline bool member_detail_cancellable(const ViewerApp& app) {
    return member_detail_loading(app) && app.pending.member_origin.has_value();
}

// A whole-sheet search is under way (the newest sheet search asked): the view offers to cancel it.
inline bool ledger_whole_searching(const ViewerApp& app) {
    const PendingEffects& pending = app.pending;
    return pending.sheet.busy() && !pending.unanswered_queries.empty() && pending.unanswered_queries.back().whole;
}

// The member at `position` of the filtered list; the position must be valid (see valid_filtered_member).
inline const MemberRecord& filtered_member(const ViewerApp& app, std::size_t position) {
    return app.dataset.members[app.member.filtered[position]];
}

inline bool valid_filtered_member(const ViewerApp& app, std::size_t position) {
    return position < app.member.filtered.size() && app.member.filtered[position] < app.dataset.members.size();
}

// The record of the selected member; none when no valid member is selected.
inline const MemberRecord* selected_member_record(const ViewerApp& app) {
    if (!app.member.selected || !valid_filtered_member(app, *app.member.selected)) return nullptr;
    return &filtered_member(app, *app.member.selected);
}

// Copies of the filtered members, in their order, for callers that want the records themselves.
inline std::vector<MemberRecord> filtered_member_records(const ViewerApp& app) {
    std::vector<MemberRecord> records;
    records.reserve(app.member.filtered.size());
    for (std::size_t p = 0; p < app.member.filtered.size(); ++p) {
        if (valid_filtered_member(app, p)) records.push_back(filtered_member(app, p));
    }
    return records;
}

}  // namespace veltora::gui
