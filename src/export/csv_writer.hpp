#pragma once
// CSV as spreadsheet programs of a Romanian locale open it: UTF-8 with a byte-order mark, RFC 4180
// quoting and CRLF line ends, ';' between fields by default.
#include <filesystem>
#include <string>

#include "config/whole_file.hpp"
#include "export/export_error.hpp"
#include "export/export_table.hpp"
#include "export/provenance.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

inline constexpr char kDefaultCsvSeparator = ';';

std::string csv_bytes(const ExportTable& table, char separator = kDefaultCsvSeparator);

// "<folder>/<stem>.proveniență.txt" beside "<folder>/<stem>.csv".
std::filesystem::path provenance_sidecar_path(const std::filesystem::path& csv_path);

// The CSV and its provenance sidecar, written together at targets already checked: both complete
// in temporary files before either is renamed into place, so a failure or a cancel (ECANCELED)
// leaves the old pair, or neither file, and never one without the other.
ExportResult<void> write_csv_export(const std::filesystem::path& csv_target,
                                    const std::filesystem::path& sidecar_target, const ExportTable& table,
                                    const Provenance& provenance, char separator = kDefaultCsvSeparator,
                                    const WorkControl& control = {}, FlushPolicy flush = FlushPolicy::EachFile);

}  // namespace veltora
