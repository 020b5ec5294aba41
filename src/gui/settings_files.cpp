#include "gui/settings_files.hpp"

#include <fmt/format.h>

#include "gui/app_operations.hpp"

namespace veltora::gui {

namespace {

AdoptedPaths adopt(const ViewerConfig& config) {
    AdoptedPaths adopted{.config = config, .woc_dir = resolve_woc_dir(config), .archives = {}};
    // The archives belong to the newly loaded WOC directory, found the same way as at start-up.
    adopted.archives = discover_catalogue(adopted.woc_dir);
    return adopted;
}

PathFieldsOutcome save_fields(const PathFieldsRequest& request) {
    if (auto saved = save_config(request.wanted, request.config_path); !saved) {
        return {fmt::format("Eroare la scriere config.ini: {}", saved.error().description), true, std::nullopt};
    }
    if (!paths_valid(request.wanted)) {
        return {"Atenție: Una sau ambele căi nu există pe disc. config.ini a fost actualizat totuși.", true,
                std::nullopt};
    }
    return {"Configurație salvată și validată cu succes!", false, adopt(request.wanted)};
}

PathFieldsOutcome open_fields(const PathFieldsRequest& request) {
    // The folders as typed (or one level up, as the checks under the fields look): never a detected
    // stand-in for a folder that is not there.
    const auto found = [](const std::filesystem::path& typed) {
        return !typed.empty() && (path_exists(typed) || path_exists(std::filesystem::path("..") / typed));
    };
    if (!found(request.wanted.woc_dir) || !found(request.wanted.fir_dir)) {
        return {"Atenție: Una sau ambele căi nu există pe disc. Nimic nu a fost deschis.", true, std::nullopt};
    }
    return {"Arhiva a fost deschisă doar pentru această rulare; config.ini a rămas neschimbat.", false,
            adopt(request.wanted)};
}

}  // namespace

PathFieldsOutcome apply_path_fields(const PathFieldsRequest& request) {
    return request.save ? save_fields(request) : open_fields(request);
}

std::expected<void, SaveError> save_institution_file(const InstitutionSaveRequest& request) {
    return save_institution(request.edited, request.path, request.config);
}

}  // namespace veltora::gui
