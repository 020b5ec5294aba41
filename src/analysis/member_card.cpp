#include "analysis/member_card.hpp"

#include <charconv>
#include <type_traits>
#include <utility>

#include "analysis/archive_years.hpp"
#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"
#include "analysis/journal_amounts.hpp"
#include "analysis/member_match.hpp"
#include "encoding/unicode.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

// Decimal digits with an optional leading '+', at most 65535.
std::optional<std::uint16_t> parse_year(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint16_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps `row` while the list has room, else only counts it.
template <class Row>
void keep_or_count(std::vector<Row>& rows, std::uint64_t& left_out, std::type_identity_t<Row> row) {
    if (rows.size() < kCardRowCap) {
        rows.push_back(std::move(row));
    } else {
        ++left_out;
    }
}

void add_line(MemberCard& card, LedgerLine line) {
    if (auto label = classify_fund_deposit(line)) {
        card.total_fund_deposits += line.amount;
        keep_or_count(card.fund_deposits, card.fund_deposits_left_out,
                      FundDeposit{.date = line.archive_year,
                                  .document_number = line.document_number,
                                  .label = std::move(*label),
                                  .cash_desk = line.cash_desk_label,
                                  .account = line.credit_account,
                                  .archive_year = line.archive_year,
                                  .amount = line.amount});
    }
    if (auto label = classify_aid(line)) {
        card.total_aids += line.amount;
        keep_or_count(card.aids, card.aids_left_out,
                      AidReceived{.date = line.archive_year,
                                  .document_number = line.document_number,
                                  .label = std::move(*label),
                                  .cash_desk = line.cash_desk_label,
                                  .account = line.debit_account,
                                  .archive_year = line.archive_year,
                                  .amount = line.amount});
    }
    if (auto flow = classify_cash_flow(line)) {
        (flow->paid_in ? card.total_paid_in : card.total_paid_out) += line.amount;
        CashFlow entry{.date = line.archive_year,
                       .document_number = line.document_number,
                       .direction = std::move(flow->direction),
                       .explanation = std::move(flow->explanation),
                       .debit_account = line.debit_account,
                       .credit_account = line.credit_account,
                       .cash_desk = line.cash_desk_label,
                       .archive_year = line.archive_year};
        (flow->paid_in ? entry.paid_in : entry.paid_out) = line.amount;
        keep_or_count(card.cash_flows, card.cash_flows_left_out, std::move(entry));
    }
    keep_or_count(card.ledger_lines, card.ledger_lines_left_out, std::move(line));
}

// An unreadable record is left out of the card and named in it; the walk goes on.
auto skip_record(MemberCard& card, const std::filesystem::path& path) {
    return [&card, &path](std::uint64_t index, const LegacyError& error) {
        card.skipped.push_back(SkippedSource{path, index, error});
        return WalkStep::Continue;
    };
}

// Sums this far from the decimal range's end (2^88 lei, about 3e26, mantissa below 2^95 at two
// decimals) can be added in any grouping with the same exact result: no partial sum of a card
// whose running and per-folder totals all stay below it can overflow.
bool sums_far_from_limit(const MemberCard& card) {
    static const Amount limit = Amount::from_parts(false, Amount::Mantissa{1} << 95, 2);
    const auto small = [&](const Amount& a) { return !a.overflowed() && (a.negative() ? -a : a) < limit; };
    return small(card.total_fund_deposits) && small(card.total_aids) && small(card.total_paid_in) &&
           small(card.total_paid_out);
}

// `amounts` hears every line, for the amounts of the folder's documents of the member.
void gather_journal(MemberCard& card, const ArchiveFolder& folder, const MemberKey& key, bool& sums_small,
                    JournalAmounts& amounts) {
    const auto path = archive_file_path(folder.path, kJournalFile);
    auto archive = open_archive(path, folder.year_label);
    if (!archive) {
        card.skipped.push_back(SkippedSource{path, std::nullopt, archive.error()});
        return;
    }
    card.files_read.push_back(path);
    const bool amounts_wanted = amounts.wanted();
    for_each_record(
        archive->file,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            if (amounts_wanted) amounts.add_line(record);
            if (line_may_belong(record, key)) {
                LedgerLine line = decode_ledger_line(record, index, archive->year_label);
                if (line_belongs(line, key)) {
                    add_line(card, std::move(line));
                    sums_small = sums_small && sums_far_from_limit(card);
                }
            }
            return WalkStep::Continue;
        },
        skip_record(card, path));
}

