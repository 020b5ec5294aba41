#include "analysis/audit/audit_data.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "analysis/audit/member_attribution.hpp"
#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora::audit {
namespace fs = std::filesystem;

namespace {

// "BAZA.WOK lipsește" or "BAZA.WOK nu poate fi citit (<message>)".
std::string problem_of(const LegacyFileKind& kind, const LegacyError& error) {
    if (error.as<FileNotFoundError>()) return std::string(kind.name) + " lipsește";
    return std::string(kind.name) + " nu poate fi citit (" + error.message() + ")";
}

template <class Record, class Decode>
Register<Record> load_register(const fs::path& woc_dir, const fs::path& root, const LegacyFileKind& kind, Decode decode,
                               std::vector<fs::path>& files_read, std::vector<SkippedSource>& skipped) {
    Register<Record> reg;
    reg.file = relative_name(woc_dir / kind.name, root);
    auto file = open_record_file(woc_dir, kind);
    if (!file) {
        reg.problem = problem_of(kind, file.error());
        skipped.push_back({woc_dir / kind.name, std::nullopt, file.error()});
        return reg;
    }
    reg.available = true;
    files_read.push_back(file->path());
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            reg.records.push_back(decode(bytes, index));
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            skipped.push_back({file->path(), index, error});
            return WalkStep::Continue;
        });
    return reg;
}

bool starts_with_113(const std::string& account) { return account.starts_with("113"); }

void add_sums(MemberSums& into, const MemberSums& more) {
    into.lines += more.lines;
    into.fund_in += more.fund_in;
    into.fund_out += more.fund_out;
    into.aids += more.aids;
    into.paid_in += more.paid_in;
    into.paid_out += more.paid_out;
}

struct FolderScanContext {
    const fs::path& root;
    const MemberAttribution& attribution;
    const std::unordered_set<std::uint32_t>& cards;
};

void read_documents(const ArchiveFolder& folder, const FolderScanContext& context, FolderDigest& digest,
                    std::vector<fs::path>& files_read) {
    if (!folder.has_vouchers) return;
    const fs::path path = archive_file_path(folder.path, kVouchersFile);
    auto file = open_legacy_path(path, kVouchersFile.record_size);
    if (!file) {
        digest.skipped.push_back({path, std::nullopt, file.error()});
        return;
    }
    files_read.push_back(file->path());
    digest.documents_file = relative_name(path, context.root);
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            VoucherRecord v = decode_voucher(bytes, index);
            digest.documents.push_back({std::move(v.receipt_number), v.desk_code, std::move(v.date_text), index});
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            digest.skipped.push_back({path, index, error});
            return WalkStep::Continue;
        });
}

LineEntry entry_of(const LedgerLine& line) {
    return {line.record_index, line.document_number, line.debit_account, line.credit_account, line.partner_text,
            line.card_number, line.amount};
}

// Each member's sums, one set per worker at a time: folders add their lines straight into them.
struct MemberAccumulator {
    std::vector<MemberSums> all_years;
    std::vector<MemberSums> current_year;
};

class AccumulatorPool {
public:
    explicit AccumulatorPool(std::size_t members) : members_(members) {}

    MemberAccumulator* take() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) {
            owned_.push_back(std::make_unique<MemberAccumulator>(
                MemberAccumulator{std::vector<MemberSums>(members_), std::vector<MemberSums>(members_)}));
            return owned_.back().get();
        }
        MemberAccumulator* taken = free_.back();
        free_.pop_back();
        return taken;
    }
    void give_back(MemberAccumulator* accumulator) {
        std::lock_guard lock(mutex_);
        free_.push_back(accumulator);
    }
    // Called once every worker is done.
    void add_into(std::vector<MemberSums>& all_years, std::vector<MemberSums>& current_year) const {
        for (const auto& accumulator : owned_) {
            for (std::size_t i = 0; i < members_; ++i) {
                add_sums(all_years[i], accumulator->all_years[i]);
                add_sums(current_year[i], accumulator->current_year[i]);
            }
        }
    }

private:
    std::size_t members_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<MemberAccumulator>> owned_;
    std::vector<MemberAccumulator*> free_;
};

void add_to(MemberSums& sums, const LedgerLine& line, bool fund_in, bool fund_out, bool aid,
            const std::optional<CashFlowClass>& flow) {
    ++sums.lines;
    if (fund_in) sums.fund_in += line.amount;
    if (fund_out) sums.fund_out += line.amount;
    if (aid) sums.aids += line.amount;
    if (flow && flow->paid_in) sums.paid_in += line.amount;
    if (flow && !flow->paid_in) sums.paid_out += line.amount;
}

