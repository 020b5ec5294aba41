/*
 * Journal lines are summed per distinct partner text first, and the texts' sums are then handed to
 * the members that own them. A worker's add_line finds the text by its raw bytes, decodes it on
 * first sight and adds the amount to 64-bit sums, or to exact ones when those would overflow. Once
 * its lines are in, sort_into_shards groups its texts by hash, and fold_shard merges one group
 * into the shared table. distribute must come after every fold: it works out each text's members,
 * then adds up the figures member by member.
 */
#include "analysis/audit/partner_sums.hpp"

#include <cstdint>
#include <cstring>

#include "analysis/classification.hpp"
#include "analysis/folder_scan.hpp"

namespace veltora::audit {
namespace {

// A member's lines in hundredths, until they become its MemberSums.
struct MemberCents {
    std::uint64_t lines = 0;
    Cents fund_in = 0, fund_out = 0, aids = 0, paid_in = 0, paid_out = 0;

    void add(const PartnerSums& s, bool aid_text) {
        lines += s.lines;
        fund_in += s.fund_in;
        fund_out += s.fund_out;
        // An aid text makes every line an aid, so `all` replaces aid_accounts here; adding both
        // would count the 114 and 116 lines twice.
        aids += aid_text ? s.all : s.aid_accounts;
        paid_in += s.paid_in;
        paid_out += s.paid_out;
    }
    MemberSums sums() const {
        return {lines,           amount_of(fund_in), amount_of(fund_out),
                amount_of(aids), amount_of(paid_in), amount_of(paid_out)};
    }
};

// The members of each partner text of one shard, flattened.
struct OwnersOf {
    // With ends {2, 2, 5}, entry 0 owns members[0..1], entry 1 owns none and entry 2 owns
    // members[2..4].
    std::vector<std::uint32_t> ends;  // per entry: end of its members in `members`
    std::vector<std::uint32_t> members;
};

// A partner text from its field's bytes alone, decoded as a line holding them decodes it.
PartnerText partner_text_of(const std::array<std::byte, ledger_layout::kPartnerTextWidth>& field) {
    std::array<std::byte, kJournalFile.record_size> record{};
    std::memcpy(record.data() + ledger_layout::kPartnerText, field.data(), field.size());
    PartnerText t;
    t.text = decode_ledger_partner_text(record);
    t.card = partner_card_number(t.text);
    // The accounts stay empty, so classify_aid can only match on the words of the text.
    LedgerLine text_alone;
    text_alone.partner_text = t.text;
    t.aid_text = classify_aid(text_alone).has_value();
    return t;
}

// Adds `more`, wide sums or a worker's narrow ones, to `into`.
template <class Sums>
void add_sums(PartnerSums& into, const Sums& more) {
    into.lines += more.lines;
    into.all += more.all;
    into.fund_in += more.fund_in;
    into.fund_out += more.fund_out;
    into.aid_accounts += more.aid_accounts;
    into.paid_in += more.paid_in;
    into.paid_out += more.paid_out;
}

// Takes bits 40 to 45 of the hash; the mask works because kShards is a power of two. The index
// picks its slots from the low bits, so the keys of one shard still spread over its slots.
std::size_t shard_of(std::size_t hash) { return hash >> 40 & (PartnerTable::kShards - 1); }

}  // namespace

// The kinds are not exclusive: a line debiting 5311 and crediting 113 counts in `all`, fund_in and
// paid_in.
void PartnerSums::add(Cents amount, const LineKinds& kinds) {
    ++lines;
    all += amount;
    if (kinds.fund_in) fund_in += amount;
    if (kinds.fund_out) fund_out += amount;
    if (kinds.aid_account) aid_accounts += amount;
    if (kinds.paid_in) paid_in += amount;
    if (kinds.paid_out) paid_out += amount;
}

// All or nothing: the sums are built in a copy that is stored only if none overflowed. With `all`
// at INT64_MAX - 5, an amount of 10 returns false and leaves even `lines` as it was, so the caller
// can count the whole line elsewhere.
bool NarrowSums::try_add(Cents amount, const LineKinds& kinds) {
    if (amount > INT64_MAX || amount < INT64_MIN) return false;
    const auto a = static_cast<std::int64_t>(amount);
    NarrowSums next = *this;
    bool over = __builtin_add_overflow(all, a, &next.all);
    if (kinds.fund_in) over |= __builtin_add_overflow(fund_in, a, &next.fund_in);
    if (kinds.fund_out) over |= __builtin_add_overflow(fund_out, a, &next.fund_out);
    if (kinds.aid_account) over |= __builtin_add_overflow(aid_accounts, a, &next.aid_accounts);
    if (kinds.paid_in) over |= __builtin_add_overflow(paid_in, a, &next.paid_in);
    if (kinds.paid_out) over |= __builtin_add_overflow(paid_out, a, &next.paid_out);
    if (over) return false;
    ++next.lines;
    *this = next;
    return true;
}

void WorkerPartners::add_to(NarrowSums& narrow, std::unordered_map<std::uint32_t, PartnerSums>& wide,
                            std::uint32_t text, Cents amount, const LineKinds& kinds) {
    // A refused line goes whole into the exact sums, and a later one may still fit the narrow
    // ones, so a text's total is the two together.
    if (!narrow.try_add(amount, kinds)) wide[text].add(amount, kinds);
}

bool WorkerPartners::add_line(std::span<const std::byte> record, Cents amount, const LineKinds& kinds,
                              bool current_year) {
    const std::span<const std::byte, ledger_layout::kPartnerTextWidth> field(
        record.data() + ledger_layout::kPartnerText, ledger_layout::kPartnerTextWidth);
    // A line with the same text as the previous one skips hashing and look-up. The kNone test must
    // come first, as kNone is no valid id for key().
    if (last_ == kNone || !same_bytes<ledger_layout::kPartnerTextWidth>(index_.key(last_).data(), field.data())) {
        const std::size_t hashed = PartnerTable::Index::hash(field);
        bool added = false;
        last_ = index_.find_or_add(field, hashed, added);
        if (added) {
            const PartnerText t = partner_text_of(index_.key(last_));
            // One push for each newly added key keeps a text's position in texts_ equal to its id
            // in index_.
            texts_.push_back({.hash = hashed,
                              .card = t.card,
                              .aid_text = t.aid_text,
                              .unknown_card = t.card && !cards_.contains(*t.card)});
        }
    }
    Text& text = texts_[last_];
    add_to(text.all, wide_all_, last_, amount, kinds);
    if (current_year) {
        if (text.current == kNone) {
            text.current = static_cast<std::uint32_t>(current_.size());
            current_.emplace_back();
        }
        add_to(current_[text.current], wide_current_, last_, amount, kinds);
    }
    return text.unknown_card;
}

void WorkerPartners::sort_into_shards() {
    for (auto& texts : by_shard_) texts.clear();
    for (std::uint32_t text = 0; text < texts_.size(); ++text) by_shard_[shard_of(texts_[text].hash)].push_back(text);
}

void WorkerPartners::fold_shard(PartnerTable& table, std::size_t s) const {
    PartnerTable::Shard& shard = table.shards_[s];
    for (std::uint32_t text : by_shard_[s]) {
        const Text& known = texts_[text];
        bool added = false;
        // This id is the shard's own and differs from `text`, the worker's number for the same
        // bytes.
        const std::uint32_t id = shard.index.find_or_add(index_.key(text), known.hash, added);
        if (added) {
            // The entry's text string is left empty; distribute decodes it again from the key.
            PartnerText t{.card = known.card, .aid_text = known.aid_text, .unknown_card = known.unknown_card};
            shard.entries.push_back({std::move(t), {}, {}});
        }
        PartnerTable::Entry& entry = shard.entries[id];
        add_sums(entry.all, known.all);
        if (const auto wide = wide_all_.find(text); wide != wide_all_.end()) add_sums(entry.all, wide->second);
        if (known.current != kNone) add_sums(entry.current, current_[known.current]);
        if (const auto wide = wide_current_.find(text); wide != wide_current_.end())
            add_sums(entry.current, wide->second);
    }
}

void PartnerTable::distribute(const MemberAttribution& attribution, std::size_t members, unsigned threads,
                              std::vector<MemberSums>& all_years, std::vector<MemberSums>& current_year) const {
    // Each text's members, shard by shard on the workers.
    std::vector<OwnersOf> owners(kShards);
    scan_folders_in_order<OwnersOf>(
        kShards, threads, {},
        [&](std::size_t s) {
            OwnersOf of;
            std::vector<std::uint32_t> one;
            for (std::uint32_t id = 0; id < shards_[s].entries.size(); ++id) {
                attribution.members_of(partner_text_of(shards_[s].index.key(id)).text, shards_[s].entries[id].text.card,
                                       one);
                of.members.insert(of.members.end(), one.begin(), one.end());
                // Pushed even when the text has no members, so that `ends` stays in step with the
                // shard's entries.
                of.ends.push_back(static_cast<std::uint32_t>(of.members.size()));
            }
            return of;
        },
        [&](std::size_t s, OwnersOf&& of) {
            owners[s] = std::move(of);
            return true;
        });
    // Then the members in as many ranges as workers, each adding what its own members get.
    all_years.resize(members);
    // Both vectors get their full size before the workers start, since these then write elements
    // in place.
    current_year.resize(members);
    const std::size_t ranges = std::max<std::size_t>(1, threads);
    // Rounded up so the ranges cover everyone: 5 members in 4 ranges give 2 each, so 0-1, 2-3 and
    // 4, and the last range starts at 6 and returns at once.
    const std::size_t per_range = (members + ranges - 1) / ranges;
    scan_folders_in_order<bool>(
        ranges, threads, {},
        [&](std::size_t r) {
            const std::size_t first = r * per_range, end = std::min(members, first + per_range);
            if (first >= end) return true;
            std::vector<MemberCents> all_cents(end - first), current_cents(end - first);
            for (std::size_t s = 0; s < kShards; ++s) {
                std::uint32_t begin = 0;
                for (std::size_t i = 0; i < owners[s].ends.size(); ++i) {
                    const Entry& entry = shards_[s].entries[i];
                    for (std::uint32_t k = begin; k < owners[s].ends[i]; ++k) {
                        const std::uint32_t member = owners[s].members[k];
                        // Each range walks all owners and keeps only its own members, so no two
                        // tasks write the same element and no lock is needed.
                        if (member < first || member >= end) continue;
                        all_cents[member - first].add(entry.all, entry.text.aid_text);
                        if (entry.current.lines != 0)
                            current_cents[member - first].add(entry.current, entry.text.aid_text);
                    }
                    begin = owners[s].ends[i];
                }
            }
            for (std::size_t m = first; m < end; ++m) {
                all_years[m] = all_cents[m - first].sums();
                current_year[m] = current_cents[m - first].sums();
            }
            // The value carries nothing; the results are already in the two vectors.
            return true;
        },
        [](std::size_t, bool) { return true; });
}

}  // namespace veltora::audit
