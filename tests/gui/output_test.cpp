// The viewer's table export, PDF statement and print preview through update: the messages, the
// effects they ask for, the refused targets, the cancel that leaves nothing, and the rows written
// in the order the window shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "config/institution.hpp"
#include "export/csv_writer.hpp"
#include "export/sqlite_database.hpp"
#include "export/xlsx_writer.hpp"
#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/table_export.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "support/csv_records.hpp"
#include "support/temp_folder.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;
using test_support::parse_csv;
using Rows = test_support::CsvRows;

// Names in `folder`, hidden temporary files included.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

template <class T>
const T* effect_of(const Effects& effects) {
    for (const Effect& effect : effects) {
        if (const T* found = std::get_if<T>(&effect)) return found;
    }
    return nullptr;
}

class ViewerOutput : public ::testing::Test {
protected:
    ViewerOutput() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
    }

    // The table's export asked and its target picked; the write run at once (update_now).
    void export_table(TableId table, const fs::path& target, char separator = ';') {
        const Effects asked = update(app_, msg::ExportTableAsked{table});
        ASSERT_NE(effect_of<OpenSaveDialog>(asked), nullptr);
        update_now(app_, msg::SaveTargetPicked{SavePurpose::TableExport, target, separator});
    }

    // The rows of table `id` exactly as the window draws them now.
    Rows drawn_rows(TableId id) {
        const Element window = view(app_);
        for (const Table* table : find_all<Table>(window)) {
            if (table->id == id) return table->rows;
        }
        ADD_FAILURE() << "no table of that id on screen";
        return {};
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
    test_support::TempFolder out_{"veltora-viewer-output"};
};

TEST_F(ViewerOutput, AskingForTheExportOpensTheSaveDialogForTheTableShownOrNamed) {
    update_now(app_, msg::ModeSelected{ViewMode::Receipts});
    Effects effects = update(app_, msg::ExportTableAsked{TableId::None});
    const OpenSaveDialog* dialog = effect_of<OpenSaveDialog>(effects);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->purpose, SavePurpose::TableExport);
    EXPECT_EQ(dialog->title, "Exportă tabelul");
    EXPECT_EQ(dialog->suggested_name, "Trasabilitate chitanțe.xlsx");
    EXPECT_EQ(app_.output.table_asked, TableId::Receipts);

    // A table named by its context menu wins over the mode's own.
    effects = update(app_, msg::ExportTableAsked{TableId::Accounts});
    ASSERT_NE(effect_of<OpenSaveDialog>(effects), nullptr);
    EXPECT_EQ(app_.output.table_asked, TableId::Accounts);

    // The dialog cancelled: nothing asked, nothing said.
    effects = update(app_, msg::SaveTargetPicked{SavePurpose::TableExport, std::nullopt, ';'});
    EXPECT_TRUE(effects.empty());
    EXPECT_FALSE(app_.output.table_asked.has_value());
    EXPECT_FALSE(app_.output.notice.has_value());

    // The templates mode has no table.
    update_now(app_, msg::ModeSelected{ViewMode::Templates});
    EXPECT_TRUE(update(app_, msg::ExportTableAsked{TableId::None}).empty());
    EXPECT_EQ(app_.output.notice, "Ecranul acesta nu are un tabel de exportat.");
    EXPECT_TRUE(app_.output.notice_is_error);
}

