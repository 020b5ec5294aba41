// The receipts trace over every archive folder: a document of an older folder is found with its
// folder, year and the amount its folder's journal books under its number; the member card's
// receipts carry the same amount; audit findings of documents open the trace on their own row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "gui/effect_runner.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/startup.hpp"
#include "gui/table_export.hpp"
#include "gui/update.hpp"
#include "gui/views/receipts_view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace veltora::gui::testing;

// The sample archive and an older folder: aid AJ7 (two journal lines, 40 and 60) for POPESCU ION,
// and AJ8 at the bank, which no line books.
class ReceiptTrace : public ::testing::Test {
protected:
    ReceiptTrace() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        archive_.write(
            "woc/2019/03", "ACTE.WOK",
            fx::encode_records(std::vector<fx::VoucherFields>{
                {.receipt_number = "AJ7",
                 .payer_name = "POPESCU ION",
                 .card_reference = "101",
                 .operation_text = "PL. AJUTOR",
                 .desk_code = 1},
                {.receipt_number = "AJ8", .payer_name = "IONESCU MARIA", .card_reference = "202", .desk_code = 2},
            }));
        archive_.write("woc/2019/03", "ARHCONT.WOK",
                       fx::encode_records(std::vector<fx::LedgerFields>{
                           {.document_number = "AJ7",
                            .partner_text = "POPESCU ION 101",
                            .debit_account = "4282",
                            .credit_account = "5311.01",
                            .amount = 40},
                           {.document_number = "D9",
                            .partner_text = "STAN",
                            .debit_account = "5311.01",
                            .credit_account = "113.01.01",
                            .amount = 5},
                           {.document_number = "AJ7",
                            .partner_text = "POPESCU ION 101",
                            .debit_account = "4282",
                            .credit_account = "5311.01",
                            .amount = 60},
                       }));
        app_ = start_viewer_app();
    }

    const Table& receipts_table() {
        shown_ = receipts_view(app_);
        const Table* table = find_table_with_column(shown_, "Nr. Chitanță");
        EXPECT_NE(table, nullptr);
        return *table;
    }

    // Opens the row of the shown audit check whose key is `key`.
    void open_audit_row(const std::string& check_id, const std::string& key) {
        update_now(app_, msg::ModeSelected{ViewMode::Audit});
        ASSERT_TRUE(app_.audit.report);
        const auto& checks = app_.audit.report->checks;
        std::size_t check = 0;
        while (check < checks.size() && checks[check].id != check_id) ++check;
        ASSERT_LT(check, checks.size());
        update_now(app_, msg::AuditCheckSelected{check});
        const auto& findings = checks[check].findings;
        std::size_t row = 0;
        while (row < findings.size() && findings[row].key != key) ++row;
        ASSERT_LT(row, findings.size()) << key;
        update_now(app_, msg::TableRowOpened{audit_table_id(app_), row});
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
    Element shown_ = text("", 1);
};

TEST_F(ReceiptTrace, AnOlderFoldersDocumentIsFoundOverTheWholeArchiveWithItsFolderAndJournalAmount) {
    EXPECT_TRUE(app_.receipts.whole_archive);
    update_now(app_, msg::ReceiptSearchChanged{"aj7"});
    ASSERT_EQ(app_.receipts.total, 1u);
    const Table& table = receipts_table();
    EXPECT_EQ(table_cell(table, 0, "Dosar"), "2019/03");
    EXPECT_EQ(table_cell(table, 0, "An"), "2019");
    EXPECT_EQ(table_cell(table, 0, "Sumă (din jurnal)"), "100.00");  // both lines carrying AJ7
    EXPECT_NE(find_text(shown_, "1 chitanțe găsite"), nullptr);
    // Its export names the older folder's documents and the journal its amount came from.
    const auto export_files =
        table_export_request(app_, TableId::Receipts, "t.csv", OutputFormat::Csv, ';').provenance.files;
    for (const char* file : {"woc/2019/03/ACTE.WOK", "woc/2019/03/ARHCONT.WOK"}) {
        EXPECT_TRUE(std::ranges::any_of(export_files, [&](const auto& f) {
            return f.generic_string().ends_with(file);
        })) << file;
    }

    // The current folder alone does not hold it, and says so.
    update_now(app_, msg::ReceiptScopeSelected{false});
    EXPECT_EQ(app_.receipts.total, 0u);
    EXPECT_NE(find_text(receipts_view(app_), "0 chitanțe găsite"), nullptr);
    EXPECT_NE(find_button_by_caption(receipts_view(app_), "▶ Arhiva curentă"), nullptr);

    // A document no line carries has no amount, not a zero.
    update_now(app_, msg::ReceiptScopeSelected{true});
    update_now(app_, msg::ReceiptSearchChanged{"aj8"});
    ASSERT_EQ(app_.receipts.total, 1u);
    EXPECT_EQ(table_cell(receipts_table(), 0, "Sumă (din jurnal)"), "");
}

