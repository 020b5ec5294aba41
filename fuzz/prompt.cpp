// The interactive console over a tiny archive: any text as the operator's input lines.
// Lines naming "dir" or "fir-dir" are left out: they point the console at any folder of the
// machine, and a walk of that folder's tree says nothing about the command parser.
#include <sstream>
#include <string>

#include "console/console_archive.hpp"
#include "decoded_checks.hpp"
#include "localization/language.hpp"
#include "main/prompt.hpp"

using namespace veltora;

namespace {

struct PromptFixture {
    fixtures::FixtureArchive archive;
    console::ConsoleState state;

    PromptFixture() {
        console_test::write_standard_archive(archive);
        state.config = ViewerConfig{archive.path(console_test::kWocRelative), archive.path(console_test::kFirRelative)};
        state.config_path = archive.root() / "config.ini";
        state.woc_dir = state.config.woc_dir;
        state.strings = *parse_language_file(builtin_language_file(Language::Romanian));
    }
};

bool changes_directory(std::string_view line) {
    const auto words = unicode::split_white_space(line);
    if (words.empty()) return false;
    const std::string name = unicode::to_lower(words.front());
    return name == "dir" || name == "fir-dir";
}

// The input without the directory-changing lines; invalid UTF-8 is kept (the prompt must refuse it).
std::string without_directory_changes(std::string_view input) {
    std::string kept;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        if (!unicode::is_valid_utf8(line) || !changes_directory(line)) {
            kept += line;
            if (end != std::string_view::npos) kept += '\n';
        }
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    return kept;
}

}  // namespace

VELTORA_FUZZ_TARGET(prompt) {
    static PromptFixture fixture;
    console::ConsoleState state = fixture.state;  // each input starts from the same console
    std::istringstream in(without_directory_changes(fuzz::as_text(data, size)));
    std::ostringstream out;
    std::ostringstream err;
    (void)console::run_prompt(state, in, out, err);
    // Whatever was typed, the console prints valid UTF-8 (names are cut by characters).
    VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(out.str()));
    VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(err.str()));
    return 0;
}
