#pragma once
// The provenance text held by a statement or an export: a sidecar or any text file as it is, the
// "Proveniență" sheet of an XLSX, the metadata stream of one of our PDFs.
#include <filesystem>
#include <string>

#include "export/export_error.hpp"
#include "export/provenance.hpp"

namespace veltora {

ExportResult<std::string> provenance_text_of(const std::filesystem::path& file);

// The XMP packet our PDFs carry, with the provenance text in it (XML-escaped).
std::string provenance_xmp(const std::string& provenance_text);

}  // namespace veltora
