#include "export/csv_writer.hpp"

#include <algorithm>

#include "config/whole_file.hpp"
#include "export/sha256.hpp"
#include "export/write_failure.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

bool needs_quotes(std::string_view field, char separator) {
    return std::ranges::any_of(field,
                               [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

void append_field(std::string& out, const std::string& field, char separator) {
    const bool quote = needs_quotes(field, separator);
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A text a spreadsheet would take for a formula (or, after a tab or carriage return, for one):
// the usual defence is a leading apostrophe inside a quoted field, which spreadsheets show as
// text and do not evaluate. Typed cells (amounts, dates, numbers) are never texts here, so a
// negative amount stays a number. A lone "-" (the legacy files' "no date") is no formula.
bool spreadsheet_would_evaluate(std::string_view text) {
    return !text.empty() && text != "-" && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

void append_text_field(std::string& out, const std::string& text, char separator) {
    if (!spreadsheet_would_evaluate(text)) {
        append_field(out, text, separator);
        return;
    }
    out += "\"'";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_record(std::string& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // An empty cell still keeps its column: three empty fields give ";;" before the line end.
        if (i > 0) out += separator;
        append_field(out, fields[i], separator);
    }
    out += "\r\n";
}

}  // namespace

std::string csv_bytes(const ExportTable& table, char separator) {
    std::string out = "\xEF\xBB\xBF";
    append_record(out, table.captions, separator);
    for (const auto& row : table.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += separator;
            if (const auto* text = std::get_if<std::string>(&row[i])) {
                append_text_field(out, *text, separator);
            } else {
                append_field(out, cell_text(row[i]), separator);
            }
        }
        out += "\r\n";
    }
    return out;
}

std::filesystem::path provenance_sidecar_path(const std::filesystem::path& csv_path) {
    std::filesystem::path sidecar = csv_path;
    sidecar.replace_extension();
    sidecar += platform::path_from_utf8(".proveniență.txt");
    return sidecar;
}

ExportResult<void> write_csv_export(const std::filesystem::path& csv_target,
                                    const std::filesystem::path& sidecar_target, const ExportTable& table,
                                    const Provenance& provenance, char separator, const WorkControl& control,
                                    FlushPolicy flush) {
    const auto cancelled = [] { return std::unexpected(std::make_error_code(std::errc::operation_canceled)); };
    if (control.cancelled()) return std::unexpected(write_failure(csv_target, cancelled().error()));
    const std::string bytes = csv_bytes(table, separator);
    // The sidecar names its CSV and carries the digest of every byte of it.
    Provenance sealed = provenance;
    sealed.output_name = platform::utf8_from_path(csv_target.filename());
    sealed.content_sha256 = sha256_hex(bytes);
    const std::string sidecar = provenance_text(sealed);
    // The sidecar is written last, so its look at the cancel flag is the last before the renames.
    const auto filler = [&](const std::string& content) {
        return [&content, &control, cancelled](int fd,
                                               const std::filesystem::path&) -> std::expected<void, std::error_code> {
            if (auto all = write_whole(fd, content); !all) return all;
            if (control.cancelled()) return cancelled();
            return {};
        };
    };
    const FileReplacement pair[] = {{csv_target, filler(bytes)}, {sidecar_target, filler(sidecar)}};
    if (auto written = replace_files_atomically_with(pair, flush); !written) {
        return std::unexpected(write_failure(csv_target, written.error()));
    }
    return {};
}

}  // namespace veltora
