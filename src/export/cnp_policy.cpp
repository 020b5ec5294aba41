/*
 * Decides how a CNP is written and applies that to single texts or to whole table columns. Exactly
 * 13 ASCII digits count as a whole code, with no check of the control digit or date.
 */
#include "export/cnp_policy.hpp"

#include <algorithm>

#include "encoding/unicode.hpp"

namespace veltora {
namespace {

// Several bytes in UTF-8, hence a string and not a char.
constexpr std::string_view kMaskMark = "•";
constexpr std::size_t kCnpDigits = 13;
constexpr std::size_t kShownTail = 5;

bool whole_code(std::string_view text) {
    return text.size() == kCnpDigits && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CnpPolicy cnp_policy_for(CnpOutput output, std::optional<CnpPolicy> chosen) {
    if (chosen) return *chosen;
    switch (output) {
        case CnpOutput::MemberStatement:
        case CnpOutput::Database: return CnpPolicy::Full;
        case CnpOutput::TableExport:
        case CnpOutput::AuditOutput: return CnpPolicy::Masked;
    }
    // Reached only by a value outside the enumerators, which is then masked.
    return CnpPolicy::Masked;
}

std::string cnp_as_written(std::string_view cnp, CnpPolicy policy) {
    if (policy == CnpPolicy::Full || cnp.empty()) return std::string(cnp);
    std::string masked;
    if (whole_code(cnp)) {
        masked += cnp.front();
        // 13 - 1 - 5 gives seven marks, so the result keeps 13 characters.
        for (std::size_t i = 0; i < kCnpDigits - 1 - kShownTail; ++i) masked += kMaskMark;
        masked += cnp.substr(kCnpDigits - kShownTail);
        return masked;
    }
    // Counts code points, not bytes: "ă1" gives two marks although it takes three bytes.
    for (std::size_t i = 0; i < unicode::char_count(cnp); ++i) masked += kMaskMark;
    return masked;
}

std::string cnp_field_as_written(std::string_view text, CnpPolicy policy) {
    return whole_code(text) ? cnp_as_written(text, policy) : std::string(text);
}

// Changes the table in place, in each column with that exact caption; rows too short to reach it
// are skipped.
void write_cnp_columns(ExportTable& table, CnpPolicy policy) {
    if (policy == CnpPolicy::Full) return;
    for (std::size_t c = 0; c < table.captions.size(); ++c) {
        if (table.captions[c] != kCnpCaption) continue;
        for (auto& row : table.rows) {
            if (c >= row.size()) continue;
            if (const auto* number = std::get_if<std::uint64_t>(&row[c])) {
                // A number has no leading zeros, so one with fewer than 13 digits comes out as
                // marks only.
                row[c] = cnp_as_written(std::to_string(*number), policy);
            } else if (const auto* text = std::get_if<std::string>(&row[c])) {
                row[c] = cnp_as_written(*text, policy);
            }
        }
    }
}

std::optional<CnpPolicy> parse_cnp_policy(std::string_view text) {
    if (text == "full") return CnpPolicy::Full;
    if (text == "masked") return CnpPolicy::Masked;
    return std::nullopt;
}

std::string_view cnp_policy_name(CnpPolicy policy) { return policy == CnpPolicy::Full ? "full" : "masked"; }

std::string cnp_policy_text(CnpPolicy policy) {
    return policy == CnpPolicy::Full ? "întreg" : "mascat (prima cifră, șapte „•” și ultimele cinci cifre)";
}

}  // namespace veltora
