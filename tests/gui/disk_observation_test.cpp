// update() asks for the disk facts, the language files and the settings files as effects and
// applies their answers; these tests feed the answers themselves, so they need no folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

// Finds the first effect of type E and returns a pointer into the list, or null when there is
// none. The list keeps ownership, so the pointer is good only while that Effects value lives: the
// tests either hold the returned Effects in a local or use the pointer within the same expression.
template <class E>
const E* effect_of(const Effects& effects) {
    for (const Effect& effect : effects) {
        if (const E* e = std::get_if<E>(&effect)) return e;
    }
    return nullptr;
}

// Counts the effects of type E, so that a test can tell one request from two or none. effect_of
// cannot do that, because it stops at the first match.
template <class E>
std::size_t count_of(const Effects& effects) {
    return static_cast<std::size_t>(
        std::ranges::count_if(effects, [](const Effect& effect) { return std::holds_alternative<E>(effect); }));
}

// Compares whole texts, not parts of them: a text that merely contains the wanted string does not
// count. The view is built afresh from the state on each call, so it reflects the latest update().
bool shows(const ViewerApp& app, const std::string& text) {
    const std::vector<std::string> texts = all_texts(view(app));
    return std::ranges::find(texts, text) != texts.end();
}

// A window as start-up leaves it, its facts answered: the members mode, the panel closed.
ViewerApp observed_app() {
    ViewerApp app;
    app.config = {"woc", "FIR"};
    app.dataset.loaded_fir_dir = "FIR";
    // Taken last, because the question is built from the fields set above. With it recorded as
    // already asked, a message that leaves the question as it is, such as a search, gives update()
    // nothing new to ask.
    app.pending.disk_asked = disk_question(app);
    return app;
}

// The messages of a session and whether each asks to look at the disk again. Progress reports, answers
// of other work and edits the facts do not depend on ask nothing; the panel, the explorer, the
// templates mode, a reload and the timer do.
TEST(DiskObservation, AskedOnlyWhenWhatTheFactsDependOnChangesOrTheOperatorLooksAgain) {
    struct Case {
        ViewerMessage message;
        bool asks;
        const char* why;
    };
    // The order matters, because one app goes through all the cases and keeps its state.
    // WocPathEdited asks nothing while the panel is closed, but the same kind of message asks
    // after OpenPathPanel, and ExplorerNavigate comes while the explorer is open.
    const std::vector<Case> cases = {
        {msg::DatasetLoadProgress{0, 1, 5}, false, "a progress report"},
        {msg::AccountSheetProgress{0, 1, 5}, false, "a progress report"},
        {msg::MemberSearchChanged{"pop"}, false, "a search"},
        {msg::WocPathEdited{"typed"}, false, "a field edited while the panel is closed"},
        {msg::ModeSelected{ViewMode::Receipts}, false, "a mode without disk facts"},
        {msg::ModeSelected{ViewMode::Templates}, true, "the preview shown"},
        {msg::ModeSelected{ViewMode::Templates}, true, "the templates mode chosen again reads the file again"},
        {msg::RegistryFilterChanged{"113"}, false, "a filter"},
        {msg::OpenPathPanel{}, true, "the panel's checks"},
        {msg::WocPathEdited{"woc/2021"}, true, "a field edited while the panel is open"},
        {msg::HelpToggled{}, false, "the help page"},
        {msg::OpenExplorer{PathTarget::Woc}, true, "the explorer's listing (again once its folder is found)"},
        {msg::ExplorerNavigate{"/nowhere"}, true, "a folder walked to (even one refused)"},
        {msg::CloseExplorer{}, true, "the listing emptied"},
        {msg::DiskTick{}, true, "the window's timer"},
        {msg::LoadConfiguredData{}, true, "a reload"},
    };
    ViewerApp app = observed_app();
    for (const Case& c : cases) {
        // Read before the message is sent, so the check below can require the new request to carry
        // exactly the next number: with 4 issued so far, the request must have generation 5.
        const std::uint64_t before = app.pending.disk.issued;
        const Effects effects = update(app, c.message);
        EXPECT_EQ(count_of<ObserveDisk>(effects), c.asks ? 1u : 0u) << c.why;
        if (const ObserveDisk* asked = effect_of<ObserveDisk>(effects)) {
            EXPECT_EQ(asked->generation, before + 1) << c.why;
            EXPECT_EQ(asked->question, disk_question(app)) << c.why;
            // Answers the request with empty facts so that the next case starts with none on its
            // way. Left unanswered, the request after CloseExplorer would still be pending at
            // DiskTick, and a tick asks nothing while one is pending.
            update(app, msg::DiskObserved{asked->generation, Answer<DiskFacts>::of({})});
        }
        // The explorer opens on the folder found for it, which it then lists.
        if (const FindExplorerStart* start = effect_of<FindExplorerStart>(effects)) {
            const Effects found =
                update(app, msg::PathLookedUp{start->generation, msg::ExplorerStartFound{start->target, "woc"}});
            ASSERT_EQ(count_of<ObserveDisk>(found), 1u) << c.why;
            EXPECT_EQ(effect_of<ObserveDisk>(found)->question.explorer_dir, std::filesystem::path("woc")) << c.why;
            update(app, msg::DiskObserved{effect_of<ObserveDisk>(found)->generation, Answer<DiskFacts>::of({})});
        }
    }
}

