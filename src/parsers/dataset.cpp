#include "parsers/dataset.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "parsers/memory_bounds.hpp"
#include "parsers/record_walk.hpp"
#include "parsers/task_pool.hpp"
#include "platform/processors.hpp"

namespace veltora {
namespace {

// A register is decoded on more than one thread only when it has enough records to pay for it.
constexpr std::uint64_t kSplitRecords = 4096;

// Every readable record of WOC/file_name in file order, decoded in `threads` parts at once (0: one
// per core, at most 2, for a register of at least kSplitRecords records; else one). A file that
// cannot be opened and every record that cannot be read go to `dataset.skipped`; a file longer than
// its bound goes, unread, to `dataset.refused`.
template <class Record, class Decode>
std::vector<Record> load_register(const std::filesystem::path& woc_dir, const LegacyFileKind& kind, Decode decode,
                                  LegacyDataset& dataset, const WorkControl& control, unsigned threads = 1) {
    std::vector<Record> records;
    const std::filesystem::path path = woc_dir / kind.name;
    auto file = open_record_file(woc_dir, kind);
    if (!file) {
        dataset.skipped.push_back(SkippedSource{path, std::nullopt, file.error()});
        return records;
    }
    const std::uint64_t size = file->record_count() * kind.record_size;  // bytes, as taken at open
    if (const auto bound = in_memory_bound(kind); bound && size > *bound) {
        dataset.refused.push_back(OversizedFile{.file_name = std::string(kind.name), .size = size, .bound = *bound});
        return records;
    }
    // Each part decodes into its own lists, joined in file order afterwards: the records and the
    // unreadable ones come out as one walk gives them.
    struct Part {
        std::vector<Record> records;
        std::vector<SkippedSource> skipped;
    };
    const std::uint64_t count = file->record_count();
    auto decode_part = [&](std::uint64_t begin, std::uint64_t end) {
        Part part;
        part.records.reserve(static_cast<std::size_t>(end - begin));
        for_each_record_in(
            *file, begin, end,
            [&](std::uint64_t index, std::span<const std::byte> bytes) {
                if (control.cancelled()) return WalkStep::Stop;
                part.records.push_back(decode(bytes, index));
                return WalkStep::Continue;
            },
            [&](std::uint64_t index, const LegacyError& error) {
                if (control.cancelled()) return WalkStep::Stop;
                part.skipped.push_back(SkippedSource{path, index, error});
                return WalkStep::Continue;
            });
        return part;
    };
    const unsigned wanted = threads != 0             ? threads
                            : count >= kSplitRecords ? std::clamp(platform::usable_processors(), 1u, 2u)
                                                     : 1u;
    const std::uint64_t parts = std::clamp<std::uint64_t>(wanted, 1, std::max<std::uint64_t>(count, 1));
    // Positioned reads on one descriptor: the parts share the file opened once.
    std::vector<Part> decoded(static_cast<std::size_t>(parts));
    run_in_parallel(decoded.size(), static_cast<unsigned>(parts),
                    [&](std::size_t p) { decoded[p] = decode_part(count * p / parts, count * (p + 1) / parts); });
    records.reserve(static_cast<std::size_t>(count));
    for (Part& part : decoded) {
        std::move(part.records.begin(), part.records.end(), std::back_inserter(records));
        dataset.skipped.insert(dataset.skipped.end(), part.skipped.begin(), part.skipped.end());
    }
    return records;
}

}  // namespace

LegacyDataset load_dataset(const std::filesystem::path& woc_dir, const std::filesystem::path& fir_dir, unsigned threads,
                           const WorkControl& control) {
    // Always a fresh dataset: a load for another WOC directory keeps nothing of the last one.
    // The archive list is discovered by the caller, from the archive root of the WOC directory.
    LegacyDataset dataset;
    std::uint64_t registers_read = 0;
    // False once cancelled: the rest is not read.
    const auto read_one = [&] {
        if (control.cancelled()) return false;
        control.report(++registers_read, kDatasetRegisters);
        return true;
    };
    dataset.members = load_register<MemberRecord>(woc_dir, kMembersFile, decode_member, dataset, control, threads);
    if (!read_one()) return dataset;
    dataset.vouchers = load_register<VoucherRecord>(woc_dir, kVouchersFile, decode_voucher, dataset, control);
    if (!read_one()) return dataset;
    dataset.accounts = load_register<AccountRecord>(woc_dir, kAccountsFile, decode_account, dataset, control);
    if (!read_one()) return dataset;
    dataset.guarantors = load_register<GuarantorRecord>(woc_dir, kGuarantorsFile, decode_guarantor, dataset, control);
    if (!read_one()) return dataset;
    dataset.member_contracts = load_contract_index(woc_dir, dataset.members, dataset.skipped, control);
    if (!read_one()) return dataset;
    dataset.loaded_fir_dir = fir_dir;
    dataset.receipt_template = load_receipt_template(dataset.loaded_fir_dir);
    return dataset;
}

}  // namespace veltora
