// "Verificări": the audit asked when the mode is first shown and again after a reload, run as an
// effect that can be cancelled, its checks listed with their status and the chosen check's
// findings in the sortable, exportable table.
#include <gtest/gtest.h>

#include <variant>

#include <fmt/format.h>

#include "gui/effect_runner.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/startup.hpp"
#include "gui/table_export.hpp"
#include "gui/table_order.hpp"
#include "gui/update.hpp"
#include "gui/views/audit_view.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace veltora::gui::testing;

const RunAuditChecks* audit_asked(const Effects& effects) {
    for (const Effect& effect : effects) {
        if (const auto* asked = std::get_if<RunAuditChecks>(&effect)) return asked;
    }
    return nullptr;
}

class AuditMode : public ::testing::Test {
protected:
    AuditMode() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
    }

    // The audit the mode asks for, answered as the worker would.
    void show_and_answer() {
        const Effects effects = update(app_, msg::ModeSelected{ViewMode::Audit});
        const RunAuditChecks* asked = audit_asked(effects);
        ASSERT_NE(asked, nullptr);
        const auto answer = perform(*asked);
        ASSERT_TRUE(answer.has_value());
        update(app_, *answer);
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

TEST_F(AuditMode, ShownTheFirstTimeItRunsTheAuditOffTheUiThreadAndListsEveryCheck) {
    const Effects effects = update(app_, msg::ModeSelected{ViewMode::Audit});
    const RunAuditChecks* asked = audit_asked(effects);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->request.woc_dir, app_.dataset.loaded_woc_dir);
    // While it runs: what it does, and a way to stop it.
    Element window = view(app_);
    EXPECT_NE(find_text(window, "Se verifică arhiva…"), nullptr);
    EXPECT_TRUE(sends(find_button_by_caption(window, "Anulează"), msg::CancelAudit{}));

    update(app_, *perform(*asked));
    ASSERT_TRUE(app_.audit.report);
    window = view(app_);
    const auto& checks = app_.audit.report->checks;
    ASSERT_EQ(checks.size(), 8u);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const std::string caption = fmt::format("{}. {} — {}", i + 1, checks[i].title, audit::status_text(checks[i]));
        const Button* button = find_button_by_caption(window, i == 0 ? "▶ " + caption : caption);
        EXPECT_TRUE(sends(button, msg::AuditCheckSelected{i})) << caption;
    }
    EXPECT_TRUE(sends(find_button_by_caption(window, "Verifică din nou"), msg::RunAudit{}));
    // Shown again, it keeps the report it has.
    update(app_, msg::ModeSelected{ViewMode::Members});
    EXPECT_EQ(audit_asked(update(app_, msg::ModeSelected{ViewMode::Audit})), nullptr);
}

TEST_F(AuditMode, TheChosenChecksFindingsAreTheSortableExportableTable) {
    show_and_answer();
    // The fixture's members hold no fund balance while the year's journal pays into it.
    update(app_, msg::AuditCheckSelected{2});
    const audit::AuditCheck& funds = app_.audit.report->checks[2];
    ASSERT_EQ(funds.id, "membri.fond");
    ASSERT_FALSE(funds.findings.empty());
    const Element window = view(app_);
    const Table* table = find_table_with_column(window, "Fișiere și înregistrări");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, TableId::AuditFindings);
    ASSERT_EQ(shown_row_count(*table), funds.findings.size());
    EXPECT_EQ(shown_cell(*table, 0, 0), "sold fond social");
    EXPECT_EQ(shown_cell(*table, 0, 1), funds.findings[0].key);
    EXPECT_EQ(shown_table(app_), TableId::AuditFindings);

    // Sorted by the difference, descending: the export lists the rows in the same order.
    update(app_, msg::TableSortClicked{TableId::AuditFindings, 4});
    update(app_, msg::TableSortClicked{TableId::AuditFindings, 4});
    const TableExportRequest request =
        table_export_request(app_, TableId::AuditFindings, archive_.root() / "out.csv", OutputFormat::Csv, ';');
    const Element sorted_window = view(app_);
    const Table* sorted = find_table_with_column(sorted_window, "Fișiere și înregistrări");
    ASSERT_NE(sorted, nullptr);
    ASSERT_EQ(request.table.rows.size(), shown_row_count(*sorted));
    for (std::size_t r = 0; r < request.table.rows.size(); ++r) {
        EXPECT_EQ(cell_text(request.table.rows[r][1]), shown_cell(*sorted, r, 1));
    }
    EXPECT_FALSE(request.provenance.files.empty());

    // The summary has its own columns.
    update(app_, msg::AuditCheckSelected{7});
    EXPECT_EQ(shown_table(app_), TableId::AuditSummary);
    const Element summary = view(app_);
    EXPECT_NE(find_table_with_column(summary, "Debit / Depuneri"), nullptr);
}