// The member's documents of one folder, in file order, before they join the card.
struct FolderDocuments {
    std::vector<VoucherRecord> receipts;
    std::vector<SkippedSource> skipped;
    std::optional<std::filesystem::path> file_read;
};

FolderDocuments read_documents(const ArchiveFolder& folder, const MemberKey& key) {
    FolderDocuments documents;
    if (!folder.has_vouchers) return documents;
    const auto path = archive_file_path(folder.path, kVouchersFile);
    auto file = open_legacy_path(path, kVouchersFile.record_size);
    if (!file) {
        documents.skipped.push_back(SkippedSource{path, std::nullopt, file.error()});
        return documents;
    }
    documents.file_read = path;
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            if (voucher_may_belong(record, key)) {
                VoucherRecord voucher = decode_voucher(record, index);
                if (voucher_belongs(voucher, key)) documents.receipts.push_back(std::move(voucher));
            }
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            documents.skipped.push_back(SkippedSource{path, index, error});
            return WalkStep::Continue;
        });
    return documents;
}

// One folder: its journal, then its documents with the amounts the journal books under their
// numbers. The documents are read first so that the one walk of the journal sums those amounts;
// the card still names and lists the journal before the documents.
void gather_folder(MemberCard& card, const ArchiveFolder& folder, const MemberKey& key, bool& sums_small) {
    FolderDocuments documents = read_documents(folder, key);
    JournalAmounts amounts(documents.receipts);
    if (folder.has_journal) gather_journal(card, folder, key, sums_small, amounts);
    amounts.apply_to(documents.receipts);
    if (documents.file_read) card.files_read.push_back(std::move(*documents.file_read));
    for (VoucherRecord& receipt : documents.receipts) add_card_receipt(card, std::move(receipt));
    for (SkippedSource& skipped : documents.skipped) card.skipped.push_back(std::move(skipped));
}

// What one archive folder adds to a card: its lists (each within kCardRowCap), their counts
// and totals, and what it skipped.
struct FolderPart {
    MemberCard card;
    bool sums_small = true;  // every running total of the part stayed far from the decimal limit
};

FolderPart scan_folder(const ArchiveFolder& folder, const MemberKey& key) {
    FolderPart part;
    gather_folder(part.card, folder, key, part.sums_small);
    return part;
}

// A part's rows follow the card's, up to the cap; every row past it is counted. A part's own
// left-out rows come after its kept ones, so they are left out of the card too.
template <class Row>
void append_rows(std::vector<Row>& rows, std::uint64_t& left_out, std::vector<Row>&& part_rows,
                 std::uint64_t part_left_out) {
    for (auto& row : part_rows) keep_or_count(rows, left_out, std::move(row));
    left_out += part_left_out;
}

void merge_part(MemberCard& card, MemberCard&& part) {
    append_rows(card.fund_deposits, card.fund_deposits_left_out, std::move(part.fund_deposits),
                part.fund_deposits_left_out);
    append_rows(card.aids, card.aids_left_out, std::move(part.aids), part.aids_left_out);
    append_rows(card.cash_flows, card.cash_flows_left_out, std::move(part.cash_flows), part.cash_flows_left_out);
    append_rows(card.receipts, card.receipts_left_out, std::move(part.receipts), part.receipts_left_out);
    append_rows(card.ledger_lines, card.ledger_lines_left_out, std::move(part.ledger_lines),
                part.ledger_lines_left_out);
    card.total_fund_deposits += part.total_fund_deposits;
    card.total_aids += part.total_aids;
    card.total_paid_in += part.total_paid_in;
    card.total_paid_out += part.total_paid_out;
    for (auto& skipped : part.skipped) card.skipped.push_back(std::move(skipped));
    for (auto& path : part.files_read) card.files_read.push_back(std::move(path));
}

}  // namespace