// The operator's sort, all rows, the captions: the CSV read back is the table as drawn, with its
// header, and the sidecar names the filters, the sort and the register it came from.
TEST_F(ViewerOutput, SortedTableIsWrittenInTheOrderShownWithCaptionsAndProvenance) {
    update_now(app_, msg::ModeSelected{ViewMode::Receipts});
    update_now(app_, msg::TableSortClicked{TableId::Receipts, 0});
    update_now(app_, msg::TableSortClicked{TableId::Receipts, 0});  // descending
    const Rows drawn = drawn_rows(TableId::Receipts);
    ASSERT_EQ(drawn.size(), 3u);
    ASSERT_EQ(drawn.front().front(), "R3");

    for (const char separator : {';', ','}) {
        const fs::path target = out_.path() / (separator == ';' ? "chitanțe.csv" : "chitanțe-virgulă.csv");
        export_table(TableId::None, target, separator);
        ASSERT_TRUE(fs::exists(target)) << app_.output.notice.value_or("");
        EXPECT_FALSE(app_.output.notice_is_error);
        EXPECT_EQ(app_.output.notice, "Fișier scris: " + target.string());

        const Rows written = parse_csv(read_text(target), separator);
        ASSERT_EQ(written.size(), drawn.size() + 1);
        EXPECT_EQ(written.front(),
                  (std::vector<std::string>{"Nr. Chitanță", "Data", "Plătitor / Membru", "Fișă", "Tip Operațiune",
                                            "Casierie / Cont", "Casier", "Dosar", "An", "Sumă (din jurnal)"}));
        EXPECT_EQ(Rows(written.begin() + 1, written.end()), drawn);

        const std::string sidecar = read_text(provenance_sidecar_path(target));
        EXPECT_NE(sidecar.find("Trasabilitate chitanțe"), std::string::npos) << sidecar;
        EXPECT_NE(sidecar.find("Nr. Chitanță, descrescător"), std::string::npos) << sidecar;
        EXPECT_NE(sidecar.find("ACTE.WOK"), std::string::npos) << sidecar;
    }
}

// Where the state holds more than the window draws, every row is exported; where the state holds
// a cut list (the card's row cap), the provenance says so with the counts.
TEST_F(ViewerOutput, EveryRowTheStateHoldsIsExportedAndACutListIsSaidInTheProvenance) {
    ASSERT_TRUE(app_.member.selected.has_value());
    const std::size_t kept = app_.member.card.ledger_lines.size();
    ASSERT_GT(kept, 0u);
    app_.member.card.ledger_lines_left_out = 40;

    const TableExportRequest request =
        table_export_request(app_, TableId::MemberLedger, out_.path() / "jurnal.xlsx", OutputFormat::Xlsx, ';');
    EXPECT_EQ(request.table.rows.size(), kept);
    const auto filter = std::ranges::find(request.provenance.filters, std::string("listă tăiată"),
                                          &std::pair<std::string, std::string>::first);
    ASSERT_NE(filter, request.provenance.filters.end());
    EXPECT_NE(filter->second.find(std::to_string(kept + 40)), std::string::npos) << filter->second;
    EXPECT_FALSE(request.provenance.files.empty());  // the journals the card read

    // Typed cells: the amount column holds amounts, the document numbers numbers where they are digits.
    const std::vector<ExportCell>& first = request.table.rows.front();
    EXPECT_TRUE(std::holds_alternative<Amount>(first[3]));

    // More receipts than the window draws (150): all of them go out.
    app_.receipts.results.assign(400, app_.receipts.results.front());
    update_now(app_, msg::ModeSelected{ViewMode::Receipts});
    EXPECT_EQ(drawn_rows(TableId::Receipts).size(), 150u);
    EXPECT_EQ(export_table_of(app_, TableId::Receipts).rows.size(), 400u);
}

// Every refused target: a clear Romanian message in the footer, no file, no hashing begun.
TEST_F(ViewerOutput, RefusedTargetsAreSaidAndLeaveNothing) {
    const fs::path woc = archive_.root() / "woc/2021/07";
    fs::create_symlink(woc / "BAZA.WOK", out_.path() / "legătură.csv");
    struct Case {
        fs::path target;
        std::string says;
    };
    const Case cases[] = {
        {woc / "export.csv", "Refuzat: director al arhivei moștenite"},
        {archive_.root() / "FIR/export.xlsx", "Refuzat: director al arhivei moștenite"},
        {archive_.root() / "woc/2020/12/export.xlsx", "Refuzat: director al arhivei moștenite"},
        {out_.path() / "legătură.csv", "Refuzat: este un fișier al arhivei moștenite"},
        {out_.path() / "ACTE.WOK", "Alegeți un fișier .xlsx, .csv."},
        {out_.path() / "lipsă/export.xlsx", "directorul nu există"},
    };
    update_now(app_, msg::ModeSelected{ViewMode::Receipts});
    for (const Case& c : cases) {
        const auto before = names_in(out_.path());
        export_table(TableId::None, c.target);
        ASSERT_TRUE(app_.output.notice.has_value()) << c.target;
        EXPECT_TRUE(app_.output.notice_is_error) << c.target;
        EXPECT_NE(app_.output.notice->find(c.says), std::string::npos) << *app_.output.notice;
        EXPECT_FALSE(fs::exists(c.target) && !fs::is_symlink(c.target)) << c.target;
        EXPECT_EQ(names_in(out_.path()), before) << c.target;
        EXPECT_FALSE(app_.pending.output.busy());
    }
    EXPECT_EQ(read_text(woc / "BAZA.WOK").size() % 2048, 0u);  // the legacy file behind the link is intact
}

