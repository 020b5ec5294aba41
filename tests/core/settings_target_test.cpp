// Where config.ini may be written: a save replaces only a single-link regular file that holds
// settings (or nothing), never a special file, a legacy file or anything in a legacy folder,
// and it is atomic (the old file stays whole on failure, no temporary file is left).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings_text.hpp"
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

const ViewerConfig kConfig{"woc/2021/07", "FIR"};

// Every entry of the working directory's tree, for "nothing else was created".
std::vector<std::string> entries_below(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct RefusedCase {
    std::string name;
    std::string settings_path;
    std::string description_start;  // the message up to the path
};

// The working directory holds woc/2021/07 with BAZA.WOK, FIR with chitanta.xml and a few files
// that are not ours; each case saves to one of them and must leave every byte as it was.
TEST(SettingsTarget, RefusedTargetsAreLeftExactlyAsTheyWere) {
    const std::vector<RefusedCase> cases = {
        {"hard link to the member registry", "linked.ini", "fișier cu mai multe legături fizice, nu se suprascrie: "},
        {"FIFO", "fifo.ini", "nu este un fișier obișnuit (FIFO), nu se suprascrie: "},
        {"character device", "/dev/null",
         "nu este un fișier obișnuit (dispozitiv de tip caracter), nu se suprascrie: "},
        {"text without a settings key", "notes.txt", "nu este un fișier de setări, nu se suprascrie: "},
        {"settings keys past 1 MiB", "big.ini", "nu este un fișier de setări, nu se suprascrie: "},
        {"binary copy of a registry", "woc/2021/07/BAZA.WOK.bak", "nu este un fișier de setări, nu se suprascrie: "},
        {"legacy name in any case", "woc/2021/07/baza.wok", "fișier moștenit, nu se suprascrie: "},
        {"link to the receipt template", "template-link.ini", "fișier moștenit, nu se suprascrie: "},
        {"new file in the WOC directory", "woc/2021/07/config.ini",
         "director de arhivă moștenită, nu se scrie acolo: "},
        {"new file in the FIR directory", "FIR/config.ini", "director de arhivă moștenită, nu se scrie acolo: "},
        {"new file below the FIR directory", "FIR/sub/config.ini", "director de arhivă moștenită, nu se scrie acolo: "},
        {"new file beside other legacy files", "old/config.ini", "director de arhivă moștenită, nu se scrie acolo: "},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        write_file("woc/2021/07/BAZA.WOK", std::string(2048, '\x01'));
        write_file("woc/2021/07/BAZA.WOK.bak", std::string(2048, '\x01'));
        write_file("FIR/chitanta.xml", "<chitanta/>\n");
        fs::create_directories("FIR/sub");
        write_file("old/ACTE.WOK", std::string(157, '\x02'));
        fs::create_hard_link("woc/2021/07/BAZA.WOK", "linked.ini");
        ASSERT_EQ(::mkfifo("fifo.ini", 0644), 0);
        write_file("notes.txt", "read_only = true\nanything = else\n");
        write_file("big.ini", "woc_dir = woc\n" + std::string(1024 * 1024, ';'));
        fs::create_symlink("FIR/chitanta.xml", "template-link.ini");
        const std::string registry = read_file("woc/2021/07/BAZA.WOK");
        const std::vector<std::string> before = entries_below(".");
        const std::string target_before = fs::is_regular_file(c.settings_path) ? read_file(c.settings_path) : "";

        auto saved = save_config(kConfig, c.settings_path);

        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().description, c.description_start + c.settings_path);
        EXPECT_EQ(read_file("woc/2021/07/BAZA.WOK"), registry);
        if (fs::is_regular_file(c.settings_path)) {
            EXPECT_EQ(read_file(c.settings_path), target_before);
        }
        EXPECT_EQ(entries_below("."), before);
        EXPECT_TRUE(fs::is_fifo("fifo.ini"));
    }
}

struct AllowedCase {
    std::string name;
    std::string existing;  // the settings file's text before the save; "-" for no file
};

TEST(SettingsTarget, OwnOrEmptyOrMissingFilesAreReplacedWhole) {
    const std::vector<AllowedCase> cases = {
        {"no file", "-"},
        {"empty file", ""},
        {"our own form", expected_config_text("old", "older")},
        {"an alias key only", "WOC = 'D:\\date'\n"},
        {"our header, keys edited away", "; " + std::string(78, '=') + "\n; anything\n"},
        {"settings that are not UTF-8", "fir_path = arhiv\xe3\n"},
    };
    for (const AllowedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        if (c.existing != "-") write_file("config.ini", c.existing);

        ASSERT_TRUE(save_config(kConfig, "config.ini"));

        EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
        EXPECT_EQ(entries_below("."), std::vector<std::string>{"./config.ini"});  // no temporary left
    }
}

