#pragma once
// Documents carry no amount; the journal lines of the same folder that carry a document's number
// do. These sums are what the viewer shows beside a document ("Sumă (din jurnal)").
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora {

// Per document number of the documents given: the sum of the amounts of the lines carrying it.
class JournalAmounts {
public:
    explicit JournalAmounts(const std::vector<VoucherRecord>& documents);
    bool wanted() const { return !sums_.empty(); }
    // One journal line, as raw bytes: its amount is added when it carries a wanted number.
    void add_line(std::span<const std::byte> record);
    // Each document's journal_amount: the sum of its number's lines, none when no line carries it.
    void apply_to(std::vector<VoucherRecord>& documents) const;

private:
    struct Sum {
        Amount total;
        bool seen = false;
    };
    std::unordered_map<std::string, Sum> sums_;
};

// The folder's journal walked once for the numbers of `documents`; what could not be read is
// added to `skipped`. Nothing is read when the folder has no journal or there are no documents.
// Returns the journal read, if any.
std::optional<std::filesystem::path> add_journal_amounts(const ArchiveFolder& folder,
                                                         std::vector<VoucherRecord>& documents,
                                                         std::vector<SkippedSource>& skipped);

}  // namespace veltora
