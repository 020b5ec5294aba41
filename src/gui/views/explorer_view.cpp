/*
 * Draws the folder explorer: a title bar, the current location, shortcuts, the list of sub-folders
 * and the buttons that choose or cancel. It reads no disk itself; the folders and markers come
 * from app.disk.explorer_listing, and a listing made for another folder is ignored. Pressing a row
 * or a shortcut sends ExplorerNavigate with a path, and the page is drawn again from the state
 * that results. The target, WOC or FIR, changes only the wording, while OK sends
 * ExplorerChooseCurrent without a path, so the choice rests on the state.
 */
#include "gui/views/explorer_view.hpp"

#include <fmt/format.h>

#include "gui/path_text.hpp"
#include "gui/shared/layout.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;

// Describes the folder being viewed, so a folder without a marker gets a sentence of its own;
// row_marker_text() leaves the same case blank.
std::string current_marker_text(FolderMarker marker) {
    switch (marker) {
        case FolderMarker::Members: return "✓ Conține BAZA.WOK (Bază Membri)";
        case FolderMarker::Template: return "✓ Conține chitanta.xml (Șablon Chitanță)";
        case FolderMarker::None: break;
    }
    return "Folder curent fără markeri speciali";
}

// An empty text for an unmarked folder keeps the list quiet, so the marked rows stand out.
std::string row_marker_text(FolderMarker marker) {
    switch (marker) {
        case FolderMarker::Members: return "[✓ BAZA.WOK]";
        case FolderMarker::Template: return "[✓ chitanta.xml]";
        case FolderMarker::None: break;
    }
    return "";
}

// The row shows only the last component but navigates with the whole entry.path: for "woc/2021" it
// reads "2021" and sends "woc/2021". The element key uses the last component too, which is enough
// to tell apart the sub-folders of one folder.
Element folder_row(const ExplorerFolder& entry) {
    const fs::path& folder = entry.path;
    Element face = centered_row({text("📁", 13), fixed_space_w(8), text(path_to_text(folder.filename()), 12),
                                 fill_space(), text(row_marker_text(entry.marker), 11)});
    Button b;
    b.content.push_back(std::move(face));
    b.on_press = msg::ExplorerNavigate{folder};
    b.padding = {6, 10};
    b.width = Length::fill();
    return Element(std::move(b), "folder-" + path_to_text(folder.filename()));
}

// One list of every sub-folder, however many, named for the folder it chooses; a screen reader
// reads each row by its name and marker.
Element folder_list(const std::vector<ExplorerFolder>& folders, PathTarget target) {
    // The empty case returns before a ButtonList is made, so there is never a list without
    // entries.
    if (folders.empty()) {
        return vertical_scroll(plain_box(text("Nu există subdirectoare în această locație.", 12), Padding::all(10)));
    }
    ButtonList list;
    list.entries.reserve(folders.size());
    for (const ExplorerFolder& folder : folders) list.entries.push_back(folder_row(folder));
    // The list fills the box explorer_view() puts around it, and that box has the fixed height.
    list.height = Length::fill();
    list.caption =
        target == PathTarget::Woc ? "Subdirectoare pentru folderul WOC" : "Subdirectoare pentru folderul FIR";
    return Element(std::move(list), "explorer-folders");
}

Element shortcut_button(std::string caption, fs::path destination) {
    return button(std::move(caption), 12, Look::Secondary, msg::ExplorerNavigate{std::move(destination)}, {5, 10});
}

