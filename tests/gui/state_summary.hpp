/*
 * Writes a viewer state out as labelled lines of text, always in the same order, so that tests can
 * compare states as strings. `summary` only reads the state: `each` turns a list of records into
 * one text per record, `joined` puts those on one line, and a local helper appends the line under
 * its label. Lists are mostly shown by one telling field per record, and bulky data by its size
 * alone, so a change in anything not written here does not show in a comparison.
 */
#pragma once
// The parts of the viewer's state that messages and file work change, as text: two states
// compare equal when their summaries do, and a difference reads as a line diff.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iterator>
#include <string>
#include <vector>

#include "gui/app_state.hpp"

namespace veltora::gui::testing {

// `field` is anything callable on a record whose result fmt can format. Order and duplicates are
// kept, so two lists that differ only in order give different texts; an empty list gives an empty
// line after its label.
template <class Record, class Field>
std::vector<std::string> each(const std::vector<Record>& records, Field field) {
    std::vector<std::string> out;
    for (const auto& record : records) out.push_back(fmt::format("{}", field(record)));
    return out;
}

inline std::string joined(const std::vector<std::string>& texts) { return fmt::format("{}", fmt::join(texts, ", ")); }

inline std::string summary(const ViewerApp& app) {
    std::string out;
    // Appends to `out` through the captured reference, so the order of the calls is the order of
    // the lines. The generic `value` lets numbers and texts share one helper.
    auto line = [&out](std::string_view label, const auto& value) {
        fmt::format_to(std::back_inserter(out), "{}: {}\n", label, value);
    };
    auto name = [](const auto& r) { return r.name; };
    const MemberCard& card = app.member.card;
    // The enums are written as integers because fmt does not format a scoped enum by itself.
    line("mode / tab", fmt::format("{} / {}", static_cast<int>(app.mode), static_cast<int>(app.detail_tab)));
    line("loaded woc", app.dataset.loaded_woc_dir.string());
    line("archives", app.dataset.archives.folders.size());
    line("panel / status", fmt::format("{} / {}", app.paths.panel_open, app.status_message.value_or("-")));
    line("members", joined(each(app.dataset.members, name)));
    line("member search", app.member.search);
    line("filtered members", joined(each(filtered_member_records(app), name)));
    // The position in the filtered list or `none`, so that an empty selection is not mistaken for
    // position 0.
    line("selected", app.member.selected ? fmt::format("{}", *app.member.selected) : "none");
    line("loans", joined(each(app.member.loans, [](const auto& l) { return l.contract_number; })));
    line("guarantors", joined(each(app.member.guarantors, name)));
    line("range", fmt::format("{} - {}", app.member.range_start_text, app.member.range_end_text));
    line("card", fmt::format("{} #{}", card.member_name, card.card_number));
    line("card journal", joined(each(card.ledger_lines, [](const auto& l) { return l.document_number; })));
    line("card receipts", joined(each(card.receipts, [](const auto& v) { return v.receipt_number; })));
    line("card totals",
         fmt::format("{} {} {} {} ({} deposits, {} aids, {} flows)", card.total_fund_deposits.to_string(),
                     card.total_aids.to_string(), card.total_paid_in.to_string(), card.total_paid_out.to_string(),
                     card.fund_deposits.size(), card.aids.size(), card.cash_flows.size()));
    // A file and the record left out of it, such as `woc/2021/07/ARHCONT.WOK#7`. A source without
    // a record number is written with 0.
    auto source = [](const SkippedSource& s) {
        return fmt::format("{}#{}", s.path.string(), s.record_index.value_or(0));
    };
    line("card skipped", joined(each(card.skipped, source)));
    line("sheet query", fmt::format("'{}' '{}' '{}'", app.sheet.account, app.sheet.partner, app.sheet.year));
    // The sheet's lines sit in a shared holder, and `each` takes a plain vector, hence the
    // dereference.
    line("sheet", joined(each(*app.sheet.lines, [](const auto& l) { return l.document_number; })));
    line("sheet totals", fmt::format("{} / {}", app.sheet.total_debit.to_string(), app.sheet.total_credit.to_string()));
    line("sheet skipped", joined(each(app.sheet.skipped, source)));
    line("receipts", joined(each(app.receipts.results, [](const auto& r) { return r.voucher.receipt_number; })));
    line("accounts", joined(each(app.registry.filtered_accounts, [](const auto& a) { return a.code; })));
    line("registry guarantors", joined(each(app.registry.filtered_guarantors, name)));
    line("path inputs", fmt::format("'{}' '{}'", app.paths.woc_input, app.paths.fir_input));
    line("language", fmt::format("{} '{}'", static_cast<int>(app.language), app.strings.app.title));
    // What was last read from the disk. Folders and the preview go in as counts to keep a failed
    // comparison readable.
    line("disk facts",
         fmt::format("'{}' '{}' '{}' {} {} ({} folders) preview of {} bytes", app.disk.shown_fir_dir.string(),
                     app.disk.woc_check, app.disk.fir_check, app.disk.explorer_listing.dir.string(),
                     static_cast<int>(app.disk.explorer_listing.marker), app.disk.explorer_listing.folders.size(),
                     app.disk.receipt_preview.size()));
    line("institution", app.institution.name);
    return out;
}

}  // namespace veltora::gui::testing
