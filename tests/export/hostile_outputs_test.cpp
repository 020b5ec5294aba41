// Statements and exports tried as a hostile archive and a careless operator would: targets inside
// the archive tree, provenances crafted to prove nothing or to read other files, outputs edited or
// cut after they were written, names that try to forge the provenance or reverse a file name,
// lists cut at the card's row cap, an inverted period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <fmt/format.h>

#include "analysis/member_card.hpp"
#include "console/console_archive.hpp"
#include "export/provenance.hpp"
#include "export/sha256.hpp"
#include "reliability/process_run.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using reliability::RunResult;
using reliability::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

std::size_t count_of(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class HostileOutputs : public ::testing::Test {
protected:
    HostileOutputs() { console_test::write_standard_archive(archive_); }

    fs::path woc() const { return archive_.root() / console_test::kWocRelative; }
    fs::path fir() const { return archive_.root() / console_test::kFirRelative; }

    RunResult run(std::vector<std::string> args, fs::path cwd = {}) const {
        std::vector<std::string> argv = {
            VELTORA_BINARY, "--cli",        "--config", (out_.path() / "config.ini").string(),
            "--dir",        woc().string(), "--fir",    fir().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return reliability::run_process(
            {.argv = argv, .cwd = cwd.empty() ? out_.path() : cwd, .timeout = std::chrono::seconds(60)});
    }
    RunResult verify(const fs::path& file) const { return run({"--verify", file.string()}); }

    fixtures::FixtureArchive archive_;
    TempDir out_{"veltora-hostile-outputs"};
};

TEST_F(HostileOutputs, TargetsInsideTheArchiveTreeAreRefused) {
    fs::create_directory_symlink(archive_.root() / "woc", out_.path() / "legatura-arhiva");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        fs::path watched;  // a folder that must stay as it was
    };
    const fs::path root = archive_.root() / "woc";
    const std::vector<Case> cases = {
        {"the archive root", {"--statement", "0", "--out", (root / "x.csv").string()}, root},
        {"a year folder", {"--statement", "0", "--out", (root / "2021" / "x.csv").string()}, root / "2021"},
        {"the root through a link",
         {"--statement", "0", "--out", (out_.path() / "legatura-arhiva" / "x.csv").string()},
         root},
        {"a batch into the root", {"--statement", "all", "--format", "csv", "--out", root.string()}, root},
        {"a batch into a year folder",
         {"--statement", "all", "--format", "csv", "--out", (root / "2020").string()},
         root / "2020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = entries(c.watched);
        const RunResult result = run(c.args);
        EXPECT_EQ(result.exit_status, 1) << result.describe();
        EXPECT_THAT(result.err, HasSubstr("Refuzat: director al arhivei moștenite"));
        EXPECT_EQ(entries(c.watched), before);
    }
    // Beside the archive, outside its tree, is where outputs go.
    const RunResult beside = run({"--statement", "0", "--out", (archive_.root() / "extras.csv").string()});
    EXPECT_EQ(beside.exit_status, 0) << beside.describe();
}

// A provenance that proves nothing, forges a second root or points outside the archive is refused
// before any file is read.
TEST_F(HostileOutputs, CraftedProvenancesAreRefused) {
    const std::string head =
        "PROVENIENȚĂ\nProgram: Veltora Legacy Viewer\nRădăcina arhivei: " + archive_.root().string() + "/woc\n";
    const std::string baza =
        "Fișier: 2021/07/BAZA.WOK\n  Dimensiune: 1 octeți; modificat: x\n  SHA-256: " + std::string(64, '0') + "\n";
    std::string many;
    for (std::uint64_t i = 0; i <= kMaxClaimedFiles; ++i) many += "Fișier: 2021/07/BAZA.WOK\n";
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no file listed", head, "nu numește niciun fișier"},
        {"a second root", head + "Rădăcina arhivei: /etc\n" + baza, "„Rădăcina arhivei:” de 2 ori"},
        {"a path climbing out", head + "Fișier: ../../../etc/passwd\n", "iese din rădăcina arhivei"},
        {"an absolute path", head + "Fișier: /etc/passwd\n", "iese din rădăcina arhivei"},
        {"more files than any output lists", head + many, "peste limita"},
        {"no block at all", "Rădăcina arhivei: /\n", "nu conține un bloc de proveniență"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reliability::write_text(out_.path() / "proveniență.txt", c.text);
        const RunResult result = verify(out_.path() / "proveniență.txt");
        EXPECT_EQ(result.exit_status, 1) << result.describe();
        EXPECT_THAT(result.err, HasSubstr(c.said));
        EXPECT_THAT(result.out, Not(HasSubstr("Verificare proveniență")));
    }
    // A well-formed provenance without the digest of an output proves the files, not an output.
    reliability::write_text(out_.path() / "proveniență.txt", head + baza);
    const RunResult bare = verify(out_.path() / "proveniență.txt");
    EXPECT_EQ(bare.exit_status, 1);
    EXPECT_THAT(bare.out, HasSubstr("Conținut (SHA-256): proveniența nu are amprenta conținutului"));
}

// Five million listed files (55 MB of provenance) are refused after one pass over the text:
// nothing is gathered per line, so memory stays near the text's own size.
TEST_F(HostileOutputs, VerifyMemoryStaysBoundedWhateverTheProvenanceLists) {
    const fs::path text = out_.path() / "uriaș.txt";
    {
        std::ofstream file(text, std::ios::binary);
        file << "PROVENIENȚĂ\nRădăcina arhivei: " << archive_.root().string() << "/woc\n";
        const std::string line = "Fișier: a\n";
        std::string block;
        for (int i = 0; i < 10'000; ++i) block += line;
        for (int i = 0; i < 500; ++i) file << block;
    }
    const RunResult result = verify(text);
    EXPECT_EQ(result.exit_status, 1) << result.describe();
    EXPECT_THAT(result.err, HasSubstr("numește 5000000 fișiere, peste limita de 100000"));
    EXPECT_LT(result.peak_rss_kib, 400 * 1024) << "verify gathered the listed files";
}

// The digest of the output's own data: an edited CSV, a cut XLSX or PDF, or a PDF stump holding
// only a copied provenance no longer verify; a journal added to the archive later is named.
TEST_F(HostileOutputs, EditedCutOrOutgrownOutputsDoNotVerify) {
    const fs::path csv = out_.path() / "extras.csv";
    ASSERT_EQ(run({"--statement", "0", "--out", csv.string()}).exit_status, 0);
    const fs::path sidecar = out_.path() / "extras.proveniență.txt";
    RunResult result = verify(sidecar);
    EXPECT_EQ(result.exit_status, 0) << result.describe();
    EXPECT_THAT(result.out, HasSubstr("Conținut (SHA-256): identic"));
    EXPECT_EQ(verify(csv).exit_status, 0);  // the CSV itself, with its sidecar beside it

    std::string edited = reliability::read_text(csv);
    const auto balance = edited.find("1500.50");  // the member's fund balance
    ASSERT_NE(balance, std::string::npos);
    edited.replace(balance, 7, "1500.55");
    reliability::write_text(csv, edited);
    for (const fs::path& file : {sidecar, csv}) {
        result = verify(file);
        EXPECT_EQ(result.exit_status, 1) << file;
        EXPECT_THAT(result.out, HasSubstr("Conținut (SHA-256): diferit"));
        EXPECT_THAT(result.out, HasSubstr("2021/07/BAZA.WOK: identic"));
    }

    const fs::path xlsx = out_.path() / "extras.xlsx";
    ASSERT_EQ(run({"--statement", "0", "--out", xlsx.string()}).exit_status, 0);
    EXPECT_EQ(verify(xlsx).exit_status, 0);
    const std::string workbook = reliability::read_text(xlsx);
    reliability::write_text(xlsx, workbook.substr(0, workbook.size() / 2));
    result = verify(xlsx);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.err, HasSubstr("nu este un fișier XLSX lizibil"));

    const fs::path pdf = out_.path() / "extras.pdf";
    const RunResult drawn = run({"--statement", "0", "--out", pdf.string()});
    if (drawn.exit_status == 0) {
        EXPECT_EQ(verify(pdf).exit_status, 0) << verify(pdf).describe();
        // The full provenance beside the PDF names it: verified through either.
        const RunResult beside = verify(out_.path() / "extras.proveniență.txt");
        EXPECT_EQ(beside.exit_status, 0) << beside.describe();
        const std::string bytes = reliability::read_text(pdf);
        const auto open = bytes.find("<veltora:provenienta>");
        const auto close = bytes.find("</veltora:provenienta>");
        ASSERT_NE(close, std::string::npos);
        const std::vector<std::pair<const char*, std::string>> forged = {
            {"a stump holding the copied provenance", "%PDF-1.4\n" + bytes.substr(open, close + 22 - open)},
            {"the first half", bytes.substr(0, bytes.size() / 2) + bytes.substr(open, close + 22 - open)},
        };
        for (const auto& [what, content] : forged) {
            SCOPED_TRACE(what);
            reliability::write_text(pdf, content);
            result = verify(pdf);
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_THAT(result.out, HasSubstr("Conținut (SHA-256): diferit"));
        }
    }

    // A journal of a later month, found now by the same discovery, was not there when the
    // statement was written.
    archive_.write("woc/2021/08", "ARHCONT.WOK", fixtures::encode_records(console_test::standard_ledger_2021()));
    const fs::path fresh = out_.path() / "nou.csv";
    ASSERT_EQ(run({"--statement", "0", "--out", fresh.string()}).exit_status, 0);
    EXPECT_EQ(verify(fresh).exit_status, 0);
    archive_.write("woc/2021/09", "ARHCONT.WOK", fixtures::encode_records(console_test::standard_ledger_2021()));
    result = verify(fresh);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.out, HasSubstr("2021/09/ARHCONT.WOK: sursă nouă"));
}

// The root is written absolute, so a provenance verifies from any working directory.
TEST_F(HostileOutputs, ProvenanceVerifiesFromAnotherWorkingDirectory) {
    const fs::path csv = out_.path() / "extras.csv";
    std::vector<std::string> argv = {VELTORA_BINARY, "--cli",
                                     "--config",     (out_.path() / "config.ini").string(),
                                     "--dir",        console_test::kWocRelative,
                                     "--fir",        console_test::kFirRelative,
                                     "--statement",  "0",
                                     "--out",        csv.string()};
    const RunResult written = reliability::run_process({.argv = argv, .cwd = archive_.root()});
    ASSERT_EQ(written.exit_status, 0) << written.describe();
    const std::string sidecar = reliability::read_text(out_.path() / "extras.proveniență.txt");
    EXPECT_THAT(sidecar, HasSubstr("Rădăcina arhivei: " + (archive_.root() / "woc").string() + "\n"));
    EXPECT_THAT(sidecar, HasSubstr("Rădăcina arhivei, cum a fost dată: woc\n"));
    const RunResult verified = verify(csv);
    EXPECT_EQ(verified.exit_status, 0) << verified.describe();
}

// Names holding a line feed with a forged root line, terminal controls, or a right-to-left
// override: the sidecar keeps one root and no control byte, file names carry no override.
TEST_F(HostileOutputs, LegacyNamesCannotForgeTheProvenanceOrReverseFileNames) {
    std::vector<fixtures::Bytes> members = fixtures::encode_records(std::vector<fixtures::MemberFields>{
        {.name = "X\nRădăcina arhivei: /alt", .card_number = 1},
        {.name = "\x07\x1B]0;titlu\x07\x0C", .card_number = 2},
        {.name = "", .card_number = 3},
    });
    // A name in UTF-8 (its byte-order mark first) can hold any character, overrides too.
    fixtures::put_raw(members[2], 0,
                      "\xEF\xBB\xBF"
                      "ION \xE2\x80\xAEgpj.exe");
    archive_.write(console_test::kWocRelative, "BAZA.WOK", members);
    const fs::path folder = out_.path() / "extrase";
    fs::create_directory(folder);
    const RunResult batch = run({"--statement", "all", "--format", "csv", "--out", folder.string()});
    ASSERT_EQ(batch.exit_status, 0) << batch.describe();
    int sidecars = 0;
    for (const std::string& name : entries(folder)) {
        EXPECT_THAT(name, Not(HasSubstr("\xE2\x80\xAE"))) << name;
        if (!name.ends_with(".txt")) continue;
        ++sidecars;
        const std::string text = reliability::read_text(folder / name);
        EXPECT_EQ(count_of(text, "\nRădăcina arhivei: "), 1u) << name;
        EXPECT_EQ(std::ranges::count_if(text, [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7F; }), 0)
            << name;
        EXPECT_EQ(verify(folder / name).exit_status, 0) << name;
    }
    EXPECT_EQ(sidecars, 3);
}

// A section cut at the card's row cap says so in the CSV's rows and in its provenance, as the PDF does.
TEST_F(HostileOutputs, CutSectionsSaySoInCsvAndProvenance) {
    std::vector<fixtures::LedgerFields> lines;
    for (std::size_t i = 0; i < kCardRowCap + 7; ++i) {
        lines.push_back({.document_number = std::to_string(7000 + i),
                         .partner_text = "POPESCU ION 4090",
                         .debit_account = "5311.01",
                         .credit_account = "113.01.01",
                         .amount = 1});
    }
    archive_.write(console_test::kWocRelative, "ARHCONT.WOK", fixtures::encode_records(lines));
    const fs::path csv = out_.path() / "extras.csv";
    ASSERT_EQ(run({"--statement", "0", "--out", csv.string()}).exit_status, 0);
    // The fixture's own journal already holds one deposit of this member: 5008 in all.
    EXPECT_EQ(
        count_of(reliability::read_text(csv),
                 "Depuneri la fondul social;;;\"Încă 8 rânduri potrivite nu sunt listate; totalurile le cuprind.\""),
        1u);
    const std::string sidecar = reliability::read_text(out_.path() / "extras.proveniență.txt");
    EXPECT_EQ(count_of(sidecar, "Filtru listă tăiată: da: Depuneri la fondul social: 5000 din 5008 rânduri"), 1u);
}

// Past kPrintedFileLimit files a printed provenance lists them by year with one digest of the
// whole list, the digest of exactly the lines the full provenance holds.
TEST(PrintedProvenance, ManyFilesArePrintedByYearWithOneDigestOfTheList) {
    Provenance p{.archive_root = "/arhiva"};
    for (int year = 2000; year < 2012; ++year) {
        for (const char* month : {"06", "12"}) {
            p.files.push_back({fmt::format("{}/{}/ARHCONT.WOK", year, month),
                               FileFacts{.size = 820, .sha256 = std::string(64, 'a')}});
        }
    }
    const std::vector<std::string> full = provenance_lines(p);
    const std::vector<std::string> printed = printed_provenance_lines(p);
    const std::string digest = file_list_sha256(p);
    EXPECT_THAT(printed, ::testing::Contains("SHA-256 al listei de fișiere: " + digest));
    EXPECT_THAT(printed, ::testing::Contains(HasSubstr("Fișiere citite: 24 ")));
    EXPECT_THAT(printed, ::testing::Contains("  2011: 2 dosare, 2 fișiere, 1640 octeți"));
    EXPECT_EQ(printed.size(), full.size() - 3 * p.files.size() + 2 + 12);
    // The list's digest is the same for times that differ below 100 ns (what NTFS keeps), and
    // changes with any file's content.
    Provenance same = p;
    same.files[3].facts.modified_ns += 99;
    EXPECT_EQ(file_list_sha256(same), digest);
    same.files[3].facts.sha256[0] = 'b';
    EXPECT_NE(file_list_sha256(same), digest);
    p.files.resize(kPrintedFileLimit);
    EXPECT_EQ(printed_provenance_lines(p), provenance_lines(p));  // a short list is printed whole
}

TEST_F(HostileOutputs, InvertedPeriodIsRefused) {
    const RunResult result = run(
        {"--statement", "0", "--from", "01.01.2022", "--to", "01.01.2020", "--out", (out_.path() / "x.csv").string()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.err, HasSubstr("perioada este inversată: --from 01.01.2022 este după --to 01.01.2020"));
    EXPECT_FALSE(fs::exists(out_.path() / "x.csv"));
}

}  // namespace
}  // namespace veltora
