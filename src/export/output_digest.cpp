/*
 * Computes the SHA-256 that ties an XLSX or PDF output to its own data, both when it is written
 * and when it is read back. Cells fed to XlsxCellDigest and cells read by xlsx_content_digest pass
 * through the same feed_cell records, with numbers reduced to one key, so equal data gives equal
 * bytes to hash. For a PDF, seal_pdf hashes the file while the placeholder is in it, then writes
 * the digest over the placeholder; pdf_content_digest puts the placeholder back before hashing.
 * The recomputed digests are returned without being compared with a claimed one.
 */
#include "export/output_digest.hpp"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "export/xlsx_reader.hpp"
#include "export/xlsx_writer.hpp"

namespace veltora {
namespace {

constexpr std::string_view kContentLabel = "SHA-256 conținut: ";
constexpr std::string_view kMetadataOpen = "<veltora:provenienta>";
constexpr std::string_view kMetadataClose = "</veltora:provenienta>";

// Cells are fed as "sheet,row,column,kind,value" records; the record separator keeps any value apart.
void feed_cell(Sha256& hash, std::uint32_t sheet, std::uint32_t row, std::uint32_t column, char kind,
               std::string_view value) {
    // The number 1.5 at sheet 0, row 2, column 1 is hashed as "0,2,1,n,1.5" followed by the
    // separator byte.
    hash.update(fmt::format("{},{},{},{},", sheet, row, column, kind));
    hash.update(value);
    hash.update(std::string_view("\x1E", 1));
}

std::string shortest(double value) {
    std::array<char, 64> buffer{};
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

// Where the digest's 64 digits sit inside the provenance metadata; npos unless exactly once.
std::size_t digest_position(std::string_view pdf) {
    const std::size_t open = pdf.find(kMetadataOpen);
    const std::size_t close = pdf.find(kMetadataClose);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::string_view::npos;
    const std::string_view metadata = pdf.substr(open, close - open);
    const std::size_t label = metadata.find(kContentLabel);
    // The second search starts one byte past the first hit; a repeated label makes the place
    // ambiguous, so it is refused.
    if (label == std::string_view::npos || metadata.find(kContentLabel, label + 1) != std::string_view::npos) {
        return std::string_view::npos;
    }
    const std::size_t at = open + label + kContentLabel.size();
    // The offset is in bytes from the start of the PDF, and the digits must end before the closing
    // tag, so a value cut short is not taken for a digest.
    return at + kDigestPlaceholder.size() <= close ? at : std::string_view::npos;
}

}  // namespace

void XlsxCellDigest::text(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, std::string_view value) {
    feed_cell(hash_, sheet, row, column, 's', value);
}

void XlsxCellDigest::number(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, double value) {
    feed_cell(hash_, sheet, row, column, 'n', xlsx_number_key(value));
}

std::string xlsx_number_key(double value) {
    std::array<char, 64> buffer{};
    // Rounding to 16 digits drops what the workbook does not keep: 0.1 + 0.2 is
    // 0.30000000000000004 in memory and gives "0.3" here, as the text read back does.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 16);
    if (ec != std::errc{}) return {};
    return xlsx_number_key(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

std::string xlsx_number_key(std::string_view written) {
    double value = 0;
    auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), value);
    // Text that is not a number from end to end is its own key, so it still counts in the digest;
    // "1.50" and "1.5" both end as "1.5".
    if (ec != std::errc{} || end != written.data() + written.size()) return std::string(written);
    return shortest(value);
}

ExportResult<std::string> xlsx_content_digest(std::string_view workbook_bytes) {
    auto book = XlsxWorkbook::open(workbook_bytes);
    if (!book) return std::unexpected(book.error());
    if (!book->has_sheet(kProvenanceSheetName)) {
        return std::unexpected(ExportError{fmt::format("nu are foaia „{}”", kProvenanceSheetName)});
    }
    Sha256 hash;
    std::uint32_t sheet = 0;
    for (const std::string& name : book->sheet_names()) {
        // The skipped sheet does not advance the index: with sheets A, Proveniență, B, the cells
        // of B are hashed as sheet 1. The writing side must number its data sheets the same way.
        if (name == kProvenanceSheetName) continue;
        auto read = book->sheet_cells(name, [&](const XlsxCell& cell) {
            // Both branches become a string_view; the temporary key string lives until feed_cell
            // returns.
            feed_cell(hash, sheet, cell.row, cell.column, cell.number ? 'n' : 's',
                      cell.number ? xlsx_number_key(std::string_view(cell.value)) : std::string_view(cell.value));
        });
        if (!read) return std::unexpected(read.error());
        ++sheet;
    }
    std::string digest = hash.hex_digest();
    if (digest.empty()) return std::unexpected(ExportError{"SHA-256 nu a putut fi calculat"});
    return digest;
}

ExportResult<std::string> seal_pdf(std::string pdf) {
    const std::size_t at = digest_position(pdf);
    // npos is tested first because substr throws on a position past the end.
    if (at == std::string::npos || std::string_view(pdf).substr(at, kDigestPlaceholder.size()) != kDigestPlaceholder) {
        return std::unexpected(ExportError{"PDF-ul desenat nu are locul amprentei de conținut"});
    }
    // Taken before the replacement, while the placeholder still stands in the file; the equal
    // length checked next keeps every other byte at its offset.
    const std::string digest = sha256_hex(pdf);
    if (digest.size() != kDigestPlaceholder.size())
        return std::unexpected(ExportError{"SHA-256 nu a putut fi calculat"});
    pdf.replace(at, digest.size(), digest);
    return pdf;
}

ExportResult<std::string> pdf_content_digest(std::string_view pdf) {
    const std::size_t at = digest_position(pdf);
    if (at == std::string_view::npos) {
        return std::unexpected(
            ExportError{"PDF-ul nu are amprenta conținutului (nu a fost scris de acest program sau este trunchiat)"});
    }
    Sha256 hash;
    // The three pieces rebuild the bytes seal_pdf hashed, whatever digest now stands in the
    // middle.
    hash.update(pdf.substr(0, at));
    hash.update(kDigestPlaceholder);
    hash.update(pdf.substr(at + kDigestPlaceholder.size()));
    std::string digest = hash.hex_digest();
    if (digest.empty()) return std::unexpected(ExportError{"SHA-256 nu a putut fi calculat"});
    return digest;
}

}  // namespace veltora
