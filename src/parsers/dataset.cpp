#include "parsers/dataset.hpp"

#include <utility>

#include "parsers/memory_bounds.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

// Every readable record of WOC/file_name in file order. A file that cannot be opened and every
// record that cannot be read go to `dataset.skipped`; a file longer than its bound goes, unread, to
// `dataset.refused`.
template <class Record, class Decode>
std::vector<Record> load_register(const std::filesystem::path& woc_dir, const LegacyFileKind& kind, Decode decode,
                                  LegacyDataset& dataset) {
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
    records.reserve(static_cast<std::size_t>(file->record_count()));
    for_each_record(*file, [&](std::uint64_t index, std::span<const std::byte> bytes) {
        records.push_back(decode(bytes, index));
        return WalkStep::Continue;
    }, [&](std::uint64_t index, const LegacyError& error) {
        dataset.skipped.push_back(SkippedSource{path, index, error});
        return WalkStep::Continue;
    });
    return records;
}

}  // namespace

LegacyDataset load_dataset(const std::filesystem::path& woc_dir, const std::filesystem::path& fir_dir) {
    // Always a fresh dataset: a load for another WOC directory keeps nothing of the last one.
    // The archive list is discovered by the caller, from the archive root of the WOC directory.
    LegacyDataset dataset;
    dataset.members = load_register<MemberRecord>(woc_dir, kMembersFile, decode_member, dataset);
    dataset.vouchers = load_register<VoucherRecord>(woc_dir, kVouchersFile, decode_voucher, dataset);
    dataset.accounts = load_register<AccountRecord>(woc_dir, kAccountsFile, decode_account, dataset);
    dataset.guarantors = load_register<GuarantorRecord>(woc_dir, kGuarantorsFile, decode_guarantor, dataset);
    dataset.member_contracts = load_contract_index(woc_dir, dataset.members, dataset.skipped);
    dataset.loaded_fir_dir = fir_dir;
    dataset.receipt_template = load_receipt_template(dataset.loaded_fir_dir);
    return dataset;
}

}  // namespace veltora
