#pragma once
// ARHCONT.WOK: one 82-byte journal line per debit/credit movement.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "encoding/amount.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

// ARHCONT.WOK record layout: offsets and widths are bytes from the start of the 82-byte record.
namespace ledger_layout {
inline constexpr std::size_t kDocumentNumber = 2, kDocumentNumberWidth = 12;
inline constexpr std::size_t kPartnerText = 14, kPartnerTextWidth = 32;
inline constexpr std::size_t kDebitAccount = 46, kAccountWidth = 14;
inline constexpr std::size_t kCreditAccount = 60;
inline constexpr std::size_t kAmount = 74;
}  // namespace ledger_layout

struct LedgerLine {
    std::string document_number;
    std::string partner_text;
    std::string debit_account;
    std::string credit_account;
    Amount amount;
    std::optional<std::uint32_t> card_number;  // trailing number of partner_text
    std::string partner_name;                  // partner_text without that number
    std::string cash_desk_label;
    std::string archive_year;  // year label of the archive folder, e.g. "2021" or "Curent"
    std::uint64_t record_index = 0;
    std::uint64_t file_offset = 0;  // record_index * 82
};

// An opened ARHCONT.WOK with the year label its lines carry.
struct ArchiveFile {
    RecordFile file;
    std::string year_label;
};

LedgerLine decode_ledger_line(std::span<const std::byte> record, std::uint64_t record_index,
                              const std::string& year_label);
// Fields of a journal line decoded alone, exactly as decode_ledger_line decodes them: for walks that
// meet the same few values on most lines and decode each distinct one once.
std::string decode_ledger_document_number(std::span<const std::byte> record);
std::string decode_ledger_partner_text(std::span<const std::byte> record);
// LedgerLine::card_number of a line whose partner_text is `partner_text`.
std::optional<std::uint32_t> partner_card_number(std::string_view partner_text);
LegacyResult<ArchiveFile> open_archive(const std::filesystem::path& path, std::string year_label);
LegacyResult<LedgerLine> read_ledger_line(const ArchiveFile& archive, std::uint64_t index);

}  // namespace veltora