// The archive root (the folder that holds woc/ and FIR/) is where config.ini normally lives.
TEST(SettingsTarget, ArchiveRootBesideTheLegacyFoldersIsAllowed) {
    ScratchWorkdir workdir;
    write_file("woc/2021/07/BAZA.WOK", std::string(2048, '\x01'));
    write_file("FIR/chitanta.xml", "<chitanta/>\n");
    ASSERT_TRUE(save_config(kConfig, "config.ini"));
    EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
}

// A link keeps pointing at the settings file, which is replaced in its own folder; a dangling
// link gets its target created.
TEST(SettingsTarget, SymbolicLinksAreFollowedToTheirTargetsFolder) {
    ScratchWorkdir workdir;
    write_file("elsewhere/real.ini", expected_config_text("a", "b"));
    fs::create_symlink("elsewhere/real.ini", "config.ini");
    fs::create_directories("later");
    fs::create_symlink("later/new.ini", "dangling.ini");

    ASSERT_TRUE(save_config(kConfig, "config.ini"));
    ASSERT_TRUE(save_config(kConfig, "dangling.ini"));

    EXPECT_TRUE(fs::is_symlink("config.ini"));
    EXPECT_EQ(read_file("elsewhere/real.ini"), expected_config_text("woc/2021/07", "FIR"));
    EXPECT_EQ(entries_below("elsewhere"), std::vector<std::string>{"elsewhere/real.ini"});
    EXPECT_TRUE(fs::is_symlink("dangling.ini"));
    EXPECT_EQ(read_file("later/new.ini"), expected_config_text("woc/2021/07", "FIR"));
}

TEST(SettingsTarget, ReplacedFileKeepsItsPermissions) {
    ScratchWorkdir workdir;
    write_file("config.ini", "");
    ASSERT_EQ(::chmod("config.ini", 0600), 0);
    ASSERT_TRUE(save_config(kConfig, "config.ini"));
    EXPECT_EQ(fs::status("config.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Loading replaces only what is recognisably ours; anything else is left alone and said.
TEST(SettingsTarget, LoadingLeavesForeignFilesAloneWithANotice) {
    struct Case {
        std::string name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"binary registry bytes", std::string("\x01\xff\xfe", 3) + std::string(4096, '\x80')},
        {"settings key but not UTF-8 and past 1 MiB", "woc = x\n\xe3" + std::string(2u * 1024u * 1024u, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchWorkdir workdir;
        write_file("config.ini", c.text);

        LoadedConfig loaded = load_config("config.ini");

        EXPECT_EQ(loaded.config.woc_dir, fs::path("woc/2021/07"));
        ASSERT_TRUE(loaded.notice);
        EXPECT_NE(loaded.notice->find("a fost lăsat neatins"), std::string::npos) << *loaded.notice;
        EXPECT_EQ(read_file("config.ini"), c.text);
    }
}

TEST(SettingsTarget, LoadingSaysWhenTheDefaultsCouldNotBeWritten) {
    ScratchWorkdir workdir;
    write_file("BAZA.WOK", std::string(2048, '\x01'));  // the working directory is a WOC folder
    LoadedConfig loaded = load_config("config.ini");
    ASSERT_TRUE(loaded.notice);
    EXPECT_EQ(*loaded.notice,
              "Atenție: fișierul de setări config.ini nu a fost scris (director de arhivă moștenită, nu se scrie "
              "acolo: config.ini). Se continuă cu căile detectate.");
    EXPECT_FALSE(fs::exists("config.ini"));
}

TEST(SettingsText, RecognisesOnlySettingsFiles) {
    EXPECT_TRUE(looks_like_settings_text(""));
    EXPECT_TRUE(looks_like_settings_text("  Fir_Dir = x\n"));
    EXPECT_TRUE(looks_like_settings_text("[Paths]\r\nwoc=\r\n"));  // the key counts, even without a value
    EXPECT_FALSE(looks_like_settings_text("; woc_dir = commented out\n# fir = too\n"));
    EXPECT_FALSE(looks_like_settings_text("[woc_dir = x]\nreadme\n"));
    EXPECT_FALSE(looks_like_settings_text("wocdir = x\n"));
    EXPECT_FALSE(looks_like_settings_text(std::string(kMaxSettingsFileBytes, ';') + "\nwoc = x\n"));
}

}  // namespace
}  // namespace veltora
