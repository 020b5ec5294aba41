/*
 * Builds the panel where the WOC and FIR folders are typed, browsed for or detected, then saved or
 * opened for one run. Both fields come from path_block, which differs per folder only by the Block
 * it is given. The panel holds no state: the texts, validation lines and status are read from the
 * app, and edits and clicks go back as messages. Whether the panel can be closed depends on
 * members being loaded, which close_control checks for both of its places.
 */
#include "gui/views/path_panel_view.hpp"

#include <functional>
#include <string_view>

#include "gui/shared/layout.hpp"
#include "gui/views/frame_texts.hpp"

namespace veltora::gui {
namespace {

// Holds what differs between the two folder fields. value is a reference into the app's state, so
// a Block must not outlive that state; path_block copies the text into the field and keeps no
// reference.
struct Block {
    std::string_view heading;
    std::string_view placeholder;
    const std::string& value;
    std::function<ViewerMessage(std::string)> on_edit;
    ViewerMessage browse;
    PathTarget target;
    std::string folder_name;  // what the browse button chooses, for a screen reader
    std::string validation;
};

// Takes the block by value so that its callback, browse message and validation text can be moved
// out. The heading is used three ways: as the visible text, as the field's label and as the
// description of both buttons.
Element path_block(Block block) {
    TextInput field;
    field.placeholder = std::string(block.placeholder);
    field.value = block.value;
    field.on_edit = std::move(block.on_edit);
    field.size = 13;
    field.padding = Padding::all(8);
    field.width = Length::fill();
    field.label = std::string(block.heading);
    field.holds_path = true;

    // The result of call_to_action must still be a Button, because the accessible texts are set
    // through as<Button>() below.
    Element browse = call_to_action(button_with(row({text("📁", 12), fixed_space_w(4), text("Selectare Folder", 12)}),
                                                Look::Primary, std::move(block.browse), {8, 12}));
    Element explore = button_with(row({text("🔍", 12), fixed_space_w(4), text("Explorator", 12)}), Look::Secondary,
                                  msg::OpenExplorer{block.target}, {8, 12});
    // Two buttons of each kind share the face: the name says which folder each one chooses.
    browse.as<Button>()->accessible_name = "Selectare Folder " + block.folder_name;
    browse.as<Button>()->accessible_description = std::string(block.heading);
    explore.as<Button>()->accessible_name = "Explorator Folder " + block.folder_name;
    explore.as<Button>()->accessible_description = std::string(block.heading);
    // The field and both buttons are moved into the row here, so their properties have to be
    // complete by this point.
    return column(
        {
            text(std::string(block.heading), 12),
            fixed_space_h(4),
            centered_row(
                {Element(std::move(field)), fixed_space_w(8), std::move(browse), fixed_space_w(6), std::move(explore)}),
            fixed_space_h(2),
            text(std::move(block.validation), 12),
        },
        2);
}

// While no members are loaded the operator may leave the panel only by a successful save:
// the close controls keep their place as empty, inactive buttons.
Element close_control(const ViewerApp& app, std::string caption, int size, Padding padding) {
    // The placeholder gets no message, so pressing it cannot send ClosePathPanel. Its empty text
    // has the size of the real caption; caption and padding go unused in this branch.
    if (app.dataset.members.empty()) {
        Button placeholder;
        placeholder.content.push_back(text("", size));
        return Element(std::move(placeholder));
    }
    return button(std::move(caption), size, Look::Secondary, msg::ClosePathPanel{}, padding);
}

// Reads the fields' folders for this run only: config.ini keeps the paths it holds.
Element open_for_run_button() {
    // The description spells out that config.ini stays unchanged, which the short caption alone
    // does not tell a screen reader user.
    Element open = button("📂 Deschide", 13, Look::Secondary, msg::OpenPathsForRun{}, {8, 16});
    open.as<Button>()->accessible_description =
        "Deschide arhiva doar pentru această rulare, fără a modifica config.ini";
    return open;
}

// Without a message it returns a space of height 0, so the caller can place it in the column
// without a case of its own. The mark in front tells an error from a success without relying on
// colour.
Element status_box(const ViewerApp& app) {
    if (!app.status_message) return fixed_space_h(0);
    const std::string_view mark = app.status_is_error ? "⚠ " : "✓ ";
    return bordered(text(std::string(mark) + *app.status_message, 12), Padding::all(8));
}

}  // namespace

// The two blocks are built first and then moved into the column, the WOC field above the FIR one.
// Each block pairs its input text, edit message, browse message, target and check; mixing these
// between the blocks would make one field edit or validate the other folder.
Element path_panel_view(const ViewerApp& app) {
    Element woc = path_block({
        .heading = "Director WOC (Arhive Financiare .WOK, .WDX):",
        .placeholder = "ex: woc/2021/07",
        .value = app.paths.woc_input,
        .on_edit = [](std::string t) -> ViewerMessage { return msg::WocPathEdited{std::move(t)}; },
        .browse = msg::BrowseWoc{},
        .target = PathTarget::Woc,
        .folder_name = "WOC",
        .validation = app.disk.woc_check,
    });
    Element fir = path_block({
        .heading = "Director FIR (Șabloane Chitanțe & Formulare):",
        .placeholder = "ex: FIR",
        .value = app.paths.fir_input,
        .on_edit = [](std::string t) -> ViewerMessage { return msg::FirPathEdited{std::move(t)}; },
        .browse = msg::BrowseFir{},
        .target = PathTarget::Fir,
        .folder_name = "FIR",
        .validation = app.disk.fir_check,
    });
    // Four buttons: on a narrow panel the last ones go on to a second line.
    Element actions = centered_row({
        button("🔍 Auto-Detectare Căi", 13, Look::Secondary, msg::AutoDetectPaths{}, {8, 16}),
        fixed_space_w(10),
        call_to_action(
            button("💾 Salvează în config.ini & Încarcă Datele", 13, Look::Primary, msg::SavePaths{}, {8, 20})),
        fixed_space_w(10),
        open_for_run_button(),
        fill_space(),
        close_control(app, "Anulează", 13, {8, 16}),
    });
    // Set on the finished row, through the pointer, before the row is moved into the column.
    actions.as<Row>()->wrap = true;
    Element content = column(
        {
            centered_row({text(std::string(panel_title(app.language)), 18), fill_space(),
                          close_control(app, "✕ Închide", 12, {4, 10})}),
            fixed_space_h(8),
            text(std::string(panel_description(app.language)), 12),
            fixed_space_h(12),
            status_box(app),
            fixed_space_h(8),
            std::move(woc),
            fixed_space_h(12),
            std::move(fir),
            fixed_space_h(18),
            std::move(actions),
        },
        4);

    // The panel keeps a width of 680 and is centred, with a margin of 20 around it.
    return centered_in_space(bordered(std::move(content), Padding::all(24), Length::fixed(680)), Padding::all(20));
}

}  // namespace veltora::gui
