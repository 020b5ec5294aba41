#pragma once
// The lines of the account sheet shown, held once. The state, the table on screen, an export and a
// sort running on a worker all share them; none copies them, and nobody changes them once made (a
// new search brings new lines). The whole answer of thirty years is millions of lines, so a copy
// per redraw or per reader is what this type exists to rule out.
#include <cstddef>
#include <memory>
#include <vector>

#include "parsers/ledger_line.hpp"

namespace veltora::gui {

class SharedLedgerLines {
public:
    using Lines = std::vector<LedgerLine>;

    SharedLedgerLines() = default;
    explicit SharedLedgerLines(Lines lines) : lines_(std::make_shared<const Lines>(std::move(lines))) {}

    const Lines& operator*() const { return lines_ ? *lines_ : no_lines(); }
    const Lines* operator->() const { return &**this; }
    // The lines themselves, for a reader that keeps them beyond this state (a table source, a sort).
    const std::shared_ptr<const Lines>& shared() const { return lines_; }

    std::size_t size() const { return (**this).size(); }
    bool empty() const { return (**this).empty(); }
    Lines::const_iterator begin() const { return (**this).begin(); }
    Lines::const_iterator end() const { return (**this).end(); }
    const LedgerLine& operator[](std::size_t i) const { return (**this)[i]; }
    const LedgerLine& back() const { return (**this).back(); }

private:
    static const Lines& no_lines() {
        static const Lines none;
        return none;
    }
    std::shared_ptr<const Lines> lines_;
};

}  // namespace veltora::gui
