#pragma once
// The provenance text held by a statement or an export: a sidecar or any text file as it is, the
// "Proveniență" sheet of an XLSX, the metadata stream of one of our PDFs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_error.hpp"
#include "export/provenance.hpp"

namespace veltora {

ExportResult<std::string> provenance_text_of(const std::filesystem::path& file);

// What --verify reads of an output: the provenance text, and the digest of the output's own data
// as it is now (see output_digest.hpp). A CSV is read with the sidecar beside it; a text file
// (a sidecar, a copy of a printed provenance) has no digest of its own: see output_named_by.
struct OutputEvidence {
    std::string provenance_text;
    std::optional<std::string> content_sha256;
};
ExportResult<OutputEvidence> read_output_evidence(const std::filesystem::path& file);

// The digest of the CSV or PDF a sidecar names ("Rezultat: NAME", a bare file name beside it).
ExportResult<std::string> output_named_by(const std::filesystem::path& sidecar, std::string_view output_name);

// The XMP packet our PDFs carry, with the provenance text in it (XML-escaped).
std::string provenance_xmp(const std::string& provenance_text);

}  // namespace veltora
