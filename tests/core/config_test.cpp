// config.ini: the fixed written form, the lenient reader, replacement of unusable files, and
// the resolution of the WOC and FIR directories relative to the working directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "config/viewer_config.hpp"
#include "core/expected_config.hpp"
#include "core/scratch_workdir.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using scratch::expected_config_text;
using scratch::read_file;
using scratch::ScratchWorkdir;
using scratch::write_file;

// Paths are relative, so a ScratchWorkdir has to be in place before this runs. Missing parents are
// created and existing folders are accepted, which lets one list name both woc/2021/07 and
// woc/2021/08.
void make_dirs(const std::vector<std::string>& dirs) {
    for (const auto& dir : dirs) fs::create_directories(dir);
}

TEST(ConfigFile, DefaultPathIsConfigIniInTheWorkingDirectory) {
    // The path is compared as a relative one, so the file that gets opened depends on the working
    // directory at the time of the call.
    EXPECT_EQ(default_config_path(), fs::path("config.ini"));
}

TEST(ConfigFile, SaveWritesTheFixedFormByteForByte) {
    ScratchWorkdir workdir;
    // The braces fill ViewerConfig in the order woc_dir, fir_dir. The backslashes and the ş have
    // to reach the file unescaped, because expected_config_text inserts its arguments as they are.
    ASSERT_TRUE(save_config({"D:\\RazaDezi\\woc\\2021\\07", "../FIR şablon"}, "config.ini"));
    EXPECT_EQ(read_file("config.ini"), expected_config_text("D:\\RazaDezi\\woc\\2021\\07", "../FIR şablon"));

    // Saving again truncates: a shorter path leaves nothing of the longer one behind.
    ASSERT_TRUE(save_config({"w", "f"}, "config.ini"));
    EXPECT_EQ(read_file("config.ini"), expected_config_text("w", "f"));
}

TEST(ConfigFile, SaveWritesBytesThatAreNotUtf8AsReplacementCharacters) {
    ScratchWorkdir workdir;
    // The byte 0xFF cannot occur in UTF-8, while a POSIX path may hold it, so the writer has to
    // convert it to keep the file readable as UTF-8.
    ASSERT_TRUE(save_config({fs::path(std::string("woc\xff"
                                                  "x")),
                             "FIR"},
                            "config.ini"));
    // EF BF BD is U+FFFD in UTF-8. One bad byte becomes one replacement character, and the x after
    // it survives.
    EXPECT_EQ(read_file("config.ini"), expected_config_text("woc\xEF\xBF\xBDx", "FIR"));
}

TEST(ConfigFile, SaveIntoADirectoryReturnsTheSystemError) {
    ScratchWorkdir workdir;
    // A directory under the file's name makes opening it for writing fail with EISDIR.
    fs::create_directory("config.ini");
    auto saved = save_config({"woc", "FIR"}, "config.ini");
    ASSERT_FALSE(saved);
    // Equality of error codes covers the category as well as the number, so the same EISDIR in
    // another category would fail here.
    EXPECT_EQ(saved.error().code, std::error_code(EISDIR, std::system_category()));
    EXPECT_EQ(saved.error().description, std::system_category().message(EISDIR));
}

TEST(ConfigFile, SavedPathsLoadBackUnchanged) {
    ScratchWorkdir workdir;
    // The values hold characters that the reader could take for syntax: an equals sign, a
    // semicolon, inner spaces and leading spaces. The WOC line has two equals signs once written,
    // and only the first may split it.
    const ViewerConfig config{"/srv/arhiva C.A.R./woc=2021", "  FIR ; cu spaţii"};
    ASSERT_TRUE(save_config(config, "config.ini"));
    // Surrounding white space is not kept by the reader; everything else is.
    LoadedConfig loaded = load_config("config.ini");
    EXPECT_EQ(loaded.config.woc_dir, config.woc_dir);
    EXPECT_EQ(loaded.config.fir_dir, fs::path("FIR ; cu spaţii"));
}

// woc and fir serve twice: as the paths expected in the loaded config and as the values expected
// in the file that loading creates.
struct MissingFileCase {
    std::string name;
    std::vector<std::string> existing_dirs;
    std::string woc, fir;
    bool needs_setup;
};

