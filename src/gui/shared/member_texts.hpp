#pragma once
// Texts derived from a member record for the member list and the summary tab.
#include <string>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/dataset.hpp"

namespace veltora::gui {

// Names longer than 22 bytes of UTF-8 are cut to at most 20 bytes, at a character boundary, plus "...".
std::string display_name(const std::string& name);
// "Ctr: 1203,1577", or "Fără credit" when the member has no contract in the index.
std::string contract_text(const ContractIndex& contracts, std::uint64_t record_index);
std::string identity_document_text(const MemberRecord& member);
// Street, then town and "Jud. county" unless the street already names them (case-insensitively).
std::string address_text(const MemberRecord& member);

struct LoanSums {
    Amount balance;   // sum of principal_balance
    Amount approved;  // sum of principal_initial
};
LoanSums loan_sums(const std::vector<LoanRecord>& loans);

}  // namespace veltora::gui
