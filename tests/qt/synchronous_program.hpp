#pragma once
// The viewer's program for the host tests that drive the real window: every message applied at
// once on the calling thread (update_now), the folder dialog it asks for handed to the window, the
// view and the menus of the shared state.
#include <memory>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/views/menu_view.hpp"
#include "gui/views/view.hpp"

namespace veltora::gui::qt::testing {

inline ViewerProgram synchronous_program(std::shared_ptr<ViewerApp> app) {
    return ViewerProgram{
        .update =
            [app](const ViewerMessage& m) {
                std::vector<OpenFolderDialog> dialogs;
                if (auto dialog = update_now(*app, m)) dialogs.push_back(std::move(*dialog));
                return dialogs;
            },
        .view = [app] { return view(*app); },
        .menus = [app] { return menu_bar_view(*app); },
    };
}

}  // namespace veltora::gui::qt::testing
