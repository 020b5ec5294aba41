// The window frame: header, mode bar, body choice and status footer, in both interface languages.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/views/view.hpp"
#include "support/legacy_writers.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::make_member;
using testing::sends;

// One mode with its tab caption in each language, written without the "▶ " mark that the chosen
// tab gets in front.
struct ModeCase {
    ViewMode mode;
    const char* romanian;
    const char* english;
};

// Holds the five modes that show records or templates. The bar has a sixth tab, "Verificări",
// which is not in this table and is checked by ModeBarShowsLoadedWocAndConfiguredFir.
constexpr ModeCase kModeCases[] = {
    {ViewMode::Members, "Fișă Membru (Master-Detail)", "Member Card (Master-Detail)"},
    {ViewMode::Receipts, "Trasabilitate Chitanțe Globale", "Global Receipts Trace"},
    {ViewMode::AccountSheets, "Fișă de Cont & Căutare Arhive", "Account Sheets & Archives"},
    {ViewMode::AccountsGuarantors, "Plan de Conturi & Giranți", "Accounts & Guarantors"},
    {ViewMode::Templates, "Șabloane Chitanțe (FIR)", "Receipt Templates (FIR)"},
};

TEST(FrameView, HeaderHoldsTitleBadgeAndActions) {
    ViewerApp app;
    const Element header = header_view(app);

    // Each entry must be a whole text of the header. The last one is two literals which the
    // compiler joins into one string, so it is looked for as a single text.
    for (const char* fixed : {"Veltora", "•", "Legacy Read-Only Inspection Utility", "🔒", "STRICT READ-ONLY (O_RDONLY)",
                              "Inspecție Fișă Membru, Depuneri Fond, Ajutoare Primite & Trasabilitate Casierie "
                              "(1990 - 2021)"}) {
        EXPECT_NE(find_text(header, fixed), nullptr) << fixed;
    }
    EXPECT_EQ(find_text(header, "Veltora")->size, 22);
    EXPECT_EQ(find_text(header, "Legacy Read-Only Inspection Utility")->size, 17);

    const Button* paths = find_button_by_caption(header, "⚙ Căi config.ini");
    ASSERT_NE(paths, nullptr);
    EXPECT_TRUE(sends(paths, msg::OpenPathPanel{}));
    EXPECT_EQ(paths->look, Look::Secondary);
    EXPECT_EQ(paths->padding, (Padding{4, 10}));

    // In the default Romanian the button reads "RO / EN", the current language first;
    // LanguageChangesOnlyTheLocalisedFrameTexts checks the reverse order in English.
    const Button* language = find_button_by_caption(header, "RO / EN");
    ASSERT_NE(language, nullptr);
    EXPECT_TRUE(sends(language, msg::LanguageToggled{}));

    // The badge is a bordered box without any action.
    const Box* badge = enclosing<Box>(header, find_text(header, "STRICT READ-ONLY (O_RDONLY)"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->bordered);
    EXPECT_EQ(badge->padding, (Padding{4, 10}));
    // No button may enclose the badge's text at any level, or the badge would react to a press
    // although it only states a fact.
    EXPECT_EQ(enclosing<Button>(header, find_text(header, "STRICT READ-ONLY (O_RDONLY)")), nullptr);
}

TEST(FrameView, ModeTabsMarkTheCurrentModeInEitherLanguage) {
    for (Language language : {Language::Romanian, Language::English}) {
        // Tries each tab under each current mode in both languages: 2 × 5 × 5 = 50 combinations,
        // so a tab that is wrongly marked while another mode is current is found as well.
        for (const ModeCase& current : kModeCases) {
            ViewerApp app;
            app.language = language;
            app.mode = current.mode;
            const Element bar = mode_bar_view(app);
            for (const ModeCase& tab : kModeCases) {
                const std::string label = language == Language::English ? tab.english : tab.romanian;
                const bool selected = tab.mode == current.mode;
                // The lookup needs the exact caption, so it checks the mark both ways: with
                // Members current in English, "▶ Member Card (Master-Detail)" must exist, and the
                // other tabs must be found without the mark.
                const Button* b = find_button_by_caption(bar, selected ? "▶ " + label : label);
                ASSERT_NE(b, nullptr) << label;
                EXPECT_EQ(b->look, selected ? Look::Primary : Look::Secondary) << label;
                EXPECT_TRUE(sends(b, msg::ModeSelected{tab.mode})) << label;
                EXPECT_EQ(b->padding, (Padding{6, 14}));
                EXPECT_EQ(b->content.front().as<Text>()->size, 13);
            }
        }
    }
}

TEST(FrameView, ModeBarShowsLoadedWocAndConfiguredFir) {
    fixtures::FixtureArchive archive;
    ViewerApp app;
    // The two folders come from different places: WOC from what is loaded, FIR from the
    // configuration. The line thus names the archive whose records are on screen, even after
    // another has been saved.
    app.dataset.loaded_woc_dir = archive.path("woc/2021/07");
    app.config.woc_dir = archive.path("other");  // saved but not loaded: not shown
    app.config.fir_dir = archive.path("FIR2");
    testing::observe_disk_now(app);  // as update() leaves the state
    const Element bar = mode_bar_view(app);
    // Both folders stand in one text, so the whole line, separator included, must match.
    const Text* directories =
        find_text(bar, "WOC: " + app.dataset.loaded_woc_dir.string() + " | FIR: " + app.config.fir_dir.string());
    ASSERT_NE(directories, nullptr);
    EXPECT_EQ(directories->size, 11);
    // The tabs keep their whole captions and the band wraps onto a second line instead of widening
    // the window; only a path longer than the window gives way ("…").
    EXPECT_TRUE(directories->elide);
    ASSERT_NE(bar.as<Row>(), nullptr);
    EXPECT_TRUE(bar.as<Row>()->wrap);
    const auto tabs = find_all<Button>(bar);
    ASSERT_EQ(tabs.size(), 6u);  // the five modes, then "Verificări"
    EXPECT_EQ(caption_of(*tabs.back()), "Verificări");
    // Looks at the first text of each button only, which for a tab is its caption; none may be
    // shortened, since the band wraps instead.
    for (const Button* tab : tabs) EXPECT_FALSE(tab->content.front().as<Text>()->elide) << caption_of(*tab);
}

TEST(FrameView, FooterCountsAllMembersAndShowsRangeAsTyped) {
    ViewerApp app;
    app.dataset.members = {make_member("A", 1), make_member("B", 2), make_member("C", 3)};
    // Leaves one of the three members in the filtered list, so a footer that counted the matches
    // would say 1 and fail.
    app.member.filtered = {0};  // an active search does not change the count
    // "abc" is no date. The footer must print the typed text and not a parsed value, which would
    // have nothing to show here.
    app.member.range_start_text = "abc";
    app.member.range_end_text = "31.12.2021";
    // Only the sizes matter, so empty entries do. The counts 4, 2 and 5 differ from each other and
    // from the 3 members, so two swapped numbers would be noticed.
    app.member.card.fund_deposits.resize(4);
    app.member.card.aids.resize(2);
    app.dataset.archives.folders.resize(5);

    const Element romanian = footer_view(app);
    EXPECT_NE(find_text(romanian, "Statut: 3 membri | Interval: abc - 31.12.2021 | 4 depuneri | 2 ajutoare | 5 arhive"),
              nullptr);
    app.language = Language::English;
    const Element english = footer_view(app);
    EXPECT_NE(find_text(english, "Status: 3 members | Range: abc - 31.12.2021 | 4 deposits | 2 grants | 5 archives"),
              nullptr);

    // The tag line is fixed English whatever the language.
    const std::vector<std::string> texts = all_texts(english);
    // The footer has exactly two texts, the status at index 0 and the tag line at index 1; the
    // indexed checks below rely on this.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], all_texts(romanian)[1]);
    EXPECT_NE(texts[1].find("Veltora"), std::string::npos);
    EXPECT_NE(texts[1].find("O_RDONLY"), std::string::npos);
    EXPECT_NE(texts[1].find(" • "), std::string::npos);
}

TEST(FrameView, LanguageChangesOnlyTheLocalisedFrameTexts) {
    ViewerApp app;
    // The panel is opened so that its texts take part in the comparison too. The same state is
    // then drawn twice, with nothing but the language changed in between.
    app.paths.panel_open = true;
    const Element romanian = view(app);
    app.language = Language::English;
    const Element english = view(app);

    EXPECT_NE(find_button_by_caption(english, "EN / RO"), nullptr);
    EXPECT_EQ(find_button_by_caption(english, "RO / EN"), nullptr);
    EXPECT_NE(find_text(english, "⚙ Legacy RazaDezi Paths Setup (config.ini)"), nullptr);
    EXPECT_NE(find_text(romanian, "⚙ Configurare Căi Moștenite RazaDezi (config.ini)"), nullptr);

    // Everything else stays: same number of texts, and the fixed ones are identical.
    const auto ro = all_texts(romanian);
    const auto en = all_texts(english);
    // The texts are compared by position, so the lists must have equal length; one text more in
    // either language would shift all that follow and spoil the count.
    ASSERT_EQ(ro.size(), en.size());
    std::size_t differing = 0;
    // Each comparison adds 1 when the texts differ and 0 when they match.
    for (std::size_t i = 0; i < ro.size(); ++i) differing += ro[i] != en[i];
    // Language button, six mode tabs, panel title, panel description and footer status.
    EXPECT_EQ(differing, 10u);
    EXPECT_NE(find_button_by_caption(english, "⚙ Căi config.ini"), nullptr);
    EXPECT_NE(find_button_by_caption(english, "💾 Salvează în config.ini & Încarcă Datele"), nullptr);
}

TEST(FrameView, BodyIsHelpThenExplorerThenPanelThenContent) {
    fixtures::FixtureArchive archive;
    ViewerApp app;
    app.paths.explorer_dir = archive.root();

    // Accepts either an input's placeholder or a plain text, because the members view and the
    // panel are recognised by a placeholder, the explorer and the help page by a text. The frame
    // is built anew on each call.
    const auto body_has = [](const ViewerApp& state, const char* placeholder_or_text) {
        const Element frame = view(state);
        return find_input_by_placeholder(frame, placeholder_or_text) || find_text(frame, placeholder_or_text);
    };
    EXPECT_TRUE(body_has(app, "Căutare nume, fișă, CNP, contract..."));

    // From here on each step sets one more thing and clears none, so the earlier layers stay open
    // underneath. That is what tests the order: the panel hides the content, the explorer hides
    // the panel, and the help page hides the explorer.
    app.paths.panel_open = true;
    EXPECT_TRUE(body_has(app, "ex: woc/2021/07"));
    EXPECT_FALSE(body_has(app, "Căutare nume, fișă, CNP, contract..."));

    const char* explorer_title = "📂 Explorator Directoare — Selectare Director FIR (Șabloane Chitanțe)";
    app.paths.explorer_target = PathTarget::Fir;
    EXPECT_TRUE(body_has(app, explorer_title));
    EXPECT_FALSE(body_has(app, "ex: woc/2021/07"));

    app.help_open = true;
    EXPECT_TRUE(body_has(app, "Scurtături de tastatură"));
    EXPECT_FALSE(body_has(app, explorer_title));

    // The mode tabs stay usable whatever the body shows.
    EXPECT_NE(find_button_by_caption(view(app), "Șabloane Chitanțe (FIR)"), nullptr);

    // Whatever it shows, a body wider than the window scrolls sideways on its own, below the
    // bands; only the footer's tag line gives way when the footer is short of room.
    for (int shown = 0; shown < 3; ++shown) {  // the help page, the explorer, the panel
        app.help_open = shown == 0;
        if (shown == 2) app.paths.explorer_target.reset();
        const Element frame = view(app);
        const Column* bands = frame.as<Column>();
        ASSERT_NE(bands, nullptr);
        // The bands are the header, the mode bar, the body and the footer from top to bottom, so
        // index 2 is the body and index 3 the footer.
        ASSERT_EQ(bands->children.size(), 4u);
        const Box* body = bands->children[2].as<Box>();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->content.size(), 1u);
        const Scroll* area = body->content.front().as<Scroll>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->sideways);
        EXPECT_EQ(area->height, Length::fill());
        for (const Text* t : find_all<Text>(bands->children[3])) {
            // Works in both directions: the tag line, which starts with "Veltora", must be allowed
            // to shorten, and the status text must not.
            EXPECT_EQ(t->elide, t->content.starts_with("Veltora")) << t->content;
        }
    }
}

