// The path configuration panel: validation lines from the typed texts (looked up by an ObserveDisk
// effect, see disk_facts.hpp), close controls, messages.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/update.hpp"
#include "gui/viewer_fixture.hpp"
#include "gui/views/path_panel_view.hpp"
#include "support/legacy_writers.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using testing::message_as;
using testing::sends;

// Each folder has three outcomes, told apart by the opening sign: ✓ when the expected file is
// there, ⚠ when the path exists without it, ✗ when the path is not found. The comparisons take in
// the whole text, sign and diacritics included, so a wording change in the panel must be repeated
// here.
constexpr const char* kWocValid = "✓ Cale WOC validă: fișierul BAZA.WOK a fost identificat pe disc";
constexpr const char* kWocNoMembers = "⚠ Directorul WOC există, dar lipsește BAZA.WOK";
constexpr const char* kWocMissing = "✗ Calea către directorul WOC nu a fost găsită";
constexpr const char* kFirValid = "✓ Cale FIR validă: fișierul chitanta.xml a fost identificat pe disc";
constexpr const char* kFirNoTemplate = "⚠ Directorul FIR există, dar lipsește chitanta.xml";
constexpr const char* kFirMissing = "✗ Calea către directorul FIR nu a fost găsită";

// A working directory "work" beside "data": "../data" is the one-level-up copy of "data".
class PathPanelView : public ::testing::Test {
protected:
    // Everything is written before the working directory is set, and the typed paths in the cases
    // below are then read relative to "work".
    void SetUp() override {
        archive.write("work/woc", "BAZA.WOK", {});
        archive.write("work/lower", "baza.wok", {});
        // Nothing is written into this folder; the "empty" cases need a path that exists and holds
        // neither BAZA.WOK nor chitanta.xml.
        archive.path("work/empty");
        archive.write("data", "BAZA.WOK", {});  // only reachable one level up from "work"
        // The template has no content, yet the "FIR" case expects the valid line: the check goes
        // by the file's presence, not by what it holds.
        archive.write_text("work/FIR/chitanta.xml", "");
        archive.write_text("work/FIRUP/CHITANTA.XML", "");
        archive.write_text("work/plain.txt", "");
        // Must come after the writes above, since "work" is the folder from which "woc" and "FIR"
        // resolve and from which "../data" reaches its sibling.
        cwd.emplace(archive.path("work"));
    }

    // Declared before cwd and therefore destroyed after it: members go in reverse order, so the
    // working directory object ends while the archive still exists.
    fixtures::FixtureArchive archive;
    // Optional because it can only be built in SetUp, once the archive has its folders.
    std::optional<testing::WorkingDirectory> cwd;
};

// Typing "data" shows the fallback: work/data does not exist, but ../data holds BAZA.WOK, so the
// line is the valid one. "nowhere" exists in neither place and gives the missing line. The last
// case is an absolute path, which does not depend on the working directory.
TEST_F(PathPanelView, WocLineFollowsTheTypedPath) {
    struct Case {
        std::string typed;
        const char* line;
    } cases[] = {
        {"woc", kWocValid},           {"  woc \t", kWocValid},  // validated as if trimmed
        {"lower", kWocValid},                                   // lower-case file name
        {"data", kWocValid},                                    // found one level up, under "../data"
        {"empty", kWocNoMembers},                               // a folder without BAZA.WOK
        {"plain.txt", kWocNoMembers},                           // a plain file counts as existing
        {"nowhere", kWocMissing},     {(archive.root() / "work/woc").string(), kWocValid},
    };
    for (const Case& c : cases) EXPECT_EQ(woc_validation_line(c.typed), c.line) << c.typed;
}

// The same three outcomes for the FIR folder, with chitanta.xml as the file looked for; "empty"
// exists without it and so gets the warning, not the missing line.
TEST_F(PathPanelView, FirLineFollowsTheTypedPath) {
    struct Case {
        std::string typed;
        const char* line;
    } cases[] = {
        {"FIR", kFirValid},        {" FIR ", kFirValid},     {"FIRUP", kFirValid},  // upper-case file name
        {"empty", kFirNoTemplate}, {"nowhere", kFirMissing},
    };
    for (const Case& c : cases) EXPECT_EQ(fir_validation_line(c.typed), c.line) << c.typed;
}

