// ARHCONT.WOK: journal lines, 82-byte records. Offsets are bytes from the start of the record.
#include "parsers/ledger_line.hpp"

#include <fmt/format.h>

#include "encoding/legacy_fields.hpp"
#include "encoding/unicode.hpp"
#include "parsers/account_tables.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora {
namespace {

using namespace ledger_layout;

// The result is a view into the caller's text, so that text must outlive it. The empty checks come
// before front() and back(), which are undefined on an empty view; text made only of `c` ends up
// empty.
std::string_view strip_both_ends(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// Decoded text with U+0000 stripped from both ends (and U+0001 too for document numbers),
// then white space.
std::string cleaned(std::span<const std::byte> record, std::size_t offset, std::size_t width, bool strip_soh) {
    const std::string decoded = text_at(record, offset, width);
    std::string_view view = strip_both_ends(decoded, '\0');
    // Each character is stripped in one pass, U+0000 first, so a U+0000 enclosed by U+0001 is
    // still there after this step.
    if (strip_soh) view = strip_both_ends(view, '\x01');
    view = unicode::trimmed_view(view);
    // The view only ever shrinks, so equal sizes mean nothing was cut. Otherwise the view is
    // copied out, because it points into `decoded`, which dies on return.
    return view.size() == decoded.size() ? decoded : std::string(view);
}

// The partner text usually ends with the member's card number: "POPESCU ION 4090".
void split_partner(LedgerLine& line) {
    const std::string_view partner = line.partner_text;
    line.card_number = parse_u32(unicode::last_white_space_piece(partner));
    if (!line.card_number) {
        line.partner_name = line.partner_text;
        return;
    }
    // The canonical form (no leading zeros) is what is cut: "POPESCU 0042" keeps "POPESCU 00".
    const std::string canonical = fmt::format("{}", *line.card_number);
    // Guards the cut below: unless the text really ends in these digits, removing that many
    // characters would damage the name. The card number stays set either way.
    if (!partner.ends_with(canonical)) {
        line.partner_name = line.partner_text;
        return;
    }
    // "POPESCU ION 4090" has 16 characters and "4090" has 4, so the first 12 are kept and trimming
    // drops the space left at the end. A text that is only the number gives an empty name.
    line.partner_name = unicode::trim(partner.substr(0, partner.size() - canonical.size()));
}

}  // namespace

std::string decode_ledger_document_number(std::span<const std::byte> record) {
    return cleaned(record, kDocumentNumber, kDocumentNumberWidth, true);
}

LedgerLine decode_ledger_line(std::span<const std::byte> record, std::uint64_t record_index,
                              const std::string& year_label) {
    LedgerLine line;
    line.document_number = decode_ledger_document_number(record);
    line.partner_text = cleaned(record, kPartnerText, kPartnerTextWidth, false);
    line.debit_account = cleaned(record, kDebitAccount, kAccountWidth, false);
    line.credit_account = cleaned(record, kCreditAccount, kAccountWidth, false);
    line.amount = amount_at(record, kAmount);
    // Needs partner_text already cleaned, since it derives both card_number and partner_name from
    // it; likewise the cash desk label below needs both accounts.
    split_partner(line);
    line.cash_desk_label = cash_desk_label(line.debit_account, line.credit_account);
    line.archive_year = year_label;
    line.record_index = record_index;
    line.file_offset = record_index * kJournalFile.record_size;
    return line;
}

LegacyResult<ArchiveFile> open_archive(const std::filesystem::path& path, std::string year_label) {
    // The length must be a multiple of 82: 164 bytes open as two records, 165 are refused.
    auto file = open_legacy_path(path, kJournalFile.record_size);
    if (!file) return std::unexpected(file.error());
    return ArchiveFile{std::move(*file), std::move(year_label)};
}

LegacyResult<LedgerLine> read_ledger_line(const ArchiveFile& archive, std::uint64_t index) {
    auto bytes = read_record(archive.file, index);
    if (!bytes) return std::unexpected(bytes.error());
    return decode_ledger_line(*bytes, index, archive.year_label);
}

}  // namespace veltora
