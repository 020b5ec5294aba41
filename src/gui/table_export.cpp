/*
 * Turns a table of the state into an export request: typed cells in the order the window shows,
 * plus a provenance record saying where the rows came from and which filters, sort and cuts apply.
 * table_export_request builds the table first and then describes it, taking its row counts from
 * the finished table. The account sheet is read line by line through its shared source, while the
 * other tables go through rows of strings. The remaining functions suggest file names and build a
 * member statement's request from the same state. Everything is read from the state and nothing
 * here changes it.
 */
#include "gui/table_export.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "gui/app_operations.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/table_order.hpp"
#include "parsers/archive_discovery.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;

// Cells arrive as the texts the window shows and are typed by their column's kind. An amount that
// cannot be read stays as its text, so no cell is lost.
ExportCell typed_cell(ColumnKind kind, const std::string& cell) {
    switch (kind) {
        case ColumnKind::Amount:
            if (auto amount = amount_in_cell(cell)) return *amount;
            return cell;
        case ColumnKind::Date: return year_date_or_text(cell);
        case ColumnKind::Number: return number_or_text(cell);
        case ColumnKind::Text: break;
    }
    return cell;
}

// The sort the exported rows are in: the one the window shows (for the account sheet of every line
// that is the last order computed, while a newer one may still be on its way).
std::optional<ColumnSort> shown_sort(const ViewerApp& app, TableId id) {
    if (id == TableId::AccountSheet) return shown_sheet_order(app, *account_sheet_source(app)).sort;
    const auto sort = app.table_sorts.find(id);
    if (sort == app.table_sorts.end()) return std::nullopt;
    return sort->second;
}

std::string sort_text(const ViewerApp& app, TableId id, const std::vector<TableColumn>& columns) {
    const std::optional<ColumnSort> sort = shown_sort(app, id);
    // A sort whose column lies outside this table is reported as the archive order: with 5
    // columns, column 7 is never used as an index.
    if (!sort || sort->column >= columns.size()) return "ordinea din arhivă";
    return fmt::format("{}, {}", columns[sort->column].title, sort->descending ? "descrescător" : "crescător");
}

// Every line of the account sheet in the order shown, read from the state's lines: no row of
// strings is made per line, only the typed cells the file needs.
std::vector<std::vector<ExportCell>> sheet_export_rows(const ViewerApp& app, const std::vector<TableColumn>& columns) {
    const std::shared_ptr<const TableSource> lines = account_sheet_source(app);
    // The row limit is the source's full row count, so every line is exported, in the order given
    // by the positions.
    const SourceRows rows{lines, shown_sheet_order(app, *lines).positions, lines->row_count()};
    std::vector<std::vector<ExportCell>> out;
    out.reserve(rows.shown);
    for (std::size_t r = 0; r < rows.shown; ++r) {
        std::vector<ExportCell> cells;
        cells.reserve(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) cells.push_back(typed_cell(columns[c].kind, rows.cell(r, c)));
        out.push_back(std::move(cells));
    }
    return out;
}

// Rows the card matched but did not keep (its row cap); the export has only those it kept.
std::uint64_t card_rows_left_out(const MemberCard& card, TableId id) {
    switch (id) {
        case TableId::FundDeposits: return card.fund_deposits_left_out;
        case TableId::AidsReceived: return card.aids_left_out;
        case TableId::CashFlows: return card.cash_flows_left_out;
        case TableId::MemberReceipts: return card.receipts_left_out;
        case TableId::MemberLedger: return card.ledger_lines_left_out;
        default: return 0;
    }
}

// The range stored with the card wins; the range texts count only while there is none. File names,
// provenance and statements all use this one period, so they agree.
DateRange card_period(const ViewerApp& app) {
    return app.member.card_range.value_or(DateRange{app.member.range_start_text, app.member.range_end_text});
}

