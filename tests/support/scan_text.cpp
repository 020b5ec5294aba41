/*
 * Renders result structs as pipe-separated rows, each opening with a tag that tells its kind. Rows
 * follow the order of the vectors they come from, so the same records in another order give
 * different text. The card, sheet and single-line functions share one row format for ledger lines,
 * which makes a line from a card directly comparable with one from a sheet.
 */
#include "support/scan_text.hpp"

#include <fmt/format.h>
#include <iterator>

namespace veltora::fixtures {
namespace {

// An absent number prints as "-", which keeps it distinct from a present 0.
std::string optional_number(const std::optional<std::uint32_t>& n) { return n ? std::to_string(*n) : "-"; }

// Appends its own newline, so callers can add rows one after another. Record index and file offset
// are part of the row: two lines with equal content read from different places still differ.
void line_text(std::string& out, const LedgerLine& l) {
    fmt::format_to(std::back_inserter(out), "line|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}\n", l.document_number,
                   l.partner_text, l.debit_account, l.credit_account, l.amount.to_string(),
                   optional_number(l.card_number), l.partner_name, l.cash_desk_label, l.archive_year, l.record_index,
                   l.file_offset);
}

// A skip without a record index shows "-", so it cannot pass for one at record 0.
void skipped_text(std::string& out, const std::vector<SkippedSource>& skipped) {
    for (const auto& s : skipped) {
        fmt::format_to(std::back_inserter(out), "skipped|{}|{}|{}\n", s.path.string(),
                       s.record_index ? std::to_string(*s.record_index) : "-", s.error.diagnostic());
    }
}

}  // namespace

std::string card_text(const MemberCard& c) {
    // Totals are the card's own stored values, not sums of the rows below, so a wrong total shows
    // even when the rows agree.
    std::string out =
        fmt::format("card|{}|{}|{}|{}|{}|{}\n", c.member_name, c.card_number, c.total_fund_deposits.to_string(),
                    c.total_aids.to_string(), c.total_paid_in.to_string(), c.total_paid_out.to_string());
    auto o = std::back_inserter(out);
    // These counts reveal a difference between two cards whose listed rows are identical.
    fmt::format_to(o, "left out|{}|{}|{}|{}|{}\n", c.fund_deposits_left_out, c.aids_left_out, c.cash_flows_left_out,
                   c.receipts_left_out, c.ledger_lines_left_out);
    for (const auto& d : c.fund_deposits) {
        fmt::format_to(o, "deposit|{}|{}|{}|{}|{}|{}|{}|{}\n", d.date, d.document_number, d.label, d.cash_desk,
                       d.operator_name, d.account, d.archive_year, d.amount.to_string());
    }
    for (const auto& a : c.aids) {
        fmt::format_to(o, "aid|{}|{}|{}|{}|{}|{}|{}|{}\n", a.date, a.document_number, a.label, a.cash_desk,
                       a.operator_name, a.account, a.archive_year, a.amount.to_string());
    }
    for (const auto& f : c.cash_flows) {
        fmt::format_to(o, "flow|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}\n", f.date, f.document_number, f.direction, f.explanation,
                       f.debit_account, f.credit_account, f.cash_desk, f.archive_year, f.paid_in.to_string(),
                       f.paid_out.to_string());
    }
    for (const auto& v : c.receipts) {
        fmt::format_to(o, "receipt|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}\n", v.receipt_number, v.payer_name,
                       v.card_reference, v.operation_text, v.cashier, v.date_text, v.kind_label,
                       optional_number(v.card_number), v.record_index, v.file_offset, v.desk_code);
    }
    for (const auto& l : c.ledger_lines) line_text(out, l);
    skipped_text(out, c.skipped);
    return out;
}

std::string ledger_line_text(const LedgerLine& line) {
    std::string out;
    line_text(out, line);
    return out;
}

std::string sheet_text(const LegacyResult<AccountSheet>& sheet) {
    // Must come before any access through sheet, which holds no value on failure. The "error|" tag
    // keeps a failure from ever equalling a sheet.
    if (!sheet) return "error|" + sheet.error().diagnostic() + "\n";
    std::string out = fmt::format("sheet|{}|{}|{}|{}\n", sheet->account, sheet->lines.size(),
                                  sheet->debit_total.to_string(), sheet->credit_total.to_string());
    for (const auto& l : sheet->lines) line_text(out, l);
    skipped_text(out, sheet->skipped);
    return out;
}

}  // namespace veltora::fixtures
