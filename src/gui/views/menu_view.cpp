/*
 * Turns the viewer state into the menu bar's data: file, edit, view, statement and help menus.
 * Constant tables hold ids, caption keys and shortcuts; on every call the captions are looked up
 * again through viewer_text and the ticks are computed from the state, so nothing here has to be
 * kept in step with a language or mode change. An action carries either a message or a HostCommand
 * for the host to run.
 */
#include "gui/views/menu_view.hpp"

#include <array>
#include <map>

#include <fmt/format.h>

#include "gui/path_text.hpp"

namespace veltora::gui {
namespace {

// One row of a menu: the caption's key in the [viewer] table, the shortcut and what it does.
struct Entry {
    // The views point at string literals, which live as long as the program, so the constant
    // tables may hold them; action_of copies them into the strings of the action. A row sets
    // message or command, not both: rows with a command pass nullopt as the message.
    std::string_view id;
    std::string_view caption_key;
    std::string_view shortcut;
    std::optional<ViewerMessage> message;
    HostCommand command = HostCommand::None;
};

// The table export is the host's: it knows which table has the focus.
const std::array<Entry, 8> kFileEntries{{
    {"file.open_woc", "menu_file_open_woc", "Ctrl+O", msg::ChooseWocArchive{}},
    {"file.reload", "menu_file_reload", "F5", msg::LoadConfiguredData{}},
    {"file.export_table", "menu_file_export_table", "Ctrl+Shift+E", std::nullopt, HostCommand::ExportTable},
    {"file.save_pdf", "menu_file_save_pdf", "", msg::SaveStatementPdfAsked{}},
    {"file.print", "menu_file_print", "Ctrl+P", msg::PrintStatementAsked{}},
    {"file.export_database", "menu_file_export_database", "", msg::ExportDatabaseAsked{}},
    {"file.institution", "menu_file_institution", "", msg::InstitutionDialogAsked{}},
    {"file.quit", "menu_file_quit", "Ctrl+Q", std::nullopt, HostCommand::Quit},
}};

// These rows carry commands and no message, so choosing one does not go through update.
const std::array<Entry, 3> kEditEntries{{
    {"edit.copy", "menu_edit_copy", "Ctrl+C", std::nullopt, HostCommand::Copy},
    {"edit.select_all", "menu_edit_select_all", "Ctrl+A", std::nullopt, HostCommand::SelectAll},
    {"edit.find", "menu_edit_find", "Ctrl+F", std::nullopt, HostCommand::Find},
}};

// Has no shortcut or message of its own: menu_bar_view builds the message from part, and the same
// part selects the flag that decides the tick.
struct StatementEntry {
    StatementPart part;
    std::string_view id;
    std::string_view caption_key;
};

// The statement's sections in the order it prints them; each a tick.
const std::array<StatementEntry, 6> kStatementEntries{{
    {StatementPart::Deposits, "statement.deposits", "menu_statement_deposits"},
    {StatementPart::Aids, "statement.aids", "menu_statement_aids"},
    {StatementPart::Cash, "statement.cash", "menu_statement_cash"},
    {StatementPart::Receipts, "statement.receipts", "menu_statement_receipts"},
    {StatementPart::Loans, "statement.loans", "menu_statement_loans"},
    {StatementPart::Journal, "statement.journal", "menu_statement_journal"},
}};

struct ModeEntry {
    ViewMode mode;
    std::string_view id;
    std::string_view caption_key;
};

// The order decides the shortcuts, since menu_bar_view numbers the rows from 1: Members gets
// Ctrl+1 and Audit Ctrl+6. Inserting or moving a row changes the keys of those after it.
const std::array<ModeEntry, 6> kModeEntries{{
    {ViewMode::Members, "view.members", "menu_view_members"},
    {ViewMode::Receipts, "view.receipts", "menu_view_receipts"},
    {ViewMode::AccountSheets, "view.account_sheets", "menu_view_account_sheets"},
    {ViewMode::AccountsGuarantors, "view.accounts_guarantors", "menu_view_accounts_guarantors"},
    {ViewMode::Templates, "view.templates", "menu_view_templates"},
    {ViewMode::Audit, "view.audit", "menu_view_audit"},
}};

// Leaves checkable, checked and alternate_shortcut at their defaults; a caller that needs one of
// them sets it on the result.
MenuAction action_of(const ViewerApp& app, const Entry& entry) {
    MenuAction action;
    action.id = entry.id;
    action.caption = viewer_text(app, entry.caption_key);
    action.shortcut = entry.shortcut;
    action.message = entry.message;
    action.command = entry.command;
    return action;
}

// Takes the entries as auto because the tables are arrays of different sizes; the order of the
// table is kept.
std::vector<MenuAction> actions_of(const ViewerApp& app, const auto& entries) {
    std::vector<MenuAction> actions;
    for (const Entry& entry : entries) actions.push_back(action_of(app, entry));
    return actions;
}

// Both built-in files are parsed once, at the first call, and kept for the rest of the run, so the
// returned reference stays valid. The enum value is the array index, which requires Romanian and
// English to be 0 and 1 in some order; a third language needs a larger array and a place in the
// loop. A file that does not parse leaves an empty map, and viewer_text then falls through to the
// key.
const std::map<std::string, std::string>& builtin_viewer_texts(Language language) {
    static const std::array<std::map<std::string, std::string>, 2> texts = [] {
        std::array<std::map<std::string, std::string>, 2> loaded;
        for (Language l : {Language::Romanian, Language::English}) {
            if (auto parsed = parse_language_file(builtin_language_file(l))) {
                loaded[static_cast<std::size_t>(l)] = std::move(parsed->viewer);
            }
        }
        return loaded;
    }();
    return texts[static_cast<std::size_t>(language)];
}

}  // namespace

// A key that is present wins even when its text is empty, since the test is for presence and not
// for content. The result is a copy, so it does not depend on app.strings staying unchanged.
std::string viewer_text(const ViewerApp& app, std::string_view key) {
    const std::string name(key);
    if (auto it = app.strings.viewer.find(name); it != app.strings.viewer.end()) return it->second;
    const auto& builtin = builtin_viewer_texts(app.language);
    if (auto it = builtin.find(name); it != builtin.end()) return it->second;
    return name;
}

// The CNP choice for the files written, as three ticks of which one is checked: each output's own
// default, whole everywhere, masked everywhere (docs/statements.md). Before "Ieșire".
std::vector<MenuAction> file_menu_actions(const ViewerApp& app) {
    std::vector<MenuAction> actions = actions_of(app, kFileEntries);
    struct CnpEntry {
        std::optional<CnpPolicy> policy;
        std::string_view id;
        std::string_view caption_key;
    };
    // The empty policy stands for each output's own default and is sent as such in the message.
    const std::array<CnpEntry, 3> choices{{{std::nullopt, "file.cnp_default", "menu_file_cnp_default"},
                                           {CnpPolicy::Full, "file.cnp_full", "menu_file_cnp_full"},
                                           {CnpPolicy::Masked, "file.cnp_masked", "menu_file_cnp_masked"}}};
    std::vector<MenuAction> ticks;
    for (const CnpEntry& entry : choices) {
        MenuAction action;
        action.id = entry.id;
        action.caption = viewer_text(app, entry.caption_key);
        action.message = msg::CnpPolicyChosen{entry.policy};
        action.checkable = true;
        // Two empty optionals compare equal, so the default row is ticked while no policy has been
        // chosen, and a chosen policy ticks its own row instead.
        action.checked = app.cnp_policy_choice == entry.policy;
        ticks.push_back(std::move(action));
    }
    // Inserting at end() - 1 relies on quit being the last row of kFileEntries. The 8 rows become
    // 11: the ticks take indexes 7 to 9 and quit moves to 10. A row added after quit in the table
    // would put the ticks between the two.
    actions.insert(actions.end() - 1, std::make_move_iterator(ticks.begin()), std::make_move_iterator(ticks.end()));
    return actions;
}

std::vector<Menu> menu_bar_view(const ViewerApp& app) {
    std::vector<MenuAction> modes;
    for (std::size_t i = 0; i < kModeEntries.size(); ++i) {
        const ModeEntry& entry = kModeEntries[i];
        MenuAction action;
        action.id = entry.id;
        action.caption = viewer_text(app, entry.caption_key);
        action.shortcut = fmt::format("Ctrl+{}", i + 1);
        action.message = msg::ModeSelected{entry.mode};
        action.checkable = true;
        action.checked = app.mode == entry.mode;
        modes.push_back(std::move(action));
    }
    std::vector<MenuAction> sections;
    for (const StatementEntry& entry : kStatementEntries) {
        MenuAction action;
        action.id = entry.id;
        action.caption = viewer_text(app, entry.caption_key);
        action.message = msg::StatementPartToggled{entry.part};
        action.checkable = true;
        // statement_part_tick yields a pointer to a member, which .* applies to
        // statement_sections; the tick is thus read from the flag that belongs to the part.
        action.checked = app.statement_sections.*statement_part_tick(entry.part);
        sections.push_back(std::move(action));
    }
    // Ctrl+Tab and Ctrl+PgDown step through the member's tabs, as in a tabbed window.
    MenuAction next_tab = action_of(app, {"view.next_tab", "menu_view_next_tab", "Ctrl+Tab", msg::DetailTabStepped{1}});
    next_tab.alternate_shortcut = "Ctrl+PgDown";
    MenuAction previous_tab =
        action_of(app, {"view.previous_tab", "menu_view_previous_tab", "Ctrl+Shift+Tab", msg::DetailTabStepped{-1}});
    previous_tab.alternate_shortcut = "Ctrl+PgUp";
    // Appended after the loop, so the tab steps follow the six modes in the view menu and take no
    // part in the Ctrl+number count.
    modes.push_back(std::move(next_tab));
    modes.push_back(std::move(previous_tab));
    const Entry help{"help.contents", "menu_help_contents", "F1", msg::HelpToggled{}};
    const Entry about{"help.about", "menu_help_about", "", std::nullopt, HostCommand::About};
    return {
        Menu{"file", viewer_text(app, "menu_file"), file_menu_actions(app)},
        Menu{"edit", viewer_text(app, "menu_edit"), actions_of(app, kEditEntries)},
        Menu{"view", viewer_text(app, "menu_view"), std::move(modes)},
        Menu{"statement", viewer_text(app, "menu_statement"), std::move(sections)},
        Menu{"help", viewer_text(app, "menu_help"), {action_of(app, help), action_of(app, about)}},
    };
}

std::string about_text(const ViewerApp& app, std::string_view version, std::string_view qt_version) {
    return fmt::format("Veltora Legacy Viewer\n{} {}\nQt {}\n\nWOC: {}\nFIR: {}", viewer_text(app, "about_version"),
                       version, qt_version, path_to_text(app.dataset.loaded_woc_dir),
                       path_to_text(app.disk.shown_fir_dir));
}

}  // namespace veltora::gui
