#pragma once
// What the audit checks answer: per check a stable identifier, a Romanian title, the sentence
// saying what it compared, a status and its findings, each finding pointing at the files and
// records it comes from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/skipped_source.hpp"

namespace veltora::audit {

// A figure of a finding: nothing, a text (a number range, a date), money, or a count.
using AuditValue = std::variant<std::monostate, std::string, Amount, std::uint64_t>;

// One record of one file ("2021/07/ACTE.WOK" relative to the archive root, record 12); no
// record index when the finding concerns the whole file.
struct RecordRef {
    std::string file;
    std::optional<std::uint64_t> record;
};

struct AuditFinding {
    std::string kind;  // what was found: "sold final", "numere lipsă", "CNP invalid", ...
    std::string key;   // member card, account, document number, desk, year
    std::vector<RecordRef> places;
    AuditValue expected;
    AuditValue found;
    AuditValue difference;            // found - expected for money; a count or empty otherwise
    std::vector<AuditValue> figures;  // a summary row's figures, under AuditCheck::figure_captions
};

enum class CheckStatus {
    Clean,        // "în regulă"
    Differences,  // "N abateri"
    Unavailable,  // "nu se poate verifica: ..."
    Summary,      // the summary by key: figures, not a verdict
};

struct AuditCheck {
    std::string id;        // stable: "plan.rulaj", "documente.numere", ...
    std::string title;     // Romanian
    std::string compares;  // one sentence: what was compared, plainly
    CheckStatus status = CheckStatus::Clean;
    std::string unavailable_reason;
    std::vector<AuditFinding> findings;        // for the summary: its rows
    std::vector<std::string> figure_captions;  // the summary's figure columns
};

// "în regulă", "3 abateri", "1 abatere", "nu se poate verifica: CONTURI.WOK lipsește", "12 rânduri".
std::string status_text(const AuditCheck& check);

// A value as the console and CSV write it: money with two decimals, counts in decimal.
std::string value_text(const AuditValue& value);

// "2021/07/ACTE.WOK#12, 2021/06/ACTE.WOK#3"
std::string places_text(const std::vector<RecordRef>& places);

struct AuditReport {
    std::vector<AuditCheck> checks;                 // in the order of their numbers
    std::string current_year;                       // the year whose chart and balances were compared
    std::vector<std::filesystem::path> files_read;  // every legacy file that contributed, read order
    std::vector<SkippedSource> skipped;             // what could not be read
};

// Verdict over every check but the summary.
bool any_differences(const AuditReport& report);
bool any_unavailable(const AuditReport& report);

}  // namespace veltora::audit