// Fills in the fields and the explorer's folder while neither the panel nor the explorer is shown.
// The first question must leave them out, so stale input costs no disk work. Opening all three
// places then fills the three optional parts, the preview's folder being FIR.
TEST(DiskObservation, TheQuestionNamesOnlyWhatIsShown) {
    ViewerApp app = observed_app();
    app.paths.woc_input = "w";
    app.paths.fir_input = "f";
    app.paths.explorer_dir = "/x";
    EXPECT_EQ(disk_question(app), (DiskQuestion{"FIR", std::nullopt, std::nullopt, std::nullopt}));
    app.paths.panel_open = true;
    app.mode = ViewMode::Templates;
    app.paths.explorer_target = PathTarget::Fir;
    EXPECT_EQ(disk_question(app), (DiskQuestion{"FIR", std::pair<std::string, std::string>("w", "f"),
                                                std::filesystem::path("FIR"), std::filesystem::path("/x")}));
}

// The newest answer is shown; an older one arriving after it, or a repeat, changes nothing. A
// tick while an observation is on its way asks for no other.
TEST(DiskObservation, TheNewestAnswerIsShownAndAnOlderOneDropped) {
    ViewerApp app = observed_app();
    // Choosing the templates mode twice gives two requests without an answer between them, the
    // second with the higher generation. The tick that follows finds them pending and must return
    // no effects at all.
    const Effects first = update(app, msg::ModeSelected{ViewMode::Templates});
    const Effects second = update(app, msg::ModeSelected{ViewMode::Templates});
    EXPECT_TRUE(update(app, msg::DiskTick{}).empty());
    const std::uint64_t older = effect_of<ObserveDisk>(first)->generation;
    const std::uint64_t newer = effect_of<ObserveDisk>(second)->generation;
    // Builds answers that differ only in the preview text, so the text on screen tells which of
    // them was applied.
    const auto facts = [](std::string preview) {
        DiskFacts f;
        f.shown_fir_dir = "/arhive/FIR";
        f.receipt_preview = std::move(preview);
        return f;
    };

    // The answers come in the wrong order on purpose: the newer one first, then the older, then
    // the newer again with another text. Only the first of the three may change the state.
    update(app, msg::DiskObserved{newer, Answer<DiskFacts>::of(facts("CHITANȚA NOUĂ"))});
    EXPECT_TRUE(shows(app, "CHITANȚA NOUĂ"));
    EXPECT_EQ(app.disk.shown_fir_dir, "/arhive/FIR");
    // The newest answer alone ends the wait, although the older request has had no answer yet.
    // Otherwise a lost older answer would keep the timer from asking again.
    EXPECT_FALSE(app.pending.disk.busy());
    update(app, msg::DiskObserved{older, Answer<DiskFacts>::of(facts("CHITANȚA VECHE"))});
    update(app, msg::DiskObserved{newer, Answer<DiskFacts>::of(facts("REPETATĂ"))});
    EXPECT_TRUE(shows(app, "CHITANȚA NOUĂ"));
    EXPECT_EQ(count_of<ObserveDisk>(update(app, msg::DiskTick{})), 1u);
}

