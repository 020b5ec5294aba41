/*
 * Builds display strings from a member's record and contract index entry, and adds up a list of
 * loans. Each function works from its arguments alone and returns a new value, so there is no
 * shared state and no order of calls to keep. Name lengths are measured in UTF-8 bytes, not
 * characters, and address parts are compared in upper case.
 */
#include "gui/shared/member_texts.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "encoding/unicode.hpp"

namespace veltora::gui {
namespace {

constexpr std::size_t kLongestWholeName = 22;  // bytes
constexpr std::size_t kShortNameBytes = 20;

// UTF-8 continuation bytes have the bit form 10xxxxxx: 0x99 masked gives 0x80, while the lead byte
// 0xC8 gives 0xC0.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool street_names(const std::string& street_upper, const std::string& part) {
    return street_upper.find(unicode::to_upper(part)) != std::string::npos;
}

}  // namespace

std::string display_name(const std::string& name) {
    if (name.size() <= kLongestWholeName) return name;
    // Cut before the character that straddles byte 20, never inside it.
    std::size_t cut = kShortNameBytes;
    while (cut > 0 && is_continuation_byte(name[cut])) --cut;
    // With a two-byte character at bytes 19 and 20, the cut moves back to 19, so 19 bytes and the
    // dots remain.
    return fmt::format("{}...", name.substr(0, cut));
}

std::string contract_text(const ContractIndex& contracts, std::uint64_t record_index) {
    auto found = contracts.find(record_index);
    if (found == contracts.end()) return "Fără credit";
    return fmt::format("Ctr: {}", fmt::join(found->second, ","));
}

std::string identity_document_text(const MemberRecord& member) {
    if (member.id_number != 0) {
        // A number of 0 counts as not recorded. Shorter numbers are padded to six digits: 1234
        // prints as 001234.
        return fmt::format("{} nr. {:06}, emisă de {} la {}", member.id_series, member.id_number, member.id_issued_by,
                           member.id_issued_on);
    }
    if (!member.id_series.empty()) return fmt::format("{} (fără număr înregistrat)", member.id_series);
    return "-";
}

std::string address_text(const MemberRecord& member) {
    const std::string street_upper = unicode::to_upper(member.address_street);
    std::vector<std::string> parts{member.address_street};
    if (!member.address_town.empty() && !street_names(street_upper, member.address_town)) {
        parts.push_back(member.address_town);
    }
    // The county is compared with the street only, so a town of the same name does not hide it:
    // "Str. Unirii 5, Cluj, Jud. Cluj".
    if (!member.address_county.empty() && !street_names(street_upper, member.address_county)) {
        parts.push_back(fmt::format("Jud. {}", member.address_county));
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

LoanSums loan_sums(const std::vector<LoanRecord>& loans) {
    LoanSums sums;
    for (const LoanRecord& loan : loans) {
        sums.balance += loan.principal_balance;
        sums.approved += loan.principal_initial;
    }
    return sums;
}

}  // namespace veltora::gui
