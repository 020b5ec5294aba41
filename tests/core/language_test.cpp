// Language resources: the built-in files, the language-file format and its failure texts,
// and the order in which external copies are tried and skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/scratch_workdir.hpp"
#include "localization/language.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using scratch::ScratchWorkdir;
using scratch::write_file;

// The start shared by the failure texts of parse_language_file; the TOML reader's own description
// follows it.
constexpr std::string_view kTomlPrefix =
    "Eroare de configurare / localizare: Eroare la parsarea fișierului de localizare TOML: ";

// The built-in Romanian file with one line replaced (the line must exist).
std::string romanian_with(const std::string& line, const std::string& replacement) {
    std::string text(builtin_language_file(Language::Romanian));
    const std::size_t at = text.find(line);
    // Throws instead of returning the text unchanged, since a test meant for a broken file would
    // otherwise run on an intact one.
    if (at == std::string::npos) throw std::logic_error("no such line: " + line);
    // Replaces the first occurrence only, and `line` may be just part of a line, such as
    // "date_out_of_range = ", which renames a key and keeps its value.
    text.replace(at, line.size(), replacement);
    return text;
}

const std::string kRomanianTitleLine = "title = \"Veltora - Sistem Financiar C.A.R.\"";

// The title marks a file, so that a test can tell from the loaded title which copy was used. It
// goes into the quotes unescaped, which lets a test put in raw bytes too.
std::string romanian_titled(const std::string& title) {
    return romanian_with(kRomanianTitleLine, "title = \"" + title + "\"");
}

TEST(Language, NamesAndFileNames) {
    EXPECT_EQ(language_name(Language::Romanian), "Romanian");
    EXPECT_EQ(language_name(Language::English), "English");
    EXPECT_EQ(language_file_name(Language::Romanian), "ro.toml");
    EXPECT_EQ(language_file_name(Language::English), "en.toml");
}

TEST(BuiltinLanguageFiles, RomanianTexts) {
    // Parses the built-in text directly, so language files on disk play no part in this test.
    auto ro = parse_language_file(builtin_language_file(Language::Romanian));
    ASSERT_TRUE(ro) << ro.error();
    EXPECT_EQ(ro->app.title, "Veltora - Sistem Financiar C.A.R.");
    EXPECT_EQ(ro->app.subtitle, "Gestiune Fond Social, Credite, Contabilitate și Raportare BNR");
    EXPECT_EQ(ro->app.organization_default, "Casa de Ajutor Reciproc I.F.N.");
    EXPECT_EQ(ro->app.version_label, "Versiunea");
    EXPECT_EQ(ro->navigation.members, "Registru Membri");
    EXPECT_EQ(ro->roles.casier_name, "Casier");
    EXPECT_EQ(ro->financial.social_fund, "Fond Social");
    EXPECT_EQ(ro->documents.receipt_title, "Chitanță de Încasare");
    EXPECT_EQ(ro->errors.member_not_found, "Membrul specificat nu a fost găsit în baza de date.");
}

TEST(BuiltinLanguageFiles, EnglishTexts) {
    auto en = parse_language_file(builtin_language_file(Language::English));
    ASSERT_TRUE(en) << en.error();
    EXPECT_EQ(en->app.title, "Veltora - C.A.R. Financial System");
    EXPECT_EQ(en->app.subtitle, "Social Fund, Credit Management, Double-Entry Ledger, and NBR Reporting");
    EXPECT_EQ(en->app.organization_default, "Mutual Aid Fund Institution");
    EXPECT_EQ(en->app.version_label, "Version");
    EXPECT_EQ(en->navigation.members, "Member Registry");
    EXPECT_EQ(en->roles.casier_name, "Cashier");
    EXPECT_EQ(en->financial.social_fund, "Social Fund");
    EXPECT_EQ(en->documents.receipt_title, "Cash Collection Receipt");
    EXPECT_EQ(en->errors.member_not_found, "Specified member was not found in database.");
}

