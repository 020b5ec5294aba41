/*
 * Sums journal amounts per document number and writes each sum onto the documents carrying that
 * number. The constructor fixes the wanted numbers, add_line must then see the journal's records,
 * and apply_to comes last; add_journal_amounts runs these steps over one folder.
 */
#include "analysis/journal_amounts.hpp"

#include "encoding/legacy_fields.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {

// Documents sharing a number share one entry, so each later gets the same full sum.
JournalAmounts::JournalAmounts(const std::vector<VoucherRecord>& documents) {
    for (const VoucherRecord& d : documents) {
        // A document without a number names no line: an empty number field is no match.
        if (!d.receipt_number.empty()) sums_.try_emplace(d.receipt_number);
    }
}

void JournalAmounts::add_line(std::span<const std::byte> record) {
    const auto sum = sums_.find(decode_ledger_document_number(record));
    if (sum == sums_.end()) return;
    sum->second.total += amount_at(record, ledger_layout::kAmount);
    // Tells lines that cancel out from no line: 50 and -50 give an amount of 0, no line gives
    // none.
    sum->second.seen = true;
}

void JournalAmounts::apply_to(std::vector<VoucherRecord>& documents) const {
    for (VoucherRecord& d : documents) {
        const auto sum = sums_.find(d.receipt_number);
        d.journal_amount.reset();
        if (sum != sums_.end() && sum->second.seen) d.journal_amount = sum->second.total;
    }
}

std::optional<std::filesystem::path> add_journal_amounts(const ArchiveFolder& folder,
                                                         std::vector<VoucherRecord>& documents,
                                                         std::vector<SkippedSource>& skipped) {
    if (!folder.has_journal || documents.empty()) return std::nullopt;
    JournalAmounts amounts(documents);
    // Documents whose numbers are all empty leave nothing to look for, so the journal is not
    // opened.
    if (!amounts.wanted()) return std::nullopt;
    const auto path = archive_file_path(folder.path, kJournalFile);
    auto file = open_legacy_path(path, kJournalFile.record_size);
    // On this path apply_to is not reached: the documents keep the journal_amount they came with.
    if (!file) {
        skipped.push_back(SkippedSource{path, std::nullopt, file.error()});
        return std::nullopt;
    }
    for_each_record(
        *file,
        [&](std::uint64_t, std::span<const std::byte> record) {
            amounts.add_line(record);
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            // The walk goes on, so a sum may lack the amounts of unreadable records.
            skipped.push_back(SkippedSource{path, index, error});
            return WalkStep::Continue;
        });
    amounts.apply_to(documents);
    return path;
}

}  // namespace veltora
