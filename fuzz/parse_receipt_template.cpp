// chitanta.xml text (the loader only parses valid UTF-8, so other inputs are skipped here too).
#include <algorithm>

#include "decoded_checks.hpp"
#include "parsers/fir/receipt_template.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(parse_receipt_template) {
    const std::string_view text = fuzz::as_text(data, size);
    if (!unicode::is_valid_utf8(text)) return 0;
    const ReceiptTemplate parsed = parse_receipt_template(text);
    // At most one field per line; every kept field has a name.
    VELTORA_FUZZ_CHECK(parsed.fields.size() <=
                       static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (const TemplateField& field : parsed.fields) {
        VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(field.denumire) && unicode::is_valid_utf8(field.font));
        VELTORA_FUZZ_CHECK(text.find(field.denumire) != std::string_view::npos);
    }
    return 0;
}
