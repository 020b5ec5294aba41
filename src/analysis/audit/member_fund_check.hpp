#pragma once
// The member fund check (membri.fond) for one member, as a statement needs it: the fund balance at
// the start of the year plus the current year's deposits minus its withdrawals, by the member
// card's rule, against the balance BAZA.WOK holds.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/member_record.hpp"

namespace veltora::audit {

struct MemberFundCheck {
    std::string current_year;
    Amount expected;    // opening + deposits - withdrawals
    Amount found;       // BAZA.WOK's current balance
    Amount difference;  // found - expected
    std::vector<std::filesystem::path> journals_read;
};

// The check's figures for `member`; none when the year has no journal to compare with.
std::optional<MemberFundCheck> check_member_fund(const MemberRecord& member, const std::filesystem::path& woc_dir,
                                                 const std::vector<ArchiveFolder>& archives);

}  // namespace veltora::audit
