/*
 * Searches the archive's registers and journals by decoded text, either by walking the files on
 * disk or by filtering records already in memory. Member and receipt searches over files go
 * through one two-pass routine that tells the sink the total before the first row. Account sheets
 * are built folder by folder: a scan gathers one journal's matches and a merge adds them to the
 * sheet in folder order, deciding whether the next folder is wanted. Keys are trimmed and folded
 * once per search, so the comparison helpers expect a key that is already prepared.
 */
#include "analysis/searches.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"
#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"
#include "parsers/archive_folder_stream.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

// An empty key is found at position 0 of any text, so a blank query matches every record that is
// tested through here.
bool contains(std::string_view text, std::string_view key) { return text.find(key) != std::string_view::npos; }

// Only the text is folded here; a key still holding a capital letter would miss text that differs
// from it only in case.
bool lower_contains(std::string_view text, std::string_view lower_key) {
    return contains(unicode::to_lower(text), lower_key);
}

std::string lower_query(std::string_view query) { return unicode::to_lower(unicode::trim(query)); }

// Two passes over WOC/file_name (see SearchSink); the first error ends the search. `matches` looks at
// a record's bytes (and index), so a search may decode only the fields it compares; a record is
// decoded whole only to be handed to the sink.
template <class Record, class Decode, class Matches>
LegacyResult<void> stream_register(const std::filesystem::path& woc_dir, const LegacyFileKind& kind, Decode decode,
                                   Matches matches, const SearchSink<Record>& sink, std::size_t kept_positions) {
    auto file = open_record_file(woc_dir, kind);
    if (!file) return std::unexpected(file.error());
    std::optional<LegacyError> error;
    auto stop_at_error = [&](std::uint64_t, const LegacyError& failure) {
        error = failure;
        return WalkStep::Stop;
    };

    // The total is counted to the end even after the position list is given up, because the sink
    // must hear it before any row.
    std::uint64_t total = 0;
    std::vector<std::uint64_t> positions;  // record indexes of the matches while they fit
    bool positions_complete = true;
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            if (!matches(bytes, index)) return WalkStep::Continue;
            ++total;
            // With kept_positions at 2 and matches at records 5, 9 and 12, the first two are
            // stored; the third drops the list and only raises the total to 3, and the rows then
            // come from a second walk.
            if (positions_complete && positions.size() < kept_positions) {
                positions.push_back(index);
            } else if (positions_complete) {
                positions_complete = false;
                // Swapping with an empty vector gives the memory back at once; clear() would keep
                // the capacity for the rest of the walk.
                std::vector<std::uint64_t>().swap(positions);
            }
            return WalkStep::Continue;
        },
        stop_at_error);
    // An error in the first pass returns before the sink has heard anything. An error later on can
    // follow the total and some of the rows, so a caller must not take delivered rows as a
    // finished search.
    if (error) return std::unexpected(std::move(*error));

    sink.total(total);
    if (positions_complete) {
        std::vector<std::byte> bytes;
        // Few enough matches: each is read directly by its index, and the rest of the file is not
        // walked again.
        for (const std::uint64_t index : positions) {
            if (auto read = file->read_records(index, 1, bytes); !read) return std::unexpected(read.error());
            sink.row(decode(bytes, index));
        }
        return {};
    }
    // Reached only when the list overflowed, so total is at least 1 and the count below can meet
    // it.
    std::uint64_t shown = 0;
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            if (!matches(bytes, index)) return WalkStep::Continue;
            sink.row(decode(bytes, index));
            // Stopping on the last known match spares the walk over the records after it.
            return ++shown == total ? WalkStep::Stop : WalkStep::Continue;
        },
        stop_at_error);
    if (error) return std::unexpected(std::move(*error));
    return {};
}

// Turns a streaming search into a vector by copying each row as it arrives. The total is ignored,
// and on failure the rows gathered so far are dropped in favour of the error.
template <class Record>
LegacyResult<std::vector<Record>> gather(const std::function<LegacyResult<void>(const SearchSink<Record>&)>& search) {
    std::vector<Record> found;
    const SearchSink<Record> sink{.total = [&](std::uint64_t) {},
                                  .row = [&](const Record& record) { found.push_back(record); }};
    if (auto done = search(sink); !done) return std::unexpected(done.error());
    return found;
}