// A cancel during the hashing: the work stops, writes nothing (no file, no sidecar, no temporary
// file), and its answer, were one to come, is dropped.
TEST_F(ViewerOutput, CancelDuringTheWorkLeavesNothingAndDropsTheAnswer) {
    update_now(app_, msg::ModeSelected{ViewMode::AccountSheets});
    for (const char* name : {"fișă.csv", "fișă.xlsx"}) {
        const fs::path target = out_.path() / name;
        ASSERT_NE(effect_of<OpenSaveDialog>(update(app_, msg::ExportTableAsked{TableId::None})), nullptr);
        Effects effects = update(app_, msg::SaveTargetPicked{SavePurpose::TableExport, target, ';'});
        const WriteTableExport* write = effect_of<WriteTableExport>(effects);
        ASSERT_NE(write, nullptr);
        ASSERT_GT(write->request.provenance.files.size(), 1u);
        EXPECT_EQ(app_.output.running, OutputKind::TableExport);

        // The footer offers the cancel while the work runs.
        const Element window = view(app_);
        const auto cancels = find_buttons_by_caption(window, "Anulează");
        ASSERT_TRUE(std::ranges::any_of(cancels, [](const Button* b) { return sends(b, msg::CancelOutput{}); }));
        update(app_, msg::CancelOutput{});
        EXPECT_EQ(app_.output.running, OutputKind::None);
        EXPECT_EQ(app_.output.notice, "Export anulat: nu a fost scris niciun fișier.");

        // The worker hears the stop at its first progress report, i.e. after the first file hashed.
        std::stop_source stop;
        std::uint64_t reports = 0;
        const auto answer = perform(effects.front(), {}, stop.get_token(), [&](ViewerMessage) {
            ++reports;
            stop.request_stop();
        });
        EXPECT_GE(reports, 1u);
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(names_in(out_.path()).empty()) << name;

        // The same effect run to its end answers, but the cancelled generation's answer changes nothing.
        const auto late = perform(effects.front());
        ASSERT_TRUE(late.has_value());
        update(app_, *late);
        EXPECT_EQ(app_.output.notice, "Export anulat: nu a fost scris niciun fișier.");
        for (const auto& entry : fs::directory_iterator(out_.path())) fs::remove(entry.path());
    }
}

// The writers see the cancel too, after the hashing: nothing is renamed into place in either
// format, and a sidecar written for the CSV goes again.
TEST_F(ViewerOutput, WriterThatSeesTheCancelLeavesNoFileInEitherFormat) {
    const ExportTable table = export_table_of(app_, TableId::Accounts);
    ASSERT_FALSE(table.rows.empty());
    std::atomic<bool> cancelled = true;
    const WorkControl control{.cancel = &cancelled};
    const fs::path csv = out_.path() / "conturi.csv";
    const auto csv_written = write_csv_export(csv, provenance_sidecar_path(csv), table, Provenance{}, ';', control);
    ASSERT_FALSE(csv_written.has_value());
    EXPECT_NE(csv_written.error().message.find("anulat de operator"), std::string::npos) << csv_written.error().message;
    EXPECT_TRUE(names_in(out_.path()).empty());

    const auto xlsx_written = write_xlsx_export(out_.path() / "conturi.xlsx", table, Provenance{}, control);
    ASSERT_FALSE(xlsx_written.has_value());
    EXPECT_NE(xlsx_written.error().message.find("anulat de operator"), std::string::npos);
    EXPECT_TRUE(names_in(out_.path()).empty());

    // Not cancelled, the same calls write both files.
    cancelled = false;
    ASSERT_TRUE(write_csv_export(csv, provenance_sidecar_path(csv), table, Provenance{}, ';', control).has_value());
    EXPECT_EQ(names_in(out_.path()), (std::vector<std::string>{"conturi.csv", "conturi.proveniență.txt"}));
}

