#include "parsers/dataset.hpp"

#include <algorithm>
#include <utility>

#include "config/viewer_config.hpp"
#include "parsers/memory_bounds.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

// Every readable record of WOC/file_name in file order; nothing when the file cannot be opened
// or is longer than its bound (then it is added to `refused`, unread).
template <class Record, class Decode>
std::vector<Record> load_register(const std::filesystem::path& woc_dir, std::string_view file_name,
                                  std::uint64_t record_size, Decode decode, std::vector<OversizedFile>& refused) {
    std::vector<Record> records;
    auto file = open_record_file(woc_dir, file_name, record_size);
    if (!file) return records;
    const std::uint64_t size = file->record_count() * record_size;  // bytes, as taken at open
    if (const auto bound = in_memory_bound(file_name); bound && size > *bound) {
        refused.push_back(OversizedFile{.file_name = std::string(file_name), .size = size, .bound = *bound});
        return records;
    }
    records.reserve(static_cast<std::size_t>(file->record_count()));
    for_each_readable_record(*file, [&](std::uint64_t index, std::span<const std::byte> bytes) {
        records.push_back(decode(bytes, index));
        return WalkStep::Continue;
    });
    return records;
}

// Block i of IMPRUMUT.WOK belongs to member record i. One batched walk over the blocks of the
// listed members gives what reading each member's block on its own would: a block that cannot
// be read, or lies past the end of the file, stores nothing.
ContractIndex load_contract_index(const std::filesystem::path& woc_dir, const std::vector<MemberRecord>& members) {
    ContractIndex index;
    auto file = open_record_file(woc_dir, "IMPRUMUT.WOK", kLoanBlockSize);
    if (!file) return index;
    // Sized by the members, not by the file: a huge (sparse) IMPRUMUT.WOK costs nothing here.
    std::uint64_t last_listed = 0;
    bool any_listed = false;
    for (const auto& member : members) {
        if (member.record_index >= file->record_count()) continue;
        last_listed = std::max(last_listed, member.record_index);
        any_listed = true;
    }
    if (!any_listed) return index;
    std::vector<bool> listed(static_cast<std::size_t>(last_listed) + 1, false);
    for (const auto& member : members) {
        if (member.record_index <= last_listed) listed[member.record_index] = true;
    }
    for_each_readable_record(*file, [&](std::uint64_t block, std::span<const std::byte> bytes) {
        if (block <= last_listed && listed[block]) {
            auto contracts = used_slot_contracts(bytes);
            if (!contracts.empty()) index.emplace_hint(index.end(), block, std::move(contracts));
        }
        return block >= last_listed ? WalkStep::Stop : WalkStep::Continue;
    });
    return index;
}

}  // namespace

LegacyDataset load_dataset(const std::filesystem::path& woc_dir, const std::filesystem::path& configured_fir_dir) {
    // Always a fresh dataset: a load for another WOC directory keeps nothing of the last one.
    // The archive list is discovered by the caller, from the archive root of the WOC directory.
    LegacyDataset dataset;
    dataset.members =
        load_register<MemberRecord>(woc_dir, "BAZA.WOK", kMemberRecordSize, decode_member, dataset.refused);
    dataset.vouchers =
        load_register<VoucherRecord>(woc_dir, "ACTE.WOK", kVoucherRecordSize, decode_voucher, dataset.refused);
    dataset.accounts =
        load_register<AccountRecord>(woc_dir, "CONTURI.WOK", kAccountRecordSize, decode_account, dataset.refused);
    dataset.guarantors = load_register<GuarantorRecord>(woc_dir, "GIRANT.WOK", kGuarantorRecordSize,
                                                        decode_guarantor, dataset.refused);
    dataset.member_contracts = load_contract_index(woc_dir, dataset.members);
    dataset.loaded_fir_dir = resolve_fir_dir(ViewerConfig{.fir_dir = configured_fir_dir});
    dataset.receipt_template = load_receipt_template(dataset.loaded_fir_dir);
    return dataset;
}

}  // namespace veltora