// The key must be trimmed and lower-cased already. The card number is not compared here; the
// console search adds that test itself.
bool receipt_text_matches(const VoucherRecord& v, std::string_view key) {
    return key.empty() || lower_contains(v.receipt_number, key) || lower_contains(v.payer_name, key) ||
           lower_contains(v.card_reference, key) || lower_contains(v.operation_text, key) ||
           lower_contains(v.cashier, key);
}

// Fields the account sheet tests before decoding a whole line (ARHCONT.WOK, bytes).

// Whether an ASCII account symbol can begin a decoded account field: its bytes must appear
// in the raw field, since ASCII characters decode only from the same ASCII bytes.
bool raw_field_holds(std::span<const std::byte> record, std::size_t offset, std::string_view symbol) {
    // Looks anywhere in the field, not just at its start, so a hit only means the line is worth
    // decoding. The prefix test on the decoded account decides.
    std::string_view field(reinterpret_cast<const char*>(record.data()) + offset, ledger_layout::kAccountWidth);
    return contains(field, symbol);
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What one sheet search compares: the account as a case-sensitive prefix of either side of a line,
// and optionally a lower-cased piece of the partner text. Account "53" takes lines on "531" and
// "5311" but not on "153". An empty account is a prefix of everything, so it takes every line the
// partner test lets through.
struct SheetQuery {
    std::string account;
    bool raw_check = false;  // account is non-empty ASCII: test raw bytes before decoding
    std::optional<std::string> partner;

    // False rules a record out for good; true only sends it on to be decoded and tested by
    // matches().
    bool may_match(std::span<const std::byte> record) const {
        return !raw_check || raw_field_holds(record, ledger_layout::kDebitAccount, account) ||
               raw_field_holds(record, ledger_layout::kCreditAccount, account);
    }
    bool matches(const LedgerLine& line) const {
        return (line.debit_account.starts_with(account) || line.credit_account.starts_with(account)) &&
               (!partner || lower_contains(line.partner_text, *partner));
    }
};

// One folder's share of an account sheet: its first `limit` matching lines, or why it has none.
struct SheetPart {
    std::vector<LedgerLine> lines;         // before the first record that could not be read
    std::optional<SkippedSource> skipped;  // the journal could not be opened
    std::optional<LegacyError> error;      // a record after `lines` could not be read
    // A counting walk's: every readable match of the journal, and each record it could not read.
    SheetTotals totals;
    std::vector<SkippedSource> unread;
};

// A line with both accounts under the prefix counts once but adds to both sums: for "5", a line
// from 5311 to 5121 raises debit and credit alike.
void count_line(SheetTotals& totals, const LedgerLine& line, const SheetQuery& query) {
    ++totals.lines;
    if (line.debit_account.starts_with(query.account)) totals.debit += line.amount;
    if (line.credit_account.starts_with(query.account)) totals.credit += line.amount;
}

// The limit is that of the whole sheet, not the room left in it, since folders ahead of this one
// may not be merged yet. The merge drops what does not fit.
SheetPart scan_sheet_folder(const ArchiveFolder& folder, const SheetQuery& query, std::size_t limit, bool count_all) {
    SheetPart part;
    const auto path = archive_file_path(folder.path, kJournalFile);
    auto archive = open_archive(path, folder.year_label);
    if (!archive) {
        part.skipped = SkippedSource{path, std::nullopt, archive.error()};
        return part;
    }
    for_each_record(
        archive->file,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            if (!query.may_match(record)) return WalkStep::Continue;
            LedgerLine line = decode_ledger_line(record, index, archive->year_label);
            if (!query.matches(line)) return WalkStep::Continue;
            // Counting comes before the line is kept, because keeping it moves its contents away.
            if (count_all) count_line(part.totals, line, query);
            // After the first unreadable record a counting walk still counts matches but keeps
            // none, so the kept lines are an unbroken run up to that record. The merge relies on
            // this to tell whether the sheet filled before the error.
            if (!part.error && part.lines.size() < limit) part.lines.push_back(std::move(line));
            // A plain search with a limit of 3 stops on its third match and so never meets an
            // unreadable record further on; a counting one walks to the end of the journal.
            return count_all || part.lines.size() < limit ? WalkStep::Continue : WalkStep::Stop;
        },
        [&](std::uint64_t index, const LegacyError& failure) {
            // Only the first failure is held, as it marks where the kept lines end; a counting
            // walk also lists each failure, this one included, in unread.
            if (!part.error) part.error = failure;
            if (!count_all) return WalkStep::Stop;
            part.unread.push_back(SkippedSource{path, index, failure});
            return WalkStep::Continue;
        });
    return part;
}

