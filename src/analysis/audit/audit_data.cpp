/*
 * Reads the registers and the yearly folders into one AuditData, noting what cannot be opened or
 * read as skipped instead of stopping. Members come first, because their card numbers decide which
 * journal lines belong to an unknown card. Guarantors, loans and folders then go through one
 * shared run of tasks whose results are merged in task order, and within a folder the documents
 * are read before the journal that is matched against them. Partner sums build up per worker and
 * are folded together and distributed over the members at the end.
 */
#include "analysis/audit/audit_data.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "analysis/audit/cents.hpp"
#include "analysis/audit/document_number.hpp"
#include "analysis/audit/document_sequences.hpp"
#include "analysis/audit/member_attribution.hpp"
#include "analysis/audit/partner_sums.hpp"
#include "analysis/audit/raw_key_index.hpp"
#include "analysis/audit/text_set.hpp"
#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"
#include "encoding/legacy_fields.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/record_walk.hpp"
#include "parsers/voucher_record.hpp"
#include "platform/processors.hpp"

namespace veltora::audit {
namespace fs = std::filesystem;

namespace {

// Workers of the audit pass at most: past this many the pass waits on memory, and each worker
// keeps a table of every partner text it met (about 8 MB on a thirty-year archive).
constexpr unsigned kMostAuditThreads = 8;

// Bytes of a register per task: enough to keep every worker busy on registers of a few thousand
// long records (BAZA.WOK, IMPRUMUT.WOK), few enough tasks to merge cheaply.
constexpr std::uint64_t kRegisterStretchBytes = 1 << 20;

// "BAZA.WOK lipsește" or "BAZA.WOK nu poate fi citit (<message>)".
std::string problem_of(const LegacyFileKind& kind, const LegacyError& error) {
    if (error.as<FileNotFoundError>()) return std::string(kind.name) + " lipsește";
    return std::string(kind.name) + " nu poate fi citit (" + error.message() + ")";
}

// A register of the WOC directory, opened: its file (none when it could not be opened) and what it
// had to skip, kept apart so the registers' skips are listed in register order whatever ran first.
template <class Record>
struct OpenRegister {
    // Refers to the caller's register, which has to outlive this object and stay where it is while
    // records are being added.
    Register<Record>& reg;
    std::optional<RecordFile> file;
    std::vector<SkippedSource> skipped;
};

// Opens without reading any record. The register's name is filled in either way; a failure adds
// its problem and a skip without a record index, a success sets `available` and lists the file.
// The records follow through read_register or through the stretches of the main pass.
template <class Record>
OpenRegister<Record> open_register(Register<Record>& reg, const fs::path& woc_dir, const fs::path& root,
                                   const LegacyFileKind& kind, std::vector<fs::path>& files_read) {
    OpenRegister<Record> open{reg, std::nullopt, {}};
    reg.file = relative_name(woc_dir / kind.name, root);
    auto file = open_record_file(woc_dir, kind);
    if (!file) {
        reg.problem = problem_of(kind, file.error());
        open.skipped.push_back({woc_dir / kind.name, std::nullopt, file.error()});
        return open;
    }
    reg.available = true;
    // The path is taken before the next line moves the file away.
    files_read.push_back(file->path());
    open.file.emplace(std::move(*file));
    return open;
}

// Records of `file` per task.
std::uint64_t stretch_of(const RecordFile& file) {
    // Records of 4096 bytes give 1048576 / 4096 = 256 per task; records of 32768 bytes would give
    // 32, which is raised to 64. The inner max keeps a record size of 0 from dividing by zero.
    return std::max<std::uint64_t>(64, kRegisterStretchBytes / std::max<std::uint64_t>(1, file.record_size()));
}
// Rounds up so that a short last stretch gets its own task: 1000 records in stretches of 256 make
// 1255 / 256 = 4 tasks, and 0 records make none.
std::uint64_t stretches_of(std::uint64_t records, std::uint64_t stretch) { return (records + stretch - 1) / stretch; }

// Records [first, end) of a register, decoded; the failures in index order.
template <class Record>
struct Stretch {
    std::vector<Record> records;
    std::vector<SkippedSource> skipped;
};

// Needs first <= end, since the difference is the space reserved. A record that fails goes to
// `skipped` and the walk goes on, so a record's position in the result can be lower than its index
// in the file.
template <class Record, class Decode>
Stretch<Record> read_stretch(const RecordFile& file, std::uint64_t first, std::uint64_t end, Decode decode) {
    Stretch<Record> stretch;
    stretch.records.reserve(end - first);
    for_each_record_in(
        file, first, end,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            stretch.records.push_back(decode(bytes, index));
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            stretch.skipped.push_back({file.path(), index, error});
            return WalkStep::Continue;
        });
    return stretch;
}

// The record index is kept because skipped records shift the later ones in the vector, while the
// loan blocks are tied to a member by the index in the file.
AuditMember decode_audit_member(std::span<const std::byte> bytes, std::uint64_t index) {
    return {.name = decode_member_name(bytes),
            .card_number = decode_member_card_number(bytes),
            .cnp = decode_member_cnp(bytes),
            .fund_balance = decode_member_fund_balance(bytes),
            .fund_opening_balance = decode_member_fund_opening_balance(bytes),
            .record_index = index};
}

// Every record of a register, stretches on several threads, in index order.
template <class Record, class Decode>
void read_register(OpenRegister<Record>& open, unsigned threads, const WorkControl& control, Decode decode) {
    // A register that could not be opened keeps its empty list; open_register has already noted
    // the problem.
    if (!open.file) return;
    const RecordFile& file = *open.file;
    const std::uint64_t count = file.record_count();
    const std::uint64_t per_task = stretch_of(file);
    open.reg.records.reserve(count);
    // Just the cancellation is handed on: progress is counted in folders by gather_audit_data, so
    // register stretches do not report any.
    scan_folders_in_order<Stretch<Record>>(
        stretches_of(count, per_task), threads, WorkControl{.cancel = control.cancel},
        [&](std::size_t s) {
            const std::uint64_t first = s * per_task;
            // With 1000 records and 256 per task, task 3 reads 768 up to 1000 rather than 1024.
            return read_stretch<Record>(file, first, std::min(count, first + per_task), decode);
        },
        [&](std::size_t, Stretch<Record>&& stretch) {
            open.reg.records.insert(open.reg.records.end(), std::make_move_iterator(stretch.records.begin()),
                                    std::make_move_iterator(stretch.records.end()));
            open.skipped.insert(open.skipped.end(), stretch.skipped.begin(), stretch.skipped.end());
            return true;
        });
}

// What the folder checks need to know of a line's two accounts, decoded once per distinct pair.
struct AccountPair {
    // The texts and flags are set from the first line that brings the pair; amount and lines then
    // grow with each line of it and are booked to the two accounts once the journal has been read.
    std::string debit;
    std::string credit;
    LineKinds kinds;
    bool cash = false;  // 5311... on either side
    bool without_account = false;
    Cents amount = 0;
    std::uint64_t lines = 0;
};

constexpr std::size_t kPairWidth = 2 * ledger_layout::kAccountWidth;  // debit then credit, adjacent

// Decoded with record index 0, as nothing kept here depends on where the line stands. The answer
// is reused for the later lines with the same two account fields.
AccountPair pair_of(std::span<const std::byte> record, const std::string& year_label) {
    const LedgerLine line = decode_ledger_line(record, 0, year_label);
    AccountPair pair{.debit = line.debit_account, .credit = line.credit_account};
    const auto flow = classify_cash_flow(line);
    // classify_aid sees a line holding nothing but the debit account, so the partner text or
    // number of the line that happened to come first cannot sway the answer for the whole pair.
    LedgerLine accounts_alone;
    accounts_alone.debit_account = line.debit_account;
    // A pair that is no cash flow leaves paid_in and paid_out both false; the two are never true
    // together.
    pair.kinds = {.fund_in = line.credit_account.starts_with("113"),
                  .fund_out = line.debit_account.starts_with("113"),
                  .aid_account = classify_aid(accounts_alone).has_value(),
                  .paid_in = flow && flow->paid_in,
                  .paid_out = flow && !flow->paid_in};
    pair.cash = line.debit_account.starts_with("5311") || line.credit_account.starts_with("5311");
    pair.without_account = line.debit_account.empty() || line.credit_account.empty();
    return pair;
}

// The journal's amounts repeat (contributions, instalments): each distinct field is converted once
// per slot, the conversion being the dearest step of a line.
class AmountCache {
public:
    // Each field has one possible slot. The shift by 52 keeps the top 12 bits of the product, an
    // index from 0 to 4095. Two amounts that share a slot replace each other, which costs a new
    // conversion but cannot give a wrong sum, because the full 8 bytes are compared before the
    // slot is used.
    Cents cents(std::span<const std::byte> record) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, record.data() + ledger_layout::kAmount, sizeof bits);
        Slot& slot = slots_[(bits * 0x9E37'79B9'7F4A'7C15u) >> 52];
        if (!slot.filled || slot.bits != bits) slot = {bits, cents_of(amount_at(record, ledger_layout::kAmount)), true};
        return slot.cents;
    }

private:
    struct Slot {
        std::uint64_t bits = 0;  // the field's 8 bytes as stored
        Cents cents = 0;
        // An untouched slot also has bits 0, so without this flag a field of zero bytes would
        // match it and never be converted.
        bool filled = false;
    };
    // The count is tied to the shift in cents(): with fewer slots the index could run past the
    // end.
    std::vector<Slot> slots_ = std::vector<Slot>(4096);
};

LineEntry entry_of(const LedgerLine& line) {
    // Filled by position, so this order has to follow the order of LineEntry's members.
    return {line.record_index, line.document_number, line.debit_account, line.credit_account,
            line.partner_text, line.card_number,     line.amount};
}

// A folder's documents: their numbers (which the journal's lines are matched against) and what the
// number check and the summary keep of them.
struct FolderDocuments {
    std::vector<DocumentRef> all;    // every document's number, in record order
    std::optional<TextSet> numbers;  // of `all`, made once `all` is whole
};

// A folder without vouchers adds nothing, not even a skip. A vouchers file that will not open adds
// one skip, and the folder's journal is still read afterwards.
void read_documents(const ArchiveFolder& folder, const fs::path& root, FolderDigest& digest, FolderDocuments& documents,
                    std::vector<fs::path>& files_read) {
    if (!folder.has_vouchers) return;
    const fs::path path = archive_file_path(folder.path, kVouchersFile);
    auto file = open_legacy_path(path, kVouchersFile.record_size);
    if (!file) {
        digest.skipped.push_back({path, std::nullopt, file.error()});
        return;
    }
    files_read.push_back(file->path());
    // Set once the file is open. read_journal takes a non-empty name as the sign that there are
    // documents to match its lines against.
    digest.documents_file = relative_name(path, root);
    // The desk code is one byte, so 256 counters cover every value it can have.
    std::array<std::uint64_t, 256> per_desk{};
    // Finds the sequence of a desk and series, or appends an empty one. The reference lasts until
    // the next append to the vector, so it is used at once and not stored.
    const auto sequence = [&](std::uint8_t desk, const std::string& series) -> DocumentSequence& {
        for (DocumentSequence& s : digest.sequences) {
            if (s.desk == desk && s.series == series) return s;
        }
        return digest.sequences.emplace_back(DocumentSequence{desk, series, {}});
    };
    documents.all.reserve(file->record_count());
    struct LastDate {
        std::uint64_t bytes = 0;  // the two date fields as stored
        std::string text;
        std::optional<std::uint32_t> key;
    };
    std::optional<LastDate> last_date;
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            std::string number = decode_voucher_number(bytes);
            const std::uint8_t desk = read_u8(bytes, voucher_layout::kDeskCode);
            ++per_desk[desk];
            // A folder's documents come a day at a time: the date is decoded when its bytes change.
            std::uint64_t date_bytes = 0;
            std::memcpy(&date_bytes, bytes.data() + voucher_layout::kSecondDate, 4);
            std::memcpy(reinterpret_cast<std::byte*>(&date_bytes) + 4, bytes.data() + voucher_layout::kFirstDate, 4);
            // The first record is decoded whatever its bytes are, since there is no last date yet;
            // a plain zero start value would pass for a date field of zeros.
            if (!last_date || last_date->bytes != date_bytes) {
                std::string text = decode_voucher_date(bytes);
                const auto key = date_key(text);
                last_date = LastDate{date_bytes, std::move(text), key};
            }
            const auto& date = last_date->key;
            const auto parsed = parse_document_number(number);
            // Listed when the date, the number or both cannot be understood, with a flag for each
            // so that the check can tell which.
            if (!date || !parsed) {
                digest.odd_documents.push_back(
                    {number, desk, last_date->text, index, date.has_value(), parsed.has_value()});
            }
            // A document with a readable number but no readable date still takes its place in the
            // sequence, with date 0. Without a readable number it belongs to no sequence.
            if (parsed) sequence(desk, parsed->series).documents.push_back({parsed->number, index, date.value_or(0)});
            // The number is moved away here, so this has to stay after its uses above.
            documents.all.push_back({std::move(number), index});
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            digest.skipped.push_back({path, index, error});
            return WalkStep::Continue;
        });
    documents.numbers.emplace(documents.all, &DocumentRef::number);
    // Walking the counters gives the desks in ascending order and leaves out those without
    // documents.
    for (std::size_t desk = 0; desk < per_desk.size(); ++desk) {
        if (per_desk[desk] != 0)
            digest.documents_per_desk.emplace_back(static_cast<std::uint8_t>(desk), per_desk[desk]);
    }
    // The sequences stay in memory until the last folder of their year is merged, so their spare
    // capacity is given back now.
    for (DocumentSequence& s : digest.sequences) s.documents.shrink_to_fit();
}

