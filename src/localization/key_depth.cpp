/*
 * Measures the longest dotted key in one forward pass, without building a document. A flag
 * switches between two modes: reading a key, which counts its dots, and reading a value, which
 * runs on until a comma, an opening brace or a line break may start a key again. Open brackets are
 * kept in a vector rather than by recursion, so deep nesting does not use up the call stack.
 */
#include "localization/key_depth.hpp"

#include <vector>

namespace veltora {
namespace {

class KeyScanner {
public:
    explicit KeyScanner(std::string_view text) : text_(text) {}

    DeepKey run() {
        while (at_ < text_.size()) {
            if (expect_key_) {
                scan_key();
            } else {
                scan_value_character();
            }
        }
        return longest_;
    }

private:
    // Gives '\0' past the end, so looking ahead needs no bounds check; advance() does need at_
    // inside the text.
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    bool in_inline_table() const { return !nesting_.empty() && nesting_.back() == '{'; }

    void advance() {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }

    void skip_blanks() {
        while (peek() == ' ' || peek() == '\t') advance();
    }

    void skip_to_line_end() {
        while (at_ < text_.size() && text_[at_] != '\n') advance();
    }

    // Strings of all four kinds; a lone quote without its end runs to the end of the text.
    void skip_string() {
        const char quote = peek();
        const bool multiline = peek(1) == quote && peek(2) == quote;
        const std::size_t quotes = multiline ? 3 : 1;
        for (std::size_t i = 0; i < quotes; ++i) advance();
        while (at_ < text_.size()) {
            // Only double-quoted strings have escapes: \" does not close one, while 'a\' ends at
            // its second quote.
            if (quote == '"' && peek() == '\\') {
                advance();
                if (at_ < text_.size()) advance();
                continue;
            }
            if (peek() == quote && (!multiline || (peek(1) == quote && peek(2) == quote))) {
                for (std::size_t i = 0; i < quotes; ++i) advance();
                return;
            }
            // The line break stays unread, so the value scan sees it and can expect a key on the
            // next line.
            if (!multiline && peek() == '\n') return;
            advance();
        }
    }

    // A key (or a table header) from its first character to the '=' or ']' that ends it.
    void scan_key() {
        skip_blanks();
        const char first = peek();
        if (first == '\n' || first == '\r' || first == ',') {
            advance();
            return;
        }
        if (first == '#') {
            skip_to_line_end();
            return;
        }
        if (first == '}') {
            // The brace stays unread for the value scan, which pops it from nesting_; {} takes
            // this way.
            expect_key_ = false;
            return;
        }
        const bool header = first == '[' && nesting_.empty();
        if (header) {
            while (peek() == '[') advance();
        }
        const std::size_t start_line = line_;
        std::size_t parts = 1;
        while (at_ < text_.size()) {
            const char c = peek();
            if (c == '"' || c == '\'') {
                skip_string();
            } else if (c == '.') {
                // [a."b.c".d] counts 3 parts, as skip_string() passes over the quoted dot.
                ++parts;
                advance();
            } else if (c == '\n' || c == '#' || (header ? c == ']' : c == '=')) {
                break;
            } else {
                advance();
            }
        }
        // Strictly greater, so among equally long keys the first one's line is kept.
        if (parts > longest_.parts) longest_ = {parts, start_line};
        if (header) {
            skip_to_line_end();  // the closing brackets and any comment
            return;
        }
        if (peek() == '=') advance();
        expect_key_ = false;
    }

    void scan_value_character() {
        const char c = peek();
        if (c == '"' || c == '\'') {
            skip_string();
            return;
        }
        if (c == '#') {
            skip_to_line_end();
            return;
        }
        advance();
        switch (c) {
            case '{':
                nesting_.push_back('{');
                expect_key_ = true;
                break;
            case '[': nesting_.push_back('['); break;
            case '}':
            case ']':
                if (!nesting_.empty()) nesting_.pop_back();
                break;
            // In {a = [1, 2], b.c = 3} the first comma has '[' on top and a value follows; the
            // second has '{' on top, so b.c is read as a key.
            case ',': expect_key_ = in_inline_table(); break;
            // Inside an open array a line break does not end the value.
            case '\n': expect_key_ = nesting_.empty(); break;
            default: break;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    bool expect_key_ = true;
    std::vector<char> nesting_;  // open '[' and '{' of the value being read
    DeepKey longest_;
};

}  // namespace

DeepKey longest_key(std::string_view toml_text) { return KeyScanner(toml_text).run(); }

}  // namespace veltora
