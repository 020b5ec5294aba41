#include "gui/views/view.hpp"

#include <optional>

#include <fmt/format.h>

#include "gui/path_text.hpp"
#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/views/content_view.hpp"
#include "gui/views/explorer_view.hpp"
#include "gui/views/frame_texts.hpp"
#include "gui/views/help_view.hpp"
#include "gui/views/path_panel_view.hpp"
#include "gui/views/skipped_view.hpp"

namespace veltora::gui {
namespace {

constexpr ViewMode kModes[] = {ViewMode::Members,       ViewMode::Receipts,
                               ViewMode::AccountSheets, ViewMode::AccountsGuarantors,
                               ViewMode::Templates,     ViewMode::Audit};

Element padded_band(std::vector<Element> children, Padding padding) {
    Row band;
    band.children = std::move(children);
    band.padding = padding;
    band.width = Length::fill();
    band.center_y = true;
    return Element(std::move(band));
}

Element read_only_badge() {
    return bordered(row({text("🔒", 13), fixed_space_w(4), text("STRICT READ-ONLY (O_RDONLY)", 11)}), {4, 10});
}

// Captions are shown whole: tabs that do not fit the window's width go on to a second line.
Element mode_tab(const ViewerApp& app, ViewMode mode) {
    const bool selected = app.mode == mode;
    return choice(button(selectable_caption(std::string(mode_label(mode, app.language)), selected), 13,
                         look_for(selected), msg::ModeSelected{mode}, {6, 14}));
}

// A dataset load that has run for half a second: how far it got, and "Anulează". The records of the
// previous load are not shown meanwhile: the archives may already be those of the new directory.
Element dataset_loading_view(const ViewerApp& app) {
    return centered_in_space(centered_row({
        text(viewer_text(app, "viewer_dataset_loading",
                         {{"dir", path_to_text(app.dataset.loaded_woc_dir)},
                          {"done", std::to_string(app.dataset.progress_done)},
                          {"total", std::to_string(app.dataset.progress_total)}}),
             12),
        fixed_space_w(8),
        keyed(button(viewer_text(app, "viewer_cancel"), 11, Look::Secondary, msg::CancelDatasetLoad{}, {3, 10}),
              "cancel-load"),
    }));
}

// The help page, the folder explorer, the path panel or the current mode's content, filling the
// space between the bands.
// Keys tell the host that a different body replaced the previous one. A body wider than the
// window (the member detail on a 1024 pixel screen) scrolls sideways on its own, so the header,
// the mode tabs and the footer stay in view.
Element body_view(const ViewerApp& app) {
    Scroll area;
    area.height = Length::fill();
    area.sideways = true;
    std::string key;
    if (app.dataset.progress_total > 0) {
        area.content.push_back(dataset_loading_view(app));
        key = "body-dataset-loading";
    } else if (app.help_open) {
        area.content.push_back(help_view(app));
        key = "body-help";
    } else if (app.paths.explorer_target) {
        area.content.push_back(explorer_view(app));
        key = "body-explorer";
    } else if (app.paths.panel_open) {
        area.content.push_back(path_panel_view(app));
        key = "body-path-panel";
    } else {
        area.content.push_back(content_view(app));
        key = fmt::format("body-mode-{}", static_cast<int>(app.mode));
    }
    Box body;
    body.content.push_back(Element(std::move(area)));
    body.width = Length::fill();
    body.height = Length::fill();
    return Element(std::move(body), std::move(key));
}

}  // namespace

Element header_view(const ViewerApp& app) {
    Element title_lines = column({
        row({text("Veltora", 22), fixed_space_w(8), text("•", 20), fixed_space_w(8),
             text("Legacy Read-Only Inspection Utility", 17)}),
        text("Inspecție Fișă Membru, Depuneri Fond, Ajutoare Primite & Trasabilitate Casierie (1990 - 2021)", 11),
    });
    return padded_band(
        {
            std::move(title_lines),
            fill_space(),
            button("⚙ Căi config.ini", 12, Look::Secondary, msg::OpenPathPanel{}, {4, 10}),
            fixed_space_w(8),
            read_only_badge(),
            fixed_space_w(10),
            button(std::string(language_button_caption(app.language)), 12, Look::Secondary, msg::LanguageToggled{},
                   {4, 10}),
        },
        {8, 14});
}

Element mode_bar_view(const ViewerApp& app) {
    std::vector<Element> children;
    for (ViewMode mode : kModes) {
        if (!children.empty()) children.push_back(fixed_space_w(4));
        children.push_back(mode_tab(app, mode));
    }
    children.push_back(fill_space());
    // The directories follow the tabs, on a line of their own when the window is narrow; paths can be
    // of any length, so one longer than the window gives way in its middle.
    Text directories{fmt::format("WOC: {} | FIR: {}", path_to_text(app.dataset.loaded_woc_dir),
                                 path_to_text(app.disk.shown_fir_dir)),
                     11};
    directories.elide = true;
    children.push_back(Element(std::move(directories), "directories"));
    Element band = padded_band(std::move(children), {4, 14});
    band.as<Row>()->wrap = true;
    band.as<Row>()->spacing = 0;
    return band;
}

// One line per register refused for its length; nothing when every register was loaded.
std::optional<Element> refused_files_view(const ViewerApp& app) {
    if (app.dataset.refused_files.empty()) return std::nullopt;
    std::vector<Element> lines;
    for (const OversizedFile& file : app.dataset.refused_files) {
        lines.push_back(text("⚠ " + refused_file_notice(file, app.language), 12));
    }
    return keyed(bordered(column(std::move(lines), 2), Padding::all(6), Length::fill()), "refused-files");
}

// The output under way with its progress and "Anulează", or how the last one ended.
std::vector<Element> output_status(const ViewerApp& app) {
    const OutputState& output = app.output;
    if (output.running != OutputKind::None) {
        const std::string_view what = output.running == OutputKind::TableExport       ? "output_what_table"
                                      : output.running == OutputKind::StatementPdf    ? "output_what_pdf"
                                      : output.running == OutputKind::ArchiveDatabase ? "output_what_database"
                                                                                      : "output_what_print";
        const std::string_view progress =
            output.running == OutputKind::ArchiveDatabase ? "output_progress_database" : "output_progress";
        const std::string line = viewer_text(app, progress,
                                             {{"what", viewer_text(app, what)},
                                              {"done", std::to_string(output.done)},
                                              {"total", std::to_string(output.total)}});
        return {keyed(text(line, 10), "output-progress"), fixed_space_w(6),
                keyed(button(viewer_text(app, "viewer_cancel"), 10, Look::Secondary, msg::CancelOutput{}, {2, 8}),
                      "output-cancel")};
    }
    if (!output.notice) return {};
    return {keyed(text((output.notice_is_error ? "⚠ " : "✔ ") + *output.notice, 10), "output-notice")};
}

Element footer_view(const ViewerApp& app) {
    Text tag_line{std::string(kFooterTagLine), 10};
    tag_line.elide = true;  // the counts on the left matter more
    std::vector<Element> children;
    children.push_back(text(footer_status(app), 10));
    if (auto notice = skipped_notice(app)) {
        children.push_back(fixed_space_w(10));
        children.push_back(std::move(*notice));
    }
    if (auto selection = selection_status(app)) {
        children.push_back(fixed_space_w(10));
        children.push_back(keyed(text(std::move(*selection), 10), "selection"));
    }
    if (std::vector<Element> output = output_status(app); !output.empty()) {
        children.push_back(fixed_space_w(10));
        for (Element& part : output) children.push_back(std::move(part));
    }
    children.push_back(fill_space());
    children.push_back(Element(std::move(tag_line)));
    return padded_band(std::move(children), {4, 14});
}

Element view(const ViewerApp& app) {
    Column frame;
    frame.width = Length::fill();
    frame.height = Length::fill();
    frame.children.push_back(header_view(app));
    frame.children.push_back(mode_bar_view(app));
    if (auto refused = refused_files_view(app)) frame.children.push_back(std::move(*refused));
    frame.children.push_back(body_view(app));
    if (auto skipped = skipped_list_view(app)) frame.children.push_back(std::move(*skipped));
    frame.children.push_back(footer_view(app));
    return Element(std::move(frame));
}

}  // namespace veltora::gui