TEST_F(ViewerOutput, OneOutputAtATimeAndProgressOnlyFromTheNewest) {
    update_now(app_, msg::ModeSelected{ViewMode::Receipts});
    update(app_, msg::ExportTableAsked{TableId::None});
    const Effects effects = update(app_, msg::SaveTargetPicked{SavePurpose::TableExport, out_.path() / "a.xlsx", ';'});
    const WriteTableExport* write = effect_of<WriteTableExport>(effects);
    ASSERT_NE(write, nullptr);

    EXPECT_TRUE(update(app_, msg::ExportTableAsked{TableId::None}).empty());
    EXPECT_EQ(app_.output.notice, "Un export este deja în curs: așteptați să se termine sau anulați-l.");
    EXPECT_TRUE(update(app_, msg::PrintStatementAsked{}).empty());

    update(app_, msg::OutputProgress{write->generation - 1, 5, 9});
    EXPECT_EQ(app_.output.done, 0u);
    update(app_, msg::OutputProgress{write->generation, 2, 3});
    EXPECT_EQ(app_.output.done, 2u);
    EXPECT_EQ(app_.output.total, 3u);
    EXPECT_NE(find_text(view(app_), "Export tabel: amprente SHA-256 pentru 2 din 3 fișiere"), nullptr);

    const auto answer = perform(effects.front());
    ASSERT_TRUE(answer.has_value());
    update(app_, *answer);
    EXPECT_FALSE(app_.pending.output.busy());
    EXPECT_EQ(app_.output.running, OutputKind::None);
    EXPECT_TRUE(fs::exists(out_.path() / "a.xlsx"));
    EXPECT_NE(find_text(view(app_), "✔ Fișier scris: " + (out_.path() / "a.xlsx").string()), nullptr);
}

// Every statement asked first shows its sections (the options dialog), ticked as the Extras menu;
// the sections unticked there are left out, the choice becomes the menu's ticks and is what the
// next statement's dialog shows. A cancelled dialog builds nothing and changes no tick.
TEST_F(ViewerOutput, TheSectionsAreShownAndChosenForEveryStatement) {
    const auto section_titles = [&](const StatementSections& chosen) {
        std::vector<std::string> titles;
        Effects effects = update(app_, msg::PrintStatementAsked{});
        const OpenStatementOptions* options = effect_of<OpenStatementOptions>(effects);
        EXPECT_NE(options, nullptr);
        if (!options) return titles;
        EXPECT_EQ(options->use, StatementUse::Print);
        EXPECT_EQ(options->sections, app_.statement_sections);
        effects = update(app_, msg::StatementOptionsChosen{StatementUse::Print, chosen});
        if (!effect_of<BuildPrintStatement>(effects)) {
            ADD_FAILURE() << "no statement built";
            return titles;
        }
        const auto built = perform(effects.front());
        EXPECT_TRUE(built.has_value());
        if (!built) return titles;
        effects = update(app_, *built);
        const ShowPrintPreview* preview = effect_of<ShowPrintPreview>(effects);
        EXPECT_NE(preview, nullptr);
        if (!preview || !preview->statement) return titles;
        for (const StatementSection& section : preview->statement->sections) titles.push_back(section.title);
        return titles;
    };
    const std::vector<std::string> every = section_titles(StatementSections{});
    ASSERT_EQ(every, (std::vector<std::string>{"Depuneri la fondul social", "Ajutoare primite", "Încasări și plăți",
                                               "Chitanțe și acte", "Împrumuturi", "Giranți", "Rânduri de jurnal"}));
    const StatementSections fewer{.aids = false, .loans = false};
    EXPECT_EQ(section_titles(fewer), (std::vector<std::string>{"Depuneri la fondul social", "Încasări și plăți",
                                                               "Chitanțe și acte", "Rânduri de jurnal"}));
    EXPECT_EQ(app_.statement_sections, fewer);  // the menu's ticks follow the choice

    // The PDF's dialog shows the same ticks; cancelled, it asks for no file and keeps them.
    const Effects asked = update(app_, msg::SaveStatementPdfAsked{});
    const OpenStatementOptions* options = effect_of<OpenStatementOptions>(asked);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->use, StatementUse::Pdf);
    EXPECT_EQ(options->sections, fewer);
    EXPECT_TRUE(update(app_, msg::StatementOptionsChosen{StatementUse::Pdf, std::nullopt}).empty());
    EXPECT_EQ(app_.statement_sections, fewer);
    EXPECT_EQ(section_titles(StatementSections{}), every);
}

