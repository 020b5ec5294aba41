#pragma once
// The FIR receipt template chitanta.xml: a line-oriented subset of XML.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltora {

struct TemplateField {
    std::string denumire;
    std::string font = "MS Sans Serif";
    std::uint32_t pozx = 0;
    std::uint32_t pozy = 0;
    std::uint32_t lungime = 0;
    std::uint32_t latime = 0;
    std::uint32_t marimefont = 10;
};

struct ReceiptTemplate {
    std::string name = "Factura normala / Chitanta C.A.R.";
    std::vector<TemplateField> fields;
};

// FIR/chitanta.xml, else FIR/CHITANTA.XML; nothing when missing, unreadable or not UTF-8.
std::optional<ReceiptTemplate> load_receipt_template(const std::filesystem::path& fir_dir);
// Parses the text of a template file (already known to be valid UTF-8).
ReceiptTemplate parse_receipt_template(std::string_view text);

}  // namespace veltora
