#pragma once
// The whole archive as one SQLite database: one table per record type over every archive folder
// and the WOC directory, every file read with its SHA-256 and what was skipped, control totals, the
// audit's findings, the schema documented inside (docs/database.md), and views for the everyday
// answers. Built in a temporary file beside the target and renamed into place, so the target is
// either the old file or the complete new one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis/audit/audit_report.hpp"
#include "export/cnp_policy.hpp"
#include "export/export_error.hpp"
#include "export/export_target.hpp"
#include "export/provenance.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct DatabaseExportRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::vector<ArchiveFolder> archives;  // discovered from the WOC directory's archive root
    CnpPolicy cnp_policy = CnpPolicy::Full;
    const audit::AuditReport* audit = nullptr;  // its checks and findings; none: the tables stay empty
};

struct DatabaseExportSummary {
    std::map<std::string, std::uint64_t> rows;  // per record table
    std::uint64_t files = 0;                    // legacy files listed in `files`
    std::uint64_t files_refused = 0;            // of them, read not at all
    std::uint64_t records_skipped = 0;
    Provenance provenance;  // also in meta.provenance
};

// The legacy files a database export reads, in the order it reads them: the WOC directory's
// first, then each archive folder's.
std::vector<std::filesystem::path> database_source_files(const DatabaseExportRequest& request);

// Writes the database at `target` (checked by export_write_target first). Progress is reported in
// files done of files total. A cancel is seen between files and every few thousand rows: the
// target is then as it was, no temporary file remains, and the error is ECANCELED.
ExportResult<DatabaseExportSummary> write_database_export(const std::filesystem::path& target,
                                                          const DatabaseExportRequest& request,
                                                          const LegacyPlaces& places, bool overwrite,
                                                          std::chrono::system_clock::time_point now,
                                                          const WorkControl& control = {});

// What a database's `files` table claims, for --verify: the archive root from `meta` and every
// file that was hashed.
// What a database claims of its sources: the archive root and every file of its `files` table.
struct DatabaseClaim {
    std::filesystem::path archive_root;
    std::vector<ClaimedFile> files;
};
ExportResult<DatabaseClaim> database_provenance_claim(const std::filesystem::path& database);

}  // namespace veltora