// The parent button appears only when parent_folder() finds one, so a root or a single relative
// name such as "woc" shows the three fixed shortcuts alone.
Element shortcut_row(const fs::path& dir, FolderMarker marker) {
    std::vector<Element> children;
    if (auto parent = parent_folder(dir)) {
        children.push_back(button_with(row({text("⬆", 12), fixed_space_w(4), text("Părinte (..)", 12)}),
                                       Look::Secondary, msg::ExplorerNavigate{*parent}, {5, 10}));
        children.push_back(fixed_space_w(6));
    }
    // The three destinations are relative paths, and the standard library resolves such paths
    // against the working directory of the process, not against the folder being viewed.
    children.push_back(shortcut_button("🏠 Curent", "."));
    children.push_back(fixed_space_w(6));
    children.push_back(shortcut_button("📁 woc", "woc"));
    children.push_back(fixed_space_w(6));
    children.push_back(shortcut_button("📁 FIR", "FIR"));
    children.push_back(fixed_space_w(6));
    children.push_back(fill_space());
    children.push_back(text(current_marker_text(marker), 11));
    return centered_row(std::move(children));
}

std::string target_title(PathTarget target) {
    return target == PathTarget::Woc ? "Selectare Director WOC (Arhive Binare)"
                                     : "Selectare Director FIR (Șabloane Chitanțe)";
}

}  // namespace

// Works on the text alone, so the folder need not exist and links are not followed. "woc/2021/" is
// first trimmed to "woc/2021" and gives "woc"; "/data" gives "/"; "woc" and "/" give nothing.
std::optional<fs::path> parent_folder(const fs::path& dir) {
    fs::path path = dir;
    // "a/b/" names the same folder as "a/b".
    while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
    if (!path.has_relative_path()) return std::nullopt;  // a root, or empty
    fs::path parent = path.parent_path();
    // A relative path of one component has an empty parent, which would be no folder to navigate
    // to.
    if (parent.empty()) return std::nullopt;
    return parent;
}

Element explorer_view(const ViewerApp& app) {
    // Without a target the page falls back to the WOC wording.
    const PathTarget target = app.paths.explorer_target.value_or(PathTarget::Woc);
    const fs::path& dir = app.paths.explorer_dir;
    // Looked up by update() for explorer_dir; a listing of another folder is not shown.
    const bool listed = app.disk.explorer_listing.dir == dir;
    // The marker is taken under the same test as the folders, so the two cannot describe different
    // directories.
    const FolderMarker marker = listed ? app.disk.explorer_listing.marker : FolderMarker::None;
    // A lasting empty vector gives the reference below something to bind to without copying the
    // listing; both choices outlive this call.
    static const std::vector<ExplorerFolder> kNone;
    const std::vector<ExplorerFolder>& folders = listed ? app.disk.explorer_listing.folders : kNone;

    Box list_box;
    list_box.content.push_back(folder_list(folders, target));
    list_box.bordered = true;
    list_box.padding = Padding::all(6);
    list_box.width = Length::fill();
    // The fixed height keeps the buttons under the list in place whether the folder holds two
    // sub-folders or two hundred.
    list_box.height = Length::fixed(260);

    Element ok = call_to_action(
        button_with(centered_row({text("✅", 13), fixed_space_w(6), text("OK — Selectează Acest Folder", 13)}),
                    Look::Primary, msg::ExplorerChooseCurrent{}, {8, 20}));
    Element content = column(
        {
            centered_row({text(fmt::format("📂 Explorator Directoare — {}", target_title(target)), 16), fill_space(),
                          button("✕ Închide", 12, Look::Secondary, msg::CloseExplorer{}, {4, 10})}),
            fixed_space_h(8),
            bordered(row({text("Locație selectată: ", 12), text(path_to_text(dir), 12)}), Padding::all(6)),
            fixed_space_h(6),
            shortcut_row(dir, marker),
            fixed_space_h(8),
            text("Selectează un subdirector pentru a naviga, sau apasă OK pentru a alege folderul curent:", 11),
            fixed_space_h(4),
            Element(std::move(list_box), "explorer-list-" + path_to_text(dir)),
            fixed_space_h(14),
            centered_row({std::move(ok), fixed_space_w(10),
                          button("✕ Anulează", 13, Look::Secondary, msg::CloseExplorer{}, {8, 16})}),
        },
        4);

    return centered_in_space(bordered(std::move(content), Padding::all(20), Length::fixed(720)), Padding::all(20));
}

}  // namespace veltora::gui