// Each line is reduced to an account pair and a document number, both looked up by their raw bytes
// so that their text is decoded once per distinct field. After the walk the pair totals become
// account sums, and the documents that no line names are listed. `documents` has to be complete
// before this is called.
void read_journal(const ArchiveFolder& folder, const fs::path& root, FolderDigest& digest,
                  const FolderDocuments& documents, std::vector<fs::path>& files_read, WorkerPartners& partners,
                  bool current_year) {
    if (!folder.has_journal) return;
    const fs::path path = archive_file_path(folder.path, kJournalFile);
    auto archive = open_archive(path, folder.year_label);
    if (!archive) {
        digest.skipped.push_back({path, std::nullopt, archive.error()});
        return;
    }
    files_read.push_back(archive->file.path());
    digest.journal_file = relative_name(path, root);
    const bool with_documents = !digest.documents_file.empty();

    AmountCache amounts;
    RawKeyIndex<kPairWidth> pair_index;
    std::vector<AccountPair> pairs;
    RawKeyIndex<ledger_layout::kDocumentNumberWidth> number_index;
    number_index.reserve(documents.all.size());  // the lines name about as many numbers as there are documents
    std::vector<bool> number_is_document;        // per distinct number of the lines
    std::vector<std::string> line_numbers;       // each distinct field's number
    std::uint32_t last_pair = RawKeyIndex<kPairWidth>::kNone, last_number = last_pair;
    // The field of the previous line again: no look-up.
    const auto same_as = []<std::size_t Width>(const RawKeyIndex<Width>& index, std::uint32_t id,
                                               const std::byte* field) {
        // The kNone test comes first because before the first line there is no key to compare
        // with.
        return id != RawKeyIndex<Width>::kNone && same_bytes<Width>(index.key(id).data(), field);
    };
    const auto add_line = [&](std::uint64_t index, std::span<const std::byte> bytes) {
        ++digest.lines;
        const std::byte* pair_field = bytes.data() + ledger_layout::kDebitAccount;
        if (!same_as(pair_index, last_pair, pair_field)) {
            bool added = false;
            last_pair = pair_index.find_or_add(std::span<const std::byte, kPairWidth>(pair_field, kPairWidth), added);
            // The index's ids serve as positions in `pairs`, so each new id must add exactly one
            // entry, in the order the ids are given out. The same holds for the two vectors filled
            // per new number below.
            if (added) pairs.push_back(pair_of(bytes, folder.year_label));
        }
        const std::byte* number_field = bytes.data() + ledger_layout::kDocumentNumber;
        if (!same_as(number_index, last_number, number_field)) {
            bool added = false;
            last_number = number_index.find_or_add(std::span<const std::byte, ledger_layout::kDocumentNumberWidth>(
                                                       number_field, ledger_layout::kDocumentNumberWidth),
                                                   added);
            if (added) {
                std::string number = decode_ledger_document_number(bytes);
                // False for each number when the folder's documents could not be read. The look-up
                // comes before the next line moves the text away.
                number_is_document.push_back(documents.numbers && documents.numbers->contains(number));
                line_numbers.push_back(std::move(number));
            }
        }
        AccountPair& pair = pairs[last_pair];
        const Cents amount = amounts.cents(bytes);
        pair.amount += amount;
        ++pair.lines;
        // Called for every line and kept in a variable, as it also adds the line to its partner's
        // sums; placed inside the condition below, it would be passed over whenever an earlier
        // test was true.
        const bool unknown_card = partners.add_line(bytes, amount, pair.kinds, current_year);
        // The findings' lines are rare: decoded whole, as they are shown.
        const bool unmatched_cash = pair.cash && with_documents && !number_is_document[last_number];
        // One line can go into several lists, for example a cash line with an empty credit account
        // and an unknown card.
        if (pair.without_account || unmatched_cash || unknown_card) {
            const LedgerLine line = decode_ledger_line(bytes, index, folder.year_label);
            if (pair.without_account) digest.lines_without_account.push_back(entry_of(line));
            if (unmatched_cash) digest.unmatched_cash_lines.push_back(entry_of(line));
            if (unknown_card) digest.lines_of_unknown_card.push_back(entry_of(line));
        }
    };
    const std::size_t size = archive->file.record_size();
    for_each_batch_in(
        archive->file, 0, archive->file.record_count(),
        [&](std::uint64_t first, std::span<const std::byte> records) {
            const std::size_t count = records.size() / size;
            const auto record = [&](std::size_t i) { return records.subspan(i * size, size); };
            for (std::size_t i = 0; i < count; ++i) {
                // Fetches the partner data of coming lines in two steps, far then near, so that it
                // is in the cache when add_line gets there. The bounds keep both within the batch,
                // so its last lines go without.
                if (i + WorkerPartners::kFarAhead < count) partners.prefetch_far(record(i + WorkerPartners::kFarAhead));
                if (i + WorkerPartners::kNearAhead < count)
                    partners.prefetch_near(record(i + WorkerPartners::kNearAhead));
                add_line(first + i, record(i));
            }
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            digest.skipped.push_back({path, index, error});
            return WalkStep::Continue;
        });
    // Amounts are summed in cents per pair and turned back into Amount here, once per pair instead
    // of once per line. An account missing from a line is booked under the empty code.
    for (const AccountPair& pair : pairs) {
        auto& debit = digest.accounts[pair.debit];
        debit.debit += amount_of(pair.amount);
        debit.lines += pair.lines;
        auto& credit = digest.accounts[pair.credit];
        credit.credit += amount_of(pair.amount);
        // With the same account on both sides, 3 lines count as 3 for it and not 6, though their
        // amount goes to both its debit and its credit.
        if (&credit != &debit) credit.lines += pair.lines;
    }
    // The match in the other direction: documents whose number stands on no line. Documents
    // sharing such a number are each listed. When the journal is absent or cannot be opened the
    // function has returned earlier, and this list stays empty.
    const TextSet on_lines(line_numbers, std::identity{});
    for (const DocumentRef& d : documents.all) {
        if (!on_lines.contains(d.number)) digest.documents_without_lines.push_back(d);
    }
}