TEST_F(AuditMode, ACancelledAuditAnswersNothingAndAReloadRunsItAgain) {
    const RunAuditChecks asked = *audit_asked(update(app_, msg::ModeSelected{ViewMode::Audit}));
    update(app_, msg::CancelAudit{});
    EXPECT_FALSE(app_.pending.audit.busy());
    update(app_, *perform(asked));
    EXPECT_FALSE(app_.audit.report) << "the cancelled audit's answer is dropped";

    update_now(app_, msg::RunAudit{});
    ASSERT_TRUE(app_.audit.report);
    const auto before = app_.audit.report;
    update_now(app_, msg::LoadConfiguredData{});  // a reload while the mode is shown
    ASSERT_TRUE(app_.audit.report);
    EXPECT_NE(app_.audit.report, before) << "the report of the records replaced is not kept";
}

// Enter or a double click on a finding shows where it lives; in the operator's sort, the row
// shown is the one opened.
TEST_F(AuditMode, AnOpenedFindingShowsTheMembersCardOrTheAccountSheet) {
    show_and_answer();
    const auto& checks = app_.audit.report->checks;
    update(app_, msg::AuditCheckSelected{2});
    ASSERT_GE(checks[2].findings.size(), 2u);
    const Element window = view(app_);
    const Table* table = find_table_with_column(window, "Fișiere și înregistrări");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->rows_open);

    update(app_, msg::TableSortClicked{TableId::AuditFindings, 1});
    update(app_, msg::TableSortClicked{TableId::AuditFindings, 1});  // by key, descending: fișa 202 first
    update_now(app_, msg::TableRowOpened{TableId::AuditFindings, 0});
    EXPECT_EQ(app_.mode, ViewMode::Members);
    const MemberRecord* member = selected_member_record(app_);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->card_number, 202u);
    EXPECT_EQ(app_.member.card.card_number, 202u) << "the card of that member is read";

    update(app_, msg::ModeSelected{ViewMode::Audit});
    update(app_, msg::AuditCheckSelected{3});
    ASSERT_EQ(checks[3].id, "jurnal.plan");
    // The key sort chosen before still orders this check's table: the row is found as shown.
    const Element journal_window = view(app_);
    const Table* journal = find_table_with_column(journal_window, "Fișiere și înregistrări");
    ASSERT_NE(journal, nullptr);
    std::size_t row = shown_row_count(*journal);
    for (std::size_t i = 0; i < shown_row_count(*journal); ++i) {
        if (shown_cell(*journal, i, 1) == "5311.01 · 2021") row = i;
    }
    ASSERT_LT(row, shown_row_count(*journal));
    update_now(app_, msg::TableRowOpened{TableId::AuditFindings, row});
    EXPECT_EQ(app_.mode, ViewMode::AccountSheets);
    EXPECT_EQ(app_.sheet.account, "5311.01");
    EXPECT_EQ(app_.sheet.year, "2021");
    EXPECT_EQ(app_.sheet.lines.size(), 2u) << "the sheet of that account and year";
}

