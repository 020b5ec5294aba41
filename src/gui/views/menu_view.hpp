#pragma once
// The window's menu bar as data: menus of actions, each with an id, its caption in the interface
// language (with its Alt mnemonic, "&Fișier"), a shortcut and what it does. A pure function of
// the state, like the views, so every action and shortcut is tested without a display; the Qt
// host turns it into a QMenuBar and keeps the captions and the checked mode up to date.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// What the host does itself for an action that changes no state.
// ExportTable: the focused table's id (or none) sent as ExportTableAsked.
enum class HostCommand { None, Quit, Copy, SelectAll, Find, About, ExportTable };

struct MenuAction {
    std::string id;                        // stable, e.g. "file.reload"
    std::string caption;                   // "&" before the mnemonic letter
    std::string shortcut;                  // portable key text ("Ctrl+O", "F5"); empty: none
    std::string alternate_shortcut;        // a second key for the same action ("Ctrl+PgDown"); empty: none
    std::optional<ViewerMessage> message;  // sent through update; none: `command`
    HostCommand command = HostCommand::None;
    bool checkable = false;
    bool checked = false;
};

struct Menu {
    std::string id;
    std::string caption;
    std::vector<MenuAction> actions;
};

// The Fișier menu's actions in order: the table export ("Exportă tabelul…", Ctrl+Shift+E), the
// PDF statement ("Salvează extras PDF…") and the print ("Tipărește…", Ctrl+P) stand between
// "Reîncarcă" and "Ieșire".
std::vector<MenuAction> file_menu_actions(const ViewerApp& app);

// Fișier, Editare, Vizualizare, Ajutor.
std::vector<Menu> menu_bar_view(const ViewerApp& app);

// A caption of the [viewer] table of the language file in use; the built-in file's when an
// external file lacks it, the key itself when neither has it.
std::string viewer_text(const ViewerApp& app, std::string_view key);

// The Ajutor > Despre text: program name, version, Qt version, the WOC and FIR folders in use.
std::string about_text(const ViewerApp& app, std::string_view version, std::string_view qt_version);

}  // namespace veltora::gui
