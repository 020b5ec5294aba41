#include "export/xlsx_writer.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/write_failure.hpp"

namespace veltora {
namespace {

// Rows looked at to size a column: enough to see its usual width, cheap on 100 000 rows.
constexpr std::size_t kWidthSampleRows = 2000;
constexpr double kMinColumnWidth = 8;   // characters
constexpr double kMaxColumnWidth = 60;  // characters
// A cell of a spreadsheet holds at most this many bytes of text (libxlsxwriter refuses more).
constexpr std::size_t kMaxCellBytes = 32767;
// Rows written between two looks at the cancel flag.
constexpr std::size_t kRowsPerCancelCheck = 4096;
// Past every error libxlsxwriter has: the operator cancelled the export.
constexpr lxw_error kCancelled = LXW_MAX_ERRNO;

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* date = nullptr;
};

std::string fit_cell(const std::string& text) {
    if (text.size() <= kMaxCellBytes) return text;
    std::size_t cut = kMaxCellBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return text.substr(0, cut);
}

lxw_error write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ExportCell& cell,
                     const Formats& formats) {
    if (const auto* t = std::get_if<std::string>(&cell)) {
        return t->empty() ? LXW_NO_ERROR : worksheet_write_string(sheet, row, col, fit_cell(*t).c_str(), nullptr);
    }
    if (const auto* a = std::get_if<Amount>(&cell)) {
        if (a->overflowed()) return worksheet_write_string(sheet, row, col, a->to_string().c_str(), nullptr);
        return worksheet_write_number(sheet, row, col, std::stod(a->to_string()), formats.amount);
    }
    if (const auto* d = std::get_if<LegacyDate>(&cell)) {
        lxw_datetime when{.year = d->year, .month = d->month, .day = d->day, .hour = 0, .min = 0, .sec = 0};
        return worksheet_write_datetime(sheet, row, col, &when, formats.date);
    }
    if (const auto* n = std::get_if<std::uint64_t>(&cell)) {
        return worksheet_write_number(sheet, row, col, static_cast<double>(*n), nullptr);
    }
    return LXW_NO_ERROR;
}

double column_width(const ExportTable& table, std::size_t column) {
    std::size_t widest = unicode::char_count(table.captions[column]);
    const std::size_t rows = std::min(table.rows.size(), kWidthSampleRows);
    for (std::size_t r = 0; r < rows; ++r) {
        if (column < table.rows[r].size()) {
            widest = std::max(widest, unicode::char_count(cell_text(table.rows[r][column])));
        }
    }
    return std::clamp(static_cast<double>(widest) + 2, kMinColumnWidth, kMaxColumnWidth);
}

lxw_error write_data_sheet(lxw_workbook* book, const ExportTable& table, const Formats& formats,
                           const WorkControl& control) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Date");
    if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (std::size_t c = 0; c < table.captions.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(sheet, col, col, column_width(table, c), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (std::size_t c = 0; c < table.captions.size(); ++c) {
        if (auto e = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), fit_cell(table.captions[c]).c_str(),
                                            formats.header);
            e != LXW_NO_ERROR) {
            return e;
        }
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r % kRowsPerCancelCheck == 0 && control.cancelled()) return kCancelled;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            if (auto e = write_cell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), table.rows[r][c],
                                    formats);
                e != LXW_NO_ERROR) {
                return e;
            }
        }
    }
    return LXW_NO_ERROR;
}

lxw_error write_provenance_sheet(lxw_workbook* book, const Provenance& provenance, const Formats& formats) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Proveniență");
    if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    worksheet_set_column(sheet, 0, 0, 100, nullptr);
    const auto lines = provenance_lines(provenance);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (auto e = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 0, fit_cell(lines[r]).c_str(),
                                            r == 0 ? formats.header : nullptr);
            e != LXW_NO_ERROR) {
            return e;
        }
    }
    return LXW_NO_ERROR;
}

// libxlsxwriter says how it failed, not which system error: a failed file creation or write is
// most often a full disk or a refused permission, which errno still holds.
std::error_code error_of(lxw_error error) {
    if (error == kCancelled) return std::make_error_code(std::errc::operation_canceled);
    if (errno != 0) return {errno, std::system_category()};
    return error == LXW_ERROR_MEMORY_MALLOC_FAILED ? std::make_error_code(std::errc::not_enough_memory)
                                                   : std::make_error_code(std::errc::io_error);
}

}  // namespace

ExportResult<void> write_xlsx_export(const std::filesystem::path& target, const ExportTable& table,
                                     const Provenance& provenance, const WorkControl& control) {
    auto written = replace_file_atomically_with(target, [&](int, const std::filesystem::path& temporary)
                                                            -> std::expected<void, std::error_code> {
        // Constant memory: each row goes to disk as it is written, so 100 000 rows never sit in memory
        // (strings are then stored inline, which every reader accepts).
        lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_FALSE};
        lxw_workbook* book = workbook_new_opt(temporary.c_str(), &options);
        if (book == nullptr) return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
        Formats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
        format_set_bold(formats.header);
        format_set_num_format(formats.amount, "0.00");
        format_set_num_format(formats.date, "dd.mm.yyyy");
        lxw_error error = write_data_sheet(book, table, formats, control);
        if (error == LXW_NO_ERROR) error = write_provenance_sheet(book, provenance, formats);
        errno = 0;
        const lxw_error closed = workbook_close(book);  // frees the workbook whatever happened
        if (error != LXW_NO_ERROR) return std::unexpected(error_of(error));
        if (closed != LXW_NO_ERROR) return std::unexpected(error_of(closed));
        if (control.cancelled()) return std::unexpected(error_of(kCancelled));
        return {};
    });
    if (!written) return std::unexpected(write_failure(target, written.error()));
    return {};
}

}  // namespace veltora
