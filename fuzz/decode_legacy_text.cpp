// Text fields of any width: 0x00/0x01 prefixes, byte-order marks, windows-1250.
#include "decoded_checks.hpp"
#include "encoding/legacy_fields.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_legacy_text) {
    const std::string text = decode_legacy_text(fuzz::as_bytes(data, size));
    fuzz::check_decoded_text(text);
    // Without a byte-order mark every byte is one character, so the text is never longer, in
    // characters, than the field.
    VELTORA_FUZZ_CHECK(unicode::char_count(text) <= size);
    return 0;
}
