// The C.A.R.'s identity file beside config.ini: whatever bytes it holds, each field comes back as
// one capped line of plain text (never a control character, a bidirectional control or a line
// that breaks a page header); it is written atomically, only where config.ini may be, and leaves
// config.ini as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/institution.hpp"
#include "core/scratch_workdir.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using scratch::read_file;
using scratch::ScratchWorkdir;
using scratch::write_file;

// What a control character or a malformed UTF-8 sequence turns into. Bidirectional controls are
// dropped instead, leaving nothing in their place.
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(InstitutionFile, HostileContentsBecomeOneCappedLineOfPlainText) {
    // `expected` lists the name, the address and the fiscal code in that order, read from the keys
    // denumire, adresa and cod_fiscal. A key missing from the file leaves its field empty.
    struct Case {
        const char* what;
        std::string file;
        Institution expected;
    };
    const std::string huge(100000, 'A');
    // The first case also shows that quotes and outer blanks are removed and that a foreign key
    // such as woc_dir is ignored. When a key comes twice, the later value wins: "Prima" gives way
    // to "A doua".
    const std::vector<Case> cases = {
        {"plain, with CRLF line ends, quotes and another section's keys",
         "; comentariu\r\n[Institutie]\r\ndenumire = \"C.A.R. Speranța Bacău\"\r\nadresa=Str. Mărășești nr. 4\r\n"
         "cod_fiscal =  RO 4278321 \r\nwoc_dir = /tmp\r\n",
         {"C.A.R. Speranța Bacău", "Str. Mărășești nr. 4", "RO 4278321"}},
        {"a terminal escape and a bell",
         "denumire = C.A.R.\x1b[31m ROȘU\x07\n",
         {"C.A.R." + kReplacement + "[31m ROȘU" + kReplacement, "", ""}},
        {"a right-to-left override and an isolate",
         "denumire = C.A.R. \xE2\x80\xAE"
         "acirema\xE2\x81\xA6 x\xE2\x81\xA9\n",
         {"C.A.R. acirema x", "", ""}},
        {"malformed UTF-8 and a tab",
         "adresa = Str.\xC3 Mare\tnr. 1\n",
         {"", "Str." + kReplacement + " Mare" + kReplacement + "nr. 1", ""}},
        {"a huge line", "denumire = " + huge + "\n", {std::string(kInstitutionFieldLimit, 'A'), "", ""}},
        {"a huge line of two-byte letters, cut between letters",
         "cod_fiscal = " +
             [] {
                 std::string s;
                 // Each letter takes two bytes in UTF-8, so the value is 500 characters but 1000
                 // bytes long.
                 for (int i = 0; i < 500; ++i) s += "ș";
                 return s;
             }() +
             "\n",
         {"", "",
          [] {
              std::string s;
              // The limit counts characters, not bytes: the expected text has
              // kInstitutionFieldLimit letters and twice as many bytes. A cut by bytes would give
              // a shorter field or half a letter.
              for (std::size_t i = 0; i < kInstitutionFieldLimit; ++i) s += "ș";
              return s;
          }()}},
        {"a line feed smuggled as a second key", "denumire = Prima\ndenumire = A doua\n", {"A doua", "", ""}},
        {"no keys at all", "nimic aici\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, made before the relative file names below are used, so
        // no case sees the file of the one before.
        ScratchWorkdir workdir;
        write_file("institutie.ini", c.file);
        // The path is derived from that of config.ini and must lead to the institutie.ini just
        // written beside it.
        const std::optional<Institution> loaded = load_institution(institution_path("config.ini"));
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, c.expected);
        for (const std::string* field : {&loaded->name, &loaded->address, &loaded->fiscal_code}) {
            // Cleaning a cleaned field again must change nothing. This holds the rule itself to
            // account, whatever the table above expects.
            EXPECT_EQ(unicode::single_line_text(*field), *field);
            EXPECT_EQ(unicode::without_bidi_controls(*field), *field);
            EXPECT_LE(unicode::char_count(*field), kInstitutionFieldLimit);
        }
    }
}

