/*
 * Supplies what each table id stands for: its columns, its rows as text, its row count and its
 * title. table_columns and table_rows are two halves of one contract, since a row's cells must
 * come in the order and number of that table's columns. Rows are copied from lists held in the
 * viewer state, up to a limit. The account sheet can also be read cell by cell through a
 * TableSource over the packed lines, and both ways go through sheet_cell, so they give the same
 * text.
 */
#include "gui/shared/table_contents.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "gui/shared/audit_table.hpp"
#include "gui/shared/desk_texts.hpp"
#include "gui/shared/layout.hpp"

namespace veltora::gui {
namespace {

// The column after the fill stands at the right edge and takes the width the others leave; this
// is the least it gets, wide enough for its usual content.
constexpr int kTrailingColumnWidth = 110;

TableColumn date_column(const char* title, int width) {
    return {.title = title, .width = width, .kind = ColumnKind::Date};
}
TableColumn number_column(const char* title, int width) {
    return {.title = title, .width = width, .kind = ColumnKind::Number};
}
// Takes the edge column's settings from edge_column and changes only the kind, so a last column
// can hold numbers and still fill the width left over.
TableColumn number_edge_column(std::string title, int min_width) {
    TableColumn column = edge_column(std::move(title), min_width);
    column.kind = ColumnKind::Number;
    return column;
}
TableColumn date_edge_column(std::string title, int min_width) {
    TableColumn column = edge_column(std::move(title), min_width);
    column.kind = ColumnKind::Date;
    return column;
}

// Cash columns show only money that actually moved that way.
std::string positive_or_dash(const Amount& value) { return value > Amount() ? value.to_string() : "-"; }

// Empty when no line of the document's folder carries its number.
std::string journal_amount_text(const VoucherRecord& v) {
    // A missing amount gives an empty cell, which keeps it apart from a recorded zero, printed as
    // a sum.
    return v.journal_amount ? v.journal_amount->to_string() : "";
}

// The first `limit` of `records`, each made a row by `row_of`.
template <class Record, class RowOf>
TableRows rows_of(const std::vector<Record>& records, std::size_t limit, RowOf row_of) {
    // The smaller of the two bounds both the loop and the reservation, so a limit such as
    // kEveryRow does not ask for memory beyond the records that exist.
    const std::size_t shown = std::min(records.size(), limit);
    TableRows rows;
    rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) rows.push_back(row_of(records[i]));
    return rows;
}

// The findings (or, for the summary, the rows) of the check shown in "Verificări".
const std::vector<audit::AuditFinding>& audit_rows_of(const ViewerApp& app) {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call; one static vector serves every such case.
    static const std::vector<audit::AuditFinding> none;
    const auto& report = app.audit.report;
    // There may be no report yet, or `selected` may lie past the last check of the present one;
    // both count as no rows. Otherwise the reference points into the report and is good only as
    // long as that report lives.
    if (!report || app.audit.selected >= report->checks.size()) return none;
    return report->checks[app.audit.selected].findings;
}

// Column `column` of the account sheet (table_columns(TableId::AccountSheet)) for line `i`, read
// straight from the packed copy.
std::string sheet_cell(const PackedLedgerLines& lines, std::size_t i, std::size_t column) {
    // The case numbers are the column positions of the account sheet in table_columns. A column
    // added or moved there needs the same change here and in kSheetColumns, and in
    // sortable_table.cpp, where columns 1, 3 and 4 choose the filter and 3, 4 and 5 mark the
    // amount's sides. `i` must be below lines.size(); an unknown column gives an empty text.
    switch (column) {
        case 0: return std::string(lines.document_number(i));
        case 1: return std::string(lines.partner_name(i));
        case 2: return card_number_text(lines.card_number(i));
        case 3: return std::string(lines.debit_account(i));
        case 4: return std::string(lines.credit_account(i));
        case 5: return lines.amount(i).to_string();
        case 6: return std::string(lines.cash_desk_label(i));
        case 7: return std::string(lines.archive_year(i));
        default: return {};
    }
}
// The number of cases in sheet_cell, used by table_rows to fill a whole line; with a smaller
// number the rows would lack their last cells.
constexpr std::size_t kSheetColumns = 8;

// Makes the text of a cell only when asked, so the cost follows the cells read and not the length
// of the sheet.
class AccountSheetSource final : public TableSource {
public:
    explicit AccountSheetSource(std::shared_ptr<const PackedLedgerLines> lines) : lines_(std::move(lines)) {}
    // Null lines count as an empty sheet. No row is then valid, which matters because cell()
    // dereferences the pointer without testing it.
    std::size_t row_count() const override { return lines_ ? lines_->size() : 0; }
    std::string cell(std::size_t row, std::size_t column) const override { return sheet_cell(*lines_, row, column); }
    // The address of the lines, not of this object: two sources made in different redraws over the
    // same lines report the same identity, and other lines held at the same time report another.
    const void* identity() const override { return lines_.get(); }

private:
    // Shared ownership keeps the lines alive for as long as a table holds this source, even if the
    // state has let go of them.
    std::shared_ptr<const PackedLedgerLines> lines_;
};

}  // namespace

