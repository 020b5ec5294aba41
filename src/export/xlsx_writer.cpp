#include "export/xlsx_writer.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/output_digest.hpp"
#include "export/write_failure.hpp"
#include "platform/error_codes.hpp"
#include "platform/utf8_path.hpp"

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
// stdio buffer of the rows' temporary file, bytes.
constexpr std::size_t kTemporaryFileBuffer = std::size_t{1} << 20;
// Past every error libxlsxwriter has: the operator cancelled the export.
constexpr lxw_error kCancelled = LXW_MAX_ERRNO;

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* date = nullptr;
};

// The text as a spreadsheet cell holds it: cut to kMaxCellBytes at a character boundary. Only a
// text that long is copied; `held` keeps the cut.
const char* fit_cell(const std::string& text, std::string& held) {
    if (text.size() <= kMaxCellBytes) return text.c_str();
    std::size_t cut = kMaxCellBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    held.assign(text, 0, cut);
    return held.c_str();
}

// The amount's cell value: the double nearest to its two-decimal text (what reading that text
// back gives), computed from the hundredths without the text. Hundredths below 2^53 are exact
// doubles, and one correctly rounded division by 100 lands on the nearest double to the decimal
// value. Anything else takes the text's way.
double amount_value(const Amount& amount) {
    constexpr Amount::Mantissa kExactLimit = Amount::Mantissa{1} << 53;
    if (amount.scale() <= 2) {
        const Amount::Mantissa cents = amount.mantissa() * (amount.scale() == 0   ? 100u
                                                            : amount.scale() == 1 ? 10u
                                                                                  : 1u);
        if (cents < kExactLimit) {
            const double value = static_cast<double>(static_cast<std::uint64_t>(cents)) / 100.0;
            return amount.negative() ? -value : value;
        }
    }
    return std::stod(amount.to_string());
}

// Days since 1899-12-30 of a Gregorian date (H. Hinnant's days_from_civil, shifted).
// That is the spreadsheet's serial date for every day from 1900-03-01 on; before it, the 1900
// system counts a 29 February 1900 that never was, and libxlsxwriter's own conversion is used.
std::optional<double> serial_date(const LegacyDate& date) {
    if (date.year < 1900 || (date.year == 1900 && date.month < 3)) return std::nullopt;
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int year_of_era = y - era * 400;
    const int month = date.month;
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    const int days_since_1970 = era * 146097 + day_of_era - 719468;
    constexpr int kSerialOf19700101 = 25569;
    return static_cast<double>(days_since_1970 + kSerialOf19700101);
}