// Adds a folder's lines while the sheet has room, as one walk over the folders in order would:
// an unreadable record ends the search only when the sheet was not full before it. Returns
// whether the sheet wants the next folder: a counting walk wants every one.
// Where a search puts the lines it keeps: AccountSheet::lines, or packed.
struct KeptLines {
    AccountSheet& sheet;
    PackedLedgerLines* packed = nullptr;

    // Asks whichever store is in use, so the merge can work out its room without knowing where the
    // lines go.
    std::size_t size() const { return packed ? packed->size() : sheet.lines.size(); }
    void keep(LedgerLine&& line) {
        if (packed) {
            // The packed store takes the line by const reference, so there is nothing to move
            // here.
            packed->push_back(line);
        } else {
            sheet.lines.push_back(std::move(line));
        }
    }
};

bool merge_sheet_part(KeptLines& kept, SheetPart part, const SheetQuery& query, std::size_t limit, bool count_all,
                      std::optional<LegacyError>& error) {
    AccountSheet& sheet = kept.sheet;
    if (part.skipped) {
        // A journal that cannot be opened is noted and passed over; it does not fail the search as
        // an unreadable record can.
        sheet.skipped.push_back(std::move(*part.skipped));
        return true;
    }
    // The kept lines must never exceed the limit, or this unsigned difference would wrap to a huge
    // room. The loop below holds to that by stopping at room.
    const std::size_t room = limit - kept.size();
    // With a limit of 100 and 98 lines kept, room is 2: a part with one line before its error
    // fails the search, while a part with two fills the sheet and its error does not end it. This
    // holds for counting walks too.
    if (part.error && part.lines.size() < room) {
        error = std::move(part.error);
        return false;
    }
    for (std::size_t i = 0; i < part.lines.size() && i < room; ++i) {
        LedgerLine& line = part.lines[i];
        // These totals cover the kept lines only; every_line covers all matches of a counting
        // walk. They are added before keep(), which may empty the line.
        if (line.debit_account.starts_with(query.account)) sheet.debit_total += line.amount;
        if (line.credit_account.starts_with(query.account)) sheet.credit_total += line.amount;
        kept.keep(std::move(line));
    }
    if (!count_all) return kept.size() < limit;
    sheet.every_line.lines += part.totals.lines;
    sheet.every_line.debit += part.totals.debit;
    sheet.every_line.credit += part.totals.credit;
    // The unreadable records of a folder that did not fail the search are reported as skipped, so
    // the reader can see what the counts leave out.
    std::move(part.unread.begin(), part.unread.end(), std::back_inserter(sheet.skipped));
    return true;
}

// The account is trimmed but keeps its case, while the partner is also lower-cased to suit
// lower_contains. The raw check is off for an account with any non-ASCII character, whose bytes in
// the file differ from those of the query.
SheetQuery sheet_query(std::string_view account, const std::optional<std::string>& partner) {
    SheetQuery query{.account = unicode::trim(account)};
    query.raw_check = !query.account.empty() && is_ascii(query.account);
    if (partner) query.partner = lower_query(*partner);
    return query;
}

bool sheet_reads(const ArchiveFolder& folder, const std::optional<std::string>& year) {
    return (!year || folder.year_label == *year) && folder.has_journal;
}

// The shared body of the three sheet searches over known folders. Folders are scanned by workers,
// and each finished part is merged in folder order, so the sheet does not depend on which scan
// ends first.
LegacyResult<AccountSheet> scan_account_sheet(const std::vector<ArchiveFolder>& archives, std::string_view account,
                                              const std::optional<std::string>& year,
                                              const std::optional<std::string>& partner, std::size_t limit,
                                              bool count_all, bool pack, const WorkControl& control, unsigned threads) {
    const SheetQuery query = sheet_query(account, partner);
    AccountSheet sheet{.account = query.account};
    // A limit of 0 ends a plain search before any file is opened, but a counting one goes on and
    // returns totals without lines.
    if (limit == 0 && !count_all) return sheet;
    std::vector<const ArchiveFolder*> folders;
    for (const auto& folder : archives) {
        if (sheet_reads(folder, year)) folders.push_back(&folder);
    }
    std::optional<LegacyError> error;
    auto packed = pack ? std::make_shared<PackedLedgerLines>() : nullptr;
    // Holds a reference to the sheet and a bare pointer to the packed store, so both must stay in
    // place until the scan is over; the store is handed to the sheet only after that.
    KeptLines kept{sheet, packed.get()};
    scan_folders_in_order<SheetPart>(
        folders.size(), threads == 0 ? folder_scan_threads() : threads, control,
        [&](std::size_t i) { return scan_sheet_folder(*folders[i], query, limit, count_all); },
        [&](std::size_t, SheetPart part) {
            return merge_sheet_part(kept, std::move(part), query, limit, count_all, error);
        });
    // A failed search returns the error alone; the lines merged before it are not handed out.
    if (error) return std::unexpected(std::move(*error));
    sheet.packed = std::move(packed);
    return sheet;
}

}  // namespace