std::shared_ptr<const TableSource> account_sheet_source(const ViewerApp& app) {
    // Each call makes a new small source around the shared lines; the lines themselves are not
    // copied.
    return std::make_shared<const AccountSheetSource>(app.sheet.lines.shared());
}

// The columns of a table from left to right, built anew on each call so that the caller may move
// them into an element. The order is fixed by the cells that table_rows and the cell functions
// produce, and by the column numbers used for filters and amounts.
std::vector<TableColumn> table_columns(TableId id) {
    switch (id) {
        case TableId::Receipts:
            return {
                TableColumn{.title = "Nr. Chitanță", .width = 110, .cell_text_size = 12, .kind = ColumnKind::Number},
                {.title = "Data", .width = 90, .kind = ColumnKind::Date},
                {"Plătitor / Membru", 240},
                {.title = "Fișă", .width = 70, .kind = ColumnKind::Number},
                {"Tip Operațiune", 200},
                {"Casierie / Cont", 160},
                {"Casier", 70},
                {"Dosar", 80},
                {.title = "An", .width = 60, .kind = ColumnKind::Date},
                amount_column("Sumă (din jurnal)", 120)};
        // Eight columns, numbered from 0 for sheet_cell: "Partener / Nume Membru" is 1, the two
        // accounts are 3 and 4, and the amount is 5.
        case TableId::AccountSheet:
            return {{.title = "Nr. Act", .width = 100, .kind = ColumnKind::Number},
                    {"Partener / Nume Membru", 260},
                    {.title = "Fișă", .width = 70, .kind = ColumnKind::Number},
                    {"Cont Debit", 120},
                    {"Cont Creditor", 140},
                    amount_column("Sumă (RON)", 100),
                    {"Casierie", 160},
                    {.title = "An", .width = 50, .kind = ColumnKind::Date}};
        case TableId::Accounts:
            return {{"Simbol Cont", 160},
                    {"Denumire Cont", 360},
                    {"Tip (A/P/B)", 90},
                    amount_column("Rulaj Debit", 140),
                    amount_column("Rulaj Credit", 140)};
        case TableId::Guarantors:
            return {{"Nume Girant", 260},
                    {.title = "CNP", .width = 140, .kind = ColumnKind::Number},
                    {.title = "Contract Garantat", .width = 140, .kind = ColumnKind::Number},
                    {"Loc de Muncă", 260},
                    {"Ocupație", 120}};
        case TableId::FundDeposits:
            return {date_column("Dată / An", 80),
                    number_column("Nr. Chitanță / Act", 120),
                    {"Tip Depunere Fond", 240},
                    {"Cont Creditor", 120},
                    amount_column("Sumă Depusă (RON)", 130),
                    {"Casierie / Ghișeu", 200},
                    edge_column("Operator", kTrailingColumnWidth)};
        case TableId::AidsReceived:
            return {date_column("Dată / An", 80),
                    number_column("Nr. Dispoziție / Act", 130),
                    {"Tip Ajutor Acordat", 250},
                    {"Cont Debitor", 110},
                    amount_column("Valoare Beneficiu (RON)", 150),
                    {"Punct de Plată / Casierie", 200},
                    edge_column("Operator", kTrailingColumnWidth)};
        // Money in and money out have separate columns. A row fills each with its sum or a dash,
        // depending on whether that amount is above zero.
        case TableId::CashFlows:
            return {date_column("Dată / An", 75),
                    number_column("Nr. Act", 90),
                    {"Tip Flux", 130},
                    {"Explicație Operațiune", 220},
                    amount_column("Încasat (D)", 100),
                    amount_column("Plătit (C)", 100),
                    {"Cont D", 80},
                    {"Cont C", 90},
                    edge_column("Casierie", 160)};
        case TableId::MemberReceipts:
            return {
                TableColumn{.title = "Nr. Chitanță", .width = 110, .cell_text_size = 12, .kind = ColumnKind::Number},
                date_column("Data", 90),
                {"Tip Operațiune", 220},
                {"Ghișeu / Casierie", 200},
                {"Operator", 70},
                amount_column("Sumă (din jurnal)", 120),
                number_edge_column("Notă Contabilă", kTrailingColumnWidth)};
        case TableId::MemberLedger:
            return {number_column("Nr. Act", 90),   {"Cont Debitor", 130},
                    {"Cont Creditor", 150},         amount_column("Sumă (RON)", 110),
                    {"Casierie Identificată", 200}, date_edge_column("An Arhivă", kTrailingColumnWidth)};
        // The two audit tables differ in width, six columns here and eight in the summary;
        // table_rows takes the number from this list, so a new column also needs its text from
        // audit_cell.
        case TableId::AuditFindings:
            return {{"Constatare", 220},
                    {"Cheie", 200},
                    amount_column("Așteptat", 110),
                    amount_column("Găsit", 110),
                    amount_column("Diferență", 100),
                    edge_column("Fișiere și înregistrări", 220)};
        case TableId::AuditSummary:
            return {{"Grup", 130},
                    {"Cheie", 240},
                    number_column("Număr", 70),
                    amount_column("Debit / Depuneri", 120),
                    amount_column("Credit / Ajutoare", 120),
                    amount_column("Sold / Încasat", 110),
                    amount_column("Plătit", 100),
                    edge_column("Fișiere", 160)};
        case TableId::None: break;
    }
    // Reached for TableId::None, which has no columns, just as table_rows gives it no rows and
    // table_row_count gives 0.
    return {};
}

