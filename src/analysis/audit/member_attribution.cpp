/*
 * Finds which members a journal line belongs to without going through the whole register for each
 * line. Building it files each member's position under its card number and under its lower-cased
 * name, with namesakes sharing one name entry. A query gathers positions from the line's card
 * number, from the numbers in its text and from the names in its text, then sorts them and drops
 * repeats.
 */
#include "analysis/audit/member_attribution.hpp"

#include <algorithm>
#include <string_view>

#include "encoding/unicode.hpp"

namespace veltora::audit {
namespace {

constexpr std::size_t kLongStart = 8;   // bytes of a name key that find its candidates
constexpr std::size_t kShortStart = 4;  // the same for names of 4 to 7 bytes

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Packs the first bytes into one number, the first byte highest. The caller must make sure the
// text has that many bytes, and at most 8 fit.
std::uint64_t start_of(std::string_view text, std::size_t bytes) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < bytes; ++i) packed = packed << 8 | static_cast<unsigned char>(text[i]);
    return packed;
}

}  // namespace

void MemberAttribution::add_member(std::uint32_t position, std::uint32_t card_number, const std::string& name) {
    // Comes before the test for an empty name, so a nameless member can still be found by card
    // number.
    by_card_[card_number].push_back(position);
    std::string key = unicode::to_lower(unicode::trim(name));
    if (key.empty()) return;  // an empty name matches nothing
    // The new entry's value is the index that name_keys_ is about to give the name, so the
    // push_back below must follow in the same call. The map keeps its own copy of the key, which
    // leaves this one free to be moved.
    const auto [found, added] = name_of_key_.try_emplace(key, static_cast<std::uint32_t>(name_keys_.size()));
    if (added) {
        const std::uint32_t named = found->second;
        if (key.size() >= kLongStart)
            by_long_start_[start_of(key, kLongStart)].push_back(named);
        else if (key.size() >= kShortStart)
            by_short_start_[start_of(key, kShortStart)].push_back(named);
        else
            short_names_.push_back(named);
        name_keys_.push_back(std::move(key));
        members_named_.emplace_back();
    }
    members_named_[found->second].push_back(position);
}

void MemberAttribution::members_of(const LedgerLine& line, std::vector<std::uint32_t>& out) const {
    members_of(line.partner_text, line.card_number, out);
}

void MemberAttribution::members_of(std::string_view text, std::optional<std::uint32_t> card_number,
                                   std::vector<std::uint32_t>& out) const {
    out.clear();
    const auto add_card = [&](std::uint32_t card) {
        if (auto found = by_card_.find(card); found != by_card_.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    };
    if (card_number) add_card(*card_number);
    // A card number held as a whole number: a maximal run of digits written as the card's decimal text.
    for (std::size_t at = 0; at < text.size();) {
        if (!is_digit(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && is_digit(text[end])) ++end;
        const std::string_view run = text.substr(at, end - at);
        // Ten digits are enough for the largest 32-bit number, 4294967295. A leading zero rules a
        // run out unless it is "0" alone: "012" does not match card 12, and "123" does not match
        // it either.
        if (run.size() <= 10 && (run.size() == 1 || run.front() != '0')) {
            std::uint64_t value = 0;
            for (char c : run) value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value <= 0xFFFF'FFFFu) add_card(static_cast<std::uint32_t>(value));
        }
        at = end;
    }
    if (!name_keys_.empty() && !text.empty()) {
        const std::string lower = unicode::to_lower(text);
        const std::string_view view = lower;
        const auto add_named = [&](std::uint32_t name) {
            out.insert(out.end(), members_named_[name].begin(), members_named_[name].end());
        };
        const auto candidates = [&](const auto& index, std::size_t bytes, std::size_t at) {
            if (at + bytes > view.size() || index.empty()) return;
            const auto found = index.find(start_of(view.substr(at), bytes));
            if (found == index.end()) return;
            for (std::uint32_t name : found->second) {
                // The index only proves that the first 8 or 4 bytes agree, so the whole name is
                // compared before its members are added.
                if (view.substr(at).starts_with(name_keys_[name])) add_named(name);
            }
        };
        // Each byte position is tried as the start of a name, so a name is also found inside a
        // longer word.
        for (std::size_t at = 0; at + kShortStart <= view.size(); ++at) {
            candidates(by_long_start_, kLongStart, at);
            candidates(by_short_start_, kShortStart, at);
        }
        for (std::uint32_t name : short_names_) {
            if (lower.find(name_keys_[name]) != std::string::npos) add_named(name);
        }
    }
    // One member can be found by card, by number and by name at once, or several times in the
    // text; sorting brings the repeats together for unique.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace veltora::audit