// Fișier → "Date instituție…": the dialog is filled with the identity in use (at first the receipt
// template's name alone); what it answers is cleaned, written beside config.ini (which stays as it
// was) and carried by the next statement; a write refused keeps everything as it was.
TEST_F(ViewerOutput, InstitutionEditedInTheDialogHeadsTheNextStatement) {
    const std::string config_before = read_text("config.ini");
    Effects effects = update(app_, msg::InstitutionDialogAsked{});
    const OpenInstitutionDialog* dialog = effect_of<OpenInstitutionDialog>(effects);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->current, (Institution{"Factura normala / Chitanta C.A.R.", "", ""}));

    update_now(app_, msg::InstitutionEdited{Institution{"  C.A.R. Speranța\n", "Str. Mare 1", "RO 42"}});
    EXPECT_FALSE(app_.output.notice_is_error) << *app_.output.notice;
    const Institution kept{"C.A.R. Speranța\xEF\xBF\xBD", "Str. Mare 1", "RO 42"};
    EXPECT_EQ(app_.institution, kept);
    EXPECT_EQ(load_institution("institutie.ini"), kept);
    EXPECT_EQ(read_text("config.ini"), config_before);
    ASSERT_NE(effect_of<OpenStatementOptions>(update(app_, msg::PrintStatementAsked{})), nullptr);
    effects = update(app_, msg::StatementOptionsChosen{StatementUse::Print, app_.statement_sections});
    const BuildPrintStatement* build = effect_of<BuildPrintStatement>(effects);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->request.institution, kept);
    const auto built = perform(effects.front());
    ASSERT_TRUE(built.has_value());
    effects = update(app_, *built);
    const ShowPrintPreview* preview = effect_of<ShowPrintPreview>(effects);
    ASSERT_TRUE(preview && preview->statement);
    EXPECT_EQ(preview->statement->institution, kept);

    // Cancelled: nothing. Refused (the file is no longer ours): the footer says so, nothing changes.
    update_now(app_, msg::InstitutionEdited{std::nullopt});
    EXPECT_EQ(app_.institution, kept);
    fx::write_text_file("institutie.ini", "altceva\n");
    update_now(app_, msg::InstitutionEdited{Institution{"Alta"}});
    EXPECT_TRUE(app_.output.notice_is_error);
    EXPECT_TRUE(app_.output.notice->starts_with("Datele instituției nu au fost salvate: ")) << *app_.output.notice;
    EXPECT_EQ(app_.institution, kept);
    EXPECT_EQ(read_text("institutie.ini"), "altceva\n");
}

TEST_F(ViewerOutput, StatementForPrintAndPdfIsTheSelectedMembersForThePeriodOfTheCard) {
    update_now(app_, msg::RangePresetSelected{"01.01.2020", "31.12.2021"});
    update_now(app_, msg::RangeStartChanged{"01.01.1990"});  // typed, not applied: the card keeps 2020

    ASSERT_NE(effect_of<OpenStatementOptions>(update(app_, msg::PrintStatementAsked{})), nullptr);
    Effects effects = update(app_, msg::StatementOptionsChosen{StatementUse::Print, app_.statement_sections});
    const BuildPrintStatement* build = effect_of<BuildPrintStatement>(effects);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->request.member_index, filtered_member(app_, *app_.member.selected).record_index);
    EXPECT_EQ(build->request.range.start_text, "01.01.2020");
    const auto built = perform(effects.front());
    ASSERT_TRUE(built.has_value());
    effects = update(app_, *built);
    const ShowPrintPreview* preview = effect_of<ShowPrintPreview>(effects);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->statement, nullptr);
    EXPECT_EQ(preview->statement->member.name, "POPESCU ION");
    EXPECT_EQ(preview->statement->period, "01.01.2020 – 31.12.2021");
    EXPECT_FALSE(preview->statement->provenance.files.empty());

    ASSERT_NE(effect_of<OpenStatementOptions>(update(app_, msg::SaveStatementPdfAsked{})), nullptr);
    effects = update(app_, msg::StatementOptionsChosen{StatementUse::Pdf, app_.statement_sections});
    const OpenSaveDialog* dialog = effect_of<OpenSaveDialog>(effects);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->purpose, SavePurpose::StatementPdf);
    EXPECT_EQ(dialog->suggested_name, "101 POPESCU ION 2020-2021.pdf");  // the years of the card's period
    // Without the Qt drawing (this test links none) the PDF is refused with the build's reason.
    update_now(app_, msg::SaveTargetPicked{SavePurpose::StatementPdf, out_.path() / "extras.pdf", ';'});
    EXPECT_EQ(app_.output.notice, std::string(kNoPdfInThisBuild));
    EXPECT_TRUE(names_in(out_.path()).empty());

    // No member selected: nothing to print.
    update_now(app_, msg::MemberSearchChanged{"zzz"});
    EXPECT_TRUE(update(app_, msg::PrintStatementAsked{}).empty());
    EXPECT_EQ(app_.output.notice, "Selectați un membru (și așteptați fișa lui) pentru extras.");
}