// Copies the first `limit` rows of a table as text, in the order the state holds them. Sorting is
// left to the caller, which must ask for kEveryRow first if the sort is to cover the whole table.
// Each row lists its cells in the order of table_columns(id).
TableRows table_rows(const ViewerApp& app, TableId id, std::size_t limit) {
    const MemberCard& card = app.member.card;
    switch (id) {
        case TableId::Receipts:
            // A traced receipt wraps the voucher together with the folder and year it was found
            // in, so those two cells come from `r` and the rest from `v`. The desk text is the one
            // for the global list; the member's own receipts use member_receipt_desk_text for the
            // same code.
            return rows_of(app.receipts.results, limit, [](const TracedReceipt& r) -> std::vector<std::string> {
                const VoucherRecord& v = r.voucher;
                return {v.receipt_number, v.date_text,
                        v.payer_name,     card_number_text(v.card_number),
                        v.operation_text, global_receipt_desk_text(v.desk_code),
                        v.cashier,        r.folder,
                        r.year,           journal_amount_text(v)};
            });
        case TableId::AccountSheet: {
            const PackedLedgerLines& lines = app.sheet.lines.packed();
            TableRows rows;
            // The limit may be far above the number of lines, so the reservation takes the smaller
            // of the two.
            rows.reserve(std::min(lines.size(), limit));
            for (std::size_t i = 0; i < lines.size() && i < limit; ++i) {
                std::vector<std::string> cells;
                cells.reserve(kSheetColumns);
                // Fills the row through the same function as AccountSheetSource, so a copied row
                // and a cell read on demand hold the same text.
                for (std::size_t c = 0; c < kSheetColumns; ++c) cells.push_back(sheet_cell(lines, i, c));
                rows.push_back(std::move(cells));
            }
            return rows;
        }
        case TableId::Accounts:
            // The filtered list is used, so the rows, and the count from table_row_count, cover
            // only the accounts that passed the registry's filter.
            return rows_of(
                app.registry.filtered_accounts, limit, [](const AccountRecord& a) -> std::vector<std::string> {
                    return {a.code, a.name, a.kind, a.turnover_debit.to_string(), a.turnover_credit.to_string()};
                });
        case TableId::Guarantors:
            return rows_of(
                app.registry.filtered_guarantors, limit, [](const GuarantorRecord& g) -> std::vector<std::string> {
                    // Contract 1203 becomes the cell "#Loan 1203", so code that reads this column
                    // meets the prefix before the digits.
                    return {g.name, g.cnp, fmt::format("#Loan {}", g.contract_number), g.workplace, g.occupation};
                });
        case TableId::FundDeposits:
            return rows_of(card.fund_deposits, limit, [](const FundDeposit& d) -> std::vector<std::string> {
                return {d.date,      d.document_number, d.label, d.account, d.amount.to_string(),
                        d.cash_desk, d.operator_name};
            });
        case TableId::AidsReceived:
            return rows_of(card.aids, limit, [](const AidReceived& a) -> std::vector<std::string> {
                return {a.date,      a.document_number, a.label, a.account, a.amount.to_string(),
                        a.cash_desk, a.operator_name};
            });
        case TableId::CashFlows:
            // A flow with a positive paid_in and a zero paid_out shows its sum under "Încasat (D)"
            // and a dash under "Plătit (C)"; a negative amount also shows as a dash.
            return rows_of(card.cash_flows, limit, [](const CashFlow& f) -> std::vector<std::string> {
                return {f.date,
                        f.document_number,
                        f.direction,
                        f.explanation,
                        positive_or_dash(f.paid_in),
                        positive_or_dash(f.paid_out),
                        f.debit_account,
                        f.credit_account,
                        f.cash_desk};
            });
        case TableId::MemberReceipts:
            // The desk code is used twice: once as the desk's text and once in the last column,
            // where code 12 reads "NC-12".
            return rows_of(card.receipts, limit, [](const VoucherRecord& v) -> std::vector<std::string> {
                return {v.receipt_number,
                        v.date_text,
                        v.operation_text,
                        member_receipt_desk_text(v.desk_code),
                        v.cashier,
                        journal_amount_text(v),
                        fmt::format("NC-{}", v.desk_code)};
            });
        case TableId::MemberLedger:
            return rows_of(card.ledger_lines, limit, [](const LedgerLine& l) -> std::vector<std::string> {
                return {l.document_number,    l.debit_account,   l.credit_account,
                        l.amount.to_string(), l.cash_desk_label, l.archive_year};
            });
        case TableId::AuditFindings:
        case TableId::AuditSummary: {
            // Taken once before the loop, since table_columns builds its whole list on each call
            // and the number is the same for every row.
            const std::size_t columns = table_columns(id).size();
            // Findings and summary rows share one record type and one list, so the id is captured
            // to tell audit_cell which of the two tables the text is for.
            return rows_of(audit_rows_of(app), limit, [id, columns](const audit::AuditFinding& f) {
                std::vector<std::string> cells;
                cells.reserve(columns);
                for (std::size_t c = 0; c < columns; ++c) cells.push_back(audit_cell(f, id, c));
                return cells;
            });
        }
        case TableId::None: break;
    }
    return {};
}

