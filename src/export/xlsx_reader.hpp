#pragma once
// Reads one sheet of an XLSX back as text, one line per row (cells joined by a space): enough
// for --verify to find the provenance lines of a workbook this program wrote, or one a
// spreadsheet program saved again (shared or inline strings).
#include <string>
#include <string_view>

#include "export/export_error.hpp"

namespace veltora {

ExportResult<std::string> xlsx_sheet_text(std::string_view workbook_bytes, std::string_view sheet_name);

}  // namespace veltora