// "Exportă arhiva ca bază de date…": the save dialog, the work on a worker with its progress and
// cancel in the footer, then the database of every register the state shows.
TEST_F(ViewerOutput, ArchiveDatabaseThroughTheDialogWithProgressAndCancel) {
    const Effects asked = update(app_, msg::ExportDatabaseAsked{});
    const OpenSaveDialog* dialog = effect_of<OpenSaveDialog>(asked);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->purpose, SavePurpose::ArchiveDatabase);
    EXPECT_EQ(dialog->suggested_name, "arhiva 2015-2021.sqlite");  // the archives' years

    const fs::path target = out_.path() / "arhiva.sqlite";
    Effects effects = update(app_, msg::SaveTargetPicked{SavePurpose::ArchiveDatabase, target, ';'});
    const WriteArchiveDatabase* write = effect_of<WriteArchiveDatabase>(effects);
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->request.woc_dir, app_.dataset.loaded_woc_dir);
    EXPECT_EQ(write->request.cnp_policy, CnpPolicy::Full);
    EXPECT_EQ(app_.output.running, OutputKind::ArchiveDatabase);
    update(app_, msg::OutputProgress{write->generation, 2, 9});
    const Element window = view(app_);
    EXPECT_NE(find_text(window, "Bază de date: 2 din 9 fișiere citite"), nullptr);
    ASSERT_TRUE(std::ranges::any_of(find_buttons_by_caption(window, "Anulează"),
                                    [](const Button* b) { return sends(b, msg::CancelOutput{}); }));

    // Stopped at its first report: no answer and nothing in the folder.
    std::stop_source stop;
    const auto stopped = perform(effects.front(), {}, stop.get_token(), [&](ViewerMessage) { stop.request_stop(); });
    EXPECT_FALSE(stopped.has_value());
    EXPECT_TRUE(names_in(out_.path()).empty());

    const auto answer = perform(effects.front());
    ASSERT_TRUE(answer.has_value());
    update(app_, *answer);
    EXPECT_EQ(app_.output.running, OutputKind::None);
    EXPECT_EQ(app_.output.notice, "Fișier scris: " + target.string());
    auto db = SqliteDatabase::open_read_only(target);
    ASSERT_TRUE(db);
    auto members = db->prepare("SELECT count(*) FROM members m JOIN files f USING (file_id) WHERE f.in_woc_dir = 1");
    ASSERT_TRUE(members && members->step().value_or(false));
    EXPECT_EQ(static_cast<std::size_t>(members->column_int(0)), app_.dataset.members.size());
}

// A table export writes the codes masked by default, and its provenance says so; the screen keeps them whole.
TEST_F(ViewerOutput, TableExportMasksTheCodesTheScreenShowsWhole) {
    update_now(app_, msg::ModeSelected{ViewMode::AccountsGuarantors});
    update_now(app_, msg::RegistryToggled{true});
    const fs::path target = out_.path() / "giranți.csv";
    export_table(TableId::Guarantors, target);
    ASSERT_TRUE(fs::exists(target)) << app_.output.notice.value_or("");
    const std::string written = read_text(target);
    EXPECT_NE(written.find("2•••••••23457"), std::string::npos) << written;
    EXPECT_EQ(written.find("2900202123457"), std::string::npos) << written;
    EXPECT_NE(read_text(provenance_sidecar_path(target)).find("Filtru CNP: mascat"), std::string::npos);
    bool whole_on_screen = false;
    const Element window = view(app_);
    for (const Table* table : find_all<Table>(window)) {
        for (const auto& row : table->rows) whole_on_screen |= std::ranges::find(row, "2900202123457") != row.end();
    }
    EXPECT_TRUE(whole_on_screen);
}

}  // namespace
}  // namespace veltora::gui