void add_card_line(MemberCard& card, LedgerLine line) { add_line(card, std::move(line)); }

void add_card_receipt(MemberCard& card, VoucherRecord voucher) {
    keep_or_count(card.receipts, card.receipts_left_out, std::move(voucher));
}

bool folder_in_range(const ArchiveFolder& folder, std::optional<std::uint16_t> start_year,
                     std::optional<std::uint16_t> end_year) {
    const std::uint16_t year = parse_year(folder.year_label).value_or(current_folder_year(folder));
    return !(start_year && year < *start_year) && !(end_year && year > *end_year);
}

std::optional<std::uint8_t> month_of(std::string_view text) {
    const std::string trimmed = unicode::trim(text);
    if (trimmed.size() < 10 || trimmed[trimmed.size() - 5] != '.') return std::nullopt;
    const auto month = parse_year(std::string_view(trimmed).substr(trimmed.size() - 7, 2));
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    return static_cast<std::uint8_t>(*month);
}

FolderPeriod folder_period_of(const DateRange& range) {
    FolderPeriod period{.first_year = year_of(range.start_text), .last_year = year_of(range.end_text)};
    if (period.first_year) period.first_month = month_of(range.start_text);
    if (period.last_year) period.last_month = month_of(range.end_text);
    return period;
}

bool folder_in_period(const ArchiveFolder& folder, const FolderPeriod& period) {
    if (!folder_in_range(folder, period.first_year, period.last_year)) return false;
    const auto year = parse_year(folder.year_label);
    const auto month = folder.month_label ? parse_year(*folder.month_label) : std::nullopt;
    if (!year || !month) return true;
    const auto at = std::pair(*year, *month);
    if (period.first_year &&
        at < std::pair<std::uint16_t, std::uint16_t>(*period.first_year, period.first_month.value_or(1))) {
        return false;
    }
    return !(period.last_year &&
             at > std::pair<std::uint16_t, std::uint16_t>(*period.last_year, period.last_month.value_or(12)));
}

std::optional<std::uint16_t> year_of(std::string_view text) {
    const std::string trimmed = unicode::trim(text);
    if (trimmed.size() == 4) return parse_year(trimmed);
    // Bytes, not characters: a text whose last 4 bytes split a character holds no digits there.
    if (trimmed.size() >= 10) return parse_year(std::string_view(trimmed).substr(trimmed.size() - 4));
    return std::nullopt;
}

MemberCard build_member_card(const MemberRecord& member, const DateRange& range,
                             const std::vector<ArchiveFolder>& archives, const WorkControl& control, unsigned threads) {
    MemberCard card;
    card.member_name = member.name;
    card.card_number = member.card_number;
    const MemberKey key = member_key(member);
    const FolderPeriod period = folder_period_of(range);
    std::vector<const ArchiveFolder*> folders;
    for (const auto& folder : archives) {
        if (folder_in_period(folder, period)) folders.push_back(&folder);
    }
    if (threads == 0) threads = folder_scan_threads();
    if (threads == 1) {
        // One pass, every line added to the card in file order.
        bool unused = true;
        for (std::size_t i = 0; i < folders.size() && !control.cancelled(); ++i) {
            gather_folder(card, *folders[i], key, unused);
            control.report(i + 1, folders.size());
        }
        return card;
    }

    bool sums_small = true;
    scan_folders_in_order<FolderPart>(
        folders.size(), threads, control, [&](std::size_t i) { return scan_folder(*folders[i], key); },
        [&](std::size_t, FolderPart part) {
            merge_part(card, std::move(part.card));
            sums_small = sums_small && part.sums_small && sums_far_from_limit(card);
            return true;
        });
    // Totals near the end of the decimal range overflow or not depending on the order of the
    // additions: only then is the card read again in one pass, exactly as one thread adds.
    if (!sums_small && !control.cancelled()) return build_member_card(member, range, archives, control, 1);
    return card;
}

}  // namespace veltora