TEST(FrameView, ContentFollowsTheMode) {
    fixtures::FixtureArchive archive;
    struct Case {
        ViewMode mode;
        const char* placeholder;
    } cases[] = {{ViewMode::Members, "Căutare nume, fișă, CNP, contract..."},
                 {ViewMode::Receipts, "Căutare chitanță după număr (ex: 1471031), nume, operator..."},
                 {ViewMode::AccountSheets, "ex: ADAM sau 4090"},
                 {ViewMode::AccountsGuarantors, "Filtrează..."}};
    // Each mode is checked for its own placeholder and for the absence of the other three, so
    // content left over from another mode fails the test.
    for (const Case& c : cases) {
        ViewerApp app;
        app.mode = c.mode;
        const Element frame = view(app);
        for (const Case& other : cases) {
            EXPECT_EQ(find_input_by_placeholder(frame, other.placeholder) != nullptr, other.mode == c.mode)
                << static_cast<int>(c.mode) << " " << other.placeholder;
        }
    }
    // The templates mode is recognised by its title, not by a search input. No disk answer has
    // been applied to this state, so the title must be shown without waiting for one.
    ViewerApp app;
    app.mode = ViewMode::Templates;
    app.dataset.loaded_fir_dir = archive.root();
    EXPECT_NE(find_text(view(app), "ȘABLOANE DE TIPĂRIRE & FORMULARE MOȘTENITE (FIR)"), nullptr);
}

}  // namespace
}  // namespace veltora::gui
