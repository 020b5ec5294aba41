/*
 * Draws the help page: a heading and a description for each entry of kModeHelp, then one table of
 * keyboard shortcuts. The shortcuts that belong to menus are read from menu_bar_view(), so they
 * follow the menus by themselves; those in kOtherKeys belong to no menu and have to be kept in
 * step by hand. The page is Romanian whatever language the rest of the window uses.
 */
#include "gui/views/help_view.hpp"

#include <array>
#include <string_view>

#include "gui/shared/layout.hpp"
#include "gui/views/frame_texts.hpp"
#include "gui/views/menu_view.hpp"

namespace veltora::gui {
namespace {

// Each text names its mode, so the order of the table is just the order on the page, unlike the
// labels in frame_texts.cpp, which are found by position.
struct ModeHelp {
    ViewMode mode;
    std::string_view text;
};

constexpr std::array<ModeHelp, 6> kModeHelp{{
    {ViewMode::Members,
     "Lista membrilor (căutare după nume, fișă, CNP sau contract) și fișa membrului ales: sinteza "
     "fondului, depunerile, ajutoarele, încasările și plățile, chitanțele, creditele cu giranții și "
     "liniile de jurnal, pe intervalul ales."},
    {ViewMode::Receipts,
     "Chitanțele din toate arhivele, căutate după număr, nume sau operator și filtrate după casierie."},
    {ViewMode::AccountSheets,
     "Fișa unui cont în arhivele lunare: liniile după simbolul contului, partener și an, cu "
     "totalurile debit și credit."},
    {ViewMode::AccountsGuarantors, "Planul de conturi cu rulajele și registrul giranților, filtrate după text."},
    {ViewMode::Templates, "Șablonul de chitanță din directorul FIR și o chitanță de probă tipărită cu el."},
    {ViewMode::Audit,
     "Verificările de consistență ale arhivei încărcate; Enter sau dublu clic pe o constatare o "
     "deschide acolo unde se află."},
}};

// Keys that are no menu's: they act on what has the focus or on the page shown.
constexpr std::array<std::array<std::string_view, 2>, 6> kOtherKeys{{
    {"Esc", "Închide pagina de ajutor, exploratorul de directoare sau panoul de căi"},
    {"Enter / dublu clic", "Deschide membrul ales sau constatarea aleasă"},
    {"Sus / Jos", "Membrul anterior sau următor din listă"},
    {"Ctrl+PgDown / Ctrl+PgUp", "Fila următoare sau anterioară a fișei membrului"},
    {"Shift+F10 / meniul tabelului", "Copiază, Filtrează după această valoare, Exportă tabelul"},
    {"Tab / Shift+Tab", "Controlul următor sau anterior"},
}};

// Turns a menu caption into plain text: "&Ajutor" becomes "Ajutor" and "A && B" becomes "A & B". A
// lone "&" at the very end is kept, since no character follows it. Going byte by byte does not
// harm the Romanian letters, because in UTF-8 the byte for "&" is never part of a longer
// character.
std::string without_mnemonic(std::string caption) {
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" stands for one "&"
        plain += caption[i];
    }
    return plain;
}

Element shortcut_table(const ViewerApp& app) {
    std::vector<std::vector<std::string>> rows;
    for (const Menu& menu : menu_bar_view(app)) {
        for (const MenuAction& action : menu.actions) {
            // Actions without a shortcut would leave the key column blank, so they are left out.
            if (action.shortcut.empty()) continue;
            rows.push_back(
                {action.shortcut, without_mnemonic(menu.caption) + " → " + without_mnemonic(action.caption)});
        }
    }
    // These rows follow the menu rows, so the menu shortcuts come first in the order of the menu
    // bar.
    for (const auto& [keys, what] : kOtherKeys) rows.push_back({std::string(keys), std::string(what)});
    Element element =
        table({{"Taste", 200}, TableColumn{.title = "Acțiune", .width = 420, .stretch = true}}, std::move(rows), 12);
    // table() returns an Element that holds a Table, so the pointer from as() is used without a
    // test.
    element.as<Table>()->caption = "Scurtături de tastatură";
    return element;
}

}  // namespace

Element help_view(const ViewerApp& app) {
    std::vector<Element> children{
        centered_row({text("Ajutor", 18), fill_space(),
                      button("✕ Închide (Esc)", 12, Look::Secondary, msg::HelpToggled{}, {4, 10})}),
        fixed_space_h(8),
    };
    for (const ModeHelp& help : kModeHelp) {
        // The heading asks for Romanian outright, to match the texts below it, and does not follow
        // app.language.
        children.push_back(text(std::string(mode_label(help.mode, Language::Romanian)), 14));
        children.push_back(text(std::string(help.text), 12));
        children.push_back(fixed_space_h(6));
    }
    children.push_back(fixed_space_h(6));
    children.push_back(text("Scurtături de tastatură", 14));
    children.push_back(shortcut_table(app));
    Element content = column(std::move(children), 4);
    return centered_in_space(bordered(std::move(content), Padding::all(20), Length::fixed(760)), Padding::all(20));
}

}  // namespace veltora::gui
