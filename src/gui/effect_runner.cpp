#include "gui/effect_runner.hpp"

#include <stop_token>
#include <type_traits>
#include <utility>

#include "gui/lanes.hpp"
#include "gui/update.hpp"

namespace veltora::gui {

namespace {

void run_effects(ViewerApp& app, Effects effects, std::optional<OpenFolderDialog>& dialog) {
    for (Effect& effect : effects) {
        if (auto* asked = std::get_if<OpenFolderDialog>(&effect)) {
            dialog = std::move(*asked);
        } else if (auto answer = perform(effect)) {
            run_effects(app, update(app, *answer), dialog);
        }
    }
}

}  // namespace

std::optional<ViewerMessage> perform(const Effect& effect, const FileWork& files, std::stop_token stop,
                                     const ProgressSink& progress) {
    if (stop.stop_requested()) return std::nullopt;
    // Every file effect is performed by its lane (lanes.hpp checks that one lane claims it).
    return std::visit(
        [&](const auto& e) -> std::optional<ViewerMessage> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (host_effect<E>) {
                return std::nullopt;
            } else {
                return LaneOf<E>::perform(e, files, stop, progress);
            }
        },
        effect);
}

std::optional<OpenFolderDialog> update_now(ViewerApp& app, const ViewerMessage& message) {
    std::optional<OpenFolderDialog> dialog;
    run_effects(app, update(app, message), dialog);
    return dialog;
}

}  // namespace veltora::gui
