/*
 * Looks up the interface's own texts by key and fills in their named placeholders. A lookup tries
 * the loaded language file first, then the built-in texts of the same language, and falls back to
 * the key itself, so a missing text shows up as its key. Plural texts first pick a form for the
 * count and then take the same path.
 */
#include "gui/shared/viewer_texts.hpp"

#include <array>
#include <map>

#include <fmt/format.h>

#include "encoding/unicode.hpp"

namespace veltora::gui {
namespace {

// The built-in texts of each language, parsed once: constant data of the program.
const std::map<std::string, std::string>& builtin_texts(Language language) {
    static const std::array<std::map<std::string, std::string>, 2> texts = [] {
        std::array<std::map<std::string, std::string>, 2> parsed;
        for (Language each : {Language::Romanian, Language::English}) {
            if (auto resources = parse_language_file(builtin_language_file(each))) {
                parsed[static_cast<std::size_t>(each)] = std::move(resources->viewer);
            }
        }
        return parsed;
    }();
    return texts[static_cast<std::size_t>(language)];
}

// The pointer leads into the state's map or the static built-in one, so use it before the language
// texts are replaced.
const std::string* find_text(const ViewerApp& app, const std::string& key) {
    for (const auto* texts : {&app.strings.viewer, &builtin_texts(app.language)}) {
        if (auto found = texts->find(key); found != texts->end()) return &found->second;
    }
    return nullptr;
}

// The search resumes after the inserted value, so a value that contains its own mark cannot loop
// forever. With name "n", the mark is "{n}".
std::string filled(std::string text, TextArgs args) {
    for (const auto& [name, value] : args) {
        const std::string mark = fmt::format("{{{}}}", name);
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace

std::string viewer_text(const ViewerApp& app, std::string_view key, TextArgs args) {
    const std::string* text = find_text(app, std::string(key));
    return text ? filled(*text, args) : std::string(key);
}

// A form missing from both sources falls back to `key`_other, and then to that name as text.
std::string viewer_plural(const ViewerApp& app, std::string_view key, std::uint64_t n, TextArgs args) {
    const char* locale = app.language == Language::English ? "en" : "ro";
    const std::string form = fmt::format("{}_{}", key, unicode::plural_category(locale, n));
    if (const std::string* text = find_text(app, form)) return filled(*text, args);
    return viewer_text(app, fmt::format("{}_other", key), args);
}

}  // namespace veltora::gui