// Counts the same lists that table_rows reads, without making any text. A table whose rows come
// from another list must be changed in both functions, or the count would no longer match the
// rows.
std::size_t table_row_count(const ViewerApp& app, TableId id) {
    const MemberCard& card = app.member.card;
    switch (id) {
        case TableId::Receipts: return app.receipts.results.size();
        case TableId::AccountSheet: return app.sheet.lines.size();
        case TableId::Accounts: return app.registry.filtered_accounts.size();
        case TableId::Guarantors: return app.registry.filtered_guarantors.size();
        case TableId::FundDeposits: return card.fund_deposits.size();
        case TableId::AidsReceived: return card.aids.size();
        case TableId::CashFlows: return card.cash_flows.size();
        case TableId::MemberReceipts: return card.receipts.size();
        case TableId::MemberLedger: return card.ledger_lines.size();
        case TableId::AuditFindings:
        // Goes through audit_rows_of, so a missing report or a selection out of range counts as 0.
        case TableId::AuditSummary: return audit_rows_of(app).size();
        case TableId::None: break;
    }
    return 0;
}

// The views point to string literals and stay valid for the whole run. offer_table_export copies
// one into a table's caption when the view gave none.
std::string_view table_title(TableId id) {
    switch (id) {
        case TableId::Receipts: return "Trasabilitate chitanțe";
        case TableId::AccountSheet: return "Fișă de cont";
        case TableId::Accounts: return "Plan de conturi";
        case TableId::Guarantors: return "Registru giranți";
        case TableId::FundDeposits: return "Depuneri la fondul social";
        case TableId::AidsReceived: return "Ajutoare primite";
        case TableId::CashFlows: return "Flux de numerar";
        case TableId::MemberReceipts: return "Chitanțe membru";
        case TableId::MemberLedger: return "Linii de jurnal membru";
        case TableId::AuditFindings: return "Verificare";
        case TableId::AuditSummary: return "Rezumat verificări";
        case TableId::None: break;
    }
    // A general name, so that a caller gets a usable title even for TableId::None.
    return "Tabel";
}

}  // namespace veltora::gui
