// Views are pure functions of ViewerApp: every fact about the disk they show is looked up by
// update() and kept in the state. The build keeps the views from the update's headers, and
// ViewLayer.ViewsAndStateCallNothingThatReachesTheDisk (tests/CMakeLists.txt) from every call that
// reaches the disk; here every view drawn again after the archive is gone from the disk is
// exactly what it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/element_query.hpp"
#include "gui/startup.hpp"
#include "gui/views/view.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;

// Every text, every button's caption and message, every input's value: what the operator sees
// and what each control would do.
std::string fingerprint(const Element& window) {
    std::string out = fmt::format("{}\n", fmt::join(all_texts(window), "\n"));
    for (const Button* b : find_all<Button>(window)) {
        out +=
            fmt::format("button {} -> {}", caption_of(*b), b->on_press ? static_cast<int>(b->on_press->index()) : -1);
        if (b->on_press) {
            if (const auto* walk = std::get_if<msg::ExplorerNavigate>(&*b->on_press)) out += " " + walk->path.string();
        }
        out += "\n";
    }
    for (const TextInput* input : find_all<TextInput>(window)) out += fmt::format("input {}\n", input->value);
    return out;
}

// The states of the window in each mode and detail tab, with the path panel, with the explorer
// and with the help page open, each reached through update() while the archive is there.
std::vector<ViewerApp> every_state(const ViewerApp& start) {
    std::vector<ViewerApp> states;
    ViewerApp plain = start;
    update_now(plain, msg::CloseExplorer{});
    update_now(plain, msg::ClosePathPanel{});
    for (int mode = 0; mode < 5; ++mode) {
        for (int tab = 0; tab < 7; ++tab) {
            ViewerApp app = plain;
            update_now(app, msg::ModeSelected{static_cast<ViewMode>(mode)});
            update_now(app, msg::DetailTabSelected{static_cast<DetailTab>(tab)});
            states.push_back(std::move(app));
        }
    }
    ViewerApp panel = start;
    update_now(panel, msg::CloseExplorer{});
    states.push_back(std::move(panel));
    states.push_back(start);
    ViewerApp help = start;
    update_now(help, msg::HelpToggled{});
    states.push_back(std::move(help));
    return states;
}

std::vector<std::string> drawn(const std::vector<ViewerApp>& states) {
    std::vector<std::string> windows;
    for (const ViewerApp& app : states) windows.push_back(fingerprint(view(app)));
    return windows;
}

TEST(ViewPurity, WindowsDrawnAfterTheArchiveIsGoneAreUnchanged) {
    std::optional<std::vector<std::string>> before;
    ViewerApp app;
    {
        fx::FixtureArchive archive;
        write_sample_archive(archive);
        WorkingDirectory cwd(archive.root());
        app = start_viewer_app();
        ASSERT_EQ(app.dataset.members.size(), 3u);
        update_now(app, msg::OpenPathPanel{});
        update_now(app, msg::FirPathEdited{"nowhere"});
        ASSERT_TRUE(app.disk.woc_check.starts_with("✓"));  // the panel shows what is on disk
        update_now(app, msg::OpenExplorer{PathTarget::Woc});
        update_now(app, msg::ExplorerNavigate{archive.root() / "woc"});
        ASSERT_FALSE(app.disk.explorer_listing.folders.empty());  // the explorer shows what is on disk
        const std::vector<ViewerApp> states = every_state(app);
        ASSERT_NE(states[4 * 7].disk.receipt_preview, "");  // the templates mode shows the file's preview
        before = drawn(states);

        // Drawn again with the archive, its folders and the working directory gone from the disk:
        // a view that looked anything up would now find nothing.
        fs::remove_all(archive.root());
        ASSERT_FALSE(fs::exists(archive.root()));
        const std::vector<std::string> after = drawn(states);
        ASSERT_EQ(after.size(), before->size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], (*before)[i]) << "window " << i;
    }
}

}  // namespace
}  // namespace veltora::gui
