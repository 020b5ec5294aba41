#pragma once
// BAZA.WOK: one 2048-byte record per member.
#include <cstdint>
#include <span>
#include <string>

#include "encoding/amount.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

struct MemberRecord {
    std::string name;
    std::string secondary_name;
    std::uint32_t member_code = 0;
    std::uint32_t card_number = 0;
    Amount fund_balance;
    Amount loan_approved;
    Amount loan_principal_balance;
    Amount loan_interest_total;
    Amount loan_interest_unpaid;
    std::string occupation;
    std::string salary_section_code;
    std::string address_street;
    std::string id_series;
    std::uint32_t id_number = 0;
    std::string id_issued_by;
    std::string id_issued_on;
    std::string address_town;
    std::string address_county;
    std::string cnp;  // 13 digits or empty
    std::string employer;
    Amount fund_opening_balance;
    std::int32_t loan_slot_offset = -1;  // bytes into IMPRUMUT.WOK; negative means none
    Amount monthly_contribution;
    std::uint64_t record_index = 0;
    std::uint64_t file_offset = 0;  // record_index * 2048
};

MemberRecord decode_member(std::span<const std::byte> record, std::uint64_t record_index);
// One field of a record decoded alone, exactly as decode_member decodes it: for searches that test
// every record and need the whole record only for the few that match.
std::string decode_member_name(std::span<const std::byte> record);
// The name's raw bytes (decode_member_name decodes them), for tests on the bytes alone.
std::span<const std::byte> member_name_field(std::span<const std::byte> record);
std::string decode_member_cnp(std::span<const std::byte> record);
std::uint32_t decode_member_card_number(std::span<const std::byte> record);
Amount decode_member_fund_balance(std::span<const std::byte> record);
Amount decode_member_fund_opening_balance(std::span<const std::byte> record);
LegacyResult<MemberRecord> read_member(const RecordFile& file, std::uint64_t index);

}  // namespace veltora