// The check texts are made up, and no such folders are needed: finding them in the view shows that
// it prints the answer's words as they are and does not look at the disk itself.
TEST(DiskObservation, PanelChecksAndListingComeFromTheAnswer) {
    ViewerApp app = observed_app();
    const Effects opened = update(app, msg::OpenPathPanel{});
    DiskFacts facts;
    facts.woc_check = "✓ verificat";
    facts.fir_check = "✗ lipsă";
    update(app, msg::DiskObserved{effect_of<ObserveDisk>(opened)->generation, Answer<DiskFacts>::of(facts)});
    EXPECT_TRUE(shows(app, "✓ verificat"));
    EXPECT_TRUE(shows(app, "✗ lipsă"));

    const Effects explored = update(app, msg::OpenExplorer{PathTarget::Woc});
    // The same facts are sent again with a listing added, so the check texts stay. The listing is
    // compared in the state, not in the view; the explorer's own tests cover how it is drawn.
    facts.explorer_listing = {"/arhiva", FolderMarker::None, {{"/arhiva/2021", FolderMarker::Members}}};
    update(app, msg::DiskObserved{effect_of<ObserveDisk>(explored)->generation, Answer<DiskFacts>::of(facts)});
    EXPECT_EQ(app.disk.explorer_listing, facts.explorer_listing);
}

// Two toggles before the first answer end where two toggles answered at once would: in Romanian.
// A failed read leaves the language shown.
TEST(LanguageToggle, ReadsTheFilesAsAnEffectAndASecondToggleFlipsBack) {
    ViewerApp app = observed_app();
    const Effects first = update(app, msg::LanguageToggled{});
    // The second toggle must count from the language already requested, not from the one shown.
    // Counting from the shown Romanian would ask for English twice, and two toggles would not
    // cancel out.
    const Effects second = update(app, msg::LanguageToggled{});
    ASSERT_NE(effect_of<LoadLanguage>(first), nullptr);
    ASSERT_NE(effect_of<LoadLanguage>(second), nullptr);
    EXPECT_EQ(effect_of<LoadLanguage>(first)->language, Language::English);
    EXPECT_EQ(effect_of<LoadLanguage>(second)->language, Language::Romanian);
    EXPECT_EQ(app.language, Language::Romanian);  // nothing read yet

    LanguageResources english;
    english.app.title = "Veltora - C.A.R. Financial System";
    // The second request is answered first, with Romanian. The English answer to the first request
    // then arrives late and must be dropped by its generation, or the window would end in English.
    update(app, msg::LanguageLoaded{effect_of<LoadLanguage>(second)->generation, Language::Romanian,
                                    Answer<LegacyResult<LanguageResources>>::of(LanguageResources{})});
    update(app, msg::LanguageLoaded{effect_of<LoadLanguage>(first)->generation, Language::English,
                                    Answer<LegacyResult<LanguageResources>>::of(english)});
    EXPECT_EQ(app.language, Language::Romanian);
    EXPECT_FALSE(app.pending.language.busy());

    const Effects third = update(app, msg::LanguageToggled{});
    // An answer that arrives but holds an error still ends the request. The last check shows this:
    // the next toggle asks for English again, so the failed target was not taken as the current
    // language.
    update(app, msg::LanguageLoaded{
                    effect_of<LoadLanguage>(third)->generation, Language::English,
                    Answer<LegacyResult<LanguageResources>>::of(std::unexpected(LegacyError::unexpected_eof()))});
    EXPECT_EQ(app.language, Language::Romanian);
    EXPECT_EQ(effect_of<LoadLanguage>(update(app, msg::LanguageToggled{}))->language, Language::English);
}

