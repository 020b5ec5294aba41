#pragma once
// The viewer's own settings files and the folders they name, looked at and written off the UI
// thread: config.ini saved from the path panel (or its paths checked for one run) and
// institutie.ini saved from the C.A.R.'s dialog. Requests and answers are plain copies.
#include <expected>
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

// Writes config.ini when asked and checks the folders; a write that fails, or folders not found,
// adopt nothing (a written config.ini stays written).
PathFieldsOutcome apply_path_fields(const PathFieldsRequest& request);

// The C.A.R.'s identity, cleaned, for institutie.ini.
struct InstitutionSaveRequest {
    Institution edited;
    std::filesystem::path path;
    ViewerConfig config;  // the legacy folders it must never be written into
};

std::expected<void, SaveError> save_institution_file(const InstitutionSaveRequest& request);

}  // namespace veltora::gui
