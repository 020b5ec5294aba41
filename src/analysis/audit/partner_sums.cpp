#include "analysis/audit/partner_sums.hpp"

#include <cstring>

#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"

namespace veltora::audit {
namespace {

constexpr std::uint32_t kNone = RawKeyIndex<ledger_layout::kPartnerTextWidth>::kNone;

// A member's lines in hundredths, until they become its MemberSums.
struct MemberCents {
    std::uint64_t lines = 0;
    Cents fund_in = 0, fund_out = 0, aids = 0, paid_in = 0, paid_out = 0;

    void add(const PartnerSums& s, bool aid_text) {
        lines += s.lines;
        fund_in += s.fund_in;
        fund_out += s.fund_out;
        aids += aid_text ? s.all : s.aid_accounts;
        paid_in += s.paid_in;
        paid_out += s.paid_out;
    }
    MemberSums sums() const {
        return {lines, amount_of(fund_in), amount_of(fund_out), amount_of(aids), amount_of(paid_in), amount_of(paid_out)};
    }
};

// The members of each partner text of a stretch of the list, flattened.
struct OwnersOf {
    std::size_t first = 0;              // the stretch's first partner
    std::vector<std::uint32_t> ends;    // per partner: end of its members in `members`
    std::vector<std::uint32_t> members;
};

}  // namespace

void PartnerSums::add(Cents amount, const LineKinds& kinds) {
    ++lines;
    all += amount;
    if (kinds.fund_in) fund_in += amount;
    if (kinds.fund_out) fund_out += amount;
    if (kinds.aid_account) aid_accounts += amount;
    if (kinds.paid_in) paid_in += amount;
    if (kinds.paid_out) paid_out += amount;
}

void PartnerSums::add(const PartnerSums& more) {
    lines += more.lines;
    all += more.all;
    fund_in += more.fund_in;
    fund_out += more.fund_out;
    aid_accounts += more.aid_accounts;
    paid_in += more.paid_in;
    paid_out += more.paid_out;
}

std::uint32_t PartnerTable::partner_of(std::span<const std::byte> record, const std::unordered_set<std::uint32_t>& cards) {
    const PartnerField field(record.data() + ledger_layout::kPartnerText, ledger_layout::kPartnerTextWidth);
    if (last_ != kNone && std::memcmp(index_.key(last_).data(), field.data(), field.size()) == 0) return last_;
    bool added = false;
    const std::uint32_t partner = index_.find_or_add(field, added);
    if (added) {
        PartnerText t;
        t.text = decode_ledger_partner_text(record);
        t.card = partner_card_number(t.text);
        LedgerLine text_alone;
        text_alone.partner_text = t.text;
        t.aid_text = classify_aid(text_alone).has_value();
        t.unknown_card = t.card && !cards.contains(*t.card);
        texts_.push_back(std::move(t));
        all_.emplace_back();
        current_of_.push_back(kNone);
    }
    last_ = partner;
    return partner;
}

void PartnerTable::add(std::uint32_t partner, Cents amount, const LineKinds& kinds, bool current_year) {
    all_[partner].add(amount, kinds);
    if (!current_year) return;
    if (current_of_[partner] == kNone) {
        current_of_[partner] = static_cast<std::uint32_t>(current_.size());
        current_.emplace_back();
    }
    current_[current_of_[partner]].add(amount, kinds);
}

void distribute_partner_sums(const std::vector<const PartnerTable*>& tables, const MemberAttribution& attribution,
                             std::size_t members, unsigned threads, std::vector<MemberSums>& all_years,
                             std::vector<MemberSums>& current_year) {
    // Every worker's texts into one list; which worker met a text first does not change its sums.
    RawKeyIndex<ledger_layout::kPartnerTextWidth> index;
    std::vector<const PartnerText*> texts;
    std::vector<PartnerSums> all, current;
    for (const PartnerTable* table : tables) {
        for (std::uint32_t p = 0; p < table->texts_.size(); ++p) {
            bool added = false;
            const std::uint32_t g = index.find_or_add(table->index_.key(p), added);
            if (added) {
                texts.push_back(&table->texts_[p]);
                all.emplace_back();
                current.emplace_back();
            }
            all[g].add(table->all_[p]);
            if (table->current_of_[p] != kNone) current[g].add(table->current_[table->current_of_[p]]);
        }
    }
    std::vector<MemberCents> all_cents(members), current_cents(members);
    constexpr std::size_t kStretch = 2048;  // partner texts per task
    const std::size_t stretches = (texts.size() + kStretch - 1) / kStretch;
    scan_folders_in_order<OwnersOf>(
        stretches, threads, {},
        [&](std::size_t s) {
            OwnersOf owners{.first = s * kStretch};
            const std::size_t end = std::min(texts.size(), owners.first + kStretch);
            std::vector<std::uint32_t> one;
            for (std::size_t p = owners.first; p < end; ++p) {
                attribution.members_of(texts[p]->text, texts[p]->card, one);
                owners.members.insert(owners.members.end(), one.begin(), one.end());
                owners.ends.push_back(static_cast<std::uint32_t>(owners.members.size()));
            }
            return owners;
        },
        [&](std::size_t, OwnersOf&& owners) {
            std::uint32_t begin = 0;
            for (std::size_t i = 0; i < owners.ends.size(); ++i) {
                const std::size_t p = owners.first + i;
                for (std::uint32_t k = begin; k < owners.ends[i]; ++k) {
                    const std::uint32_t member = owners.members[k];
                    if (member >= members) continue;
                    all_cents[member].add(all[p], texts[p]->aid_text);
                    if (current[p].lines != 0) current_cents[member].add(current[p], texts[p]->aid_text);
                }
                begin = owners.ends[i];
            }
            return true;
        });
    all_years.resize(members);
    current_year.resize(members);
    for (std::size_t m = 0; m < members; ++m) {
        all_years[m] = all_cents[m].sums();
        current_year[m] = current_cents[m].sums();
    }
}

}  // namespace veltora::audit
