// The viewer's start-up sequence: settings, archives, language, dataset, first selection and sheet.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "encoding/unicode.hpp"
#include "gui/effect_runner.hpp"
#include "gui/element_query.hpp"
#include "gui/startup.hpp"
#include "gui/views/view.hpp"
#include "parsers/memory_bounds.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;

// The working directory is switched only once the sample is on disk, because the start reads
// `config.ini` and the data folders by relative paths. `cwd` is declared after `archive` and so is
// destroyed before it.
TEST(StartupTest, ConfiguredArchiveLoadsEverythingAndSelectsTheFirstMember) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    WorkingDirectory cwd(archive.root());
    // Read before the start, so that the comparison below can show that starting left the file as
    // it was.
    const std::string settings_before = read_text("config.ini");

    const ViewerApp app = start_viewer_app();

    EXPECT_EQ(app.config_path, fs::path("config.ini"));
    EXPECT_EQ(read_text("config.ini"), settings_before);  // an existing file is not rewritten
    // Paths are expected exactly as the settings write them, relative to the working directory and
    // not made absolute.
    EXPECT_EQ(app.config.woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(app.dataset.loaded_woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(app.dataset.loaded_fir_dir, fs::path("FIR"));
    ASSERT_TRUE(app.dataset.receipt_template.has_value());
    EXPECT_FALSE(app.dataset.receipt_template->fields.empty());

    EXPECT_EQ(app.dataset.archives.root, fs::path("woc"));
    ASSERT_EQ(app.dataset.archives.folders.size(), 3u);
    // The folders are held newest first: 2021 at the front, 2015 at the back.
    EXPECT_EQ(app.dataset.archives.folders.front().year_label, "2021");
    EXPECT_EQ(app.dataset.archives.folders.back().year_label, "2015");

    EXPECT_EQ(app.language, Language::Romanian);
    EXPECT_EQ(app.strings.app.title, "Veltora - Sistem Financiar C.A.R.");

    EXPECT_FALSE(app.paths.panel_open);
    EXPECT_FALSE(app.status_message.has_value());
    // The flag is true although no message is set, so it says nothing by itself: look at
    // `status_message` first.
    EXPECT_TRUE(app.status_is_error);
    EXPECT_EQ(app.paths.woc_input, "woc/2021/07");
    EXPECT_EQ(app.paths.fir_input, "FIR");
    // The explorer's folder is the exception among these paths: `fs::current_path()` is absolute.
    EXPECT_EQ(app.paths.explorer_dir, fs::current_path());
    EXPECT_FALSE(app.paths.explorer_target.has_value());

    EXPECT_EQ(app.dataset.members.size(), 3u);
    EXPECT_EQ(app.member.filtered.size(), 3u);
    EXPECT_EQ(app.receipts.results.size(), app.dataset.vouchers.size());
    EXPECT_EQ(app.dataset.vouchers.size(), 3u);
    EXPECT_EQ(app.registry.filtered_accounts.size(), 3u);
    EXPECT_EQ(app.registry.filtered_guarantors.size(), 3u);
    EXPECT_EQ(app.dataset.member_contracts.size(), 2u);  // the third member has an empty loan block

    // `selected` is an optional, and an empty one never equals 0, so this checks both that a
    // member is selected and that it is the first.
    EXPECT_EQ(app.member.selected, 0u);
    EXPECT_EQ(app.member.loans.size(), 2u);
    EXPECT_EQ(app.member.guarantors.size(), 1u);
    EXPECT_EQ(app.member.card.member_name, "POPESCU ION");
    EXPECT_EQ(app.sheet.lines.size(), 4u);  // "113.01.01" over every year
    EXPECT_EQ(app.sheet.total_credit.to_string(), "187.00");

    EXPECT_EQ(app.mode, ViewMode::Members);
    EXPECT_EQ(app.detail_tab, DetailTab::Summary);
    EXPECT_EQ(app.member.range_start_text, "01.01.2016");
    EXPECT_EQ(app.member.range_end_text, "31.12.2021");
    // These three fields are the query behind the four lines and the credit of 187.00 checked
    // above: one account, every year and no partner.
    EXPECT_EQ(app.sheet.account, "113.01.01");
    EXPECT_EQ(app.sheet.year, "Toate");
    EXPECT_EQ(app.sheet.partner, "");
    EXPECT_EQ(app.member.search, "");
    EXPECT_EQ(app.receipts.search, "");
    EXPECT_EQ(app.registry.filter, "");
    EXPECT_FALSE(app.registry.show_guarantors);
    EXPECT_FALSE(app.receipts.cash_desk_filter.has_value());
}

// A register past its memory bound (a sparse ACTE.WOK one record longer than it may be) is not
// loaded; the window says so above the content, in the interface language, and the rest loads.
TEST(StartupTest, ARegisterPastItsBoundIsRefusedWithANoticeAboveTheContent) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    WorkingDirectory cwd(archive.root());
    // A first start with the register at its normal length shows no notice, so the one seen after
    // the resize comes from the length alone.
    const ViewerApp whole = start_viewer_app();
    EXPECT_TRUE(whole.dataset.refused_files.empty());
    EXPECT_EQ(find_text_starting_with(view(whole), "⚠ ACTE.WOK"), nullptr);

    // The smallest whole number of records that passes the bound. With a bound of 100 and records
    // of 30 bytes, 100 / 30 gives 3, one more makes 4, and 4 * 30 = 120. A multiple of the record
    // size keeps a half record at the end from being the cause.
    const std::uint64_t size = (kVoucherFileBound / kVouchersFile.record_size + 1) * kVouchersFile.record_size;
    // Growing a file this way appends zero bytes, so the sample's own documents are still at its
    // start and would load if the length were not checked.
    fs::resize_file("woc/2021/07/ACTE.WOK", size);
    ViewerApp app = start_viewer_app();

    // The register is refused as a whole: not even the documents that lie within the bound are
    // kept.
    EXPECT_TRUE(app.dataset.vouchers.empty());
    // The receipts trace walks each folder's documents, keeping at most kReceiptTraceKept of them,
    // so the register's memory bound is not its limit.
    EXPECT_LE(app.receipts.results.size(), kReceiptTraceKept);
    EXPECT_EQ(app.dataset.members.size(), 3u);
    ASSERT_EQ(app.dataset.refused_files.size(), 1u);
    EXPECT_EQ(app.dataset.refused_files[0].file_name, "ACTE.WOK");
    const std::string romanian = "⚠ ACTE.WOK nu a fost încărcat: are " + std::to_string(size) +
                                 " octeți, peste limita de 32 MiB pentru acest tip de fișier.";
    EXPECT_NE(find_text(view(app), romanian), nullptr);
    // Only `language` is changed, with no new start and no new `strings`, so the view has to word
    // the notice from `refused_files` each time it draws.
    app.language = Language::English;
    EXPECT_NE(find_text(view(app), "⚠ ACTE.WOK was not loaded: it holds " + std::to_string(size) +
                                       " bytes, over the 32 MiB limit for this kind of file."),
              nullptr);
}

