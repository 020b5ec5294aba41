#include "export/provenance_source.hpp"

#include <fmt/format.h>

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/statement_output.hpp"
#include "export/xlsx_reader.hpp"
#include "export/xml_text.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

constexpr std::string_view kOpen = "<veltora:provenienta>";
constexpr std::string_view kClose = "</veltora:provenienta>";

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

ExportResult<std::string> provenance_text_of(const std::filesystem::path& file) {
    auto bytes = read_whole_file(file, kMaxExportBytes);
    const std::string shown = unicode::sanitize_utf8(platform::utf8_from_path(file));
    if (!bytes) return std::unexpected(ExportError{fmt::format("nu se poate citi {}: {}", shown, bytes.error().message())});
    const auto format = format_of_extension(file);
    if (format == OutputFormat::Xlsx) {
        auto sheet = xlsx_sheet_text(*bytes, "Proveniență");
        if (!sheet) return std::unexpected(ExportError{fmt::format("{}: {}", shown, sheet.error().message)});
        return *sheet;
    }
    if (format == OutputFormat::Pdf) {
        const auto open = bytes->find(kOpen);
        const auto close = bytes->find(kClose);
        if (open == std::string::npos || close == std::string::npos || close < open) {
            return std::unexpected(ExportError{fmt::format("{} nu conține un bloc de proveniență", shown)});
        }
        return xml_unescape(std::string_view(*bytes).substr(open + kOpen.size(), close - open - kOpen.size()));
    }
    return std::move(*bytes);
}

}  // namespace veltora
