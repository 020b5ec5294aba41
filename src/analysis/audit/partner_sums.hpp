#pragma once
// The journal's lines added up per distinct partner text. The member card's rule gives a line to
// members by its partner text alone (the card number a line carries is the end of that text), so
// the workers add each line once, to its text, and each text's sums go to its members once, at the
// end, instead of every line to each of its members (namesakes share lines: about 19 on a
// thirty-year archive).
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/audit/audit_data.hpp"
#include "analysis/audit/cents.hpp"
#include "analysis/audit/member_attribution.hpp"
#include "analysis/audit/raw_key_index.hpp"
#include "parsers/ledger_line.hpp"

namespace veltora::audit {

// What a line's accounts make of it for a member (classification.hpp, on the line's two accounts).
struct LineKinds {
    bool fund_in = false;      // credit account 113...
    bool fund_out = false;     // debit account 113...
    bool aid_account = false;  // an aid by its debit account (114, 116)
    bool paid_in = false;      // a cash movement into the desk
    bool paid_out = false;     // a cash movement out of it
};

// Lines of one partner text; money in hundredths.
struct PartnerSums {
    std::uint64_t lines = 0;
    Cents all = 0;  // every line: an aid by its text ("AJ.", "AJUTOR") makes each of its lines an aid
    Cents fund_in = 0, fund_out = 0, aid_accounts = 0, paid_in = 0, paid_out = 0;

    void add(Cents amount, const LineKinds& kinds);
};

struct PartnerText {
    std::string text;                   // LedgerLine::partner_text
    std::optional<std::uint32_t> card;  // LedgerLine::card_number
    bool aid_text = false;              // the text alone makes the line an aid
    bool unknown_card = false;          // a card number no member has
};

// Every partner text of the archive with its sums, shared by the workers. A worker adds a folder's
// lines into a FolderPartners of its own, then folds it in at once: the texts fall into shards by
// their bytes, each under its own lock, taken once per folder and shard.
class PartnerTable {
public:
    static constexpr std::size_t kShards = 64;
    using Index = RawKeyIndex<ledger_layout::kPartnerTextWidth>;

    // Each text's sums to the members it belongs to; once every line is in.
    void distribute(const MemberAttribution& attribution, std::size_t members, unsigned threads,
                    std::vector<MemberSums>& all_years, std::vector<MemberSums>& current_year) const;

private:
    friend class FolderPartners;
    struct Entry {
        PartnerText text;
        PartnerSums all;
        PartnerSums current;  // the lines of the current year's folders
    };
    struct Shard {
        std::mutex mutex;
        Index index;
        std::vector<Entry> entries;
    };
    std::array<Shard, kShards> shards_;
};

// What one worker knows of the partner texts it met (decoded once per worker), and the sums of the
// folder it reads.
class FolderPartners {
public:
    explicit FolderPartners(const std::unordered_set<std::uint32_t>& cards) : cards_(cards) {}

    // Adds a journal line (`record`) to its partner text; true when that text carries a card
    // number no member has.
    bool add_line(std::span<const std::byte> record, Cents amount, const LineKinds& kinds);
    // The folder's sums into `table` (to each text's current-year sums too when `current_year`),
    // leaving this ready for the next folder.
    void fold_into(PartnerTable& table, bool current_year);

private:
    struct Known {
        std::size_t hash = 0;
        std::optional<std::uint32_t> card;
        bool aid_text = false;
        bool unknown_card = false;
    };
    const std::unordered_set<std::uint32_t>& cards_;
    PartnerTable::Index index_;
    std::vector<Known> known_;
    std::vector<std::uint32_t> in_folder_;  // per text: position in sums_, kNone when not in this folder
    std::vector<std::uint32_t> touched_;    // texts of this folder, in the order met
    std::vector<PartnerSums> sums_;         // by position, as touched_
    std::uint32_t last_ = PartnerTable::Index::kNone;  // the previous line's text
};

}  // namespace veltora::audit
