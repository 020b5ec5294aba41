#pragma once
// The lines of the account sheet shown, held once and packed (PackedLedgerLines: each line's
// position and one decoded copy of its fields). The state, the table on screen, an export and a
// sort running on a worker all share them; none copies them, and nobody changes them once made (a
// new search brings new lines). The whole answer of thirty years is millions of lines, so a copy
// per redraw or per reader, or a LedgerLine per line, is what this type exists to rule out.
#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/packed_ledger_lines.hpp"
#include "parsers/ledger_line.hpp"

namespace veltora::gui {

class SharedLedgerLines {
public:
    using Lines = std::vector<LedgerLine>;

    SharedLedgerLines() = default;
    explicit SharedLedgerLines(const Lines& lines) : lines_(std::make_shared<const PackedLedgerLines>(lines)) {}
    explicit SharedLedgerLines(std::shared_ptr<const PackedLedgerLines> packed) : lines_(std::move(packed)) {}

    // Every line decoded again: for the few readers that want LedgerLines (a short sheet's rows).
    Lines operator*() const {
        Lines lines;
        lines.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) lines.push_back(packed().line(i));
        return lines;
    }
    const PackedLedgerLines& packed() const { return lines_ ? *lines_ : no_lines(); }
    // The lines themselves, for a reader that keeps them beyond this state (a table source, a sort).
    const std::shared_ptr<const PackedLedgerLines>& shared() const { return lines_; }

    std::size_t size() const { return packed().size(); }
    bool empty() const { return packed().empty(); }
    LedgerLine operator[](std::size_t i) const { return packed().line(i); }
    LedgerLine back() const { return packed().line(size() - 1); }

private:
    static const PackedLedgerLines& no_lines() {
        static const PackedLedgerLines none;
        return none;
    }
    std::shared_ptr<const PackedLedgerLines> lines_;
};

}  // namespace veltora::gui
