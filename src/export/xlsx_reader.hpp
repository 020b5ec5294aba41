#pragma once
// Reads one sheet of an XLSX back as text, one line per row (cells joined by a space): enough
// for --verify to find the provenance lines of a workbook this program wrote, or one a
// spreadsheet program saved again (shared or inline strings).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// A workbook read from its bytes (which must outlive it): the zip's directory, the sheet names and
// the shared strings at open; a sheet is inflated only when it is asked for.
class XlsxWorkbook {
public:
    static ExportResult<XlsxWorkbook> open(std::string_view bytes);
    XlsxWorkbook(XlsxWorkbook&&) noexcept;
    ~XlsxWorkbook();

    bool has_sheet(std::string_view name) const;
    const std::vector<std::string>& sheet_names() const { return sheet_names_; }  // in workbook order
    // One line per row, cells joined by a space.
    ExportResult<std::string> sheet_text(std::string_view name) const;
    // Every cell that holds a value, in the order the sheet holds them.
    ExportResult<void> sheet_cells(std::string_view name, const std::function<void(const XlsxCell&)>& visit) const;

    struct Member;

private:
    explicit XlsxWorkbook(std::string_view bytes);
    ExportResult<std::string> sheet_xml(std::string_view name) const;

    std::string_view bytes_;
    std::map<std::string, Member, std::less<>> members_;
    std::vector<std::string> sheet_names_;  // in workbook order
    std::vector<std::string> shared_;
};

}  // namespace veltora
