#pragma once
// The member fund check (membri.fond) of every member of a register at once, as a batch of
// statements needs it: the current year's journals are read once and each line is given to the
// members it belongs to (MemberAttribution, the member card's rule), instead of once per member.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/audit/member_fund_check.hpp"
#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/member_record.hpp"

namespace veltora::audit {

class MemberFundChecks {
public:
    MemberFundChecks(const std::vector<MemberRecord>& members, const std::filesystem::path& woc_dir,
                     const std::vector<ArchiveFolder>& archives);

    // Exactly check_member_fund(members[member], woc_dir, archives).
    std::optional<MemberFundCheck> of(std::size_t member) const;

private:
    struct Figures {
        Amount opening;  // BAZA.WOK's balance at the start of the year
        Amount found;    // BAZA.WOK's current balance
        Amount in;       // lines crediting 113…
        Amount out;      // lines debiting 113…
    };
    std::string current_year_;
    std::vector<std::filesystem::path> journals_read_;
    std::vector<Figures> figures_;  // by position in the register
};

}  // namespace veltora::audit