// The lines come from the answer to the observation the typing asks for: no folder is needed.
TEST(PathPanelLines, PanelShowsFieldsLinesAndTheirMessages) {
    ViewerApp app;
    // One member is enough for the panel to offer its close controls, which are checked further
    // down; without members they are absent.
    app.dataset.members = {testing::make_member("A", 1)};
    update(app, msg::OpenPathPanel{});
    // The effects of this edit are dropped, so no FIR folder lookup is ever answered and the FIR
    // field holds only what is typed next.
    update(app, msg::WocPathEdited{" woc"});
    const Effects typed = update(app, msg::FirPathEdited{"nowhere"});
    // Editing the FIR field asks for the disk observation and nothing else; std::get on the next
    // line would throw if the effect were of another kind.
    ASSERT_EQ(typed.size(), 1u);
    const ObserveDisk& asked = std::get<ObserveDisk>(typed.front());
    // The question carries both fields, not just the edited one, and carries them untrimmed: "
    // woc" keeps its leading space.
    EXPECT_EQ(asked.question.typed_paths, (std::pair<std::string, std::string>(" woc", "nowhere")));
    DiskFacts facts;
    // Made-up facts, one valid and one missing, so that each field must show its own line and a
    // swap of the two would fail.
    facts.woc_check = kWocValid;
    facts.fir_check = kFirMissing;
    // The answer goes back with the generation of the question it replies to, as the effect runner
    // would otherwise deliver it.
    update(app, msg::DiskObserved{asked.generation, Answer<DiskFacts>::of(facts)});
    // The pointers found below point into this element, so it has to outlive them all.
    const Element panel = path_panel_view(app);

    EXPECT_NE(find_text(panel, kWocValid), nullptr);
    EXPECT_NE(find_text(panel, kFirMissing), nullptr);
    EXPECT_NE(find_text(panel, "Director WOC (Arhive Financiare .WOK, .WDX):"), nullptr);
    EXPECT_NE(find_text(panel, "Director FIR (Șabloane Chitanțe & Formulare):"), nullptr);

    const TextInput* woc = find_input_by_placeholder(panel, "ex: woc/2021/07");
    ASSERT_NE(woc, nullptr);
    EXPECT_EQ(woc->value, " woc");  // shown as typed
    EXPECT_EQ(woc->size, 13);
    EXPECT_EQ(message_as<msg::WocPathEdited>(edit(*woc, "x/y"))->text, "x/y");
    const TextInput* fir = find_input_by_placeholder(panel, "ex: FIR");
    ASSERT_NE(fir, nullptr);
    EXPECT_EQ(message_as<msg::FirPathEdited>(edit(*fir, "F"))->text, "F");

    const auto browse = find_buttons_by_caption(panel, "📁Selectare Folder");
    // The WOC button comes first and the FIR button second; the size is asserted because the
    // indexing below relies on it.
    ASSERT_EQ(browse.size(), 2u);
    EXPECT_TRUE(sends(browse[0], msg::BrowseWoc{}));
    EXPECT_TRUE(sends(browse[1], msg::BrowseFir{}));
    EXPECT_EQ(browse[0]->look, Look::Primary);
    const auto explore = find_buttons_by_caption(panel, "🔍Explorator");
    ASSERT_EQ(explore.size(), 2u);
    EXPECT_TRUE(sends(explore[0], msg::OpenExplorer{PathTarget::Woc}));
    EXPECT_TRUE(sends(explore[1], msg::OpenExplorer{PathTarget::Fir}));
    EXPECT_EQ(explore[0]->look, Look::Secondary);
    // Two choosers per folder, the native dialog and the explorer; a screen reader hears which
    // folder each one picks.
    EXPECT_EQ(browse[0]->accessible_name, "Selectare Folder WOC");
    EXPECT_EQ(browse[1]->accessible_name, "Selectare Folder FIR");
    EXPECT_EQ(explore[0]->accessible_name, "Explorator Folder WOC");
    EXPECT_EQ(explore[1]->accessible_name, "Explorator Folder FIR");
    // The fields are named by their headings and hold paths (Ctrl+F passes over them).
    EXPECT_EQ(woc->label, "Director WOC (Arhive Financiare .WOK, .WDX):");
    EXPECT_TRUE(woc->holds_path && fir->holds_path);
    EXPECT_EQ(fir->label, "Director FIR (Șabloane Chitanțe & Formulare):");
    // Beside the save: the paths for this run only.
    EXPECT_TRUE(sends(find_button_by_caption(panel, "📂 Deschide"), msg::OpenPathsForRun{}));

    const Button* detect = find_button_by_caption(panel, "🔍 Auto-Detectare Căi");
    EXPECT_TRUE(sends(detect, msg::AutoDetectPaths{}));
    const Button* save = find_button_by_caption(panel, "💾 Salvează în config.ini & Încarcă Datele");
    EXPECT_TRUE(sends(save, msg::SavePaths{}));
    EXPECT_EQ(save->look, Look::Primary);
    EXPECT_EQ(save->padding, (Padding{8, 20}));

    EXPECT_TRUE(sends(find_button_by_caption(panel, "✕ Închide"), msg::ClosePathPanel{}));
    EXPECT_TRUE(sends(find_button_by_caption(panel, "Anulează"), msg::ClosePathPanel{}));

    // The validation line sits inside the panel's own frame, so the box found around it gives the
    // panel's border, width and padding.
    const Box* box = enclosing<Box>(panel, find_text(panel, kWocValid));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->bordered);
    EXPECT_EQ(box->width, Length::fixed(680));
    EXPECT_EQ(box->padding, Padding::all(24));
}