// Writes one cell and feeds what the cell will hold to the digest of the sheet's content.
lxw_error write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ExportCell& cell, const Formats& formats,
                     std::string& held, XlsxCellDigest& digest, std::uint32_t sheet_index) {
    const auto text_cell = [&](const char* text, lxw_format* format) {
        digest.text(sheet_index, row, col, text);
        return worksheet_write_string(sheet, row, col, text, format);
    };
    const auto number_cell = [&](double value, lxw_format* format) {
        digest.number(sheet_index, row, col, value);
        return worksheet_write_number(sheet, row, col, value, format);
    };
    if (const auto* t = std::get_if<std::string>(&cell)) {
        return t->empty() ? LXW_NO_ERROR : text_cell(fit_cell(*t, held), nullptr);
    }
    if (const auto* a = std::get_if<Amount>(&cell)) {
        if (a->overflowed()) return text_cell(a->to_string().c_str(), nullptr);
        return number_cell(amount_value(*a), formats.amount);
    }
    if (const auto* d = std::get_if<LegacyDate>(&cell)) {
        if (const auto serial = serial_date(*d)) return number_cell(*serial, formats.date);
        lxw_datetime when{.year = d->year, .month = d->month, .day = d->day, .hour = 0, .min = 0, .sec = 0};
        return number_cell(lxw_datetime_to_excel_datetime(&when), formats.date);
    }
    if (const auto* n = std::get_if<std::uint64_t>(&cell)) return number_cell(static_cast<double>(*n), nullptr);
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

// "Date", "Date 2", ...: the table's sheet and those it continues on; a long name is cut (at a
// character boundary) so the number still fits in a sheet name's 31 characters.
std::string continued_sheet_name(std::string_view base, std::size_t part) {
    if (part == 0) return std::string(base);
    const std::string suffix = fmt::format(" {}", part + 1);
    std::string name = unicode::first_chars(base, 31 - suffix.size());
    return name + suffix;
}

// A sheet of the data with the caption row (bold, frozen, with an autofilter) and its columns sized.
lxw_worksheet* add_data_sheet(lxw_workbook* book, const std::string& name, std::size_t index, const ExportTable& table,
                              const Formats& formats, std::vector<char>& buffer, XlsxCellDigest& digest,
                              lxw_error& error) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) {
        error = LXW_ERROR_MEMORY_MALLOC_FAILED;
        return nullptr;
    }
    // In constant-memory mode every row goes to this temporary file through stdio, and the file is
    // read back whole when the workbook closes. stdio's 4 KiB default makes that some 10,000 write
    // and as many read calls for 100,000 rows; a larger buffer, set before the first byte, makes
    // them a few dozen. Each sheet has a buffer of its own, which outlives its file (closed by
    // workbook_close, before we return).
    if (sheet->optimize_tmpfile != nullptr) std::setvbuf(sheet->optimize_tmpfile, buffer.data(), _IOFBF, buffer.size());
    for (std::size_t c = 0; c < table.captions.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(sheet, col, col, column_width(table, c), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    std::string held;
    for (std::size_t c = 0; c < table.captions.size(); ++c) {
        const char* caption = fit_cell(table.captions[c], held);
        digest.text(static_cast<std::uint32_t>(index), 0, static_cast<std::uint32_t>(c), caption);
        if (auto e = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), caption, formats.header);
            e != LXW_NO_ERROR) {
            error = e;
            return nullptr;
        }
    }
    return sheet;
}

// The rows over as many sheets as the spreadsheet's row limit asks, the caption row on each;
// `sheets` counts the workbook's data sheets (the digest's sheet number), `parts` this table's.
lxw_error write_data_sheets(lxw_workbook* book, std::string_view name, const ExportTable& table, const Formats& formats,
                            const WorkControl& control, std::deque<std::vector<char>>& buffers, XlsxCellDigest& digest,
                            const XlsxLimits& limits, std::size_t& sheets, std::size_t& parts) {
    const std::size_t rows_per_sheet = std::max<std::size_t>(limits.max_sheet_rows, 2) - 1;  // below the captions
    const std::size_t last_column = table.captions.empty() ? 0 : table.captions.size() - 1;
    std::string held;
    parts = 0;
    for (std::size_t first = 0; parts == 0 || first < table.rows.size(); first += rows_per_sheet) {
        const std::size_t index = sheets++;
        lxw_error error = LXW_NO_ERROR;
        buffers.emplace_back(kTemporaryFileBuffer);
        lxw_worksheet* sheet = add_data_sheet(book, continued_sheet_name(name, parts++), index, table, formats,
                                              buffers.back(), digest, error);
        if (sheet == nullptr) return error;
        const std::size_t end = std::min(table.rows.size(), first + rows_per_sheet);
        for (std::size_t r = first; r < end; ++r) {
            if (r % kRowsPerCancelCheck == 0 && control.cancelled()) return kCancelled;
            const auto row = static_cast<lxw_row_t>(r - first + 1);
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                if (auto e = write_cell(sheet, row, static_cast<lxw_col_t>(c), table.rows[r][c], formats, held, digest,
                                        static_cast<std::uint32_t>(index));
                    e != LXW_NO_ERROR) {
                    return e;
                }
            }
        }
        if (!table.captions.empty()) {
            worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(end - first), static_cast<lxw_col_t>(last_column));
        }
    }
    return LXW_NO_ERROR;
}

