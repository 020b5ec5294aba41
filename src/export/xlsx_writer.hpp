#pragma once
// XLSX through libxlsxwriter: sheet "Date" with the table (amounts as numbers formatted 0.00,
// dates as real dates formatted dd.mm.yyyy, card and document numbers as numbers, the caption row
// bold and frozen, columns as wide as their contents) and sheet "Proveniență" with the provenance
// lines, one per row.
#include <filesystem>
#include <span>
#include <string>

#include "export/export_error.hpp"
#include "export/export_table.hpp"
#include "export/provenance.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

// Written atomically at a target already checked. A cancel seen while the rows are written (checked
// every few thousand rows, and once more before the rename) leaves the target as it was and no
// temporary file; the error is then ECANCELED.
ExportResult<void> write_xlsx_export(const std::filesystem::path& target, const ExportTable& table,
                                     const Provenance& provenance, const WorkControl& control = {});

// A sheet of a workbook: its name (at most 31 characters, none of []:*?/\) and its table.
struct NamedExportTable {
    std::string name;
    const ExportTable* table = nullptr;
};

// The same with one sheet per table, in their order, then "Proveniență".
ExportResult<void> write_xlsx_workbook(const std::filesystem::path& target, std::span<const NamedExportTable> sheets,
                                       const Provenance& provenance, const WorkControl& control = {});

}  // namespace veltora
