#pragma once
// Where a statement or an export may be written. Never inside the WOC directory, the FIR
// directory or any archive folder (or below one), never onto a legacy file, also not through a
// symbolic link or a hard link; never onto a device, FIFO or directory; an existing file only
// when the operator said so (--force, or the save dialog's confirmation).
#include <filesystem>
#include <vector>

#include "config/viewer_config.hpp"
#include "export/export_error.hpp"
#include "parsers/archive_discovery.hpp"

namespace veltora {

struct LegacyPlaces {
    ViewerConfig config;                  // the WOC and FIR directories
    std::vector<ArchiveFolder> archives;  // every discovered archive folder
    // A folder already found to lie outside every legacy place (a batch's output folder, checked
    // once), canonical; a target whose folder is still this one skips the folder checks. Empty: none.
    std::filesystem::path vetted_folder;
};

// The file to write (symbolic links followed, so a link keeps pointing at the new file), or why
// nothing may be written there.
ExportResult<std::filesystem::path> export_write_target(const std::filesystem::path& target, const LegacyPlaces& places,
                                                        bool overwrite);

}  // namespace veltora
