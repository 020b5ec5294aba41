#pragma once
// How a personal numeric code (CNP) is written to any output. Data minimisation: table exports and
// audit outputs show it masked unless the operator asks for it whole; a member's own statement and
// the database (a migration needs it) have it whole unless the operator asks for it masked. The
// screen is not an output: it keeps showing the whole code. Every output's provenance says which
// policy wrote it.
#include <optional>
#include <string>
#include <string_view>

#include "export/export_table.hpp"

namespace veltora {

enum class CnpPolicy { Full, Masked };

enum class CnpOutput { MemberStatement, Database, TableExport, AuditOutput };

// The output's own default, or the operator's choice (--cnp, the viewer's tick) when there is one.
CnpPolicy cnp_policy_for(CnpOutput output, std::optional<CnpPolicy> chosen);

// The code as the policy writes it. Masked: the first digit, seven "•" and the last five digits
// ("1•••••••23456"); an empty code stays empty; any other text than 13 digits is all "•"
// (one per character), so no masked output ever shows part of a malformed code.
std::string cnp_as_written(std::string_view cnp, CnpPolicy policy);

// A text that is a whole code (13 digits) written by the policy; any other text as it is. For
// outputs whose cells may hold a code among other values (the audit's findings).
std::string cnp_field_as_written(std::string_view text, CnpPolicy policy);

// Every cell of the columns captioned "CNP" written by the policy (a code typed as a number cell
// becomes text when masked). For the tables that leave the program as they are shown.
inline constexpr std::string_view kCnpCaption = "CNP";
void write_cnp_columns(ExportTable& table, CnpPolicy policy);

// "full" or "masked", as --cnp takes it.
std::optional<CnpPolicy> parse_cnp_policy(std::string_view text);
std::string_view cnp_policy_name(CnpPolicy policy);  // "full", "masked"

// The provenance's line: caption and Romanian value.
inline constexpr std::string_view kCnpPolicyCaption = "CNP";
std::string cnp_policy_text(CnpPolicy policy);

}  // namespace veltora