// The keys are taken from the raw text because this test is about their order and about duplicates
// as written, which a parsed table looked up by key need not show.
TEST(BuiltinLanguageFiles, ClientTablesHoldTheSameTextKeysInTheSameOrder) {
    // The [client] keys in file order, read straight from each file's text.
    auto client_keys = [](std::string_view text) {
        std::vector<std::string> keys;
        std::size_t at = text.find("\n[client]\n");
        EXPECT_NE(at, std::string_view::npos);
        // 10 is the length of "\n[client]\n", so the rest begins at the first line after the
        // header.
        std::string_view rest = text.substr(at + 10);
        while (!rest.empty()) {
            std::string_view line = rest.substr(0, rest.find('\n'));
            // Drops the line and its line feed. The min covers a last line without one, where size
            // + 1 would run past the end.
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            // The next table header ends the [client] table.
            if (line.starts_with('[')) break;
            if (std::size_t eq = line.find(" = "); eq != std::string_view::npos && !line.starts_with('#'))
                keys.emplace_back(line.substr(0, eq));
        }
        return keys;
    };
    const auto ro_keys = client_keys(builtin_language_file(Language::Romanian));
    const auto en_keys = client_keys(builtin_language_file(Language::English));
    // Adding or removing a [client] key means changing both language files and this count, which
    // is used again below.
    ASSERT_EQ(ro_keys.size(), 162u);
    EXPECT_EQ(ro_keys, en_keys);
    EXPECT_EQ(ro_keys.front(), "dashboard_title");
    EXPECT_EQ(ro_keys.back(), "settings_prefs_error");

    for (Language language : {Language::Romanian, Language::English}) {
        auto parsed = parse_language_file(builtin_language_file(language));
        ASSERT_TRUE(parsed);
        // The parser must find as many keys as the plain reading above, so neither of them loses a
        // line.
        EXPECT_EQ(parsed->client.size(), 162u);
        EXPECT_EQ(std::set<std::string>(ro_keys.begin(), ro_keys.end()).size(), 162u) << "duplicate keys";
        for (const auto& key : ro_keys) {
            // Asserted before at() is called, which would throw for a missing key.
            ASSERT_TRUE(parsed->client.contains(key)) << key;
            EXPECT_FALSE(parsed->client.at(key).empty()) << key;
        }
    }
}

// A language file that must be refused. The list serves two tests: the one on failure texts, and
// the one on skipping such files when they lie on disk.
struct BrokenFileCase {
    std::string name;
    std::string text;
    std::string description_part;  // something the reader's description must mention
};

// Builds long keys: "k" followed by repeated(".k", 299) has 300 parts.
std::string repeated(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

// Most of these are the full Romanian file with one thing wrong, so the failure can be put down to
// that. In the case with "client = 3" the real [client] table is renamed as well, otherwise the
// name would be defined twice and the text would fail as TOML before the type of client mattered.
std::vector<BrokenFileCase> broken_files() {
    return {
        {"not TOML", "[app\ntitle = \"x\"\n", "line 1"},
        {"missing key", romanian_with("date_out_of_range = ", "unused_key = "), "date_out_of_range"},
        {"number where a text belongs", romanian_with(kRomanianTitleLine, "title = 42"), "title"},
        {"missing table", romanian_with("[documents]", "[documente]"), "documents"},
        {"table that is a text", "app = \"x\"\n", "app"},
        {"client that is not a table", "client = 3\n" + romanian_with("[client]", "[client_vechi]"), "client"},
        {"key of 300 parts", romanian_with("[client]", "[client]\nk" + repeated(".k", 299) + " = 1"), "300 parts"},
    };
}

TEST(LanguageFile, FailuresCarryTheirPrefixesAndTheReadersDescription) {
    for (const auto& c : broken_files()) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_language_file(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().starts_with(kTomlPrefix)) << parsed.error();
        // Something must follow the prefix, as a bare prefix would tell the user nothing about the
        // fault.
        EXPECT_GT(parsed.error().size(), kTomlPrefix.size());
        EXPECT_NE(parsed.error().find(c.description_part), std::string::npos) << parsed.error();
    }
}

TEST(LanguageFile, ExtraTablesAndKeysAreIgnoredAndClientIsOptional) {
    // The old [client] lines now fall under [ignored_client], a table nobody asks for. The file is
    // therefore valid but has no client table, and the client map ends up empty.
    std::string text = romanian_with("[client]", "[extra]\nceva = 1\n\n[ignored_client]");
    // 6 is the length of "[app]\n"; the unknown key lands right below the header, among the known
    // ones.
    text.replace(text.find("[app]\n"), 6, "[app]\nculoare = \"albastru\"\n");
    auto parsed = parse_language_file(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->app.title, "Veltora - Sistem Financiar C.A.R.");
    EXPECT_TRUE(parsed->client.empty());
}

TEST(LanguageFile, ClientValuesOfOtherTypesAreKeptAsTomlText) {
    // The new keys go directly under the [client] header, so the usual text keys still follow in
    // the same table.
    const std::string text = romanian_with("[client]", "[client]\nnumar = 5\nlista = [1, 2]\nactiv = true");
    auto parsed = parse_language_file(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->client.at("numar"), "5");
    // The file says [1, 2], so the value is written out anew by the TOML library, not copied from
    // the file's text.
    EXPECT_EQ(parsed->client.at("lista"), "[ 1, 2 ]");
    EXPECT_EQ(parsed->client.at("activ"), "true");
    EXPECT_EQ(parsed->client.at("dashboard_title"), "Panou principal");
}

