#pragma once
// Every field of a member card or an account sheet as text, one row per line, so that two
// results can be compared whole and a difference shows where it is.
#include <string>

#include "analysis/member_card.hpp"
#include "analysis/searches.hpp"

namespace veltora::fixtures {

std::string card_text(const MemberCard& card);
std::string sheet_text(const LegacyResult<AccountSheet>& sheet);
std::string ledger_line_text(const LedgerLine& line);

}  // namespace veltora::fixtures
