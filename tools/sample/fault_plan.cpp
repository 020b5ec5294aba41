/*
 * Damages generated sample data at chosen places and keeps one list of the faults for the JSON
 * manifest. Month positions gathered at construction decide how many faults a folder gets. Some
 * kinds are only handed out as counts for the journal generator to plant, while orphan lines,
 * member faults and chart faults are written straight into the caller's objects. The random picks
 * share one source, so the order of calls changes what is drawn, and the manifest shows only what
 * was listed before it is built.
 */
#include "fault_plan.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <set>

#include "encoding/unicode.hpp"

namespace veltora::sample {
namespace {

constexpr std::uint64_t kPlantSeedMix = 0x9E37'79B9'7F4A'7C15;  // keeps the faults' draws apart from the archive's

// Accounts with no synthetic above them and outside the control accounts: a closing balance
// planted there is found by the chart's roll-forward alone.
constexpr const char* kStandaloneAccounts[] = {"117", "121", "401",  "421", "5121", "581",
                                               "628", "641", "6588", "766", "114",  "116"};

// Only quotes and backslashes are escaped, so the text must hold no control characters; UTF-8
// bytes pass through unchanged.
std::string json_text(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

FaultPlanter::FaultPlanter(const SampleProfile& profile, std::uint64_t seed, int per_kind)
    : per_kind_(per_kind), seed_(seed), random_(seed ^ kPlantSeedMix) {
    for (std::size_t m = 0; m < profile.months.size(); ++m) {
        every_month_.push_back(m);
        if (profile.months[m].year() == kCurrentYear) current_year_months_.push_back(m);
    }
}

int FaultPlanter::share(std::size_t month, const std::vector<std::size_t>& eligible) const {
    int count = 0;
    for (int k = 0; k < per_kind_ && !eligible.empty(); ++k) {
        // Integer division spaces the picks: 3 faults over 12 eligible months fall on positions 0,
        // 4 and 8, and 5 faults over 2 months split into three and two.
        if (eligible[static_cast<std::size_t>(k) * eligible.size() / static_cast<std::size_t>(per_kind_)] == month)
            ++count;
    }
    return count;
}

// Missing lines are shared out over the current year's months alone, because the journal generator
// drops accrual lines only in that year.
MonthPlants FaultPlanter::month_plants(std::size_t month) const {
    const int all = share(month, every_month_);
    return {.gaps = all,
            .duplicates = all,
            .undated = all,
            .without_lines = all,
            .missing_lines = share(month, current_year_months_)};
}

void FaultPlanter::plant_orphan_lines(std::size_t month, const MemberRegister& members, MonthJournal& journal) {
    const int count = share(month, every_month_);
    if (count == 0) return;
    std::uint32_t highest = 0;
    for (const auto& m : members.members) highest = std::max(highest, m.fields.card_number);
    std::set<std::size_t> used;
    for (int k = 0; k < count; ++k) {
        for (int attempt = 0; attempt < 100 && !journal.lines.empty(); ++attempt) {
            const std::size_t at = random_.below(journal.lines.size());
            auto& line = journal.lines[at];
            const std::string_view last = unicode::last_white_space_piece(line.partner_text);
            // Only a line whose partner text ends in an all-digit piece carries a card number to
            // replace; the set keeps one line from being planted twice. After 100 failed draws
            // this fault is left out.
            if (used.contains(at) || last.empty() ||
                !std::ranges::all_of(last, [](char c) { return c >= '0' && c <= '9'; })) {
                continue;
            }
            used.insert(at);
            // Counting from above the highest card means no member can own the number: highest
            // 5000, 7 faults listed and k = 0 give 6007.
            const std::string card = std::to_string(highest + 1000 + planted_.size() + static_cast<std::size_t>(k));
            const std::string name =
                unicode::trim(std::string_view(line.partner_text).substr(0, line.partner_text.size() - last.size()));
            // The name is cut so that the text stays within 32 characters: a 4-digit card leaves
            // 27 for the name and one for the space.
            line.partner_text = fmt::format("{} {}", unicode::first_chars(name, 32 - 1 - card.size()), card);
            planted_.push_back({"linie_orfana", "registre.calitate", "linie cu fișă necunoscută", "fișa " + card,
                                line.document_number});
            break;
        }
    }
}

void FaultPlanter::plant_member_faults(MemberRegister& members) {
    if (per_kind_ == 0 || members.members.empty()) return;
    std::set<std::size_t> off_fund, bad_cnp;
    // The size bound guarantees a member not yet picked, without which the step to the next free
    // one would never end.
    for (int k = 0; k < per_kind_ && off_fund.size() < members.members.size(); ++k) {
        std::size_t at = random_.below(members.members.size());
        while (off_fund.contains(at)) at = (at + 1) % members.members.size();
        off_fund.insert(at);
        auto& f = members.members[at].fields;
        const auto cents = static_cast<std::int64_t>(random_.between(1, 99));
        // Rounding to whole cents first keeps the shift exact: 12.34 with 7 cents becomes 1241
        // cents, then 12.41.
        f.fund_balance = static_cast<double>(std::llround(f.fund_balance * 100.0) + cents) / 100.0;
        planted_.push_back({"fond_membru", "membri.fond", "sold fond social", fmt::format("fișa {}", f.card_number),
                            fmt::format("+0.{:02}", cents)});
    }
    for (int k = 0; k < per_kind_; ++k) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const std::size_t at = random_.below(members.members.size());
            auto& f = members.members[at].fields;
            if (bad_cnp.contains(at) || f.cnp.size() != 13 || f.cnp_raw) continue;
            bad_cnp.insert(at);
            // The control digit follows from the first twelve, so moving it by one breaks a valid
            // CNP; 9 wraps to 0.
            f.cnp.back() = static_cast<char>('0' + (f.cnp.back() - '0' + 1) % 10);
            planted_.push_back({"cnp_invalid", "registre.calitate", "CNP cu cifra de control greșită",
                                fmt::format("fișa {}", f.card_number), f.cnp});
            break;
        }
    }
}

void FaultPlanter::plant_chart_faults(std::vector<fixtures::AccountFields>& accounts) {
    const int count = std::min<int>(per_kind_, static_cast<int>(std::size(kStandaloneAccounts)));
    for (int k = 0; k < count; ++k) {
        const std::string code = kStandaloneAccounts[k];
        const auto account = std::ranges::find(accounts, code, &fixtures::AccountFields::code);
        if (account == accounts.end()) continue;
        // Each account is off by its own amount, k + 1 cents, so "121" at k = 1 gains 0.02.
        account->closing_balance = static_cast<double>(std::llround(account->closing_balance * 100.0) + k + 1) / 100.0;
        planted_.push_back({"sold_final", "plan.rulaj", "sold final", code, fmt::format("+0.{:02}", k + 1)});
    }
}

// Faults the journal generator planted reach the manifest only through this call.
void FaultPlanter::record(const std::vector<PlantedFault>& faults) {
    planted_.insert(planted_.end(), faults.begin(), faults.end());
}

std::string FaultPlanter::manifest_json() const {
    std::string json = fmt::format("{{\n  \"seed\": {},\n  \"per_kind\": {},\n  \"faults\": [\n", seed_, per_kind_);
    for (std::size_t i = 0; i < planted_.size(); ++i) {
        const PlantedFault& f = planted_[i];
        json += fmt::format("    {{\"kind\": {}, \"check\": {}, \"finding\": {}, \"key\": {}, \"where\": {}}}{}\n",
                            json_text(f.kind), json_text(f.check), json_text(f.finding), json_text(f.key),
                            json_text(f.where), i + 1 < planted_.size() ? "," : "");
    }
    return json + "  ]\n}\n";
}

}  // namespace veltora::sample