TEST_F(ReceiptTrace, TheMemberCardsReceiptsCarryTheAmountOfTheirFoldersJournal) {
    update_now(app_, msg::MemberSearchChanged{"popescu"});
    update_now(app_, msg::DetailTabSelected{DetailTab::MemberReceipts});
    const TableRows rows = table_rows(app_, TableId::MemberReceipts);
    const auto columns = table_columns(TableId::MemberReceipts);
    std::size_t amount = 0;
    while (amount < columns.size() && columns[amount].title != "Sumă (din jurnal)") ++amount;
    ASSERT_LT(amount, columns.size());
    std::map<std::string, std::string> by_number;
    for (const auto& row : rows) by_number[row[0]] = row[amount];
    EXPECT_EQ(by_number, (std::map<std::string, std::string>{{"AJ7", "100.00"}, {"R1", ""}, {"R3", ""}}));
}

TEST_F(ReceiptTrace, AnAuditFindingOfAnOlderFoldersDocumentOpensTheTraceOnItsRow) {
    update_now(app_, msg::ReceiptScopeSelected{false});  // the operator had the current folder chosen
    update_now(app_, msg::ReceiptSearchChanged{"popescu"});
    update_now(app_, msg::TableSortClicked{TableId::Receipts, 0});
    open_audit_row("documente.jurnal", "2019/03 · nr. AJ8");
    EXPECT_EQ(app_.mode, ViewMode::Receipts);
    EXPECT_TRUE(app_.receipts.whole_archive);
    EXPECT_EQ(app_.receipts.search, "AJ8");
    const Table& table = receipts_table();
    ASSERT_TRUE(table.focus.has_value());
    EXPECT_EQ(table_cell(table, table.focus->row, "Nr. Chitanță"), "AJ8");
    EXPECT_EQ(table_cell(table, table.focus->row, "Dosar"), "2019/03");
    // The next search's rows are not that row.
    update_now(app_, msg::ReceiptSearchChanged{""});
    EXPECT_FALSE(receipts_table().focus.has_value());
}

TEST_F(ReceiptTrace, ASummaryDeskRowOpensTheTraceFilteredToThatDeskAndYear) {
    open_audit_row("rezumat", "2019 · casa 2");
    EXPECT_EQ(app_.mode, ViewMode::Receipts);
    ASSERT_EQ(app_.receipts.total, 1u);
    EXPECT_EQ(app_.receipts.results.front().voucher.receipt_number, "AJ8");
    const Element shown = receipts_view(app_);
    EXPECT_NE(find_text(shown, "Filtrat: casa 2, anul 2019"), nullptr);
    const Button* clear = find_button_by_caption(shown, "Toate casele și anii");
    ASSERT_TRUE(sends(clear, msg::ReceiptFilterCleared{}));
    update_now(app_, *clear->on_press);
    EXPECT_EQ(app_.receipts.total, 5u);  // R1–R3 and both documents of 2019/03
}

// The trace keeps kReceiptTraceKept matches and counts the rest: an export of it says so.
TEST_F(ReceiptTrace, AnExportOfATraceThatKeptFewerThanItFoundSaysSo) {
    update_now(app_, msg::ReceiptSearchChanged{""});
    app_.receipts.total = app_.receipts.results.size() + 7;
    const auto filters =
        table_export_request(app_, TableId::Receipts, "t.csv", OutputFormat::Csv, ';').provenance.filters;
    const auto cut =
        std::ranges::find(filters, std::string("listă tăiată"), &std::pair<std::string, std::string>::first);
    ASSERT_NE(cut, filters.end());
    EXPECT_EQ(cut->second, fmt::format("da: căutarea a păstrat {0} din {1} documente potrivite; exportate {0}",
                                       app_.receipts.results.size(), app_.receipts.total));
}

TEST_F(ReceiptTrace, ATraceUnderWayShowsItsFoldersAndIsCancelledKeepingTheRowsShown) {
    const Effects asked = update(app_, msg::ReceiptSearchChanged{"aj7"});
    ASSERT_EQ(asked.size(), 1u);
    update(app_, msg::ReceiptTraceProgress{app_.pending.receipts.issued, 2, 5});
    const Element shown = receipts_view(app_);
    EXPECT_NE(find_text(shown, "Se caută în arhive: 2 din 5 dosare"), nullptr);
    const Button* cancel = find_button_by_caption(shown, "Anulează");
    ASSERT_TRUE(sends(cancel, msg::CancelReceiptTrace{}));
    const auto before = app_.receipts.total;
    update(app_, msg::CancelReceiptTrace{});
    EXPECT_FALSE(app_.pending.receipts.busy());
    // The cancelled trace's answer, should it still come, changes nothing.
    if (auto answer = perform(asked.front())) update(app_, *answer);
    EXPECT_EQ(app_.receipts.total, before);
    EXPECT_EQ(find_text(receipts_view(app_), "Se caută în arhive: 2 din 5 dosare"), nullptr);
}

}  // namespace
}  // namespace veltora::gui
