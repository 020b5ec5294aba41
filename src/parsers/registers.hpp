#pragma once
// CONTURI.WOK (chart of accounts, 92 bytes) and GIRANT.WOK (guarantors, 324 bytes).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/member_record.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

struct AccountRecord {
    std::string code;
    std::string kind;  // one character: byte 14 taken as Latin-1, as UTF-8
    std::string name;
    Amount opening_debit;
    Amount opening_credit;
    Amount turnover_debit;
    Amount turnover_credit;
    Amount closing_balance;
    std::uint64_t record_index = 0;
};

struct GuarantorRecord {
    std::string name;
    std::uint32_t contract_number = 0;
    std::uint32_t member_ref = 0;
    std::string occupation;
    std::string workplace;
    std::string cnp;
    std::uint64_t record_index = 0;
};

AccountRecord decode_account(std::span<const std::byte> record, std::uint64_t record_index);
GuarantorRecord decode_guarantor(std::span<const std::byte> record, std::uint64_t record_index);
LegacyResult<AccountRecord> read_account(const RecordFile& file, std::uint64_t index);
LegacyResult<GuarantorRecord> read_guarantor(const RecordFile& file, std::uint64_t index);

// Guarantors of a member, in list order: same non-empty CNP, or member_ref equal to the
// member's non-zero card number or non-zero member code.
std::vector<GuarantorRecord> guarantors_of_member(const std::vector<GuarantorRecord>& guarantors,
                                                  const MemberRecord& member);

}  // namespace veltora
