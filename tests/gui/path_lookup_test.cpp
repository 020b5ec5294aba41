// The path panel asks the disk through effects and the answers decide: the explorer's folders, the
// FIR folder beside a new WOC folder, auto-detection. These tests feed the answers themselves, so
// they need no folder; the tests of update() over a fixture archive let the synchronous runner look.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/update.hpp"

namespace veltora::gui {
namespace {

// The one effect E among `effects`, if any (the disk facts may be asked beside it).
template <class E>
std::optional<E> asked(const Effects& effects) {
    std::optional<E> found;
    for (const Effect& effect : effects) {
        if (const E* e = std::get_if<E>(&effect)) {
            EXPECT_FALSE(found.has_value()) << "asked twice";
            found = *e;
        }
    }
    return found;
}

template <class E>
E only_effect(const Effects& effects) {
    std::optional<E> found = asked<E>(effects);
    if (!found) throw std::runtime_error("the effect was not asked for");
    return *found;
}

ViewerApp panel_open() {
    ViewerApp app;
    app.paths.panel_open = true;
    app.paths.woc_input = "  woc/2021 ";
    app.paths.fir_input = "FIR";
    app.paths.explorer_dir = "/start";
    return app;
}

// The explorer opens only once its first folder is found, on the folder found; each folder walked
// to is checked, and one that is not a folder leaves it where it was. A stale answer changes nothing.
TEST(PathLookups, TheExplorerOpensAndMovesOnlyAsTheAnswersSay) {
    ViewerApp app = panel_open();
    const auto start = only_effect<FindExplorerStart>(update(app, msg::OpenExplorer{PathTarget::Woc}));
    EXPECT_EQ(start.start, std::filesystem::path("woc/2021"));
    EXPECT_FALSE(app.paths.explorer_target.has_value());
    update(app, msg::PathLookedUp{start.generation, msg::ExplorerStartFound{PathTarget::Woc, "/cwd"}});
    EXPECT_EQ(app.paths.explorer_target, PathTarget::Woc);
    EXPECT_EQ(app.paths.explorer_dir, std::filesystem::path("/cwd"));

    struct Walk {
        std::filesystem::path to;
        bool is_folder;
        std::filesystem::path expected;
    };
    const std::vector<Walk> walks = {
        {"/cwd/woc", true, "/cwd/woc"}, {"/cwd/woc/BAZA.WOK", false, "/cwd/woc"}, {"/nowhere", false, "/cwd/woc"}};
    for (const Walk& walk : walks) {
        const std::filesystem::path before = app.paths.explorer_dir;
        const auto check = only_effect<CheckExplorerFolder>(update(app, msg::ExplorerNavigate{walk.to}));
        EXPECT_EQ(check.path, walk.to);
        EXPECT_EQ(app.paths.explorer_dir, before) << "nothing moves before the answer";
        update(app, msg::PathLookedUp{check.generation, msg::ExplorerFolderChecked{check.path, walk.is_folder}});
        EXPECT_EQ(app.paths.explorer_dir, walk.expected) << walk.to;
        update(app, msg::PathLookedUp{check.generation, msg::ExplorerFolderChecked{"/stale", true}});
        EXPECT_EQ(app.paths.explorer_dir, walk.expected) << "a repeated answer";
    }
}

// A WOC field changed (typed, picked, chosen in the explorer) asks for the FIR folder beside it; only
// a folder found replaces the FIR field. An empty field asks nothing.
TEST(PathLookups, TheFirFieldFollowsOnlyAFolderFound) {
    ViewerApp app = panel_open();
    EXPECT_FALSE(asked<FindFirBeside>(update(app, msg::WocPathEdited{"   "})));

    const auto none = only_effect<FindFirBeside>(update(app, msg::WocPathEdited{" a/woc "}));
    EXPECT_EQ(none.woc, std::filesystem::path("a/woc"));
    update(app, msg::PathLookedUp{none.generation, msg::FirBesideFound{std::nullopt}});
    EXPECT_EQ(app.paths.fir_input, "FIR");

    const auto picked = only_effect<FindFirBeside>(update(app, msg::WocFolderPicked{std::filesystem::path("b/woc")}));
    update(app, msg::PathLookedUp{picked.generation, msg::FirBesideFound{std::filesystem::path("b/FIR")}});
    EXPECT_EQ(app.paths.woc_input, "b/woc");
    EXPECT_EQ(app.paths.fir_input, "b/FIR");
    EXPECT_FALSE(asked<FindFirBeside>(update(app, msg::WocFolderPicked{std::nullopt}))) << "a cancelled dialog";

    const auto start = only_effect<FindExplorerStart>(update(app, msg::OpenExplorer{PathTarget::Woc}));
    update(app, msg::PathLookedUp{start.generation, msg::ExplorerStartFound{PathTarget::Woc, "c/woc"}});
    const auto chosen = only_effect<FindFirBeside>(update(app, msg::ExplorerChooseCurrent{}));
    EXPECT_EQ(chosen.woc, std::filesystem::path("c/woc"));
    update(app, msg::PathLookedUp{chosen.generation, msg::FirBesideFound{std::filesystem::path("c/fir")}});
    EXPECT_EQ(app.paths.fir_input, "c/fir");
}

TEST(PathLookups, AutoDetectionFillsTheFieldsAndSaysWhetherBothExist) {
    struct Case {
        bool valid;
        std::string status;
        bool is_error;
    };
    const std::vector<Case> cases = {
        {true, "Căi detectate automat cu succes!", false},
        {false, "Detectare parțială. Vă rugăm să verificați dacă directoarele există.", true},
    };
    for (const Case& c : cases) {
        ViewerApp app = panel_open();
        const auto detect = only_effect<DetectPaths>(update(app, msg::AutoDetectPaths{}));
        EXPECT_EQ(app.paths.woc_input, "  woc/2021 ") << "nothing changes before the answer";
        update(app, msg::PathLookedUp{detect.generation, msg::PathsDetected{"d/woc", "d/FIR", c.valid}});
        EXPECT_EQ(app.paths.woc_input, "d/woc");
        EXPECT_EQ(app.paths.fir_input, "d/FIR");
        EXPECT_EQ(app.status_message, c.status);
        EXPECT_EQ(app.status_is_error, c.is_error);
        EXPECT_TRUE(app.config.woc_dir.empty()) << "nothing is saved";
    }
}

}  // namespace
}  // namespace veltora::gui
