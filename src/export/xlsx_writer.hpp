#pragma once
// XLSX through libxlsxwriter: sheet "Date" with the table (amounts as numbers formatted 0.00,
// dates as real dates formatted dd.mm.yyyy, card and document numbers as numbers, the caption row
// bold and frozen, columns as wide as their contents) and sheet "Proveniență" with the provenance
// lines, one per row. Past the spreadsheet's row limit the data continues on "Date 2", "Date 3", ...
// with the caption row again, and the provenance sheet says so; each data sheet has an autofilter
// on its caption row.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "export/export_error.hpp"
#include "export/export_table.hpp"
#include "export/provenance.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

inline constexpr std::string_view kDataSheetName = "Date";

// A spreadsheet holds at most this many rows a sheet; past it the data goes on in "Date 2", ...
struct XlsxLimits {
    std::size_t max_sheet_rows = 1'048'576;  // caption row included
};

// Written atomically at a target already checked. A cancel seen while the rows are written (checked
// every few thousand rows, and once more before the rename) leaves the target as it was and no
// temporary file; the error is then ECANCELED.
ExportResult<void> write_xlsx_export(const std::filesystem::path& target, const ExportTable& table,
                                     const Provenance& provenance, const WorkControl& control = {},
                                     const XlsxLimits& limits = {});

// A sheet of a workbook: its name (at most 31 characters, none of []:*?/\) and its table.
struct NamedExportTable {
    std::string name;
    const ExportTable* table = nullptr;
};

// The same with one sheet per table, in their order (each continued on "<name> 2", ... past the row
// limit), then "Proveniență". The content digest covers every sheet but the provenance.
ExportResult<void> write_xlsx_workbook(const std::filesystem::path& target, std::span<const NamedExportTable> sheets,
                                       const Provenance& provenance, const WorkControl& control = {},
                                       const XlsxLimits& limits = {});

inline constexpr std::string_view kProvenanceSheetName = "Proveniență";

}  // namespace veltora
