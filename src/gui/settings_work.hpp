#pragma once
// What the work on the viewer's own settings files is asked and answers: config.ini saved from the
// path panel (or its paths checked for one run) and institutie.ini saved from the C.A.R.'s dialog.
// Plain copies, so the work (settings_files.hpp) runs off the UI thread.
#include <filesystem>
#include <optional>
#include <string>

#include "config/institution.hpp"
#include "config/viewer_config.hpp"
#include "gui/file_work.hpp"

namespace veltora::gui {

// The path panel's fields, to write to config.ini (`save`) or to open for this run only.
struct PathFieldsRequest {
    ViewerConfig wanted;
    std::filesystem::path config_path;
    bool save = true;
};

// The folders the viewer reads once the fields are adopted.
struct AdoptedPaths {
    ViewerConfig config;
    std::filesystem::path woc_dir;  // resolved
    ArchiveCatalogue archives;
};

// The status line the panel shows, and the paths to adopt when both folders are there.
struct PathFieldsOutcome {
    std::string status;
    bool is_error = true;
    std::optional<AdoptedPaths> adopted;
};

// The C.A.R.'s identity, cleaned, for institutie.ini.
struct InstitutionSaveRequest {
    Institution edited;
    std::filesystem::path path;
    ViewerConfig config;  // the legacy folders it must never be written into
};

}  // namespace veltora::gui