// The journals the shown sheet was searched in: those of the folders of its year that could be
// opened; when the search stopped at its limit, only up to the folder of its last line.
std::vector<fs::path> sheet_journals(const ViewerApp& app, bool cut) {
    // Sources the search had to skip are left out, as no exported line can come from them.
    std::set<fs::path> skipped;
    for (const SkippedSource& s : app.sheet.skipped) skipped.insert(s.path);
    const LedgerQuery query = ledger_query(app);
    const std::string last_year = app.sheet.lines.empty() ? std::string() : app.sheet.lines.back().archive_year;
    std::vector<fs::path> files;
    for (const ArchiveFolder& folder : query.archives) {
        // Without a year in the query every folder that has a journal qualifies; with one, only
        // the folders bearing that label.
        if ((query.year && folder.year_label != *query.year) || !folder.has_journal) continue;
        const fs::path journal = archive_file_path(folder.path, kJournalFile);
        if (!skipped.contains(journal)) files.push_back(journal);
        // This relies on the query listing its folders in the order they were searched. If the
        // folders are 2021, 2020, 2019 and the last kept line is from 2020, the 2019 journal is
        // not listed. The check comes after the push, so the last line's own journal is included.
        if (cut && folder.year_label == last_year) break;
    }
    return files;
}

}  // namespace

// These ids match the cases of card_rows_left_out. A new member table must be added to both, or
// its export would lack the member's details or the note about rows left out.
bool member_table(TableId id) {
    return id == TableId::FundDeposits || id == TableId::AidsReceived || id == TableId::CashFlows ||
           id == TableId::MemberReceipts || id == TableId::MemberLedger;
}

// TableId::None stands for whichever table the window is showing.
TableId table_to_export(const ViewerApp& app, TableId asked) {
    return asked == TableId::None ? shown_table(app) : asked;
}

// Captions and cells follow the column order of table_columns, which the typing of cells also
// depends on. Sorting runs on the text rows, before they are typed, because apply_table_sort takes
// TableRows.
ExportTable export_table_of(const ViewerApp& app, TableId id) {
    std::vector<TableColumn> columns = table_columns(id);
    ExportTable table;
    for (const TableColumn& column : columns) table.captions.push_back(column.title);
    if (id == TableId::AccountSheet) {
        table.rows = sheet_export_rows(app, columns);
        return table;
    }
    TableRows rows = table_rows(app, id);
    apply_table_sort(app, id, columns, rows);
    table.rows.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<ExportCell> cells;
        cells.reserve(row.size());
        // Both bounds matter: a row with more cells than columns is cut to the columns, and a
        // shorter row stays short instead of reading past its end.
        for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c)
            cells.push_back(typed_cell(columns[c].kind, row[c]));
        table.rows.push_back(std::move(cells));
    }
    // This uses the same output and policy choice as the provenance entry in table_export_request.
    // Change both together, or the file would state a policy other than the one applied.
    write_cnp_columns(table, cnp_policy_for(CnpOutput::TableExport, app.cnp_policy_choice));
    return table;
}

LegacyPlaces legacy_places_of(const ViewerApp& app) { return LegacyPlaces{app.config, app.dataset.archives.folders}; }

