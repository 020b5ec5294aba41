#pragma once
// A statement written in the format its target's extension names.
#include <filesystem>
#include <optional>
#include <string_view>

#include "config/whole_file.hpp"
#include "export/export_error.hpp"
#include "export/export_target.hpp"
#include "export/statement_pdf.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

enum class OutputFormat { Pdf, Xlsx, Csv };

// From ".pdf", ".xlsx", ".csv" (any case); none for any other extension.
std::optional<OutputFormat> format_of_extension(const std::filesystem::path& target);
// From "pdf", "xlsx", "csv" (any case).
std::optional<OutputFormat> format_named(std::string_view name);
std::string_view extension_of(OutputFormat format);  // ".pdf"

// Checks the target (and a CSV's sidecar) against the legacy places, then writes atomically.
// A PDF needs `render_pdf`; without one the refusal says this build has no PDF. A cancel seen
// before the file is renamed into place leaves the target as it was (ECANCELED).
ExportResult<void> write_statement(const std::filesystem::path& target, OutputFormat format, const Statement& statement,
                                   const LegacyPlaces& places, bool overwrite, const StatementPdfRenderer& render_pdf,
                                   char csv_separator, const WorkControl& control = {},
                                   FlushPolicy flush = FlushPolicy::EachFile);

// Checks only, before any work is done, so a refused target costs no hashing.
ExportResult<void> check_statement_target(const std::filesystem::path& target, OutputFormat format,
                                          const LegacyPlaces& places, bool overwrite);

inline constexpr std::string_view kNoPdfInThisBuild =
    "extrasul PDF nu este disponibil în această versiune (fără interfață grafică); folosiți .xlsx sau .csv";

}  // namespace veltora