// The test writes nothing into this directory, so the start has neither settings to read nor data
// folders to detect.
TEST(StartupTest, FirstStartWithNothingNearbyWritesFallbackSettingsAndOpensThePanel) {
    fx::FixtureArchive empty;
    WorkingDirectory cwd(empty.root());

    const ViewerApp app = start_viewer_app();

    const std::string written = read_text("config.ini");
    // The line break in the searched text pins the end of the value; a longer path with the same
    // beginning would not match.
    EXPECT_NE(written.find("woc_dir = woc/2021/07\n"), std::string::npos) << written;
    EXPECT_NE(written.find("fir_dir = FIR\n"), std::string::npos) << written;
    EXPECT_TRUE(app.paths.panel_open);
    EXPECT_EQ(app.status_message, "Configurare inițială: verificați sau selectați căile către WOC și FIR.");
    EXPECT_TRUE(app.status_is_error);
    EXPECT_EQ(app.paths.woc_input, "woc/2021/07");
    EXPECT_EQ(app.paths.fir_input, "FIR");

    EXPECT_TRUE(app.dataset.members.empty());
    // With no members the selection is an empty optional and not index 0, so code that reads it
    // has to check it first.
    EXPECT_FALSE(app.member.selected.has_value());
    EXPECT_EQ(app.member.card.member_name, "");
    EXPECT_TRUE(app.dataset.archives.folders.empty());
    EXPECT_TRUE(app.sheet.lines.empty());
    EXPECT_FALSE(app.dataset.receipt_template.has_value());
    EXPECT_EQ(app.strings.app.title, "Veltora - Sistem Financiar C.A.R.");
}