void read_journal(const ArchiveFolder& folder, const FolderScanContext& context, FolderDigest& digest,
                  std::vector<fs::path>& files_read, MemberAccumulator& sums, bool current_year) {
    if (!folder.has_journal) return;
    const fs::path path = archive_file_path(folder.path, kJournalFile);
    auto archive = open_archive(path, folder.year_label);
    if (!archive) {
        digest.skipped.push_back({path, std::nullopt, archive.error()});
        return;
    }
    files_read.push_back(archive->file.path());
    digest.journal_file = relative_name(path, context.root);
    std::unordered_set<std::string> document_numbers;
    for (const DocumentEntry& d : digest.documents) document_numbers.insert(d.number);
    std::unordered_set<std::string> line_numbers;
    std::vector<std::uint32_t> owners;
    for_each_record(
        archive->file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            const LedgerLine line = decode_ledger_line(bytes, index, folder.year_label);
            ++digest.lines;
            auto& debit = digest.accounts[line.debit_account];
            debit.debit += line.amount;
            ++debit.lines;
            auto& credit = digest.accounts[line.credit_account];
            credit.credit += line.amount;
            if (&credit != &debit) ++credit.lines;
            line_numbers.insert(line.document_number);
            if (line.debit_account.empty() || line.credit_account.empty()) digest.lines_without_account.push_back(entry_of(line));
            const bool cash = line.debit_account.starts_with("5311") || line.credit_account.starts_with("5311");
            if (cash && !digest.documents_file.empty() && !document_numbers.contains(line.document_number)) {
                digest.unmatched_cash_lines.push_back(entry_of(line));
            }
            if (line.card_number && !context.cards.contains(*line.card_number)) {
                digest.lines_of_unknown_card.push_back(entry_of(line));
            }
            context.attribution.members_of(line, owners);
            if (owners.empty()) return WalkStep::Continue;
            const auto flow = classify_cash_flow(line);
            const bool fund_in = starts_with_113(line.credit_account), fund_out = starts_with_113(line.debit_account);
            const bool aid = classify_aid(line).has_value();
            for (std::uint32_t owner : owners) {
                add_to(sums.all_years[owner], line, fund_in, fund_out, aid, flow);
                if (current_year) add_to(sums.current_year[owner], line, fund_in, fund_out, aid, flow);
            }
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            digest.skipped.push_back({path, index, error});
            return WalkStep::Continue;
        });
    for (std::size_t i = 0; i < digest.documents.size(); ++i) {
        if (!line_numbers.contains(digest.documents[i].number)) digest.documents_without_lines.push_back(i);
    }
}

}  // namespace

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

std::string relative_name(const fs::path& path, const fs::path& root) {
    const fs::path relative = root.empty() ? path : path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return path.generic_string();
    return relative.generic_string();
}

AuditRegisters load_audit_registers(const fs::path& woc_dir, const fs::path& root, std::vector<fs::path>& files_read,
                                    std::vector<SkippedSource>& skipped) {
    AuditRegisters registers;
    registers.members = load_register<MemberRecord>(woc_dir, root, kMembersFile, decode_member, files_read, skipped);
    registers.accounts = load_register<AccountRecord>(woc_dir, root, kAccountsFile, decode_account, files_read, skipped);
    registers.guarantors =
        load_register<GuarantorRecord>(woc_dir, root, kGuarantorsFile, decode_guarantor, files_read, skipped);
    auto& loans = registers.loans;
    loans.file = relative_name(woc_dir / kLoansFile.name, root);
    auto file = open_record_file(woc_dir, kLoansFile);
    if (!file) {
        loans.problem = problem_of(kLoansFile, file.error());
        skipped.push_back({woc_dir / kLoansFile.name, std::nullopt, file.error()});
        return registers;
    }
    loans.available = true;
    files_read.push_back(file->path());
    for (const MemberRecord& member : registers.members.records) {
        if (member.record_index >= file->record_count()) break;
        auto block = read_member_loans(*file, member.record_index);
        if (block) loans.records.push_back(std::move(*block));
        else skipped.push_back({file->path(), member.record_index, block.error()});
    }
    return registers;
}

AuditData gather_audit_data(const fs::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                            const WorkControl& control) {
    AuditData data;
    data.archive_root = archive_root_for(woc_dir);
    data.registers = load_audit_registers(woc_dir, data.archive_root, data.files_read, data.skipped);
    data.current_year = current_year_of(woc_dir, archives);
    const auto& members = data.registers.members.records;
    const MemberAttribution attribution(members);
    std::unordered_set<std::uint32_t> cards;
    for (const MemberRecord& m : members) cards.insert(m.card_number);
    const FolderScanContext context{data.archive_root, attribution, cards};
    data.member_totals.resize(members.size());
    data.member_current_year.resize(members.size());
    AccumulatorPool pool(members.size());

    struct Scanned {
        FolderDigest digest;
        std::vector<fs::path> files_read;
    };
    scan_folders_in_order<Scanned>(
        archives.size(), folder_scan_threads(), control,
        [&](std::size_t i) {
            const ArchiveFolder& folder = archives[i];
            Scanned scanned;
            scanned.digest.name = relative_name(folder.path, data.archive_root);
            scanned.digest.year = folder.year_label;
            read_documents(folder, context, scanned.digest, scanned.files_read);
            MemberAccumulator* sums = pool.take();
            read_journal(folder, context, scanned.digest, scanned.files_read, *sums,
                         in_current_year(scanned.digest, data.current_year));
            pool.give_back(sums);
            return scanned;
        },
        [&](std::size_t, Scanned&& scanned) {
            data.files_read.insert(data.files_read.end(), scanned.files_read.begin(), scanned.files_read.end());
            data.skipped.insert(data.skipped.end(), scanned.digest.skipped.begin(), scanned.digest.skipped.end());
            data.folders.push_back(std::move(scanned.digest));
            return true;
        });
    pool.add_into(data.member_totals, data.member_current_year);
    return data;
}

bool in_current_year(const FolderDigest& folder, const std::string& current_year) {
    return folder.year == current_year || folder.year == "Curent";
}

}  // namespace veltora::audit