// One object per worker at a time, made when no idle one is left.
template <class T>
class WorkerPool {
public:
    template <class... Args>
    T* take(Args&&... args) {
        // The arguments matter just when a new object is made; an idle one is handed out as it was
        // left, with the sums it already holds. Objects are owned through unique_ptr, so the
        // pointers given out stay valid while `owned_` grows.
        std::lock_guard lock(mutex_);
        if (free_.empty()) return owned_.emplace_back(std::make_unique<T>(std::forward<Args>(args)...)).get();
        T* taken = free_.back();
        free_.pop_back();
        return taken;
    }
    void give_back(T* t) {
        std::lock_guard lock(mutex_);
        free_.push_back(t);
    }
    // Every object made; once no worker holds one.
    const std::vector<std::unique_ptr<T>>& all() const { return owned_; }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> owned_;
    std::vector<T*> free_;
};

// One task of the pass after the members: a stretch of GIRANT.WOK or IMPRUMUT.WOK, or a folder.
struct PassPart {
    // A task fills one kind of content: guarantors, loans, or the digest with its files. The merge
    // step tells which from the task's index.
    Stretch<GuarantorRecord> guarantors;
    Stretch<MemberLoans> loans;
    FolderDigest digest;
    std::vector<fs::path> files_read;
};

}  // namespace