TEST(LanguageResources, BuiltInWhenNoLanguagesFolderExists) {
    // An empty scratch directory, so that a languages folder near the real working directory
    // cannot take the place of the built-in texts.
    ScratchWorkdir workdir;
    auto ro = load_language_resources(Language::Romanian);
    ASSERT_TRUE(ro);
    EXPECT_EQ(ro->app.title, "Veltora - Sistem Financiar C.A.R.");
    auto en = load_language_resources(Language::English);
    ASSERT_TRUE(en);
    EXPECT_EQ(en->app.title, "Veltora - C.A.R. Financial System");
}

// The search goes from the working directory upwards, and the nearest folder wins. Each case
// leaves out the nearest folder of the case before, so the next one in line must be taken.
TEST(LanguageResources, ExternalCandidatesInOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> folders;  // each gets a valid ro.toml titled by its folder
        std::string title;
    };
    const std::vector<Case> cases = {
        {"here", {"languages", "../languages", "../../languages"}, "languages"},
        {"one level up", {"../languages", "../../languages"}, "../languages"},
        {"two levels up", {"../../languages"}, "../../languages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        // The title is the folder's own path, so the loaded title names the file that was chosen.
        for (const auto& folder : c.folders) write_file(fs::path(folder) / "ro.toml", romanian_titled(folder));
        auto loaded = load_language_resources(Language::Romanian);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->app.title, c.title);
        // Only the file of the asked language is looked for.
        auto english = load_language_resources(Language::English);
        ASSERT_TRUE(english);
        EXPECT_EQ(english->app.title, "Veltora - C.A.R. Financial System");
    }
}

TEST(LanguageResources, BrokenExternalFilesAreSkipped) {
    // description_part is not looked at here: a broken external file is passed over without an
    // error, so the two cases added below leave it empty.
    std::vector<BrokenFileCase> cases = broken_files();
    // In UTF-8 the byte E3 opens a three-byte sequence, but the closing quote follows it, so the
    // text is malformed.
    cases.push_back({"not UTF-8", romanian_titled("Sistem \xe3"), ""});
    cases.push_back({"empty", "", ""});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        write_file("languages/ro.toml", c.text);
        // A valid copy further along shows that the search goes on after a broken file and does
        // not fall straight back to the built-in texts.
        write_file("../languages/ro.toml", romanian_titled("valid one level up"));
        auto loaded = load_language_resources(Language::Romanian);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->app.title, "valid one level up");

        // With the valid copy gone, the broken file is the only candidate left, and now the
        // built-in texts must come.
        fs::remove("../languages/ro.toml");
        auto builtin = load_language_resources(Language::Romanian);
        ASSERT_TRUE(builtin);
        EXPECT_EQ(builtin->app.title, "Veltora - Sistem Financiar C.A.R.");
    }
}

TEST(LanguageResources, DirectoryInTheCandidatesPlaceIsSkipped) {
    ScratchWorkdir workdir;
    // A directory with the file's name exists but cannot be read as a file. There is no copy one
    // level up either, so the search must pass two places to reach the one two levels up.
    fs::create_directories("languages/ro.toml");
    write_file("../../languages/ro.toml", romanian_titled("two levels up"));
    auto loaded = load_language_resources(Language::Romanian);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->app.title, "two levels up");
}

TEST(LanguageResources, ValidExternalFileReplacesTheBuiltInCompletely) {
    ScratchWorkdir workdir;
    // Romanian texts under the English file name, without a client table: any English text or
    // client key in the result would have come from the built-in file.
    write_file("languages/en.toml", romanian_with("[client]", "[client_vechi]"));
    auto loaded = load_language_resources(Language::English);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->app.title, "Veltora - Sistem Financiar C.A.R.");  // the file's texts, whatever they say
    EXPECT_TRUE(loaded->client.empty());                                // no merging with the built-in keys
}

// Nothing may be remembered between loads: a changed file shows its new title at once, and a
// removed one gives way to the built-in texts.
TEST(LanguageResources, EveryLoadReadsTheFilesAgain) {
    ScratchWorkdir workdir;
    write_file("languages/ro.toml", romanian_titled("prima"));
    EXPECT_EQ(load_language_resources(Language::Romanian)->app.title, "prima");
    write_file("languages/ro.toml", romanian_titled("a doua"));
    EXPECT_EQ(load_language_resources(Language::Romanian)->app.title, "a doua");
    fs::remove("languages/ro.toml");
    EXPECT_EQ(load_language_resources(Language::Romanian)->app.title, "Veltora - Sistem Financiar C.A.R.");
}

}  // namespace
}  // namespace veltora
