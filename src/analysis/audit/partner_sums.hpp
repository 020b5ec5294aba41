#pragma once
// The journal's lines added up per distinct partner text. The member card's rule gives a line to
// members by its partner text alone (the card number a line carries is the end of that text), so
// the workers add each line once, to its text, and each text's sums go to its members once, at the
// end, instead of every line to each of its members (namesakes share lines: about 19 on a
// thirty-year archive).
#include <cstdint>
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
    void add(const PartnerSums& more);
};

struct PartnerText {
    std::string text;                  // LedgerLine::partner_text
    std::optional<std::uint32_t> card;  // LedgerLine::card_number
    bool aid_text = false;             // the text alone makes the line an aid
    bool unknown_card = false;         // a card number no member has
};

using PartnerField = std::span<const std::byte, ledger_layout::kPartnerTextWidth>;

// One worker's sums, over every folder it reads.
class PartnerTable {
public:
    // The partner of a journal line (`record`), decoded the first time its bytes are met.
    std::uint32_t partner_of(std::span<const std::byte> record, const std::unordered_set<std::uint32_t>& cards);
    const PartnerText& text(std::uint32_t partner) const { return texts_[partner]; }
    void add(std::uint32_t partner, Cents amount, const LineKinds& kinds, bool current_year);

    // Every worker's table into one, then each text's sums to the members it belongs to.
    friend void distribute_partner_sums(const std::vector<const PartnerTable*>& tables,
                                        const MemberAttribution& attribution, std::size_t members, unsigned threads,
                                        std::vector<MemberSums>& all_years, std::vector<MemberSums>& current_year);

private:
    RawKeyIndex<ledger_layout::kPartnerTextWidth> index_;
    std::vector<PartnerText> texts_;
    std::vector<PartnerSums> all_;
    std::vector<std::uint32_t> current_of_;  // partner -> position in current_, kNone: no line this year
    std::vector<PartnerSums> current_;
    std::uint32_t last_ = RawKeyIndex<ledger_layout::kPartnerTextWidth>::kNone;  // the previous line's partner
};

void distribute_partner_sums(const std::vector<const PartnerTable*>& tables, const MemberAttribution& attribution,
                             std::size_t members, unsigned threads, std::vector<MemberSums>& all_years,
                             std::vector<MemberSums>& current_year);

}  // namespace veltora::audit