// 16 usable processors give 8 workers, 4 give 4.
unsigned audit_threads() { return std::min(platform::usable_processors(), kMostAuditThreads); }

// The label of the folder that is the WOC directory itself wins, even if it is "Curent". Otherwise
// it is the greatest dated label, compared as text, which follows the years as long as the labels
// are equally long; it is empty when there is none. A folder that cannot be compared on disk
// counts as a different one.
std::string current_year_of(const fs::path& woc_dir, const std::vector<ArchiveFolder>& archives) {
    std::error_code ec;
    for (const ArchiveFolder& folder : archives) {
        if (fs::equivalent(folder.path, woc_dir, ec)) return folder.year_label;
    }
    std::string newest;
    for (const ArchiveFolder& folder : archives) {
        if (folder.year_label != "Curent" && folder.year_label > newest) newest = folder.year_label;
    }
    return newest;
}

// Works on the text of the paths. Under root /a/b, /a/b/2019/X becomes "2019/X", while /a/c/X
// would start with ".." and is returned whole, as is a path with no relative form.
std::string relative_name(const fs::path& path, const fs::path& root) {
    const fs::path relative = root.empty() ? path : path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return path.generic_string();
    return relative.generic_string();
}

AuditData gather_audit_data(const fs::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                            const WorkControl& control, unsigned threads) {
    if (threads == 0) threads = audit_threads();
    AuditData data;
    data.archive_root = archive_root_for(woc_dir);
    data.current_year = current_year_of(woc_dir, archives);
    const fs::path& root = data.archive_root;
    AuditRegisters& registers = data.registers;

    // The members first: the lines of unknown cards are told apart as they are read.
    auto members = open_register(registers.members, woc_dir, root, kMembersFile, data.files_read);
    read_register(members, threads, control, decode_audit_member);
    auto accounts = open_register(registers.accounts, woc_dir, root, kAccountsFile, data.files_read);
    read_register(accounts, 1, control, decode_account);
    // Guarantors and loans are just opened here; their records are read as tasks next to the
    // folders.
    auto guarantors = open_register(registers.guarantors, woc_dir, root, kGuarantorsFile, data.files_read);
    auto loans = open_register(registers.loans, woc_dir, root, kLoansFile, data.files_read);

    // Has to be complete before the first worker object is made, because the pool passes it to the
    // constructor and not to objects it hands out again.
    std::unordered_set<std::uint32_t> cards;
    for (const AuditMember& m : registers.members.records) cards.insert(m.card_number);
    // Loans are read for the members' own blocks: block i belongs to record i of BAZA.WOK.
    const std::uint64_t member_records = members.file ? members.file->record_count() : 0;
    // 1200 loan blocks for 1000 member records mean 1000 are read. If either register could not be
    // opened, none are.
    const std::uint64_t blocks = loans.file ? std::min(loans.file->record_count(), member_records) : 0;
    std::vector<bool> is_member(blocks);
    // A member record that could not be read leaves its entry false, and the merge step then drops
    // its loan block. The bound is needed when there are fewer blocks than members.
    for (const AuditMember& m : registers.members.records) {
        if (m.record_index < blocks) is_member[m.record_index] = true;
    }
    // A register that is not open gets a stretch of 1, so that stretches_of never divides by zero;
    // with 0 blocks it still gives 0 tasks.
    const std::uint64_t guarantor_stretch = guarantors.file ? stretch_of(*guarantors.file) : 1;
    const std::uint64_t loan_stretch = loans.file ? stretch_of(*loans.file) : 1;
    const std::uint64_t guarantor_parts =
        guarantors.file ? stretches_of(guarantors.file->record_count(), guarantor_stretch) : 0;
    const std::uint64_t loan_parts = stretches_of(blocks, loan_stretch);
    PartnerTable partners;
    // Each worker's texts, let go before the sums are distributed.
    auto workers = std::make_unique<WorkerPool<WorkerPartners>>();
    std::vector<SkippedSource> folder_skipped;
    std::map<std::string, std::size_t> last_of_year;  // year label -> its last folder
    // A later folder overwrites an earlier one with the same label, which leaves the highest index
    // of each year.
    for (std::size_t f = 0; f < archives.size(); ++f) last_of_year[archives[f].year_label] = f;
    std::size_t folders_merged = 0;
    const std::size_t register_parts = guarantor_parts + loan_parts;
    // Task numbers run through the guarantor stretches, then the loan stretches, then the folders:
    // with 3 and 5 stretches, task 8 is archives[0]. The read step and the merge step split the
    // index in the same way and must be changed together.
    scan_folders_in_order<PassPart>(
        register_parts + archives.size(), threads, WorkControl{.cancel = control.cancel},
        [&](std::size_t i) {
            PassPart part;
            if (i < guarantor_parts) {
                const std::uint64_t first = i * guarantor_stretch;
                part.guarantors = read_stretch<GuarantorRecord>(
                    *guarantors.file, first, std::min(guarantors.file->record_count(), first + guarantor_stretch),
                    decode_guarantor);
                return part;
            }
            if (i < register_parts) {
                const std::uint64_t first = (i - guarantor_parts) * loan_stretch;
                part.loans = read_stretch<MemberLoans>(*loans.file, first, std::min(blocks, first + loan_stretch),
                                                       decode_member_loans);
                return part;
            }
            const ArchiveFolder& folder = archives[i - register_parts];
            part.digest.name = relative_name(folder.path, root);
            part.digest.year = folder.year_label;
            FolderDocuments documents;
            read_documents(folder, root, part.digest, documents, part.files_read);
            // Taken after the documents are read, so a worker's partner table is held just for the
            // length of a journal.
            WorkerPartners* worker_partners = workers->take(cards);
            read_journal(folder, root, part.digest, documents, part.files_read, *worker_partners,
                         in_current_year(part.digest, data.current_year));
            workers->give_back(worker_partners);
            return part;
        },
        [&](std::size_t i, PassPart&& part) {
            if (i < guarantor_parts) {
                auto& records = registers.guarantors.records;
                records.insert(records.end(), std::make_move_iterator(part.guarantors.records.begin()),
                               std::make_move_iterator(part.guarantors.records.end()));
                guarantors.skipped.insert(guarantors.skipped.end(), part.guarantors.skipped.begin(),
                                          part.guarantors.skipped.end());
                return true;
            }
            if (i < register_parts) {
                for (MemberLoans& block : part.loans.records) {
                    if (is_member[block.member_index]) registers.loans.records.push_back(std::move(block));
                }
                for (SkippedSource& skip : part.loans.skipped) {
                    // A failed block is reported when it belongs to a member who was read; others
                    // are dropped like the blocks above.
                    if (skip.record_index && is_member[*skip.record_index]) loans.skipped.push_back(std::move(skip));
                }
                return true;
            }
            data.files_read.insert(data.files_read.end(), part.files_read.begin(), part.files_read.end());
            folder_skipped.insert(folder_skipped.end(), part.digest.skipped.begin(), part.digest.skipped.end());
            data.folders.push_back(std::move(part.digest));
            const std::string& year = data.folders.back().year;
            // Folders are merged in index order, so the year is complete when its last folder
            // arrives: with labels 2019, 2020, 2019 the year 2019 is judged at the third. The
            // pointers collected below hold because no folder is added in the meantime.
            if (last_of_year[year] == i - register_parts) {
                std::vector<const FolderDigest*> of_year;
                for (const FolderDigest& f : data.folders) {
                    if (f.year == year) of_year.push_back(&f);
                }
                data.sequence_findings[year] = document_sequence_findings(year, of_year);
                for (FolderDigest& f : data.folders) {
                    // Swapping with an empty vector frees the memory, which clear() would keep.
                    // The year's findings have been made by now.
                    if (f.year == year) std::vector<DocumentSequence>().swap(f.sequences);
                }
            }
            control.report(++folders_merged, archives.size());
            return true;
        });
    // This list fixes the order of the skips: members, accounts, guarantors, loans, then folders,
    // whichever was read first.
    for (auto* skipped : {&members.skipped, &accounts.skipped, &guarantors.skipped, &loans.skipped, &folder_skipped}) {
        data.skipped.insert(data.skipped.end(), skipped->begin(), skipped->end());
    }
    // After a cancellation the reading may be incomplete, so the partner sums are not worked out
    // and the data goes back as far as it got.
    if (control.cancelled()) return data;
    // Each worker's texts sorted by shard, then each shard folds in every worker's: no locks.
    const auto& tallies = workers->all();
    // Must finish for all workers before the next scan starts, as each shard there reads from
    // every worker's tally. The bool results carry nothing; the scan just needs a result type.
    scan_folders_in_order<bool>(
        tallies.size(), threads, {},
        [&](std::size_t w) {
            tallies[w]->sort_into_shards();
            return true;
        },
        [](std::size_t, bool) { return true; });
    scan_folders_in_order<bool>(
        PartnerTable::kShards, threads, {},
        [&](std::size_t s) {
            for (const auto& tally : tallies) tally->fold_shard(partners, s);
            return true;
        },
        [](std::size_t, bool) { return true; });
    workers.reset();
    const MemberAttribution attribution(registers.members.records);
    partners.distribute(attribution, registers.members.records.size(), threads, data.member_totals,
                        data.member_current_year);
    return data;
}

// A "Curent" folder counts as current whatever the year is: with current year "2020", folders
// labelled "2020" and "Curent" both qualify.
bool in_current_year(const FolderDigest& folder, const std::string& current_year) {
    return folder.year == current_year || folder.year == "Curent";
}

}  // namespace veltora::audit