TEST(ConfigFile, MissingFileIsCreatedWithDetectedDefaults) {
    // For "august one level up" the July folder is absent both here and in the parent, and so is
    // woc/2021/08 here, so ../woc/2021/08 is the first hit. The last case shows that one missing
    // directory is enough to ask for setup, even though the fallback name FIR is still written.
    const std::vector<MissingFileCase> cases = {
        {"nothing on disk", {}, "woc/2021/07", "FIR", true},
        {"both found here", {"woc/2021/07", "FIR"}, "woc/2021/07", "FIR", false},
        {"august one level up", {"../woc/2021/08", "../fir"}, "../woc/2021/08", "../fir", false},
        {"WOC found, FIR missing", {"woc"}, "woc", "FIR", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading writes config.ini, so each case needs its own folder; otherwise the next one
        // would read the file left by the previous one instead of detecting.
        ScratchWorkdir workdir;
        make_dirs(c.existing_dirs);
        LoadedConfig loaded = load_config("config.ini");
        EXPECT_EQ(loaded.config.woc_dir, fs::path(c.woc));
        EXPECT_EQ(loaded.config.fir_dir, fs::path(c.fir));
        EXPECT_EQ(loaded.needs_setup, c.needs_setup);
        EXPECT_EQ(read_file("config.ini"), expected_config_text(c.woc, c.fir));
    }
}

// text is the complete content of config.ini. A key that it does not set usably is expected to
// come from detection, so most rows change only one of the two paths.
struct ReaderCase {
    std::string name;
    std::string text;
    std::string woc, fir;  // "woc/2021/07" and "FIR" are what detection gives in an empty folder
};

TEST(ConfigFile, LenientReader) {
    // Quotes come off in a fixed order, one double pair and then one single pair, with no trimming
    // between. So "'a b'" gives a b, but " 'a b' " keeps its single quotes because a space is
    // outermost once the double pair is gone. In '"a"' the double quotes are not outermost at the
    // first step, so only the single pair goes.
    const std::vector<ReaderCase> cases = {
        {"upper-case key, single quotes", "WOC_PATH = 'D:\\date\\woc'\n", "D:\\date\\woc", "FIR"},
        {"empty value ignored", "woc_dir =\nfir_dir = sabloane\n", "woc/2021/07", "sabloane"},
        {"quotes only is empty", "woc_dir = \"''\"\n", "woc/2021/07", "FIR"},
        {"later line wins", "woc_dir = prima\nwoc_dir = a doua\n", "a doua", "FIR"},
        {"only the first = splits", "woc = a=b=c\n", "a=b=c", "FIR"},
        {"no inline comments", "fir = FIR ; vechi\n", "woc/2021/07", "FIR ; vechi"},
        {"indented comments skipped", "   # woc_dir = x\n\t; fir_dir = y\n", "woc/2021/07", "FIR"},
        {"sections skipped, keys count anywhere", "[Altceva]\nfir_path = f\n[Paths]\nwoc_path = w\n", "w", "f"},
        {"header line with = is skipped", "[woc_dir = x]\n", "woc/2021/07", "FIR"},
        {"line without = skipped", "woc_dir\nfir_dir sabloane\n", "woc/2021/07", "FIR"},
        {"unknown keys ignored", "read_only = false\nwocdir = x\n", "woc/2021/07", "FIR"},
        {"CRLF line ends", "woc_dir = w\r\nfir_dir = f\r\n", "w", "f"},
        {"no final line feed", "fir_dir = f", "woc/2021/07", "f"},
        {"double quotes, then single quotes", "woc_dir = \"'a b'\"\n", "a b", "FIR"},
        {"single quotes inside double stay when spaced", "woc_dir = \" 'a b' \"\n", "'a b'", "FIR"},
        {"double quotes inside single stay", "woc_dir = '\"a\"'\n", "\"a\"", "FIR"},
        {"Unicode white space trimmed", "woc_dir =\u00a0arhivă\u2003\n", "arhivă", "FIR"},
        {"keys fir and FIR_DIR", "fir = unu\nFIR_DIR = doi\n", "woc/2021/07", "doi"},
        {"empty file", "", "woc/2021/07", "FIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        write_file("config.ini", c.text);
        LoadedConfig loaded = load_config("config.ini");
        EXPECT_EQ(loaded.config.woc_dir, fs::path(c.woc));
        EXPECT_EQ(loaded.config.fir_dir, fs::path(c.fir));
        // No directory exists in the scratch folder, so setup is needed whatever the text says; a
        // path that was parsed correctly is not enough.
        EXPECT_TRUE(loaded.needs_setup);
        // A readable file is never rewritten by loading, even when keys were missing.
        EXPECT_EQ(read_file("config.ini"), c.text);
    }
}

TEST(ConfigFile, NeedsSetupFollowsTheResolvedDirectories) {
    ScratchWorkdir workdir;
    // FIR is made here although the file below never names it: the missing key is filled by
    // detection, and both directories must exist for needs_setup to be false.
    make_dirs({"../date/woc", "FIR"});
    write_file("config.ini", "woc_dir = date/woc\n");
    LoadedConfig loaded = load_config("config.ini");
    EXPECT_EQ(loaded.config.woc_dir, fs::path("date/woc"));  // as configured, not resolved
    // date/woc does not exist here, but ../date/woc does. The check therefore has to go through
    // resolution and not test the configured path directly.
    EXPECT_FALSE(loaded.needs_setup);
}

TEST(ConfigFile, FileThatIsNotUtf8IsReplacedByDetectedDefaults) {
    ScratchWorkdir workdir;
    make_dirs({"woc", "FIR"});
    // E3 opens a three-byte UTF-8 sequence, and the line feed after it cannot continue one, so the
    // file as a whole is invalid.
    write_file("config.ini", "woc_dir = arhiv\xe3\n");  // windows-1250 'ă'
    LoadedConfig loaded = load_config("config.ini");
    EXPECT_EQ(loaded.config.woc_dir, fs::path("woc"));
    EXPECT_EQ(loaded.config.fir_dir, fs::path("FIR"));
    EXPECT_FALSE(loaded.needs_setup);
    // Unlike a file with merely odd lines, which keeps its text, this one is overwritten with the
    // detected paths.
    EXPECT_EQ(read_file("config.ini"), expected_config_text("woc", "FIR"));
}

TEST(ConfigFile, UnreadableSettingsPathFallsBackToDefaultsWithoutFailing) {
    ScratchWorkdir workdir;
    fs::create_directory("config.ini");  // exists, but reading it fails
    LoadedConfig loaded = load_config("config.ini");
    // With no folders on disk detection returns its fallbacks, the same result as for a missing
    // file.
    EXPECT_EQ(loaded.config.woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(loaded.config.fir_dir, fs::path("FIR"));
    EXPECT_TRUE(loaded.needs_setup);
    EXPECT_TRUE(fs::is_directory("config.ini"));  // the failed rewrite is ignored
}

TEST(PathDetection, PathExistsForAnyEntryButNotForADanglingLink) {
    ScratchWorkdir workdir;
    write_file("plain", "");
    fs::create_directory("folder");
    // Creating a link does not require its target to exist. The check follows links, so this one
    // counts as absent although the folder has an entry for it.
    fs::create_symlink("missing-target", "dangling");
    fs::create_symlink("folder", "link-to-folder");
    EXPECT_TRUE(path_exists("plain"));
    EXPECT_TRUE(path_exists("folder"));
    EXPECT_TRUE(path_exists("link-to-folder"));
    EXPECT_FALSE(path_exists("dangling"));
    EXPECT_FALSE(path_exists("absent"));
    EXPECT_FALSE(path_exists(""));
}

// Shared by the WOC and FIR tests: configured goes into the field under test, while the other
// field gets a fixed value.
struct ResolveCase {
    std::string name;
    std::vector<std::string> existing_dirs;
    std::vector<std::string> existing_files;
    std::string configured;
    std::string resolved;
};

TEST(PathDetection, ResolveWocDir) {
    // The configured path is tried here, then under the parent, and only then the built-in
    // candidates, each here and then one level up. With ../woc/2021/07 and woc on disk the July
    // folder wins, because its parent-level check comes before the plain woc candidate. If nothing
    // matches, the configured path comes back unchanged, so a result does not prove that the path
    // exists.
    const std::vector<ResolveCase> cases = {
        {"configured exists", {"date", "woc/2021/07"}, {}, "date", "date"},
        {"configured one level up", {"../date", "woc/2021/07"}, {}, "date", "../date"},
        {"here wins over one level up", {"date", "../date"}, {}, "date", "date"},
        {"first existing candidate", {"woc/2021/08", "woc"}, {}, "lipsa", "woc/2021/08"},
        {"candidate one level up before a later one here", {"../woc/2021/07", "woc"}, {}, "lipsa", "../woc/2021/07"},
        {"last candidate", {"../woc"}, {}, "lipsa", "../woc"},
        {"missing absolute path gets no join", {"woc"}, {}, "/nu/exista/woc", "woc"},
        {"nothing anywhere keeps the configured path", {}, {}, "lipsa/woc", "lipsa/woc"},
        {"a plain file counts", {}, {"date.wok"}, "date.wok", "date.wok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        make_dirs(c.existing_dirs);
        for (const auto& file : c.existing_files) write_file(file, "");
        EXPECT_EQ(resolve_woc_dir({c.configured, "FIR"}), fs::path(c.resolved));
    }
}

TEST(PathDetection, ResolveFirDir) {
    // These rows need a file system that tells case apart. With ../FIR and fir on disk, a
    // case-blind one would already match FIR here and never reach the parent.
    const std::vector<ResolveCase> cases = {
        {"configured exists", {"sabloane", "FIR"}, {}, "sabloane", "sabloane"},
        {"configured one level up", {"../sabloane"}, {}, "sabloane", "../sabloane"},
        {"candidates in order", {"../FIR", "fir"}, {}, "lipsa", "../FIR"},
        {"lower-case candidate", {"../fir"}, {}, "lipsa", "../fir"},
        {"plain file named FIR", {}, {"FIR"}, "lipsa", "FIR"},
        {"WOC candidates are not FIR candidates", {"woc"}, {}, "lipsa", "lipsa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        make_dirs(c.existing_dirs);
        for (const auto& file : c.existing_files) write_file(file, "");
        EXPECT_EQ(resolve_fir_dir({"woc", c.configured}), fs::path(c.resolved));
    }
}

// Folders are added from lowest to highest priority and none is removed, so each new answer has to
// displace one that is still valid. A result remembered from an earlier call would fail the second
// or third check.
TEST(PathDetection, ResolutionFollowsTheDiskAtEveryCall) {
    ScratchWorkdir workdir;
    const ViewerConfig config{"date", "FIR"};
    EXPECT_EQ(resolve_woc_dir(config), fs::path("date"));
    fs::create_directories("woc");
    EXPECT_EQ(resolve_woc_dir(config), fs::path("woc"));
    fs::create_directories("../date");
    EXPECT_EQ(resolve_woc_dir(config), fs::path("../date"));
}

struct DetectCase {
    std::string name;
    std::vector<std::string> existing_dirs;
    std::string woc, fir;
};

// There is no configured path here, so the result is the first candidate found or the fallback.
// WOC and FIR are searched separately: ../FIR can be found while WOC still falls back to
// woc/2021/07.
TEST(PathDetection, DetectDefaultPaths) {
    const std::vector<DetectCase> cases = {
        {"nothing: the fallbacks", {}, "woc/2021/07", "FIR"},
        {"July here", {"woc/2021/07", "woc/2021/08", "FIR"}, "woc/2021/07", "FIR"},
        {"July one level up before August here", {"../woc/2021/07", "woc/2021/08"}, "../woc/2021/07", "FIR"},
        {"plain woc folders", {"../woc", "fir"}, "../woc", "fir"},
        {"FIR one level up before fir here", {"../FIR", "fir"}, "woc/2021/07", "../FIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        make_dirs(c.existing_dirs);
        ViewerConfig detected = detect_default_paths();
        EXPECT_EQ(detected.woc_dir, fs::path(c.woc));
        EXPECT_EQ(detected.fir_dir, fs::path(c.fir));
    }
}

TEST(PathDetection, PathsValidNeedsBothResolvedDirectories) {
    ScratchWorkdir workdir;
    // Neither configured name is ever created, so validity can come only from candidates found by
    // resolution.
    const ViewerConfig config{"lipsa", "lipsa"};
    EXPECT_FALSE(paths_valid(config));
    fs::create_directories("FIR");
    EXPECT_FALSE(paths_valid(config)) << "FIR alone is not enough";
    fs::create_directories("../woc");
    EXPECT_TRUE(paths_valid(config));
    // This takes away only FIR and leaves ../woc in place, which tests the opposite half of the
    // condition from the first steps.
    fs::remove("FIR");
    EXPECT_FALSE(paths_valid(config)) << "WOC alone is not enough";
}

}  // namespace
}  // namespace veltora