// The switch adds what is particular to each table; the table's name, the sort and the CNP policy
// are recorded for every id.
TableExportRequest table_export_request(const ViewerApp& app, TableId id, const fs::path& target, OutputFormat format,
                                        char separator) {
    TableExportRequest request{.table = export_table_of(app, id),
                               .target = target,
                               .format = format,
                               .separator = separator,
                               .places = legacy_places_of(app)};
    const std::vector<TableColumn> columns = table_columns(id);
    // Counted from the finished table, so the provenance cannot disagree with the rows written.
    const std::uint64_t exported = request.table.rows.size();
    ProvenanceRequest& p = request.provenance;
    p.woc_dir = app.dataset.loaded_woc_dir;
    p.fir_dir = app.dataset.loaded_fir_dir;
    p.archive_root = archive_root_for(app.dataset.loaded_woc_dir);
    // The default period, kept by the receipts, accounts and guarantors; the account sheet, a
    // shown check and the member tables replace it below.
    p.period = "toată perioada";
    p.filters.emplace_back("tabel", std::string(table_title(id)));
    p.record_counts.emplace_back("rânduri exportate", exported);
    switch (id) {
        case TableId::Receipts:
            p.filters.emplace_back("căutare", app.receipts.search);
            // A desk number takes precedence over the desk filter text: desk 3 gives "casa 3", and
            // with neither set the entry reads "Toate".
            p.filters.emplace_back("casierie", app.receipts.desk ? fmt::format("casa {}", *app.receipts.desk)
                                                                 : app.receipts.cash_desk_filter.value_or("Toate"));
            p.filters.emplace_back("arhive", app.receipts.whole_archive ? "toate arhivele" : "arhiva curentă");
            if (app.receipts.year) p.filters.emplace_back("an", *app.receipts.year);
            // The search may match more documents than it kept. With 500 rows exported of 1200
            // matches, the note says 500 of 1200 and the record counts hold both numbers.
            if (app.receipts.total > exported) {
                p.filters.emplace_back("listă tăiată",
                                       fmt::format("da: căutarea a păstrat {} din {} documente potrivite; "
                                                   "exportate {}",
                                                   exported, app.receipts.total, exported));
                p.record_counts.emplace_back("documente potrivite", app.receipts.total);
            }
            // The document files searched and the journals their amounts were read from.
            p.files = app.receipts.files;
            break;
        case TableId::Accounts:
        case TableId::Guarantors:
            p.filters.emplace_back("filtru", app.registry.filter);
            request.woc_registers.push_back(id == TableId::Accounts ? kAccountsFile : kGuarantorsFile);
            break;
        case TableId::AccountSheet: {
            // The sheet is cut only when it is not marked whole and more lines matched than are
            // held, for example 5000 held of 7200. This decides the note, the journals listed and
            // whether a scope is given.
            const bool cut = !app.sheet.whole && app.sheet.line_count > app.sheet.lines.size();
            p.period = app.sheet.year;
            p.filters.emplace_back("cont", app.sheet.account);
            p.filters.emplace_back("partener", app.sheet.partner);
            p.filters.emplace_back("an arhivă", app.sheet.year);
            if (cut) {
                p.filters.emplace_back("listă tăiată",
                                       fmt::format("da: exportate primele {} din {} linii potrivite (totalurile "
                                                   "cuprind toate liniile)",
                                                   exported, app.sheet.line_count));
            }
            p.files = sheet_journals(app, cut);
            // A cut sheet's rows come from its first journals only: no scope to check then.
            if (!cut) {
                // A single year bounds the scope at both ends: 2019 gives 2019 to 2019. Without a
                // year in the query, both ends stay open.
                const LedgerQuery query = ledger_query(app);
                const auto year = query.year ? year_of(*query.year) : std::nullopt;
                p.scope =
                    SourceScope{.file_names = {std::string(kJournalFile.name)}, .first_year = year, .last_year = year};
            }
            break;
        }
        case TableId::AuditFindings:
        case TableId::AuditSummary:
            // The selected index is checked against the report before use. With no report, or an
            // index past its checks, only the common entries are recorded.
            if (const auto& report = app.audit.report; report && app.audit.selected < report->checks.size()) {
                const audit::AuditCheck& check = report->checks[app.audit.selected];
                p.filters.emplace_back("verificare", check.id + " · " + check.title);
                p.filters.emplace_back("stare", audit::status_text(check));
                p.period = "toată perioada; anul curent " + report->current_year;
                p.files = report->files_read;
            }
            break;
        default:
            // Ids that have no case of their own and are not member tables add nothing here.
            if (member_table(id)) {
                const MemberCard& card = app.member.card;
                p.period = period_text(card_period(app));
                if (const MemberRecord* member = selected_member_record(app)) {
                    p.filters.emplace_back("membru", fmt::format("index {} (fișa {}, {})", member->record_index,
                                                                 member->card_number, member->name));
                }
                // The exported rows are those the card kept, so adding those left out gives the
                // matches: 40 exported and 15 left out are reported as 40 of 55.
                if (const std::uint64_t left_out = card_rows_left_out(card, id); left_out > 0) {
                    p.filters.emplace_back("listă tăiată",
                                           fmt::format("da: fișa a păstrat {} din {} rânduri potrivite; exportate {}",
                                                       exported, exported + left_out, exported));
                    p.record_counts.emplace_back("rânduri potrivite", exported + left_out);
                }
                p.files = card.files_read;
                const DateRange period = card_period(app);
                p.scope = period_scope(period);
                request.woc_registers.push_back(kMembersFile);
            }
            break;
    }
    // Added after the switch, so the sort and the CNP policy close the list of filters for every
    // table.
    p.filters.emplace_back("sortare", sort_text(app, id, columns));
    p.filters.emplace_back(std::string(kCnpPolicyCaption),
                           cnp_policy_text(cnp_policy_for(CnpOutput::TableExport, app.cnp_policy_choice)));
    return request;
}

