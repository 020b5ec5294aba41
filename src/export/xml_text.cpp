/*
 * Decodes text in one pass from left to right, so a character it produces is never read again as
 * the start of another reference.
 */
#include "export/xml_text.hpp"

#include <array>
#include <utility>

namespace veltora {

std::string xml_unescape(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kReferences{{
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&quot;", '"'},
        {"&apos;", '\''},
        {"&#10;", '\n'},
    }};
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        bool replaced = false;
        for (const auto& [reference, character] : kReferences) {
            if (text.starts_with(reference)) {
                out += character;
                text.remove_prefix(reference.size());
                replaced = true;
                break;
            }
        }
        // Example: "&amp;lt;" gives "&lt;": the first five characters become '&', then "lt;"
        // matches no reference and is copied one character at a time.
        if (!replaced) {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace veltora