TEST(StartupTest, FieldsShowTheConfiguredPathsWhileDataComesFromTheResolvedOnes) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    // Written after the sample, so that it replaces the settings the sample brings with it.
    archive.write_text("config.ini", config_text("moved/away", "FIR"));
    WorkingDirectory cwd(archive.root());

    const ViewerApp app = start_viewer_app();

    // The input keeps the path from the settings even though the data came from elsewhere. Finding
    // a usable folder is enough to keep the panel closed.
    EXPECT_EQ(app.paths.woc_input, "moved/away");
    EXPECT_EQ(app.dataset.loaded_woc_dir, fs::path("woc/2021/07"));  // first existing candidate
    EXPECT_FALSE(app.paths.panel_open);
    EXPECT_EQ(app.dataset.members.size(), 3u);
}

TEST(StartupTest, ArchivesAreFoundBelowTheGrandparentOfAWocDirectoryOneLevelUp) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    archive.write_text("tools/config.ini", config_text("woc/2021/07", "FIR"));
    // Started from `tools`, the configured `woc/2021/07` has nothing below the working directory,
    // and the folder is found through `..` instead.
    WorkingDirectory cwd(archive.root() / "tools");

    const ViewerApp app = start_viewer_app();

    EXPECT_EQ(app.dataset.loaded_woc_dir, fs::path("../woc/2021/07"));
    // Two levels above `../woc/2021/07`: first `../woc/2021`, then `../woc`. All three archive
    // folders lie below it, so the sheet still has its four lines.
    EXPECT_EQ(app.dataset.archives.root, fs::path("../woc"));
    EXPECT_EQ(app.dataset.archives.folders.size(), 3u);
    EXPECT_EQ(app.dataset.loaded_fir_dir, fs::path("../FIR"));
    EXPECT_EQ(app.dataset.members.size(), 3u);
    EXPECT_EQ(app.sheet.lines.size(), 4u);
}

TEST(StartupTest, AnotherSettingsPathIsReadAndKeptForSaving) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    archive.write_text("alt.ini", config_text("other/2022/01", "FIR"));
    WorkingDirectory cwd(archive.root());

    const ViewerApp app = start_viewer_app("alt.ini");

    // The path given to the start is kept in place of the default `config.ini`, which the sample
    // also holds.
    EXPECT_EQ(app.config_path, fs::path("alt.ini"));
    EXPECT_EQ(app.dataset.loaded_woc_dir, fs::path("other/2022/01"));
    // This folder holds one member and the sample's default folder three, so the count tells which
    // settings were used.
    EXPECT_EQ(app.dataset.members.size(), 1u);
}