// Folders are taken from the directory walk one at a time, so once the sheet is full the rest of
// the archive is not looked for.
LegacyResult<AccountSheet> search_woc_account_sheet(const std::filesystem::path& woc_dir, std::string_view account,
                                                    const std::optional<std::string>& year,
                                                    const std::optional<std::string>& partner, std::size_t limit) {
    const SheetQuery query = sheet_query(account, partner);
    AccountSheet sheet{.account = query.account};
    if (limit == 0) return sheet;
    // What scan_folders_in_order does on one thread: scan a folder, merge it, stop when the merge
    // wants no more; only the folders come from the walk as it goes.
    ArchiveFolderStream folders(woc_dir);
    std::optional<LegacyError> error;
    KeptLines kept{sheet};
    while (auto folder = folders.next()) {
        if (!sheet_reads(*folder, year)) continue;
        if (!merge_sheet_part(kept, scan_sheet_folder(*folder, query, limit, false), query, limit, false, error)) break;
    }
    if (error) return std::unexpected(std::move(*error));
    return sheet;
}

// Matches a piece of the name or of the CNP, folded to upper case on both sides. An empty query
// passes the digit test, since no character fails it, and is found in any CNP, so it brings every
// member.
LegacyResult<void> stream_members_console(const std::filesystem::path& woc_dir, std::string_view query,
                                          const SearchSink<MemberRecord>& sink, std::size_t kept_positions) {
    const std::string key = unicode::to_upper(unicode::trim(query));
    // Only the name and the CNP are compared: the other 20 fields of a 2,048-byte record are decoded
    // for the matches alone. An ASCII key is first looked for in the name's bytes, so the names it
    // cannot be in are not decoded; a CNP is digits only (decode_cnp), so a key with anything else
    // is not looked for there.
    const auto is_ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const bool ascii_key = std::all_of(key.begin(), key.end(), is_ascii);
    const bool digit_key = std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    return stream_register<MemberRecord>(
        woc_dir, kMembersFile, decode_member,
        [&](std::span<const std::byte> bytes, std::uint64_t) {
            // For a non-ASCII key the byte test is passed over and the name is always decoded.
            const bool name_may = !ascii_key || legacy_text_may_contain(member_name_field(bytes), key);
            return (name_may && contains(unicode::to_upper(decode_member_name(bytes)), key)) ||
                   (digit_key && contains(decode_member_cnp(bytes), key));
        },
        sink, kept_positions);
}

LegacyResult<std::vector<MemberRecord>> search_members_console(const std::filesystem::path& woc_dir,
                                                               std::string_view query) {
    return gather<MemberRecord>(
        [&](const SearchSink<MemberRecord>& sink) { return stream_members_console(woc_dir, query, sink); });
}

// The key must be lower-cased already. Numbers are compared as decimal text and may match in part:
// "12" finds card 3125.
bool member_matches(const MemberRecord& m, const ContractIndex& contracts, std::string_view key) {
    // A lambda, so the contract lookup runs only when name, CNP and card number have all failed. A
    // member without an entry in the index simply has no contract to match.
    auto has_contract = [&] {
        auto entry = contracts.find(m.record_index);
        return entry != contracts.end() && std::any_of(entry->second.begin(), entry->second.end(), [&](auto number) {
                   return contains(std::to_string(number), key);
               });
    };
    return lower_contains(m.name, key) || contains(m.cnp, key) || contains(std::to_string(m.card_number), key) ||
           has_contract() || lower_contains(m.salary_section_code, key) || lower_contains(m.employer, key);
}

std::vector<MemberRecord> filter_members(const std::vector<MemberRecord>& members, const ContractIndex& contracts,
                                         std::string_view query) {
    const std::string key = lower_query(query);
    // A blank query would match everyone anyway; returning here skips the tests.
    if (key.empty()) return members;
    std::vector<MemberRecord> found;
    for (const auto& m : members) {
        if (member_matches(m, contracts, key)) found.push_back(m);
    }
    return found;
}