// A check longer than the view sorts (kSheetSortedInView rows) is ordered on a worker: the click
// answers at once, the rows keep the order they have until the order comes, and then the window
// shows exactly what the sort of every row on the UI thread gives, a finding opened from it included.
TEST_F(AuditMode, ALongChecksSortRunsOnAWorkerAndShowsWhatTheViewWouldHaveSorted) {
    constexpr std::size_t kRows = kSheetSortedInView + 500;
    audit::AuditReport report;
    audit::AuditCheck& check = report.checks.emplace_back();
    check.id = "membri.fond";
    check.status = audit::CheckStatus::Differences;
    for (std::size_t i = 0; i < kRows; ++i) {
        audit::AuditFinding& finding = check.findings.emplace_back();
        finding.kind = "sold fond social";
        finding.key = fmt::format("fișa {}", 1000 + (i * 7919) % kRows);
        finding.found = Amount::parse(fmt::format("{}.{:02}", (i * 104729) % 977, i % 100));
    }
    const RunAuditChecks asked = *audit_asked(update(app_, msg::ModeSelected{ViewMode::Audit}));
    EXPECT_TRUE(update(app_, msg::AuditCompleted{asked.generation, Answer<audit::AuditReport>::of(report)}).empty())
        << "no order is asked without a sort";

    const auto shown_keys = [&] {
        const Element window = view(app_);
        const Table* table = find_table_with_column(window, "Fișiere și înregistrări");
        std::vector<std::string> keys;
        for (std::size_t r = 0; table && r < shown_row_count(*table); ++r) keys.push_back(*shown_cell(*table, r, 1));
        return std::pair{keys, table ? table->sort : std::nullopt};
    };
    const auto [source_keys, no_sort] = shown_keys();
    ASSERT_EQ(source_keys.size(), kAuditRowLimit);
    EXPECT_FALSE(no_sort);

    // By the amount found, then reversed before the first order came: only the newest is applied.
    const Effects first = update(app_, msg::TableSortClicked{TableId::AuditFindings, 3});
    const Effects second = update(app_, msg::TableSortClicked{TableId::AuditFindings, 3});
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<SortAuditTable>(first[0]));
    ASSERT_TRUE(std::holds_alternative<SortAuditTable>(second[0]));
    EXPECT_EQ(shown_keys().first, source_keys) << "the rows wait for their order";
    update(app_, *perform(first[0]));
    EXPECT_EQ(shown_keys().first, source_keys) << "a superseded order is dropped";
    update(app_, *perform(second[0]));

    TableRows every_row = table_rows(app_, TableId::AuditFindings);
    const std::vector<TableColumn> columns = table_columns(TableId::AuditFindings);
    sort_rows(columns, every_row, ColumnSort{3, true});
    const auto [sorted_keys, sort] = shown_keys();
    ASSERT_EQ(sorted_keys.size(), kAuditRowLimit);
    for (std::size_t r = 0; r < sorted_keys.size(); ++r) ASSERT_EQ(sorted_keys[r], every_row[r][1]) << "row " << r;
    EXPECT_EQ(sort, (ColumnSort{3, true}));
    EXPECT_NE(sorted_keys, source_keys);

    // The same report again: its cells are new, so they are ordered anew, and shown in the report's
    // order meanwhile; a finding opened then is the one shown in its row.
    update(app_, msg::RunAudit{});
    const Effects reordered =
        update(app_, msg::AuditCompleted{app_.pending.audit.issued, Answer<audit::AuditReport>::of(std::move(report))});
    ASSERT_EQ(reordered.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<SortAuditTable>(reordered[0]));
    EXPECT_EQ(shown_keys().first, source_keys);
    update(app_, *perform(reordered[0]));
    EXPECT_EQ(shown_keys().first, sorted_keys);
    update_now(app_, msg::TableRowOpened{TableId::AuditFindings, 2});
    EXPECT_EQ(app_.mode, ViewMode::Members);
    EXPECT_EQ("fișa " + app_.member.search, sorted_keys[2]);
}

}  // namespace
}  // namespace veltora::gui
