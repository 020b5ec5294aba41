#pragma once
// The journal's lines added up per distinct partner text. The member card's rule gives a line to
// members by its partner text alone (the card number a line carries is the end of that text), so
// the workers add each line once, to its text, and each text's sums go to its members once, at the
// end, instead of every line to each of its members (namesakes share lines: about 19 on a
// thirty-year archive).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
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

// Every partner text of the archive with its sums. A worker adds the lines of its folders into a
// WorkerPartners of its own; at the end the texts fall into shards by their bytes, and each shard
// takes every worker's texts of it in one task of its own (so no shard needs a lock).
class PartnerTable {
public:
    static constexpr std::size_t kShards = 64;
    using Index = RawKeyIndex<ledger_layout::kPartnerTextWidth>;

    // Each text's sums to the members it belongs to; once every line is in.
    void distribute(const MemberAttribution& attribution, std::size_t members, unsigned threads,
                    std::vector<MemberSums>& all_years, std::vector<MemberSums>& current_year) const;

private:
    friend class WorkerPartners;
    struct Entry {
        PartnerText text;
        PartnerSums all;
        PartnerSums current;  // the lines of the current year's folders
    };
    struct Shard {
        Index index;
        std::vector<Entry> entries;
    };
    std::array<Shard, kShards> shards_;
};

// A text's lines in hundredths that fit 64 bits: the sums a worker keeps for every text it met, at
// half the size of exact ones. A line that would take one of them past 64 bits is left to the
// caller (try_add says false), which adds it to exact sums instead.
struct NarrowSums {
    std::uint64_t lines = 0;
    std::int64_t all = 0, fund_in = 0, fund_out = 0, aid_accounts = 0, paid_in = 0, paid_out = 0;

    bool try_add(Cents amount, const LineKinds& kinds);
};

// What one worker knows of the partner texts it met (each decoded once per worker), and the sums
// of every line of every folder it read. Folded into the shared table once, when the pass is over.
class WorkerPartners {
public:
    explicit WorkerPartners(const std::unordered_set<std::uint32_t>& cards) : cards_(cards) {}

    // Adds a journal line (`record`) to its partner text, and to the text's current-year sums when
    // `current_year`; true when that text carries a card number no member has.
    bool add_line(std::span<const std::byte> record, Cents amount, const LineKinds& kinds, bool current_year);
    // When every line is in: the texts sorted by the shard of the shared table they fall in.
    void sort_into_shards();
    // This worker's texts of shard `s` and their sums into `table`; one task per shard at a time,
    // so no lock is needed (after sort_into_shards).
    void fold_shard(PartnerTable& table, std::size_t s) const;

    // A line `ahead` records before its add_line: its look-up's memory asked for in two steps
    // (kFarAhead records before, the slot; kNearAhead, what the slot names), so that the random
    // reads of a table of every text overlap the work on the lines in between.
    static constexpr std::size_t kFarAhead = 16, kNearAhead = 8;
    void prefetch_far(std::span<const std::byte> record) const { index_.prefetch_slot(hash_of(record)); }
    void prefetch_near(std::span<const std::byte> record) const {
        const std::uint32_t id = index_.prefetch_key(hash_of(record));
        if (id != kNone) __builtin_prefetch(&texts_[id]);
    }

private:
    static constexpr std::uint32_t kNone = PartnerTable::Index::kNone;
    // What the worker knows of a text and the sums of its lines, side by side so a line reads one place.
    struct Text {
        NarrowSums all;
        std::size_t hash = 0;
        std::optional<std::uint32_t> card;
        std::uint32_t current = kNone;  // position in current_, kNone when none yet
        bool aid_text = false;
        bool unknown_card = false;
    };
    static std::size_t hash_of(std::span<const std::byte> record) {
        return PartnerTable::Index::hash(std::span<const std::byte, ledger_layout::kPartnerTextWidth>(
            record.data() + ledger_layout::kPartnerText, ledger_layout::kPartnerTextWidth));
    }
    void add_to(NarrowSums& narrow, std::unordered_map<std::uint32_t, PartnerSums>& wide, std::uint32_t text,
                Cents amount, const LineKinds& kinds);

    const std::unordered_set<std::uint32_t>& cards_;
    PartnerTable::Index index_;
    std::vector<Text> texts_;  // per text
    std::vector<NarrowSums> current_;
    std::unordered_map<std::uint32_t, PartnerSums> wide_all_, wide_current_;  // per text, seldom any
    std::uint32_t last_ = kNone;                                              // the previous line's text
    std::array<std::vector<std::uint32_t>, PartnerTable::kShards> by_shard_;  // texts, by sort_into_shards
};

}  // namespace veltora::audit
