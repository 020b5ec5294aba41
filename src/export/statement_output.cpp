/*
 * Picks an output format from a name or an extension and writes a statement in it. Both
 * check_statement_target and write_statement put the target through export_write_target: the first
 * lets a caller refuse early, the second repeats the test and writes to the path it returns. PDF
 * and CSV keep their provenance in a sidecar beside the output, so that path is tested too, while
 * a workbook receives the provenance itself. For a PDF the order is fixed: draw, seal, digest,
 * provenance text, then both files replaced in one call.
 */
#include "export/statement_output.hpp"

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/csv_writer.hpp"
#include "export/output_digest.hpp"
#include "export/provenance.hpp"
#include "export/write_failure.hpp"
#include "export/xlsx_writer.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {

// The name is lowercased and compared whole, without a dot: "XLSX" gives Xlsx, ".xlsx" gives none.
std::optional<OutputFormat> format_named(std::string_view name) {
    const std::string lower = unicode::to_lower(unicode::sanitize_utf8(name));
    if (lower == "pdf") return OutputFormat::Pdf;
    if (lower == "xlsx") return OutputFormat::Xlsx;
    if (lower == "csv") return OutputFormat::Csv;
    return std::nullopt;
}

std::optional<OutputFormat> format_of_extension(const std::filesystem::path& target) {
    const std::string extension = platform::utf8_from_path(target.extension());
    // A file named "report." has the extension "." and a name without a dot has an empty one;
    // neither leaves a format name after the dot. ".csv" goes on as "csv".
    if (extension.size() < 2) return std::nullopt;
    return format_named(std::string_view(extension).substr(1));
}

std::string_view extension_of(OutputFormat format) {
    switch (format) {
        case OutputFormat::Pdf: return ".pdf";
        case OutputFormat::Xlsx: return ".xlsx";
        case OutputFormat::Csv: return ".csv";
    }
    return ".pdf";
}

ExportResult<void> check_statement_target(const std::filesystem::path& target, OutputFormat format,
                                          const LegacyPlaces& places, bool overwrite) {
    if (auto checked = export_write_target(target, places, overwrite); !checked)
        return std::unexpected(checked.error());
    // A workbook has no sidecar, its provenance being a sheet inside it, so only these two formats
    // need a second writable path.
    if (format == OutputFormat::Csv || format == OutputFormat::Pdf) {
        if (auto checked = export_write_target(provenance_sidecar_path(target), places, overwrite); !checked) {
            return std::unexpected(checked.error());
        }
    }
    return {};
}

ExportResult<void> write_statement(const std::filesystem::path& target, OutputFormat format, const Statement& statement,
                                   const LegacyPlaces& places, bool overwrite, const StatementPdfRenderer& render_pdf,
                                   char csv_separator, const WorkControl& control, FlushPolicy flush) {
    auto resolved = export_write_target(target, places, overwrite);
    if (!resolved) return std::unexpected(resolved.error());
    switch (format) {
        case OutputFormat::Pdf: {
            // Calling an empty std::function would throw, so a missing renderer is refused here,
            // before either file is written.
            if (!render_pdf) return std::unexpected(ExportError{std::string(kNoPdfInThisBuild)});
            auto pdf = render_pdf(statement);
            if (!pdf) return std::unexpected(ExportError{pdf.error()});
            auto sealed = seal_pdf(std::move(*pdf));
            if (!sealed) return std::unexpected(sealed.error());
            // The full provenance beside the PDF, naming it and its digest, replaced together with it.
            auto sidecar = export_write_target(provenance_sidecar_path(target), places, overwrite);
            if (!sidecar) return std::unexpected(sidecar.error());
            // Taken after sealing, from the same bytes the filler below writes, so the sidecar
            // describes the PDF as it lies on disk.
            auto digest = pdf_content_digest(*sealed);
            if (!digest) return std::unexpected(digest.error());
            Provenance named = statement.provenance;
            named.output_name = platform::utf8_from_path(target.filename());
            named.content_sha256 = *digest;
            const std::string sidecar_text = provenance_text(named);
            // Each filler holds its text by reference: sealed and sidecar_text must live until
            // replace_files_atomically_with returns, and a temporary passed here would dangle.
            const auto filler = [&](const std::string& content) {
                return
                    [&content, &control](int fd, const std::filesystem::path&) -> std::expected<void, std::error_code> {
                        if (auto all = write_whole(fd, content); !all) return all;
                        // Read after the bytes are written but before the filler reports success,
                        // so a cancel makes the replacement fail.
                        if (control.cancelled())
                            return std::unexpected(std::make_error_code(std::errc::operation_canceled));
                        return {};
                    };
            };
            const FileReplacement pair[] = {{*resolved, filler(*sealed)}, {*sidecar, filler(sidecar_text)}};
            // The message names the PDF even when the sidecar was the file that failed.
            if (auto written = replace_files_atomically_with(pair, flush); !written) {
                return std::unexpected(write_failure(target, written.error()));
            }
            return {};
        }
        case OutputFormat::Xlsx:
            // A workbook is flushed on its own: XLSX batches are rare and each workbook is large.
            return write_xlsx_export(*resolved, statement_table(statement), statement.provenance, control);
        case OutputFormat::Csv: {
            auto sidecar = export_write_target(provenance_sidecar_path(target), places, overwrite);
            if (!sidecar) return std::unexpected(sidecar.error());
            return write_csv_export(*resolved, *sidecar, statement_table(statement), statement.provenance,
                                    csv_separator, control, flush);
        }
    }
    return {};
}

}  // namespace veltora
