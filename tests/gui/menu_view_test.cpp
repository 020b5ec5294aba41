// The menu bar as data: every action's caption in both languages with its Alt mnemonic, its
// shortcut and what it does; the current mode checked; the Despre text.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "gui/update.hpp"
#include "gui/views/menu_view.hpp"
#include "localization/language.hpp"

namespace veltora::gui {
namespace {

// The letter after a single "&" ("&&" is a literal ampersand), or 0.
char32_t mnemonic_of(const std::string& caption) {
    // Testing i + 1 < size() keeps an empty caption out of the loop, where size() - 1 would wrap
    // round, and leaves a lone "&" at the very end uncounted, since no letter follows it.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Both ampersands of the pair must be stepped over, one here and one by the loop. In
        // "Chart of Accounts && &Guarantors" the scan then goes on to "&G" and returns 'G';
        // without the extra step the pair's second "&" would be read as marking the space after
        // it.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // This is one byte of the UTF-8 caption, not a decoded character, so only an ASCII
        // mnemonic comes back as its letter. The cast to unsigned char keeps a byte above 127 from
        // becoming a huge char32_t where char is signed.
        return static_cast<unsigned char>(caption[i + 1]);
    }
    return 0;
}

// Builds the state in memory with only the language and its texts set. A failed load is reported
// with EXPECT because gtest's ASSERT macros can't be used in a function that returns a value; the
// app then goes on with its default strings.
ViewerApp app_in(Language language) {
    ViewerApp app;
    app.language = language;
    auto strings = load_language_resources(language);
    EXPECT_TRUE(strings.has_value());
    if (strings) app.strings = std::move(*strings);
    return app;
}

// What an action sends through update, as text: the kind of message and, for a mode, which one.
// (Comparing whole message variants here costs the compiler more than every other test together.)
std::string sent(const std::optional<ViewerMessage>& message) {
    // No message is written as the empty string, which is what kExpected holds for the actions
    // that work through a HostCommand instead, such as "file.quit".
    if (!message) return "";
    if (std::holds_alternative<msg::ChooseWocArchive>(*message)) return "ChooseWocArchive";
    if (std::holds_alternative<msg::LoadConfiguredData>(*message)) return "LoadConfiguredData";
    if (std::holds_alternative<msg::SaveStatementPdfAsked>(*message)) return "SaveStatementPdfAsked";
    if (std::holds_alternative<msg::PrintStatementAsked>(*message)) return "PrintStatementAsked";
    if (std::holds_alternative<msg::ExportDatabaseAsked>(*message)) return "ExportDatabaseAsked";
    if (std::holds_alternative<msg::InstitutionDialogAsked>(*message)) return "InstitutionDialogAsked";
    // The policy inside the message is itself optional: a message without one goes back to the
    // default, so it must read differently from both no message and a named policy.
    if (const auto* chosen = std::get_if<msg::CnpPolicyChosen>(&*message)) {
        return "CnpPolicyChosen " +
               (chosen->policy ? std::string(cnp_policy_name(*chosen->policy)) : std::string("default"));
    }
    if (const auto* toggled = std::get_if<msg::StatementPartToggled>(&*message)) {
        return "StatementPartToggled " + std::to_string(static_cast<int>(toggled->part));
    }
    if (std::holds_alternative<msg::HelpToggled>(*message)) return "HelpToggled";
    if (const auto* stepped = std::get_if<msg::DetailTabStepped>(&*message)) {
        return "DetailTabStepped " + std::to_string(stepped->step);
    }
    if (const auto* selected = std::get_if<msg::ModeSelected>(&*message)) {
        return "ModeSelected " + std::to_string(static_cast<int>(selected->mode));
    }
    // No row of kExpected holds this text, so an action that sends a kind of message not listed
    // above fails the comparison instead of passing as "".
    return "another message";
}

// Must give the same text as the ModeSelected branch of sent(), since the two are compared as
// strings; change the wording in both places. The same holds for part_toggled.
std::string mode_selected(ViewMode mode) { return "ModeSelected " + std::to_string(static_cast<int>(mode)); }
std::string part_toggled(StatementPart part) {
    return "StatementPartToggled " + std::to_string(static_cast<int>(part));
}

// In each row exactly one of sends and command says something: either sends is non-empty and
// command is None, or sends is "" and command names the host's work.
struct Expected {
    const char* id;
    const char* romanian;
    const char* english;
    const char* shortcut;
    std::string sends;  // as sent() writes it
    HostCommand command;
};

// Rows are looked up by id, so their order here is not tested, but their number is: a new menu
// action needs a row of its own, with both captions, before the first test passes again.
const std::vector<Expected> kExpected = {
    {"file.open_woc", "&Alege arhiva WOC…", "&Choose WOC archive…", "Ctrl+O", "ChooseWocArchive", HostCommand::None},
    {"file.reload", "&Reîncarcă", "&Reload", "F5", "LoadConfiguredData", HostCommand::None},
    {"file.export_table", "&Exportă tabelul…", "&Export table…", "Ctrl+Shift+E", "", HostCommand::ExportTable},
    {"file.save_pdf", "&Salvează extras PDF…", "&Save statement PDF…", "", "SaveStatementPdfAsked", HostCommand::None},
    {"file.print", "&Tipărește…", "&Print…", "Ctrl+P", "PrintStatementAsked", HostCommand::None},
    {"file.export_database", "Exportă arhiva ca &bază de date…", "Export the archive as a &database…", "",
     "ExportDatabaseAsked", HostCommand::None},
    {"file.institution", "&Date instituție…", "&Institution details…", "", "InstitutionDialogAsked", HostCommand::None},
    {"file.cnp_default", "CNP în fișiere: după &fel (mascat în tabele și audit)",
     "CNP in files: by &kind (masked in tables and audit)", "", "CnpPolicyChosen default", HostCommand::None},
    {"file.cnp_full", "CNP în fișiere: î&ntreg", "CNP in files: &whole", "", "CnpPolicyChosen full", HostCommand::None},
    {"file.cnp_masked", "CNP în fișiere: &mascat", "CNP in files: m&asked", "", "CnpPolicyChosen masked",
     HostCommand::None},
    {"file.quit", "&Ieșire", "&Quit", "Ctrl+Q", "", HostCommand::Quit},
    {"edit.copy", "&Copiază", "&Copy", "Ctrl+C", "", HostCommand::Copy},
    {"edit.select_all", "&Selectează tot", "Select &all", "Ctrl+A", "", HostCommand::SelectAll},
    {"edit.find", "C&aută", "&Find", "Ctrl+F", "", HostCommand::Find},
    {"view.members", "Fișă &Membru", "&Member Card", "Ctrl+1", mode_selected(ViewMode::Members), HostCommand::None},
    {"view.receipts", "&Trasabilitate Chitanțe", "&Receipt Tracing", "Ctrl+2", mode_selected(ViewMode::Receipts),
     HostCommand::None},
    {"view.account_sheets", "Fișă de &Cont", "Account &Sheet", "Ctrl+3", mode_selected(ViewMode::AccountSheets),
     HostCommand::None},
    {"view.accounts_guarantors", "&Plan de Conturi && Giranți", "Chart of Accounts && &Guarantors", "Ctrl+4",
     mode_selected(ViewMode::AccountsGuarantors), HostCommand::None},
    {"view.templates", "Ș&abloane Chitanțe", "Receipt &Templates", "Ctrl+5", mode_selected(ViewMode::Templates),
     HostCommand::None},
    {"view.audit", "&Verificări", "C&hecks", "Ctrl+6", mode_selected(ViewMode::Audit), HostCommand::None},
    {"view.next_tab", "Fila &următoare a fișei", "&Next tab of the card", "Ctrl+Tab", "DetailTabStepped 1",
     HostCommand::None},
    {"view.previous_tab", "Fila a&nterioară a fișei", "&Previous tab of the card", "Ctrl+Shift+Tab",
     "DetailTabStepped -1", HostCommand::None},
    {"statement.deposits", "&Depuneri la fondul social", "&Social fund deposits", "",
     part_toggled(StatementPart::Deposits), HostCommand::None},
    {"statement.aids", "&Ajutoare primite", "&Aids received", "", part_toggled(StatementPart::Aids), HostCommand::None},
    {"statement.cash", "Î&ncasări și plăți", "&Cash in and out", "", part_toggled(StatementPart::Cash),
     HostCommand::None},
    {"statement.receipts", "&Chitanțe și acte", "&Receipts and documents", "", part_toggled(StatementPart::Receipts),
     HostCommand::None},
    {"statement.loans", "Î&mprumuturi și giranți", "&Loans and guarantors", "", part_toggled(StatementPart::Loans),
     HostCommand::None},
    {"statement.journal", "&Rânduri de jurnal", "&Journal lines", "", part_toggled(StatementPart::Journal),
     HostCommand::None},
    {"help.contents", "&Ajutor", "&Help", "F1", "HelpToggled", HostCommand::None},
    {"help.about", "&Despre", "&About", "", "", HostCommand::About},
};

// The actions are first gathered from all menus into a map by id, with the mnemonics checked on
// the way, and each expected row is then compared with the action of its id.
TEST(MenuView, EveryActionHasItsCaptionShortcutAndEffectInBothLanguages) {
    for (Language language : {Language::Romanian, Language::English}) {
        const std::vector<Menu> menus = menu_bar_view(app_in(language));
        std::map<std::string, const MenuAction*> by_id;
        for (const Menu& menu : menus) {
            std::set<char32_t> letters;  // mnemonics are unique within a menu
            for (const MenuAction& action : menu.actions) {
                // The map points into menus, which is const and outlives it. Two actions with the
                // same id would share one entry, leaving the later one, and so lower the count
                // checked below.
                by_id[action.id] = &action;
                const char32_t letter = mnemonic_of(action.caption);
                EXPECT_NE(letter, 0u) << action.caption;
                // insert().second is false when the letter is already in this menu's set.
                // Lowercasing makes "&A" and "&a" clash, as they do under Alt. The set starts
                // empty for each menu, so "&Reload" and "&Receipt Tracing" can both use R as long
                // as they stand in different menus.
                EXPECT_TRUE(letters.insert(static_cast<char32_t>(std::tolower(static_cast<int>(letter)))).second)
                    << action.caption;
            }
        }
        // Equal counts together with every expected id being found mean that the menus hold these
        // actions and no others. The lookup alone would not notice an extra action.
        ASSERT_EQ(by_id.size(), kExpected.size());
        for (const Expected& e : kExpected) {
            // Has to stop the test here, because at() below throws for an id that is missing.
            ASSERT_TRUE(by_id.contains(e.id)) << e.id;
            const MenuAction& action = *by_id.at(e.id);
            EXPECT_EQ(action.caption, language == Language::Romanian ? e.romanian : e.english) << e.id;
            EXPECT_EQ(action.shortcut, e.shortcut) << e.id;
            // Compared as a bool: printing a whole ViewerMessage would make the test very slow to build.
            EXPECT_EQ(sent(action.message), e.sends) << e.id;
            EXPECT_EQ(action.command, e.command) << e.id;
        }
        // The menus themselves, in order, each with a mnemonic.
        std::vector<std::string> titles;
        for (const Menu& menu : menus) titles.push_back(menu.caption);
        // The parentheses round each vector are needed: the preprocessor would otherwise take the
        // commas inside the braces as separators between macro arguments.
        EXPECT_EQ(titles, language == Language::Romanian
                              ? (std::vector<std::string>{"&Fișier", "&Editare", "&Vizualizare", "E&xtras", "A&jutor"})
                              : (std::vector<std::string>{"&File", "&Edit", "&View", "&Statement", "&Help"}));
    }
}

// The outputs stand between "Reîncarcă" and "Ieșire", in the order the operator reads them.
TEST(MenuView, FileMenuHoldsTheOutputsBetweenReloadAndQuit) {
    std::vector<std::string> ids;
    for (const MenuAction& action : file_menu_actions(app_in(Language::Romanian))) ids.push_back(action.id);
    // Comparing whole vectors pins the order as well as the content, which the lookup by id in the
    // test above cannot see.
    EXPECT_EQ(ids, (std::vector<std::string>{"file.open_woc", "file.reload", "file.export_table", "file.save_pdf",
                                             "file.print", "file.export_database", "file.institution",
                                             "file.cnp_default", "file.cnp_full", "file.cnp_masked", "file.quit"}));
}

// Checkable: the modes (only the current one checked) and the statement's sections (checked while
// ticked; every one at first, and toggling one touches no other).
TEST(MenuView, OnlyTheCurrentModeAndTheTickedSectionsAreChecked) {
    ViewerApp app = app_in(Language::Romanian);
    // Holds app by reference and builds the menus anew on each call, so it sees the mode and ticks
    // set just before. The unticked part is ignored while any_unticked is false.
    const auto check = [&](ViewMode mode, StatementPart unticked, bool any_unticked) {
        for (const Menu& menu : menu_bar_view(app)) {
            for (const MenuAction& action : menu.actions) {
                // The message is tested first because dereferencing an empty optional is
                // undefined. A message holds one kind at a time, so at most one of the three
                // pointers is non-null.
                const auto* selects = action.message ? std::get_if<msg::ModeSelected>(&*action.message) : nullptr;
                const auto* toggles =
                    action.message ? std::get_if<msg::StatementPartToggled>(&*action.message) : nullptr;
                const auto* cnp = action.message ? std::get_if<msg::CnpPolicyChosen>(&*action.message) : nullptr;
                EXPECT_EQ(action.checkable, selects != nullptr || toggles != nullptr || cnp != nullptr) << action.id;
                // With Loans unticked, the Loans action is expected unchecked and Deposits
                // checked. With the mode Members, only the action that selects Members is expected
                // checked among the modes.
                const bool checked = selects   ? selects->mode == mode
                                     : toggles ? !(any_unticked && toggles->part == unticked)
                                     : cnp     ? !cnp->policy  // each output's default until one is chosen
                                               : false;
                EXPECT_EQ(action.checked, checked) << action.id;
            }
        }
    };
    for (ViewMode mode : {ViewMode::Members, ViewMode::AccountSheets, ViewMode::Templates}) {
        app.mode = mode;
        check(mode, StatementPart::Deposits, false);
    }
    for (StatementPart part : {StatementPart::Deposits, StatementPart::Loans, StatementPart::Journal}) {
        // Ticks every section again before one is cleared. Otherwise the second pass would have
        // both Deposits and Loans unticked while check expects only Loans to be.
        app.statement_sections = {};
        // statement_part_tick gives a pointer to the member that holds this part's tick, and .*
        // applies it to the app's own sections.
        app.statement_sections.*statement_part_tick(part) = false;
        check(app.mode, part, true);
    }
}

// An external language file without the [viewer] table still gives the built-in captions.
TEST(MenuView, CaptionsMissingFromTheLanguageFileComeFromTheBuiltInOne) {
    ViewerApp app = app_in(Language::English);
    // Empties the whole table, so the caption below can only come from the built-in texts. An
    // entry put back afterwards wins over them, and a key known to neither comes back as itself.
    app.strings.viewer.clear();
    EXPECT_EQ(viewer_text(app, "menu_file_reload"), "&Reload");
    app.strings.viewer["menu_file_reload"] = "&Refresh";
    EXPECT_EQ(viewer_text(app, "menu_file_reload"), "&Refresh");
    EXPECT_EQ(viewer_text(app, "no_such_caption"), "no_such_caption");
}

TEST(MenuView, AboutNamesProgramVersionQtAndTheFoldersInUse) {
    // The folders are set by hand and the versions passed as arguments, so the expected text
    // depends neither on the disk nor on the Qt in use.
    ViewerApp app = app_in(Language::Romanian);
    app.dataset.loaded_woc_dir = "/arhive/woc";
    app.disk.shown_fir_dir = "/arhive/FIR";
    EXPECT_EQ(about_text(app, "0.1.0", "6.4.2"),
              "Veltora Legacy Viewer\nVersiunea 0.1.0\nQt 6.4.2\n\nWOC: /arhive/woc\nFIR: /arhive/FIR");
}

// The CNP choice: one of three ticks checked, and what it chooses reaches the statement and the
// database asked next (the table export's masking is in output_test).
TEST(MenuView, CnpChoiceIsOneTickAndReachesTheOutputs) {
    ViewerApp app = app_in(Language::Romanian);
    // Returns every checked id of the File menu, so comparing with a one-element list also proves
    // that the other two choices are unticked.
    const auto checked_ids = [&] {
        std::vector<std::string> ids;
        for (const MenuAction& action : file_menu_actions(app)) {
            if (action.checked) ids.push_back(action.id);
        }
        return ids;
    };
    EXPECT_EQ(checked_ids(), std::vector<std::string>{"file.cnp_default"});
    update(app, msg::CnpPolicyChosen{CnpPolicy::Masked});
    EXPECT_EQ(checked_ids(), std::vector<std::string>{"file.cnp_masked"});
    // The picked target is sent straight to update, without the dialog. The effect that comes back
    // is only inspected, never performed, so no database is written at that path.
    const Effects asked = update(app, msg::SaveTargetPicked{SavePurpose::ArchiveDatabase, "/tmp/arhiva.sqlite", ';'});
    // Guards front() below, which is undefined on an empty list.
    ASSERT_EQ(asked.size(), 1u);
    const auto* database = std::get_if<WriteArchiveDatabase>(&asked.front());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->request.cnp_policy, CnpPolicy::Masked);
    // An empty policy takes the choice back to the default. It is accepted although the database
    // asked for above has had no answer yet.
    update(app, msg::CnpPolicyChosen{std::nullopt});
    EXPECT_EQ(checked_ids(), std::vector<std::string>{"file.cnp_default"});
}

}  // namespace
}  // namespace veltora::gui
