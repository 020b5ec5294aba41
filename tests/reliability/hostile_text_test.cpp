// Hostile texts: a 10 MiB line (refused) and a line that is not UTF-8 at the prompt, a 100 MiB receipt
// template, language files that are huge or nested deeper than any reader should follow,
// settings and language files that never end.
#include <gtest/gtest.h>

#include <string>

#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// A line just under the 1 MiB ceiling is still a command; a 10 MiB line is a read failure that
// ends the prompt with the error, before anything of it runs.
TEST(HostileText, TenMebibyteLineAtThePrompt) {
    const HostileArchive archive;
    const TreeSnapshot before = archive.snapshot();
    const std::string almost_mebibyte(kMiB - 16, 'a');

    const RunResult search = archive.run({"--cli"}, "search " + almost_mebibyte + "\nquit\n", std::chrono::seconds(60));
    expect_clean_end(search, 0, before, archive);
    EXPECT_NE(search.out.find("Ieșire din utilitarul de vizualizare."), std::string::npos);

    const RunResult unknown = archive.run({"--cli"}, almost_mebibyte + "\nquit\n", std::chrono::seconds(60));
    expect_clean_end(unknown, 0, before, archive);
    EXPECT_NE(unknown.out.find("Comandă necunoscută 'aaaa"), std::string::npos);

    const std::string long_word(10 * kMiB, 'a');
    const RunResult refused = archive.run({"--cli"}, "search " + long_word + "\nquit\n", std::chrono::seconds(60));
    expect_clean_end(refused, 1, before, archive);
    EXPECT_EQ(refused.first_err_line(),
              R"x(Error: Io(Custom { kind: InvalidData, message: "input line longer than 1 MiB" }))x");
    EXPECT_EQ(refused.out.find("REZULTATE CĂUTARE"), std::string::npos);
    EXPECT_EQ(refused.out.find("Ieșire din utilitarul de vizualizare."), std::string::npos);
}

TEST(HostileText, LineThatIsNotUtf8EndsThePromptWithTheError) {
    const HostileArchive archive;
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--cli"}, "list 0 1\nsearch \xC5\x9E\xFF\xFE\nlist\n");

    expect_clean_end(result, 1, before, archive);
    EXPECT_EQ(result.first_err_line(),
              R"x(Error: Io(Custom { kind: InvalidData, message: "stream did not contain valid UTF-8" }))x");
}

// A template far larger than any real one is treated as no template, without reading it.
TEST(HostileText, HundredMebibyteReceiptTemplate) {
    const HostileArchive archive;
    HostileArchive::resize(archive.fir() / "chitanta.xml", 100 * kMiB);
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--cli"}, "fir\nquit\n");

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find("Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: FIR"), std::string::npos)
        << result.out;
}

// The banner's title line shows which language file was used.
std::string banner_title(const RunResult& result) {
    const std::size_t start = result.out.find('\n') + 1;
    return result.out.substr(start, result.out.find('\n', start) - start);
}

const std::string kBuiltinTitle = "  Veltora - Sistem Financiar C.A.R. - Veltora Legacy Read-Only Viewer";

// A complete language file (the built-in one) with `extra` appended to its [client] table.
std::string builtin_with_client(const std::string& extra) {
    std::string text = read_text(fs::path(VELTORA_SOURCE_DIR) / "src/localization/ro.toml");
    const std::string marker = "title = \"Veltora - Sistem Financiar C.A.R.\"";
    text.replace(text.find(marker), marker.size(), "title = \"Titlu extern\"");
    return text + "\n" + extra + "\n";
}

struct LanguageCase {
    std::string name;
    std::string text;
    std::string title;  // the banner's title line
};

// Each file as languages/ro.toml beside the program: the run ends normally and the banner shows
// the external file's title when it was accepted, the built-in one when it was skipped.
void expect_language_file_handled(const LanguageCase& c) {
    SCOPED_TRACE(c.name);
    const HostileArchive archive;
    fs::create_directory(archive.root() / "languages");
    write_text(archive.root() / "languages/ro.toml", c.text);
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--search", "pop"}, "", std::chrono::seconds(60));

    expect_clean_end(result, 0, before, archive);
    EXPECT_EQ(banner_title(result), c.title);
}

TEST(HostileText, LanguageFilesHugeOrDeeplyNested) {
    std::string many_keys;
    for (int i = 0; i < 200'000; ++i) many_keys += "k" + std::to_string(i) + " = \"" + std::string(40, 'x') + "\"\n";
    const std::vector<LanguageCase> cases = {
        {"200 000 client keys (10 MiB)", builtin_with_client(many_keys),
         "  Titlu extern - Veltora Legacy Read-Only Viewer"},
        {"arrays nested 100 000 deep", builtin_with_client("nested = " + std::string(100'000, '[')), kBuiltinTitle},
        {"inline tables nested 100 000 deep", builtin_with_client("nested = " + std::string(100'000, '{')),
         kBuiltinTitle},
        {"client values nested 200 deep",
         builtin_with_client("nested = " + std::string(200, '[') + std::string(200, ']')),
         "  Titlu extern - Veltora Legacy Read-Only Viewer"},
    };
    for (const LanguageCase& c : cases) expect_language_file_handled(c);
}

// Files that never end: the settings file and the language file linked to /dev/zero, or sparse
// and 1 GiB long. Each is refused after a bounded read; defaults and built-in texts are used.
TEST(HostileText, EndlessSettingsAndLanguageFiles) {
    struct Case {
        std::string name;
        std::string file;  // relative to the archive root
        bool sparse;       // a 1 GiB sparse file; otherwise a link to /dev/zero
    };
    const std::vector<Case> cases = {
        {"config.ini linked to /dev/zero", "config.ini", false},
        {"config.ini of 1 GiB", "config.ini", true},
        {"languages/ro.toml linked to /dev/zero", "languages/ro.toml", false},
        {"languages/ro.toml of 1 GiB", "languages/ro.toml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostileArchive archive;
        const fs::path file = archive.root() / c.file;
        fs::create_directories(file.parent_path());
        if (c.sparse) {
            write_text(file, "");
            HostileArchive::resize(file, 1024ull * kMiB);
        } else {
            HostileArchive::replace(file, Stand::DeviceLink);
        }
        const TreeSnapshot before = archive.snapshot();

        const RunResult result = archive.run({"--search", "pop"}, "", std::chrono::seconds(60));

        expect_clean_end(result, 0, before, archive);
        EXPECT_EQ(banner_title(result), kBuiltinTitle);
        EXPECT_NE(result.out.find("POPESCU ION"), std::string::npos) << result.out;
    }
}

// A dotted key or a table header of 100 000 parts would make the TOML reader recurse until the
// stack overflows; such a file is refused like any broken one and the built-in texts are used.
TEST(HostileText, LanguageFileWithDeepDottedKeys) {
    std::string dotted = "deep";
    for (int i = 0; i < 100'000; ++i) dotted += ".d";
    expect_language_file_handled(
        {"a dotted key of 100 000 tables", builtin_with_client(dotted + " = 1"), kBuiltinTitle});
    expect_language_file_handled(
        {"a table header of 100 000 tables", builtin_with_client("[" + dotted + "]\nx = 1"), kBuiltinTitle});
}

}  // namespace
}  // namespace veltora::reliability
