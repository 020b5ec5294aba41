#pragma once
// IMPRUMUT.WOK: record i is the block of 24 loan slots (128 bytes each) of member i.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "encoding/amount.hpp"
#include "encoding/legacy_fields.hpp"
#include "parsers/member_record.hpp"
#include "parsers/record_file.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

inline constexpr std::uint64_t kLoanSlotSize = 128;  // bytes
inline constexpr std::uint64_t kLoanSlotsPerBlock = 24;

struct LoanRecord {
    std::uint32_t contract_number = 0;
    std::optional<LegacyDate> start_date;  // years 1990..2030
    std::uint8_t installment_count = 0;
    Amount principal_balance;
    Amount principal_initial;
    Amount principal_repaid;
    Amount interest_total;
    Amount interest_paid;
    Amount monthly_installment;
    std::optional<LegacyDate> end_date;  // years 1990..2035
    std::uint64_t slot_index = 0;        // 0..23
    std::uint64_t file_offset = 0;       // absolute byte offset of the slot
};

struct MemberLoans {
    std::vector<LoanRecord> loans;  // used slots, ascending slot order
    std::uint64_t member_index = 0;
    std::uint64_t block_offset = 0;  // member_index * 3072
};

// member record_index -> non-empty list of contract numbers, slot order
using ContractIndex = std::map<std::uint64_t, std::vector<std::uint32_t>>;

// A slot is used exactly when its initial principal is greater than zero.
bool loan_slot_used(std::span<const std::byte> slot);
std::optional<LoanRecord> decode_loan_slot(std::span<const std::byte> slot, std::uint64_t slot_index,
                                           std::uint64_t file_offset);
LegacyResult<MemberLoans> read_member_loans(const RecordFile& file, std::uint64_t member_index);
// The same from the block's bytes, for walks that read many blocks per call.
MemberLoans decode_member_loans(std::span<const std::byte> block, std::uint64_t member_index);
// The contract numbers of a block's used slots in slot order: the contract_number of every loan
// read_member_loans lists for that block, without decoding the rest of each slot.
std::vector<std::uint32_t> used_slot_contracts(std::span<const std::byte> block);
// Member `member_index`'s block of WOC/IMPRUMUT.WOK: the one reading of a member's loans.
LegacyResult<MemberLoans> load_member_loans(const std::filesystem::path& woc_dir, std::uint64_t member_index);
// The contract numbers of every listed member that has any, from one batched walk over
// WOC/IMPRUMUT.WOK; a missing file or an unreadable block contributes nothing and is added to
// `skipped`. A cancelled `control` stops the walk where it is.
ContractIndex load_contract_index(const std::filesystem::path& woc_dir, const std::vector<MemberRecord>& members,
                                  std::vector<SkippedSource>& skipped, const WorkControl& control = {});
// The 128 bytes at a member's loan_slot_offset (which need not be slot-aligned).
LegacyResult<std::optional<LoanRecord>> read_loan_at(const RecordFile& file, std::uint64_t offset);

}  // namespace veltora
