#pragma once
// What the viewer writes when the operator asks: a table export (XLSX or CSV with its provenance)
// and the member statement (PDF, or built for the print preview). The requests are plain copies
// taken from the state, so the work — hashing every legacy file that contributed, then the atomic
// write — runs on a worker thread while the window stays responsive.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/csv_writer.hpp"
#include "export/database_export.hpp"
#include "export/export_table.hpp"
#include "export/export_target.hpp"
#include "export/provenance.hpp"
#include "export/statement.hpp"
#include "export/statement_output.hpp"
#include "export/statement_pdf.hpp"
#include "parsers/legacy_files.hpp"
#include "parsers/work_control.hpp"

namespace veltora::gui {

// What the save dialog was opened for.
enum class SavePurpose : std::uint8_t { TableExport = 0, StatementPdf = 1, ArchiveDatabase = 2 };

// The output under way (one at a time), for the footer's progress line.
enum class OutputKind : std::uint8_t { None = 0, TableExport, StatementPdf, Print, ArchiveDatabase };

struct TableExportRequest {
    ExportTable table;
    // Folders, period, filters, record counts and the archive files known from the state.
    ProvenanceRequest provenance;
    // Registers of the WOC directory the table came from; their paths (either spelling) are found
    // on the worker, through the legacy opener, and added to the provenance's files.
    std::vector<LegacyFileKind> woc_registers;
    std::filesystem::path target;
    OutputFormat format = OutputFormat::Xlsx;
    char separator = kDefaultCsvSeparator;
    LegacyPlaces places;
};

struct StatementPdfRequest {
    StatementRequest statement;
    std::filesystem::path target;
    LegacyPlaces places;
};

// The whole archive as one SQLite database (docs/database.md), with the audit's findings.
struct ArchiveDatabaseRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::vector<ArchiveFolder> archives;
    CnpPolicy cnp_policy = CnpPolicy::Full;
    std::filesystem::path target;
    LegacyPlaces places;
};

// The file written, or why nothing was (Romanian, for the footer).
using OutputOutcome = std::expected<std::filesystem::path, std::string>;

// Checks the target, hashes the files (progress in files), writes atomically. A cancel seen before
// the rename leaves nothing behind.
OutputOutcome write_table_export(const TableExportRequest& request, const WorkControl& control = {});

// Checks the target, builds the statement (hashing its files), draws it with `render` and writes
// it atomically.
OutputOutcome write_statement_pdf(const StatementPdfRequest& request, const StatementPdfRenderer& render,
                                  const WorkControl& control = {});

// Checks the target, runs the audit, then writes the database atomically (progress in files read).
OutputOutcome write_archive_database(const ArchiveDatabaseRequest& request, const WorkControl& control = {});

// The statement for the print preview, provenance included.
LegacyResult<Statement> build_print_statement(const StatementRequest& request, const WorkControl& control = {});

}  // namespace veltora::gui