// Saving asks for config.ini to be written with the trimmed fields (kept in memory at once); the
// answer's status line is shown, and only adopted paths close the panel and reload.
TEST(PathFields, SavedThroughAnEffectAndAdoptedFromItsAnswer) {
    ViewerApp app = observed_app();
    app.config_path = "/settings/config.ini";
    update(app, msg::OpenPathPanel{});
    // The spaces around the path are there to be trimmed: the request and app.config must both
    // hold the bare path.
    update(app, msg::WocPathEdited{" /arhiva/woc/2022/01 "});
    update(app, msg::FirPathEdited{"/arhiva/FIR"});
    const Effects saved = update(app, msg::SavePaths{});
    const ApplyPathFields* asked = effect_of<ApplyPathFields>(saved);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->request.wanted.woc_dir, "/arhiva/woc/2022/01");
    EXPECT_EQ(asked->request.wanted.fir_dir, "/arhiva/FIR");
    EXPECT_EQ(asked->request.config_path, "/settings/config.ini");
    EXPECT_TRUE(asked->request.save);
    EXPECT_EQ(app.config.woc_dir, "/arhiva/woc/2022/01");
    // Nothing is loaded yet, since the folders are known to be usable only once the answer brings
    // adopted paths.
    EXPECT_EQ(count_of<LoadDataset>(saved), 0u);

    const std::string refused = "Atenție: Una sau ambele căi nu există pe disc. config.ini a fost actualizat totuși.";
    // The empty optional means that no paths were adopted. The status line is still taken from the
    // answer, but the panel stays open for a correction and no load starts.
    const Effects kept = update(
        app, msg::PathFieldsApplied{asked->generation, Answer<PathFieldsOutcome>::of({refused, true, std::nullopt})});
    EXPECT_EQ(app.status_message, refused);
    EXPECT_TRUE(app.paths.panel_open);
    EXPECT_EQ(count_of<LoadDataset>(kept), 0u);

    const Effects opened = update(app, msg::OpenPathsForRun{});
    const ApplyPathFields* for_run = effect_of<ApplyPathFields>(opened);
    ASSERT_NE(for_run, nullptr);
    EXPECT_FALSE(for_run->request.save);
    // Stands for what the effect would report: the wanted paths, the folder to load and the
    // archives found. The loaded folder and the archive root must come from this answer at once,
    // while the records themselves wait for the LoadDataset effect.
    AdoptedPaths adopted{for_run->request.wanted, "/arhiva/woc/2022/01", {"/arhiva", {}}};
    const Effects reloaded = update(
        app, msg::PathFieldsApplied{for_run->generation,
                                    Answer<PathFieldsOutcome>::of({"Deschisă pentru această rulare", false, adopted})});
    EXPECT_FALSE(app.paths.panel_open);
    EXPECT_EQ(app.dataset.loaded_woc_dir, "/arhiva/woc/2022/01");
    EXPECT_EQ(app.dataset.archives.root, "/arhiva");
    EXPECT_EQ(count_of<LoadDataset>(reloaded), 1u);
    EXPECT_EQ(count_of<SearchAccountSheet>(reloaded), 1u);
}

TEST(InstitutionFile, WrittenThroughAnEffectAndKeptOnlyOnceWritten) {
    ViewerApp app = observed_app();
    app.config_path = "/settings/config.ini";
    const Effects edited = update(app, msg::InstitutionEdited{Institution{" C.A.R. Nouă ", "", ""}});
    const SaveInstitution* asked = effect_of<SaveInstitution>(edited);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->request.edited.name, "C.A.R. Nouă");
    EXPECT_EQ(asked->request.path, institution_path(app.config_path));
    const Institution before = app.institution;

    // A refused write carries the edited values back, yet the institution in memory must stay as
    // it was, so that memory never runs ahead of the file. The notice has to include the reason
    // given.
    update(app, msg::InstitutionSaved{
                    asked->generation, asked->request.edited, asked->request.path,
                    Answer<std::expected<void, SaveError>>::of(std::unexpected(SaveError{{}, "refuzat"}))});
    EXPECT_EQ(app.institution, before);
    EXPECT_TRUE(app.output.notice_is_error);
    EXPECT_NE(app.output.notice->find("refuzat"), std::string::npos) << *app.output.notice;

    const Effects again = update(app, msg::InstitutionEdited{Institution{"C.A.R. Nouă", "", ""}});
    const SaveInstitution* second = effect_of<SaveInstitution>(again);
    ASSERT_NE(second, nullptr);
    // The empty braces make an expected without an error, that is, a successful write. Only now is
    // the name taken over, and the error mark left by the refused attempt is cleared.
    update(app, msg::InstitutionSaved{second->generation, second->request.edited, second->request.path,
                                      Answer<std::expected<void, SaveError>>::of({})});
    EXPECT_EQ(app.institution.name, "C.A.R. Nouă");
    EXPECT_FALSE(app.output.notice_is_error);
}

}  // namespace
}  // namespace veltora::gui