// No usable file: the statement's default, the receipt template's name with nothing else.
TEST(InstitutionFile, WithoutAUsableFileTheDefaultNameAlone) {
    ScratchWorkdir workdir;
    // The file does not exist yet. The cases that follow all use this same name, so each one is
    // removed before the next is created.
    EXPECT_FALSE(load_institution("institutie.ini").has_value());
    // The default fills in the name alone; address and fiscal code stay empty instead of being
    // made up.
    EXPECT_EQ(institution_or_default(std::nullopt, "Chitanta C.A.R."), (Institution{"Chitanta C.A.R.", "", ""}));
    // A file of only an address keeps it beside the default name.
    EXPECT_EQ(institution_or_default(Institution{"", "Str. Mare 1", ""}, "Chitanta C.A.R."),
              (Institution{"Chitanta C.A.R.", "Str. Mare 1", ""}));
    fs::create_directory("institutie.ini");
    EXPECT_FALSE(load_institution("institutie.ini").has_value());
    fs::remove("institutie.ini");
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be checked before any open.
    ASSERT_EQ(::mkfifo("institutie.ini", 0600), 0);  // never opened, so never a hang
    EXPECT_FALSE(load_institution("institutie.ini").has_value());
    fs::remove("institutie.ini");
    // The first line is a valid key and the rest one long comment, so it is the size of over 2 MiB
    // that gets the file refused. It is refused whole, not read up to a limit.
    write_file("institutie.ini", "denumire = X\n" + std::string(2 * 1024 * 1024, ';'));
    EXPECT_FALSE(load_institution("institutie.ini").has_value());
}

TEST(InstitutionFile, SavedBesideConfigIniWhichStaysAsItWas) {
    ScratchWorkdir workdir;
    const std::string config = "[Paths]\nwoc_dir = woc\nfir_dir = FIR\n";
    write_file("config.ini", config);
    // Holds a line feed and a right-to-left override, to show that what the user typed gets the
    // same cleaning as what a file holds.
    const Institution given{"C.A.R. Speranța\nBacău", "Str. \xE2\x80\xAEMare 1", "RO 1"};
    ASSERT_TRUE(save_institution(given, institution_path("config.ini"), ViewerConfig{"woc", "FIR"}).has_value());
    EXPECT_EQ(read_file("config.ini"), config);
    // Checked after a save and a load together: the line feed has become U+FFFD and the override
    // is gone, so the name still fits on its one line.
    EXPECT_EQ(load_institution("institutie.ini"),
              (Institution{"C.A.R. Speranța" + kReplacement + "Bacău", "Str. Mare 1", "RO 1"}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before comparing.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"config.ini", "institutie.ini"}));  // no temporary left
    // Saved again over its own file.
    ASSERT_TRUE(save_institution(Institution{"Alta"}, "institutie.ini", ViewerConfig{"woc", "FIR"}).has_value());
    // Saving over an existing file is allowed when it is an institution file; the next test has
    // the targets that are refused.
    EXPECT_EQ(load_institution("institutie.ini")->name, "Alta");
}

TEST(InstitutionFile, NeverWrittenOverSomeoneElsesFileNorInALegacyFolder) {
    ScratchWorkdir workdir;
    struct Case {
        const char* what;
        fs::path path;
    };
    write_file("woc/BAZA.WOK", std::string(2048, '\0'));
    // No key of an institution file in it, which is how it differs from one that may be replaced.
    write_file("altceva/institutie.ini", "date ale altcuiva\n");
    write_file("legat/original.ini", "denumire = X\n");
    // The content is that of a proper institution file, so the second link is the one reason left
    // to refuse it.
    fs::create_hard_link("legat/original.ini", "legat/institutie.ini");
    const std::vector<Case> cases = {
        {"the WOC directory", "woc/institutie.ini"},
        {"a file that is not ours", "altceva/institutie.ini"},
        {"a file with a second hard link", "legat/institutie.ini"},
        {"a legacy file's name", "BAZA.WOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing file is recorded as "(none)", so the comparison at the end catches both a
        // changed file and one newly created by a refused save.
        const std::string before = fs::exists(c.path) ? read_file(c.path) : std::string("(none)");
        const auto saved = save_institution(Institution{"C.A.R."}, c.path, ViewerConfig{"woc", "FIR"});
        ASSERT_FALSE(saved.has_value());
        EXPECT_FALSE(saved.error().description.empty());
        EXPECT_EQ(fs::exists(c.path) ? read_file(c.path) : std::string("(none)"), before);
    }
}

}  // namespace
}  // namespace veltora
