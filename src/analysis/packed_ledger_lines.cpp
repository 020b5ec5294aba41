/*
 * Keeps journal lines in a compact form and rebuilds them on request. push_back writes a line's
 * texts end to end into a large block, swaps its cash desk and year for positions in a shared
 * label list, and appends a small entry to a chunk. The readers go back from that entry to the
 * texts, labels and amounts, and line() joins them into a full LedgerLine. Entries refer to blocks
 * and labels by position, so those must not be reordered.
 */
#include "analysis/packed_ledger_lines.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "parsers/legacy_files.hpp"

namespace veltora {

PackedLedgerLines::PackedLedgerLines(const std::vector<LedgerLine>& lines) {
    for (const LedgerLine& line : lines) push_back(line);
}

std::uint16_t PackedLedgerLines::label(std::string_view text) {
    // A handful of cash desks and one year per archive folder: a linear look-up is enough.
    const auto found = std::ranges::find(labels_, text);
    if (found != labels_.end()) return static_cast<std::uint16_t>(found - labels_.begin());
    labels_.emplace_back(text);
    return static_cast<std::uint16_t>(labels_.size() - 1);
}

void PackedLedgerLines::push_back(const LedgerLine& line) {
    Packed packed{.record_index = line.record_index};
    // A partner text that is just name, space and card number is not stored: "ABC 7" with name
    // "ABC" and card 7 keeps only "ABC", and partner_text() joins them again.
    packed.partner_text_made =
        line.card_number && line.partner_text == line.partner_name + " " + std::to_string(*line.card_number);
    // This order sets the field numbers text() takes; partner_text() reads field 1.
    const std::array<std::string_view, kTexts> texts{line.document_number,
                                                     packed.partner_text_made ? std::string_view() : line.partner_text,
                                                     line.partner_name, line.debit_account, line.credit_account};
    const Amount::Mantissa mantissa = line.amount.mantissa();
    // Amounts that overflowed or need more than 64 bits go to a side list under the line's index.
    // Lines arrive in index order, so that list stays sorted for the search in amount().
    if (line.amount.overflowed() || mantissa > std::numeric_limits<std::uint64_t>::max()) {
        packed.wide_amount = true;
        wide_amounts_.emplace_back(count_, line.amount);
    } else {
        packed.mantissa = static_cast<std::uint64_t>(mantissa);
        packed.scale = line.amount.scale();
        packed.negative = line.amount.negative();
    }
    std::size_t bytes = 0;
    for (std::size_t f = 0; f < kTexts; ++f) {
        // Decoded from at most 32 legacy bytes, so never past 255; clipped rather than trusted.
        const std::size_t length = std::min<std::size_t>(texts[f].size(), 255);
        packed.lengths[f] = static_cast<std::uint8_t>(length);
        bytes += length;
    }
    // A line's texts stay in one block.
    if (blocks_.empty() || block_used_ + bytes > kTextBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kTextBlock));
        block_used_ = 0;
    }
    // One number holds both block and place: text() divides by kTextBlock for the block and takes
    // the remainder for the place within it.
    packed.text_offset = (blocks_.size() - 1) * kTextBlock + block_used_;
    char* out = blocks_.back().get() + block_used_;
    for (std::size_t f = 0; f < kTexts; ++f) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (packed.lengths[f] != 0) std::memcpy(out, texts[f].data(), packed.lengths[f]);
        out += packed.lengths[f];
    }
    block_used_ += bytes;
    if (line.card_number) {
        packed.card_number = *line.card_number;
        packed.has_card = true;
    }
    packed.desk = label(line.cash_desk_label);
    packed.year = label(line.archive_year);
    // Reserving the whole chunk at once means its entries are not moved as it fills.
    if (count_ % kLinesPerChunk == 0) {
        chunks_.emplace_back();
        chunks_.back().reserve(kLinesPerChunk);
    }
    chunks_.back().push_back(packed);
    ++count_;
}

std::string_view PackedLedgerLines::text(std::size_t i, std::size_t field) const {
    const Packed& packed = at(i);
    std::uint64_t offset = packed.text_offset;
    // With lengths 4, 0 and 10, field 2 starts 4 bytes in and field 3 starts 14 bytes in.
    for (std::size_t f = 0; f < field; ++f) offset += packed.lengths[f];
    return {blocks_[offset / kTextBlock].get() + offset % kTextBlock, packed.lengths[field]};
}

Amount PackedLedgerLines::amount(std::size_t i) const {
    const Packed& packed = at(i);
    if (!packed.wide_amount) return Amount::from_parts(packed.negative, packed.mantissa, packed.scale);
    // The entry is found because push_back adds one whenever it sets wide_amount.
    const auto wide = std::ranges::lower_bound(wide_amounts_, i, {}, &std::pair<std::size_t, Amount>::first);
    return wide->second;
}

std::string PackedLedgerLines::partner_text(std::size_t i) const {
    const Packed& packed = at(i);
    if (packed.partner_text_made) return std::string(partner_name(i)) + " " + std::to_string(packed.card_number);
    return std::string(text(i, 1));
}

std::optional<std::uint32_t> PackedLedgerLines::card_number(std::size_t i) const {
    const Packed& packed = at(i);
    // A separate flag keeps card number 0 distinct from no card number.
    if (!packed.has_card) return std::nullopt;
    return packed.card_number;
}

LedgerLine PackedLedgerLines::line(std::size_t i) const {
    LedgerLine line;
    line.document_number = document_number(i);
    line.partner_text = partner_text(i);
    line.partner_name = partner_name(i);
    line.debit_account = debit_account(i);
    line.credit_account = credit_account(i);
    line.amount = amount(i);
    line.card_number = card_number(i);
    line.cash_desk_label = cash_desk_label(i);
    line.archive_year = archive_year(i);
    line.record_index = record_index(i);
    // The offset is not stored but worked out from the record index, so record 0 gives 0.
    line.file_offset = line.record_index * kJournalFile.record_size;
    return line;
}

}  // namespace veltora
