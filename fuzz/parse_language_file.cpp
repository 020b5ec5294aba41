// Language files (TOML): any text either parses into every required record or gives a
// failure text with the documented prefixes.
#include "decoded_checks.hpp"
#include "localization/language.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(parse_language_file) {
    // The loader only parses valid UTF-8; other bytes are parsed too, to show they fail cleanly.
    const std::string_view text = fuzz::as_text(data, size);
    const auto parsed = parse_language_file(text);
    if (!parsed) {
        VELTORA_FUZZ_CHECK(parsed.error().starts_with(
            "Eroare de configurare / localizare: Eroare la parsarea fișierului de localizare TOML: "));
        if (unicode::is_valid_utf8(text)) VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(parsed.error()));
        return 0;
    }
    VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(parsed->app.title) && unicode::is_valid_utf8(parsed->app.subtitle));
    for (const auto& [key, value] : parsed->client) {
        VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(key) && unicode::is_valid_utf8(value));
    }
    return 0;
}
