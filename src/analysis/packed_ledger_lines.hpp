#pragma once
// Journal lines held compactly: each line is its position (the archive year and record index) and
// one decoded copy of the fields a sheet shows, its texts back to back in large blocks. A
// LedgerLine is some 250 bytes plus two heap blocks; a packed line is 64 bytes plus its texts, and
// the storage grows by blocks, never by copying what it holds, so the sheet of every line of thirty
// years fits in a third of the memory. Immutable once shared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/ledger_line.hpp"

namespace veltora {

class PackedLedgerLines {
public:
    PackedLedgerLines() = default;
    explicit PackedLedgerLines(const std::vector<LedgerLine>& lines);

    void push_back(const LedgerLine& line);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    std::string_view document_number(std::size_t i) const { return text(i, 0); }
    // Made again when it is the name and the card number (nearly always), so not held twice.
    std::string partner_text(std::size_t i) const;
    std::string_view partner_name(std::size_t i) const { return text(i, 2); }
    std::string_view debit_account(std::size_t i) const { return text(i, 3); }
    std::string_view credit_account(std::size_t i) const { return text(i, 4); }
    std::string_view cash_desk_label(std::size_t i) const { return labels_[at(i).desk]; }
    std::string_view archive_year(std::size_t i) const { return labels_[at(i).year]; }
    Amount amount(std::size_t i) const;
    std::optional<std::uint32_t> card_number(std::size_t i) const;
    std::uint64_t record_index(std::size_t i) const { return at(i).record_index; }

    // The line as decoded, every field made again from the packed copy.
    LedgerLine line(std::size_t i) const;

private:
    static constexpr std::size_t kTexts = 5;  // document, partner text, partner name, debit, credit
    // 48 bytes a line. An amount's mantissa fits 64 bits for every binary64 of a journal; a wider
    // one (or an overflow mark) is kept apart in `wide_amounts_`.
    struct Packed {
        std::uint64_t mantissa = 0;
        std::uint64_t record_index = 0;
        std::uint64_t text_offset = 0;  // bytes into the text blocks: the texts, back to back
        std::uint32_t card_number = 0;
        std::uint16_t desk = 0;             // in labels_
        std::uint16_t year = 0;             // in labels_
        std::uint8_t lengths[kTexts] = {};  // bytes; 0 for the partner text made from name and card
        std::uint8_t scale = 0;
        bool negative = false;
        bool wide_amount = false;
        bool has_card = false;
        bool partner_text_made = false;
    };
    static constexpr std::size_t kLinesPerChunk = 65536;
    static constexpr std::size_t kTextBlock = 1 << 20;  // bytes

    const Packed& at(std::size_t i) const { return chunks_[i / kLinesPerChunk][i % kLinesPerChunk]; }
    std::string_view text(std::size_t i, std::size_t field) const;
    std::uint16_t label(std::string_view text);

    std::vector<std::vector<Packed>> chunks_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = kTextBlock;                       // bytes of the last block; full until the first line
    std::vector<std::string> labels_;                           // cash desk labels and year labels, each once
    std::vector<std::pair<std::size_t, Amount>> wide_amounts_;  // by line, ascending
    std::size_t count_ = 0;
};

}  // namespace veltora
