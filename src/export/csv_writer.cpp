#include "export/csv_writer.hpp"

#include "config/whole_file.hpp"
#include "export/write_failure.hpp"

namespace veltora {
namespace {

void append_field(std::string& out, const std::string& field, char separator) {
    const bool quote = field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos;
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

void append_record(std::string& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        append_field(out, fields[i], separator);
    }
    out += "\r\n";
}

}  // namespace

std::string csv_bytes(const ExportTable& table, char separator) {
    std::string out = "\xEF\xBB\xBF";
    append_record(out, table.captions, separator);
    std::vector<std::string> fields;
    for (const auto& row : table.rows) {
        fields.clear();
        for (const auto& cell : row) fields.push_back(cell_text(cell));
        append_record(out, fields, separator);
    }
    return out;
}

std::filesystem::path provenance_sidecar_path(const std::filesystem::path& csv_path) {
    std::filesystem::path sidecar = csv_path;
    sidecar.replace_extension();
    sidecar += ".proveniență.txt";
    return sidecar;
}

ExportResult<void> write_csv_export(const std::filesystem::path& csv_target, const std::filesystem::path& sidecar_target,
                                    const ExportTable& table, const Provenance& provenance, char separator,
                                    const WorkControl& control) {
    const auto cancelled = [] { return std::unexpected(std::make_error_code(std::errc::operation_canceled)); };
    if (control.cancelled()) return std::unexpected(write_failure(csv_target, cancelled().error()));
    const std::string bytes = csv_bytes(table, separator);
    const std::string sidecar = provenance_text(provenance);
    // The sidecar is written last, so its look at the cancel flag is the last before the renames.
    const auto filler = [&](const std::string& content) {
        return [&content, &control, cancelled](int fd, const std::filesystem::path&) -> std::expected<void, std::error_code> {
            if (auto all = write_whole(fd, content); !all) return all;
            if (control.cancelled()) return cancelled();
            return {};
        };
    };
    const FileReplacement pair[] = {{csv_target, filler(bytes)}, {sidecar_target, filler(sidecar)}};
    if (auto written = replace_files_atomically_with(pair); !written) {
        return std::unexpected(write_failure(csv_target, written.error()));
    }
    return {};
}

}  // namespace veltora
