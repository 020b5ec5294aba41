#pragma once
// The SHA-256 of an output's own data, carried in its provenance ("SHA-256 conținut") so --verify
// can tell an output edited, cut short or made up around a copied provenance from the one written:
// - CSV: every byte of the CSV file (the sidecar holds the digest);
// - XLSX: every cell of every sheet but "Proveniență" (which cannot be part of what it proves), in
//   workbook order, as sheet, row, column, kind and value;
// - PDF: every byte of the file, with the 64 hex digits of the digest itself read as zeros (the
//   digest sits in the XMP metadata, written after the pages).
#include <cstdint>
#include <string>
#include <string_view>

#include "export/export_error.hpp"
#include "export/sha256.hpp"

namespace veltora {

// Fed with the cells as the XLSX writer hands them to the workbook, in row order.
class XlsxCellDigest {
public:
    void text(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, std::string_view value);
    void number(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, double value);
    std::string finish() { return hash_.hex_digest(); }

private:
    Sha256 hash_;
};

// The number as a cell's <v> holds it once read back: libxlsxwriter writes 16 significant digits.
std::string xlsx_number_key(double value);
// The same key for a <v> text read from a workbook.
std::string xlsx_number_key(std::string_view written);

// The digest of a workbook's data sheets, read back from its bytes.
ExportResult<std::string> xlsx_content_digest(std::string_view workbook_bytes);

// The PDF with its placeholder digest (kDigestPlaceholder after "SHA-256 conținut: " in the
// provenance metadata, exactly once) replaced by the digest of the whole file.
ExportResult<std::string> seal_pdf(std::string pdf);
// The digest of a sealed PDF recomputed, the claimed digest read as zeros; an error when the
// file holds no such place (a PDF not written by this program, or cut short).
ExportResult<std::string> pdf_content_digest(std::string_view pdf);

}  // namespace veltora