TEST_F(PathPanelView, NoWayOutWhileNoMembersAreLoaded) {
    ViewerApp app;  // no members
    const Element panel = path_panel_view(app);
    EXPECT_EQ(find_button_by_caption(panel, "✕ Închide"), nullptr);
    EXPECT_EQ(find_button_by_caption(panel, "Anulează"), nullptr);

    // Empty, inactive buttons keep the places of the two close controls.
    const auto empty = find_buttons_by_caption(panel, "");
    ASSERT_EQ(empty.size(), 2u);
    for (const Button* b : empty) {
        EXPECT_FALSE(b->on_press.has_value());
        EXPECT_EQ(b->padding, (Padding{0, 0}));
    }
    // Searches by message rather than caption, so a close control under any other label would also
    // be caught. The on_press test comes first because inactive buttons hold no message to read.
    for (const Button* b : find_all<Button>(panel)) {
        EXPECT_FALSE(b->on_press && std::holds_alternative<msg::ClosePathPanel>(*b->on_press));
    }
}

TEST_F(PathPanelView, StatusBoxMarksWarningsAndConfirmations) {
    const auto bordered_boxes = [](const Element& e) {
        std::size_t n = 0;
        // A bool adds 0 or 1, so this counts the bordered boxes.
        for (const Box* b : find_all<Box>(e)) n += b->bordered;
        return n;
    };
    ViewerApp app;
    EXPECT_EQ(bordered_boxes(path_panel_view(app)), 1u);  // the panel alone: no status box

    app.status_message = "Configurare inițială: verificați sau selectați căile către WOC și FIR.";
    app.status_is_error = true;
    const Element warning = path_panel_view(app);
    // The message was set without a sign; the view puts ⚠ before it when status_is_error is true
    // and ✓ when it is false.
    const Text* line = find_text(warning, "⚠ Configurare inițială: verificați sau selectați căile către WOC și FIR.");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(enclosing<Box>(warning, line)->bordered);
    // One more than the count without a message: the panel's frame plus the status box.
    EXPECT_EQ(bordered_boxes(warning), 2u);

    app.status_message = "Configurație salvată și validată cu succes!";
    app.status_is_error = false;
    // The temporary panel lives until the end of this statement, so the pointer may be compared
    // here but not kept.
    EXPECT_NE(find_text(path_panel_view(app), "✓ Configurație salvată și validată cu succes!"), nullptr);
}

TEST_F(PathPanelView, TitleAndDescriptionFollowTheLanguage) {
    ViewerApp app;
    app.language = Language::English;
    const Element panel = path_panel_view(app);
    EXPECT_NE(find_text(panel, "⚙ Legacy RazaDezi Paths Setup (config.ini)"), nullptr);
    // The adjacent literals join into one string with a line break inside, and the panel must hold
    // it as a single text.
    EXPECT_NE(find_text(panel,
                        "Set or adjust paths to legacy RazaDezi WOC (binary archives .WOK) and FIR (receipt XML "
                        "templates).\nSettings are saved to local config.ini and loaded automatically on "
                        "subsequent launches."),
              nullptr);
    // The rest of the panel stays Romanian.
    EXPECT_NE(find_text(panel, "Director WOC (Arhive Financiare .WOK, .WDX):"), nullptr);
}

}  // namespace
}  // namespace veltora::gui