// A settings file that is not ours is left alone; the status line says so in the open path
// panel, and the data still loads from the detected paths.
TEST(StartupTest, ASettingsFileThatIsNotOursIsLeftAloneAndSaidInThePanel) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    // The eight bytes of the PNG signature, then 64 bytes of 0xff, which no UTF-8 text contains.
    // There is no zero byte in the literal, so the string built from it keeps every byte.
    const std::string foreign = std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\xff');
    archive.write_text("config.ini", foreign);
    WorkingDirectory cwd(archive.root());

    const ViewerApp app = start_viewer_app();

    EXPECT_EQ(read_text("config.ini"), foreign);
    // Here the panel opens although data was found, unlike with a configured path that has merely
    // moved: the message needs a place to be read.
    EXPECT_TRUE(app.paths.panel_open);
    EXPECT_EQ(app.status_message,
              "Atenție: fișierul de setări config.ini nu poate fi folosit (nu este un fișier de setări) și a fost "
              "lăsat neatins. Se continuă cu căile detectate.");
    EXPECT_EQ(app.dataset.members.size(), 3u);
}

TEST(StartupTest, ABrokenExternalLanguageFileFallsBackToTheBuiltInRomanian) {
    fx::FixtureArchive archive;
    write_sample_archive(archive);
    // This is valid TOML with a value of the wrong type, so the fallback has to cover more than
    // syntax errors.
    archive.write_text("languages/ro.toml", "[app]\ntitle = 3\n");
    WorkingDirectory cwd(archive.root());

    const ViewerApp app = start_viewer_app();

    EXPECT_EQ(app.language, Language::Romanian);
    EXPECT_EQ(app.strings.app.title, "Veltora - Sistem Financiar C.A.R.");
    // The broken file has only an `app` table, so strings in `client` show that the built-in ones
    // stand in for the rest too.
    EXPECT_FALSE(app.strings.client.empty());
}

#ifdef VELTORA_SAMPLE_TOOL
// The generated small sample: what a new operator sees on the README's first run.
TEST(StartupTest, GeneratedSampleOpensOnItsFirstMemberAndAnswersASearch) {
    fx::FixtureArchive sample;
    // The single quotes keep a path with spaces in one piece, and the tool's output is discarded
    // so that it does not mix with the test's.
    const std::string command = std::string("'") + VELTORA_SAMPLE_TOOL + "' --size small --out '" +
                                sample.root().string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // `std::system` gives a wait status and not the exit code, and `WEXITSTATUS` has a meaning
    // only after `WIFEXITED` holds. Without a sample the checks below would fail for the wrong
    // reason, so the test stops here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    WorkingDirectory cwd(sample.root());

    ViewerApp app = start_viewer_app();

    EXPECT_FALSE(app.paths.panel_open);
    EXPECT_EQ(app.dataset.loaded_woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(app.dataset.archives.folders.size(), 3u);
    // An assertion that stops the test, since `members[1]` is read below.
    ASSERT_GE(app.dataset.members.size(), 2u);
    EXPECT_EQ(app.member.selected, 0u);
    EXPECT_EQ(app.member.card.member_name, app.dataset.members[0].name);
    EXPECT_FALSE(app.dataset.vouchers.empty());
    EXPECT_FALSE(app.sheet.lines.empty());
    EXPECT_TRUE(app.dataset.receipt_template.has_value());

    // A copy, so the record compared at the end does not depend on what the update does to the
    // state.
    const MemberRecord second = app.dataset.members[1];
    // The name is typed in lower case, so the search must match whatever the case.
    update_now(app, msg::MemberSearchChanged{unicode::to_lower(second.name)});
    ASSERT_FALSE(app.member.filtered.empty());
    // After a search the card follows the first match, which need not be the second member: others
    // may match the same text.
    EXPECT_EQ(app.member.card.member_name, filtered_member(app, 0).name);
    bool found = false;
    // The member is looked for anywhere in the list, and by record index, because two members can
    // share a name.
    for (const auto& m : filtered_member_records(app)) found = found || m.record_index == second.record_index;
    EXPECT_TRUE(found);
}
#endif  // VELTORA_SAMPLE_TOOL

}  // namespace
}  // namespace veltora::gui
