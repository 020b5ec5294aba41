/*
 * Lists the fields of the FIR receipt template as a table and then prints a preview of the receipt
 * filled with sample data. Both parts work from the same resolved FIR directory, and nothing but a
 * notice is printed when no template can be loaded from it.
 */
#include <array>
#include <string>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "main/reports/listings.hpp"
#include "main/reports/table.hpp"
#include "parsers/fir/receipt_template.hpp"
#include "parsers/fir/receipt_text.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

// Cells below pair with these by position. Field names and fonts aren't cut, so one longer than
// its width pushes the rest of its line.
constexpr std::array<Column, 5> kColumns{{
    {"Câmp", 20},
    {"Poz X", 6},
    {"Poz Y", 6},
    {"Lungime", 8},
    {"Font", 16},
}};

}  // namespace

void print_template_listing(std::ostream& out, const ConsoleState& state) {
    const std::filesystem::path fir_dir = resolve_fir_dir(state.config);
    const auto receipt_template = load_receipt_template(fir_dir);
    if (!receipt_template) {
        out << fmt::format("Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: {}",
                           platform::utf8_from_path(fir_dir))
            << '\n';
        return;
    }

    out << '\n' << "=== ȘABLON CHITANȚĂ XML (FIR/chitanta.xml) ===" << '\n';
    out << fmt::format("Denumire șablon : {}", receipt_template->name) << '\n';
    out << fmt::format("Număr câmpuri   : {}", receipt_template->fields.size()) << '\n';
    write_table_header(out, kColumns);
    for (const TemplateField& field : receipt_template->fields) {
        write_table_row(out, kColumns,
                        {{field.denumire},
                         {std::to_string(field.pozx)},
                         {std::to_string(field.pozy)},
                         {std::to_string(field.lungime)},
                         {field.font}});
    }

    out << '\n' << "--- PREVIZUALIZARE MODEL CHITANȚĂ ---" << '\n';
    // The renderer gets the directory, not the template loaded above. Its inputs are samples, so
    // no member data is read for the preview.
    out << render_receipt_text(fir_dir, sample_receipt_inputs()) << '\n' << '\n';
}

}  // namespace veltora::console
