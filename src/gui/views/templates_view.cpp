#include "gui/views/templates_view.hpp"

#include <fmt/format.h>

#include "gui/path_text.hpp"
#include "gui/shared/layout.hpp"

namespace veltora::gui {
namespace {

Element header_box(const ViewerApp& app) {
    const std::string status = app.dataset.receipt_template ? "✓ chitanta.xml încărcat" : "✗ lipsă șablon";
    Element titles = column({
        text("ȘABLOANE DE TIPĂRIRE & FORMULARE MOȘTENITE (FIR)", 13),
        text(fmt::format("Director FIR: {} • Statut: {}", path_to_text(app.disk.shown_fir_dir), status), 11),
    });
    return bordered(centered_row({std::move(titles), fill_space(),
                                  button("⚙ Modifică Cale FIR", 12, Look::Secondary, msg::OpenPathPanel{}, {4, 10})}),
                    Padding::all(10), Length::fill());
}

Element fields_table(const ViewerApp& app) {
    std::vector<std::vector<std::string>> rows;
    if (app.dataset.receipt_template) {
        rows.reserve(app.dataset.receipt_template->fields.size());
        for (const TemplateField& f : app.dataset.receipt_template->fields) {
            rows.push_back({f.denumire, std::to_string(f.pozx), std::to_string(f.pozy), std::to_string(f.lungime),
                            std::to_string(f.latime), f.font, std::to_string(f.marimefont)});
        }
    }
    Element fields = table({{"Câmp / Identificator", 180},
                            {"Poz X", 60},
                            {"Poz Y", 60},
                            {"Lungime", 70},
                            {"Lățime", 60},
                            {"Font", 140},
                            {"Dim.", 50}},
                           std::move(rows));
    fields.as<Table>()->header_padding = 6;  // this header row has more room than the other tables'
    return fields;
}

Element field_column(const ViewerApp& app) {
    Column c;
    c.children.push_back(text("Elemente Câmpuri Șablon (chitanta.xml):", 12));
    c.children.push_back(fixed_space_h(4));
    Element fields = fields_table(app);
    if (app.dataset.receipt_template) {
        c.children.push_back(keyed(std::move(fields), "fields"));
    } else {
        fields.as<Table>()->height = Length::shrink();  // the header row alone, the message below it
        c.children.push_back(keyed(std::move(fields), "fields"));
        c.children.push_back(keyed(plain_box(text("Nu s-a putut încărca șablonul FIR/chitanta.xml. Verificați calea "
                                                  "directorului FIR în config.ini.",
                                                  12),
                                             Padding::all(10)),
                                   "no-template"));
    }
    c.width = Length::fill(1);
    c.height = Length::fill();
    return Element(std::move(c));
}

// The preview of chitanta.xml in the directory of the last load, not the configured one.
Element preview_column(const ViewerApp& app) {
    const std::string& preview = app.disk.receipt_preview;
    Column c;
    c.children.push_back(text("Previzualizare Machetă Chitanță Imprimare:", 12));
    c.children.push_back(fixed_space_h(4));
    // A page laid out with spaces: its colons and signature lines line up only in a fixed-pitch font.
    // Its widest line is the least the pane takes (the fields table beside it gives way), so the page
    // is shown whole without sideways scrolling.
    Text page_text{preview, 11};
    page_text.fixed_pitch = true;
    Element page = vertical_scroll(Element(std::move(page_text)));
    c.children.push_back(bordered(std::move(page), Padding::all(10), Length::fill(), Length::fill()));
    c.width = Length::fill(1);
    c.height = Length::fill();
    return Element(std::move(c));
}

}  // namespace

Element templates_view(const ViewerApp& app) {
    Row panes;
    panes.children.push_back(field_column(app));
    panes.children.push_back(fixed_space_w(12));
    panes.children.push_back(preview_column(app));
    panes.width = Length::fill();

    Column view;
    view.children.push_back(header_box(app));
    view.children.push_back(fixed_space_h(8));
    view.children.push_back(Element(std::move(panes)));
    view.padding = {6, 12};
    view.width = Length::fill();
    view.height = Length::fill();
    return Element(std::move(view));
}

}  // namespace veltora::gui
