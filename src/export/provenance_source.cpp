/*
 * Reads the provenance text back out of a finished output and computes the digest of that output's
 * own data. The format taken from the file's path decides the route: read_output loads the bytes,
 * then provenance_text_in and content_digest_in work on them without touching the disk again.
 * read_output_evidence joins both results, and output_named_by gives the digest alone for a file
 * that a sidecar names. provenance_xmp is the writing side for PDFs, and shares its tags with the
 * PDF branch of the reader. Failures come back as ExportError values.
 */
#include "export/provenance_source.hpp"

#include <fmt/format.h>

#include "config/legacy_places.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/csv_writer.hpp"
#include "export/output_digest.hpp"
#include "export/sha256.hpp"
#include "export/statement_output.hpp"
#include "export/xlsx_reader.hpp"
#include "export/xml_text.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

// provenance_xmp writes these tags and provenance_text_in searches for the same bytes, so the
// packet has to sit uncompressed in the PDF to be found.
constexpr std::string_view kOpen = "<veltora:provenienta>";
constexpr std::string_view kClose = "</veltora:provenienta>";

// Works in one pass over the input, so the ampersand of an entity it has just written is not
// escaped again. Since '<' never survives, provenance text that quotes the closing tag cannot end
// the block early.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Statements and exports are far below this; anything larger is not one of ours.
constexpr std::size_t kMaxExportBytes = 512u * 1024u * 1024u;

}  // namespace

std::string provenance_xmp(const std::string& provenance_text) {
    return fmt::format(
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:veltora=\"urn:veltora:provenance\">{}{}{}</rdf:Description>"
        "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>",
        kOpen, escape(provenance_text), kClose);
}

namespace {

// Error messages are one line of UTF-8, so a path holding a line break must not split them.
std::string shown_path(const std::filesystem::path& path) {
    return unicode::single_line_text(platform::utf8_from_path(path));
}

ExportResult<std::string> read_output(const std::filesystem::path& file) {
    auto bytes = read_whole_file(file, kMaxExportBytes);
    if (!bytes) {
        return std::unexpected(
            ExportError{fmt::format("nu se poate citi {}: {}", shown_path(file), bytes.error().message())});
    }
    return std::move(*bytes);
}

// The provenance text an output's bytes hold, by its format.
ExportResult<std::string> provenance_text_in(std::string bytes, std::optional<OutputFormat> format,
                                             const std::filesystem::path& file) {
    // An empty format compares unequal to both enumerators, so a file of unknown type falls
    // through to the last return.
    if (format == OutputFormat::Xlsx) {
        auto sheet = xlsx_sheet_text(bytes, "Proveniență");
        if (!sheet) return std::unexpected(ExportError{fmt::format("{}: {}", shown_path(file), sheet.error().message)});
        return *sheet;
    }
    if (format == OutputFormat::Pdf) {
        const auto open = bytes.find(kOpen);
        const auto close = bytes.find(kClose);
        // Without the order check, a closing tag ahead of the opening one would make the length
        // below wrap around to a huge unsigned value.
        if (open == std::string::npos || close == std::string::npos || close < open) {
            return std::unexpected(ExportError{fmt::format("{} nu conține un bloc de proveniență", shown_path(file))});
        }
        // With the opening tag (21 bytes) at 100 and the closing one at 150, the text starts at
        // 121 and is 150 - 100 - 21 = 29 bytes long.
        return xml_unescape(std::string_view(bytes).substr(open + kOpen.size(), close - open - kOpen.size()));
    }
    // A CSV also ends here and would give its data as the text, which is why read_output_evidence
    // asks for its sidecar instead.
    return bytes;
}

// The digest of an output's own data (output_digest.hpp), from its bytes.
ExportResult<std::string> content_digest_in(std::string_view bytes, OutputFormat format,
                                            const std::filesystem::path& file) {
    if (format == OutputFormat::Csv) return sha256_hex(bytes);
    // Whatever is neither CSV nor XLSX is treated as a PDF, so callers must rule out other formats
    // first.
    auto digest = format == OutputFormat::Xlsx ? xlsx_content_digest(bytes) : pdf_content_digest(bytes);
    if (!digest) return std::unexpected(ExportError{fmt::format("{}: {}", shown_path(file), digest.error().message)});
    return digest;
}

}  // namespace

ExportResult<std::string> provenance_text_of(const std::filesystem::path& file) {
    auto bytes = read_output(file);
    if (!bytes) return std::unexpected(bytes.error());
    return provenance_text_in(std::move(*bytes), format_of_extension(file), file);
}

ExportResult<OutputEvidence> read_output_evidence(const std::filesystem::path& file) {
    const auto format = format_of_extension(file);
    // A CSV has no room for provenance: the text comes from the sidecar, the digest from the CSV's
    // own bytes. Either file failing to read fails the whole call.
    if (format == OutputFormat::Csv) {
        auto text = provenance_text_of(provenance_sidecar_path(file));
        if (!text) return std::unexpected(text.error());
        auto bytes = read_output(file);
        if (!bytes) return std::unexpected(bytes.error());
        return OutputEvidence{std::move(*text), sha256_hex(*bytes)};
    }
    if (format != OutputFormat::Xlsx && format != OutputFormat::Pdf) {
        auto text = provenance_text_of(file);
        if (!text) return std::unexpected(text.error());
        return OutputEvidence{std::move(*text), std::nullopt};
    }
    // Read once: the provenance and the digest of the content come from the same bytes.
    auto bytes = read_output(file);
    if (!bytes) return std::unexpected(bytes.error());
    // The digest has to come first, because the next step moves the bytes away.
    auto digest = content_digest_in(*bytes, *format, file);
    if (!digest) return std::unexpected(digest.error());
    auto text = provenance_text_in(std::move(*bytes), format, file);
    if (!text) return std::unexpected(text.error());
    return OutputEvidence{std::move(*text), std::move(*digest)};
}

ExportResult<std::string> output_named_by(const std::filesystem::path& sidecar, std::string_view output_name) {
    const std::filesystem::path name = platform::path_from_utf8(output_name);
    // A bare name, so a crafted sidecar cannot have another file read.
    const bool bare = !output_name.empty() && name == name.filename() && output_name != "." && output_name != ".." &&
                      output_name.find_first_of("/\\") == std::string_view::npos;
    // XLSX is turned down along with unknown types, so the dereference of format further down is
    // reached with CSV or PDF only.
    const auto format = format_of_extension(name);
    if (!bare || !(format == OutputFormat::Csv || format == OutputFormat::Pdf) || legacy_file_name(name)) {
        return std::unexpected(
            ExportError{fmt::format("rezultatul numit în proveniență nu este un CSV sau PDF de lângă ea: {}",
                                    unicode::single_line_text(output_name))});
    }
    // The name is resolved against the sidecar's folder, not the working directory: "a/x.txt"
    // naming "y.csv" reads "a/y.csv".
    const std::filesystem::path output = sidecar.parent_path() / name;
    auto bytes = read_output(output);
    if (!bytes) return std::unexpected(bytes.error());
    return content_digest_in(*bytes, *format, output);
}

}  // namespace veltora
