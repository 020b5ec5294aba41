// Unicode services backed by ICU. Texts are UTF-8; malformed input is treated leniently
// (replacement characters) so no caller ever has to handle a failure here.
#include "encoding/unicode.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace veltora::unicode {
namespace {

// Walks the code points of a UTF-8 text; a malformed sequence yields a negative value
// and advances past the maximal ill-formed subpart, as ICU does.
struct CodePointCursor {
    std::string_view text;
    int32_t pos = 0;

    bool done() const { return pos >= static_cast<int32_t>(text.size()); }
    UChar32 next() {
        UChar32 cp = 0;
// ICU's iteration macros mix signed and unsigned arithmetic by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
        U8_NEXT(text.data(), pos, static_cast<int32_t>(text.size()), cp);
#pragma GCC diagnostic pop
        return cp;
    }
};

// ASCII is answered here (U+0009..U+000D and U+0020 are its White_Space characters): legacy
// texts are mostly ASCII and some scans run over millions of journal lines.
bool is_white_space(UChar32 cp) {
    if (cp < 0x80) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
    return u_isUWhiteSpace(cp);
}

bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Byte position after the last code point that is not white space, scanning back from `end`
// but not past `floor`.
std::size_t end_of_content(std::string_view text, std::size_t floor, std::size_t end) {
    auto pos = static_cast<int32_t>(end);
    while (pos > static_cast<int32_t>(floor)) {
        const int32_t after = pos;
        UChar32 cp = 0;
        U8_PREV(text.data(), 0, pos, cp);
        if (!is_white_space(cp)) return static_cast<std::size_t>(after);
    }
    return floor;
}

icu::UnicodeString to_icu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string from_icu(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        if (cursor.next() < 0) return false;
    }
    return true;
}

std::string to_lower(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString s = to_icu(text);
    s.toLower(icu::Locale::getRoot());
    return from_icu(s);
}

std::string to_upper(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return out;
    }
    icu::UnicodeString s = to_icu(text);
    s.toUpper(icu::Locale::getRoot());
    return from_icu(s);
}

std::string_view trimmed_view(std::string_view text) {
    CodePointCursor cursor{text};
    std::size_t begin = text.size();
    while (!cursor.done()) {
        const auto start = static_cast<std::size_t>(cursor.pos);
        if (!is_white_space(cursor.next())) {
            begin = start;
            break;
        }
    }
    return text.substr(begin, end_of_content(text, begin, text.size()) - begin);
}

std::string trim(std::string_view text) { return std::string(trimmed_view(text)); }

std::vector<std::string> split_white_space(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t piece_start = 0;
    bool in_piece = false;
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const auto start = static_cast<std::size_t>(cursor.pos);
        const bool white = is_white_space(cursor.next());
        if (white && in_piece) {
            pieces.emplace_back(text.substr(piece_start, start - piece_start));
            in_piece = false;
        } else if (!white && !in_piece) {
            piece_start = start;
            in_piece = true;
        }
    }
    if (in_piece) pieces.emplace_back(text.substr(piece_start));
    return pieces;
}

std::string_view last_white_space_piece(std::string_view text) {
    const std::string_view trimmed = trimmed_view(text);
    auto pos = static_cast<int32_t>(trimmed.size());
    while (pos > 0) {
        const int32_t after = pos;
        UChar32 cp = 0;
        U8_PREV(trimmed.data(), 0, pos, cp);
        if (is_white_space(cp)) return trimmed.substr(static_cast<std::size_t>(after));
    }
    return trimmed;
}

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        cursor.next();
        ++count;
    }
    return count;
}

std::string first_chars(std::string_view text, std::size_t n) {
    CodePointCursor cursor{text};
    for (std::size_t i = 0; i < n && !cursor.done(); ++i) cursor.next();
    return std::string(text.substr(0, static_cast<std::size_t>(cursor.pos)));
}

std::string sanitize_utf8(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const UChar32 cp = cursor.next();
        append_code_point(out, cp < 0 ? U'\uFFFD' : static_cast<char32_t>(cp));
    }
    return out;
}

std::string single_line_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const UChar32 cp = cursor.next();
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        append_code_point(out, control ? U'\uFFFD' : static_cast<char32_t>(cp));
    }
    return out;
}

bool is_bidi_control(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
           cp == 0x061C;
}

namespace {

bool holds_bidi_control(std::string_view text) {
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const UChar32 cp = cursor.next();
        if (cp >= 0 && is_bidi_control(static_cast<char32_t>(cp))) return true;
    }
    return false;
}

}  // namespace

std::string without_bidi_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const UChar32 cp = cursor.next();
        if (cp < 0) {
            append_code_point(out, U'\uFFFD');
        } else if (!is_bidi_control(static_cast<char32_t>(cp))) {
            append_code_point(out, static_cast<char32_t>(cp));
        }
    }
    return out;
}

std::string isolate_bidi(std::string_view text) {
    if (!holds_bidi_control(text)) return std::string(text);
    constexpr char32_t kFirstStrongIsolate = 0x2068;
    constexpr char32_t kPopIsolate = 0x2069;
    std::string out;
    append_code_point(out, kFirstStrongIsolate);
    std::size_t open_isolates = 0;
    CodePointCursor cursor{text};
    while (!cursor.done()) {
        const UChar32 cp = cursor.next();
        if (cp < 0) {
            append_code_point(out, U'\uFFFD');
            continue;
        }
        const auto c = static_cast<char32_t>(cp);
        if (c >= 0x2066 && c <= 0x2068) ++open_isolates;
        if (c == kPopIsolate) {
            // One with no opener inside would close ours.
            if (open_isolates == 0) continue;
            --open_isolates;
        }
        append_code_point(out, c);
    }
    // Embeddings and overrides still open end at the isolate's own closing U+2069.
    for (; open_isolates > 0; --open_isolates) append_code_point(out, kPopIsolate);
    append_code_point(out, kPopIsolate);
    return out;
}

void append_code_point(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || U_IS_SURROGATE(cp)) cp = U'\uFFFD';
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(cp));
#pragma GCC diagnostic pop
    out.append(buffer, static_cast<std::size_t>(length));
}

std::string romanian_sort_key(std::string_view text) {
    // A collator is costly to open and not meant to be shared between threads: one per thread,
    // opened on first use. Should ICU lack Romanian data it falls back to the root order, which
    // still sorts letters with diacritics after their base letters.
    thread_local const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> opened(icu::Collator::createInstance(icu::Locale("ro"), status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    const icu::UnicodeString unicode_text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (!collator) {
        std::string fallback;
        return unicode_text.toUTF8String(fallback);
    }
    std::string key(64, '\0');
    int32_t length =
        collator->getSortKey(unicode_text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = collator->getSortKey(unicode_text, reinterpret_cast<uint8_t*>(key.data()), length);
    }
    // The key ends with a zero byte that no comparison needs.
    key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return key;
}

std::string plural_category(const char* locale, std::uint64_t n) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(locale), status));
    if (U_FAILURE(status) || !rules) return "other";
    std::string category;
    return rules->select(static_cast<double>(n)).toUTF8String(category);
}

}  // namespace veltora::unicode