// Years 2015 and 2019 give "2015-2019", and the same year twice gives it once. If either end has
// no readable year the result is empty, and callers then leave out the space as well.
std::string period_in_name(const ViewerApp& app) {
    const DateRange period = card_period(app);
    const auto first = year_of(period.start_text);
    const auto last = year_of(period.end_text);
    if (!first || !last) return "";
    if (*first == *last) return std::to_string(*first);
    return fmt::format("{}-{}", *first, *last);
}

// The parts are joined by single spaces after the title. An account sheet for account " 4511 " and
// year 2020 is the title followed by "4511 2020.xlsx".
std::string suggested_export_name(const ViewerApp& app, TableId id) {
    std::string name(table_title(id));
    // A selected member affects only the names of the member tables; other tables ignore the
    // selection.
    if (const MemberRecord* member = selected_member_record(app); member && member_table(id)) {
        name += " " + statement_file_stem(*member);
        if (const std::string period = period_in_name(app); !period.empty()) name += " " + period;
    }
    if (id == TableId::AccountSheet && !unicode::trim(app.sheet.account).empty()) {
        name += " " + unicode::trim(app.sheet.account);
    }
    // The sheet's year, unless it covers every archive.
    if (id == TableId::AccountSheet && year_of(app.sheet.year)) name += " " + app.sheet.year;
    return name + ".xlsx";
}

std::string suggested_statement_name(const ViewerApp& app, const MemberRecord& member) {
    std::string name = statement_file_stem(member);
    if (const std::string period = period_in_name(app); !period.empty()) name += " " + period;
    return name + ".pdf";
}

std::string suggested_database_name(const ViewerApp& app) {
    std::optional<std::string> first, last;  // the archive years, the folders being newest first
    for (const ArchiveFolder& folder : app.dataset.archives.folders) {
        if (!year_of(folder.year_label)) continue;
        // The newest dated folder fixes `last` once, while `first` is overwritten until the
        // oldest. Folders 2021, 2020, 2019 give "arhiva 2019-2021.sqlite", and 2021 alone gives
        // "arhiva 2021.sqlite". Both are set in the same pass, so `last` holds a value whenever
        // `first` does.
        if (!last) last = folder.year_label;
        first = folder.year_label;
    }
    if (!first) return "arhiva.sqlite";
    return fmt::format("arhiva {}.sqlite", *first == *last ? *first : *first + "-" + *last);
}

// Gives nothing when no member is selected, so callers must check before using it. The range is
// the card's period, which keeps the statement in step with the card and with its suggested file
// name.
std::optional<StatementRequest> statement_request_of(const ViewerApp& app) {
    const MemberRecord* member = selected_member_record(app);
    if (!member) return std::nullopt;
    return StatementRequest{.woc_dir = app.dataset.loaded_woc_dir,
                            .fir_dir = app.dataset.loaded_fir_dir,
                            .member_index = member->record_index,
                            .range = card_period(app),
                            .archives = app.dataset.archives.folders,
                            .sections = app.statement_sections,
                            .cnp_policy = cnp_policy_for(CnpOutput::MemberStatement, app.cnp_policy_choice),
                            .institution = app.institution};
}

}  // namespace veltora::gui
