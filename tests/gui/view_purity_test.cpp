// Views are pure functions of ViewerApp: every fact about the disk they show is looked up by
// update() and kept in the state. Checked twice: the view sources name no way to the disk, and
// every view drawn again after the archive is gone from the disk is exactly what it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

// ---- the sources ---------------------------------------------------------------------------------

// What would let a view reach the disk: the modules that look at it, and the calls that do.
constexpr const char* kForbidden[] = {
    "config/",          "gui/path_settings.hpp", "gui/disk_facts.hpp", "gui/startup.hpp",  "gui/update.hpp",
    "gui/effect_runner", "gui/app_operations",   "parsers/record_file", "<fstream>",        "<cstdio>",
    "<unistd.h>",       "<fcntl.h>",             "path_exists",        "directory_iterator", "is_directory",
    "is_regular_file",  "exists(",               "symlink_status",     "current_path",     "canonical(",
    "file_size(",       "resolve_fir_dir",       "resolve_woc_dir",    "paths_valid",      "load_",
    "open_record_file", "::open(",               "fopen",              "ifstream",         "sub_folders",
    "marker_of",        "validation_line",       "observe_disk",
};

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(ViewPurity, ViewSourcesNameNoWayToTheDisk) {
    const fs::path views = fs::path(VELTORA_SOURCE_DIR) / "src" / "gui" / "views";
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(views)) {
        const std::string text = read_whole(entry.path());
        ASSERT_FALSE(text.empty()) << entry.path();
        ++files;
        for (const char* name : kForbidden) {
            EXPECT_EQ(text.find(name), std::string::npos) << entry.path().filename() << " names " << name;
        }
    }
    EXPECT_GT(files, 20u);  // the folder was found and read
}

// The check is not blind: the way the views used to reach the disk is caught.
TEST(ViewPurity, ForbiddenNamesCatchTheOldDiskLookups) {
    const std::vector<std::string> old_lines = {
        "#include \"config/viewer_config.hpp\"",
        "path_to_text(resolve_fir_dir(app.config))",
        "if (path_exists(dir / \"BAZA.WOK\"))",
        "fs::directory_iterator it(dir, ec);",
        ".validation = woc_validation_line(app.woc_input),",
    };
    for (const std::string& line : old_lines) {
        bool caught = false;
        for (const char* name : kForbidden) caught = caught || line.find(name) != std::string::npos;
        EXPECT_TRUE(caught) << line;
    }
}

// ---- the drawn views -----------------------------------------------------------------------------

// Every text, every button's caption and message, every input's value: what the operator sees
// and what each control would do.
std::string fingerprint(const Element& window) {
    std::string out = fmt::format("{}\n", fmt::join(all_texts(window), "\n"));
    for (const Button* b : find_all<Button>(window)) {
        out += fmt::format("button {} -> {}", caption_of(*b), b->on_press ? static_cast<int>(b->on_press->index()) : -1);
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
        ASSERT_EQ(app.members.size(), 3u);
        update_now(app, msg::OpenPathPanel{});
        update_now(app, msg::FirPathEdited{"nowhere"});
        ASSERT_TRUE(app.woc_check.starts_with("✓"));  // the panel shows what is on disk
        update_now(app, msg::OpenExplorer{PathTarget::Woc});
        update_now(app, msg::ExplorerNavigate{archive.root() / "woc"});
        ASSERT_FALSE(app.explorer_listing.folders.empty());  // the explorer shows what is on disk
        const std::vector<ViewerApp> states = every_state(app);
        ASSERT_NE(states[4 * 7].receipt_preview, "");  // the templates mode shows the file's preview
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