lxw_error write_provenance_sheet(lxw_workbook* book, const Provenance& provenance, const Formats& formats) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, std::string(kProvenanceSheetName).c_str());
    if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    worksheet_set_column(sheet, 0, 0, 100, nullptr);
    const auto lines = provenance_lines(provenance);
    std::string held;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (auto e = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 0, fit_cell(lines[r], held),
                                            r == 0 ? formats.header : nullptr);
            e != LXW_NO_ERROR) {
            return e;
        }
    }
    return LXW_NO_ERROR;
}

// libxlsxwriter's own failures, named: its error numbers as a category of their own.
class XlsxErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "libxlsxwriter"; }
    std::string message(int code) const override {
        switch (static_cast<lxw_error>(code)) {
            case LXW_ERROR_CREATING_TMPFILE: return "fișierul temporar al foii nu a putut fi creat";
            case LXW_ERROR_READING_TMPFILE: return "fișierul temporar al foii nu a putut fi citit";
            case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return "tabelul depășește rândurile sau coloanele unei foi";
            case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "un text depășește lungimea unei celule";
            default: return fmt::format("libxlsxwriter: {}", lxw_strerror(static_cast<lxw_error>(code)));
        }
    }
};

// A failed file creation or write is most often a full disk or a refused permission, which errno
// still holds; otherwise libxlsxwriter's own reason.
std::error_code error_of(lxw_error error) {
    static const XlsxErrorCategory category;
    if (error == kCancelled) return std::make_error_code(std::errc::operation_canceled);
    if (errno != 0) return platform::errno_error(errno);
    return error == LXW_ERROR_MEMORY_MALLOC_FAILED ? std::make_error_code(std::errc::not_enough_memory)
                                                   : std::error_code(static_cast<int>(error), category);
}

}  // namespace

ExportResult<void> write_xlsx_export(const std::filesystem::path& target, const ExportTable& table,
                                     const Provenance& provenance, const WorkControl& control,
                                     const XlsxLimits& limits) {
    const NamedExportTable sheet{std::string(kDataSheetName), &table};
    return write_xlsx_workbook(target, std::span(&sheet, 1), provenance, control, limits);
}

ExportResult<void> write_xlsx_workbook(const std::filesystem::path& target, std::span<const NamedExportTable> sheets,
                                       const Provenance& provenance, const WorkControl& control,
                                       const XlsxLimits& limits) {
    auto written = replace_file_atomically_with(
        target, [&](int, const std::filesystem::path& temporary) -> std::expected<void, std::error_code> {
            // Constant memory: each row goes to disk as it is written, so 100 000 rows never sit in memory
            // (strings are then stored inline, which every reader accepts).
            lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_FALSE};
            // One buffer per sheet (each sheet has its own temporary file, all open until the workbook
            // closes); declared before the workbook: they outlive it.
            std::deque<std::vector<char>> buffers;
            lxw_workbook* book = workbook_new_opt(platform::utf8_from_path(temporary).c_str(), &options);
            if (book == nullptr) return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
            Formats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
            format_set_bold(formats.header);
            format_set_num_format(formats.amount, "0.00");
            format_set_num_format(formats.date, "dd.mm.yyyy");
            XlsxCellDigest digest;
            Provenance sealed = provenance;
            std::size_t data_sheets = 0;
            lxw_error error = LXW_NO_ERROR;
            for (const NamedExportTable& named : sheets) {
                std::size_t parts = 0;
                error = write_data_sheets(book, named.name, *named.table, formats, control, buffers, digest, limits,
                                          data_sheets, parts);
                if (error != LXW_NO_ERROR) break;
                if (parts > 1) {
                    sealed.filters.emplace_back(
                        "foi de date",
                        fmt::format("{} foi („{}” … „{}”), câte cel mult {} rânduri sub rândul de titluri", parts,
                                    named.name, continued_sheet_name(named.name, parts - 1),
                                    limits.max_sheet_rows - 1));
                }
            }
            sealed.output_name = platform::utf8_from_path(target.filename());
            sealed.content_sha256 = digest.finish();
            if (error == LXW_NO_ERROR) error = write_provenance_sheet(book, sealed, formats);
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
