// IMPRUMUT.WOK: record i holds the 24 loan slots of member i. Offsets in the slot layout are
// bytes from the start of the 128-byte slot.
#include "parsers/loan_record.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

constexpr std::size_t kContractNumber = 8;  // u32
constexpr std::size_t kStartDate = 12;      // day u8, month u8, year u16
constexpr std::size_t kInstallmentCount = 16;
constexpr std::size_t kPrincipalBalance = 17;
constexpr std::size_t kPrincipalInitial = 25;
constexpr std::size_t kPrincipalRepaid = 33;
constexpr std::size_t kInterestTotal = 41;
constexpr std::size_t kInterestPaid = 49;
constexpr std::size_t kMonthlyInstallment = 81;
constexpr std::size_t kEndDate = 109;

// Year windows of the two dates (inclusive).
constexpr std::uint16_t kFirstYear = 1990;
constexpr std::uint16_t kLastStartYear = 2030;
constexpr std::uint16_t kLastEndYear = 2035;

constexpr const char* kOffsetPastEnd = "Offset dincolo de sfârșitul fișierului";

std::optional<LegacyDate> date_at(std::span<const std::byte> slot, std::size_t offset, std::uint16_t last_year) {
    return decode_date_triple(read_u8(slot, offset), read_u8(slot, offset + 1), read_u16le(slot, offset + 2),
                              kFirstYear, last_year);
}

}  // namespace

// Used exactly when the initial principal is positive once rounded to cents. The dataset load
// asks this of every slot of every member, and most slots are empty, so the stored binary64 is
// looked at first: zero, negative and NaN can never give a positive amount, and a finite value
// from one cent up to 10^15 always gives one; only other values take the full conversion.
bool loan_slot_used(std::span<const std::byte> slot) {
    if (slot.size() < kPrincipalInitial + sizeof(double)) return amount_at(slot, kPrincipalInitial) > Amount{};
    std::uint64_t bits = 0;  // little-endian in the file
    std::memcpy(&bits, slot.data() + kPrincipalInitial, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = std::byteswap(bits);
    const double value = std::bit_cast<double>(bits);
    if (!(value > 0)) return false;
    if (value >= 0.01 && value <= 1e15) return true;
    return amount_at(slot, kPrincipalInitial) > Amount{};
}

std::optional<LoanRecord> decode_loan_slot(std::span<const std::byte> slot, std::uint64_t slot_index,
                                           std::uint64_t file_offset) {
    const Amount principal_initial = amount_at(slot, kPrincipalInitial);
    if (principal_initial <= Amount{}) return std::nullopt;  // as loan_slot_used

    LoanRecord loan;
    loan.contract_number = read_u32le(slot, kContractNumber);
    loan.start_date = date_at(slot, kStartDate, kLastStartYear);
    loan.installment_count = read_u8(slot, kInstallmentCount);
    loan.principal_balance = amount_at(slot, kPrincipalBalance);
    loan.principal_initial = principal_initial;
    loan.principal_repaid = amount_at(slot, kPrincipalRepaid);
    loan.interest_total = amount_at(slot, kInterestTotal);
    loan.interest_paid = amount_at(slot, kInterestPaid);
    loan.monthly_installment = amount_at(slot, kMonthlyInstallment);
    loan.end_date = date_at(slot, kEndDate, kLastEndYear);
    loan.slot_index = slot_index;
    loan.file_offset = file_offset;
    return loan;
}

LegacyResult<MemberLoans> read_member_loans(const RecordFile& file, std::uint64_t member_index) {
    auto block = read_record(file, member_index);
    if (!block) return std::unexpected(block.error());
    return decode_member_loans(*block, member_index);
}

MemberLoans decode_member_loans(std::span<const std::byte> bytes, std::uint64_t member_index) {
    MemberLoans result;
    result.member_index = member_index;
    result.block_offset = member_index * kLoansFile.record_size;
    for (std::uint64_t s = 0; s < kLoanSlotsPerBlock; ++s) {
        const std::uint64_t offset = s * kLoanSlotSize;
        if (auto loan = decode_loan_slot(bytes.subspan(offset, kLoanSlotSize), s, result.block_offset + offset)) {
            result.loans.push_back(std::move(*loan));
        }
    }
    return result;
}

std::vector<std::uint32_t> used_slot_contracts(std::span<const std::byte> block) {
    std::vector<std::uint32_t> contracts;
    for (std::uint64_t s = 0; s < kLoanSlotsPerBlock && (s + 1) * kLoanSlotSize <= block.size(); ++s) {
        const auto slot = block.subspan(s * kLoanSlotSize, kLoanSlotSize);
        if (loan_slot_used(slot)) contracts.push_back(read_u32le(slot, kContractNumber));
    }
    return contracts;
}

LegacyResult<std::optional<LoanRecord>> read_loan_at(const RecordFile& file, std::uint64_t offset) {
    // The member's offset is checked against the file as it is now, not the length at open.
    const auto length = file.current_length();
    if (!length) return std::unexpected(length.error());
    if (offset > *length || *length - offset < kLoanSlotSize) {
        return std::unexpected(LegacyError(CorruptedRecordError{file.path(), offset, kOffsetPastEnd}));
    }
    std::array<std::byte, kLoanSlotSize> slot{};
    if (auto read = file.read_at(offset, slot); !read) return std::unexpected(read.error());
    // The offset need not fall on a slot boundary; the 128 bytes starting there are the slot.
    const std::uint64_t slot_index = (offset % kLoansFile.record_size) / kLoanSlotSize;
    return decode_loan_slot(slot, slot_index, offset);
}

LegacyResult<MemberLoans> load_member_loans(const std::filesystem::path& woc_dir, std::uint64_t member_index) {
    auto file = open_record_file(woc_dir, kLoansFile);
    if (!file) return std::unexpected(file.error());
    return read_member_loans(*file, member_index);
}

// Block i of IMPRUMUT.WOK belongs to member record i. One batched walk over the blocks of the
// listed members gives what reading each member's block on its own would: a block that cannot
// be read, or lies past the end of the file, stores nothing.
ContractIndex load_contract_index(const std::filesystem::path& woc_dir, const std::vector<MemberRecord>& members,
                                  std::vector<SkippedSource>& skipped, const WorkControl& control) {
    ContractIndex index;
    const std::filesystem::path path = woc_dir / kLoansFile.name;
    auto file = open_record_file(woc_dir, kLoansFile);
    if (!file) {
        skipped.push_back(SkippedSource{path, std::nullopt, file.error()});
        return index;
    }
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
    for_each_record(
        *file,
        [&](std::uint64_t block, std::span<const std::byte> bytes) {
            if (control.cancelled()) return WalkStep::Stop;
            if (block <= last_listed && listed[block]) {
                auto contracts = used_slot_contracts(bytes);
                if (!contracts.empty()) index.emplace_hint(index.end(), block, std::move(contracts));
            }
            return block >= last_listed ? WalkStep::Stop : WalkStep::Continue;
        },
        [&](std::uint64_t block, const LegacyError& error) {
            if (block <= last_listed && listed[block]) skipped.push_back(SkippedSource{path, block, error});
            return block >= last_listed ? WalkStep::Stop : WalkStep::Continue;
        });
    return index;
}

}  // namespace veltora
