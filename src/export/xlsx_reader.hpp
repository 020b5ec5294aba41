#pragma once
// Reads one sheet of an XLSX back as text, one line per row (cells joined by a space): enough
// for --verify to find the provenance lines of a workbook this program wrote, or one a
// spreadsheet program saved again (shared or inline strings).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "export/export_error.hpp"

namespace veltora {

ExportResult<std::string> xlsx_sheet_text(std::string_view workbook_bytes, std::string_view sheet_name);

// One cell that holds a value: 0-based row and column, and either a number's <v> text or a text.
struct XlsxCell {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    bool number = false;
    std::string value;
};
// Every such cell of the sheet, in the order the sheet holds them.
ExportResult<void> xlsx_sheet_cells(std::string_view workbook_bytes, std::string_view sheet_name,
                                    const std::function<void(const XlsxCell&)>& visit);

}  // namespace veltora