LegacyResult<void> stream_receipts_console(const std::filesystem::path& woc_dir, std::string_view query,
                                           const SearchSink<VoucherRecord>& sink, std::size_t kept_positions) {
    const std::string key = lower_query(query);
    return stream_register<VoucherRecord>(
        woc_dir, kVouchersFile, decode_voucher,
        [&](std::span<const std::byte> bytes, std::uint64_t index) {
            const VoucherRecord v = decode_voucher(bytes, index);
            // Unlike the text fields, a card number must match whole: "12" finds card 12 but not
            // card 312, unless one of the texts holds "12".
            return receipt_text_matches(v, key) || (v.card_number && std::to_string(*v.card_number) == key);
        },
        sink, kept_positions);
}

LegacyResult<std::vector<VoucherRecord>> search_receipts_console(const std::filesystem::path& woc_dir,
                                                                 std::string_view query) {
    return gather<VoucherRecord>(
        [&](const SearchSink<VoucherRecord>& sink) { return stream_receipts_console(woc_dir, query, sink); });
}

// Lets other searches use the same text test as the ones here; the caller prepares the key,
// trimmed and lower-cased.
bool receipt_matches(const VoucherRecord& voucher, std::string_view key) { return receipt_text_matches(voucher, key); }

std::vector<VoucherRecord> filter_receipts(const std::vector<VoucherRecord>& vouchers, std::string_view query,
                                           const std::optional<std::string>& cash_desk_filter) {
    const std::string key = lower_query(query);
    // A filter that yields no desk code leaves desk empty, and the documents of every desk then
    // pass.
    const auto desk = cash_desk_filter ? desk_filter_code(*cash_desk_filter) : std::nullopt;
    std::vector<VoucherRecord> found;
    for (const auto& v : vouchers) {
        if (receipt_text_matches(v, key) && (!desk || v.desk_code == *desk)) found.push_back(v);
    }
    return found;
}

// Stops once the sheet is full, so its totals cover the kept lines only and every_line is not
// filled.
LegacyResult<AccountSheet> search_account_sheet(const std::vector<ArchiveFolder>& archives, std::string_view account,
                                                const std::optional<std::string>& year,
                                                const std::optional<std::string>& partner, std::size_t limit,
                                                const WorkControl& control, unsigned threads) {
    return scan_account_sheet(archives, account, year, partner, limit, false, false, control, threads);
}

// Keeps at most limit lines but walks every journal chosen, so every_line also counts the matches
// past the limit. An unreadable record met before the sheet is full still fails the search.
LegacyResult<AccountSheet> search_account_sheet_counted(const std::vector<ArchiveFolder>& archives,
                                                        std::string_view account,
                                                        const std::optional<std::string>& year,
                                                        const std::optional<std::string>& partner, std::size_t limit,
                                                        const WorkControl& control, unsigned threads) {
    return scan_account_sheet(archives, account, year, partner, limit, true, false, control, threads);
}

// As the counted search, with the kept lines in the sheet's packed store; its lines vector stays
// empty.
LegacyResult<AccountSheet> search_account_sheet_packed(const std::vector<ArchiveFolder>& archives,
                                                       std::string_view account, const std::optional<std::string>& year,
                                                       const std::optional<std::string>& partner, std::size_t limit,
                                                       const WorkControl& control, unsigned threads) {
    return scan_account_sheet(archives, account, year, partner, limit, true, true, control, threads);
}

// The contract number is compared as decimal text and may match in part; a blank query returns
// every guarantor.
std::vector<GuarantorRecord> filter_guarantors(const std::vector<GuarantorRecord>& guarantors, std::string_view query) {
    const std::string key = lower_query(query);
    std::vector<GuarantorRecord> found;
    for (const auto& g : guarantors) {
        if (lower_contains(g.name, key) || contains(g.cnp, key) || contains(std::to_string(g.contract_number), key) ||
            lower_contains(g.workplace, key))
            found.push_back(g);
    }
    return found;
}

// The code may match anywhere, unlike the prefix rule of the account sheet: "31" finds account
// 5311 here, while a sheet for "31" would not take its lines.
std::vector<AccountRecord> filter_accounts(const std::vector<AccountRecord>& accounts, std::string_view query) {
    const std::string key = lower_query(query);
    std::vector<AccountRecord> found;
    for (const auto& a : accounts) {
        if (lower_contains(a.code, key) || lower_contains(a.name, key)) found.push_back(a);
    }
    return found;
}

}  // namespace veltora
