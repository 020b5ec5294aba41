// The receipts trace, the account sheet and the registry of the real viewer (with its file work on
// the window's job pool, as the binary runs it) on the generated small sample: typed and pressed
// through the widgets, the shown rows read back from the table views and checked against the
// sample's own records.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QTest>

#include <fmt/format.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "encoding/unicode.hpp"
#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "qt_test_app.hpp"
#include "sample_window_support.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::qt::testing;
using Rows = std::vector<std::vector<std::string>>;

bool contains_lowered(std::string_view text, std::string_view key) {
    return unicode::to_lower(text).find(key) != std::string::npos;
}

std::string card_text(const std::optional<std::uint32_t>& card) { return card ? std::to_string(*card) : "-"; }

Rows first_rows(Rows rows, std::size_t limit) {
    if (rows.size() > limit) rows.resize(limit);
    return rows;
}

class ViewerModes : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(sample_.ready());
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        ASSERT_FALSE(app_->dataset.vouchers.empty());
        window_ = std::make_unique<ViewerWindow>(async_viewer_program(app_));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void press(const QString& caption_prefix) {
        QPushButton* button = button_with(*window_, caption_prefix);
        ASSERT_NE(button, nullptr) << to_utf8(caption_prefix);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The one table of the mode, as shown.
    Rows table_rows() {
        QTableView* table = visible_table(*window_);
        return table ? shown_rows(*table) : Rows{};
    }

    bool selected(const QString& caption) {
        QPushButton* button = button_captioned(*window_, caption);
        return button && button->isChecked();
    }

    SampleFolder sample_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(ViewerModes, ReceiptSearchThenTheBankFilterShowTheMatchingDocuments) {
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Trasabilitate Chitanțe Globale")));
    // The WOC directory's own documents, the register the dataset read (the trace runs on the pool).
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Arhiva curentă")));
    const std::vector<VoucherRecord>& documents = app_->dataset.vouchers;
    const auto shows_count = [&](std::size_t count) {
        return QTest::qWaitFor(
            [&] { return shows_text(*window_, to_qstring(fmt::format("{} chitanțe găsite", count))); }, 10000);
    };
    // The columns read from ACTE.WOK; the folder, year and journal amount are the trace's own tests'.
    const auto document_columns = [&] {
        Rows rows = table_rows();
        for (auto& row : rows) row.resize(std::min<std::size_t>(row.size(), 7));
        return rows;
    };
    EXPECT_TRUE(shows_count(documents.size()));
    EXPECT_TRUE(selected(QStringLiteral("▶ Toate")));

    // What the operator should see for a search text and an optional desk code, from the records.
    auto expected = [&](std::string_view key, std::optional<std::uint8_t> desk) {
        Rows rows;
        for (const VoucherRecord& v : documents) {
            const bool text = contains_lowered(v.receipt_number, key) || contains_lowered(v.payer_name, key) ||
                              contains_lowered(v.card_reference, key) || contains_lowered(v.operation_text, key) ||
                              contains_lowered(v.cashier, key);
            if (!text || (desk && v.desk_code != *desk)) continue;
            const char* desk_text = v.desk_code == 1   ? "Casieria Centrală (5311.01)"
                                    : v.desk_code == 2 ? "Cont Curent Bancă (5121)"
                                                       : "Decontare Diverse";
            rows.push_back({v.receipt_number, v.date_text, v.payer_name, card_text(v.card_number), v.operation_text,
                            desk_text, v.cashier});
        }
        return rows;
    };

    QLineEdit* search = input_with_placeholder(
        *window_, QStringLiteral("Căutare chitanță după număr (ex: 1471031), nume, operator..."));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    type_text(search, QStringLiteral("Inc. "));  // upper case typed, lower case matched
    const Rows searched = expected("inc. ", std::nullopt);
    ASSERT_GT(searched.size(), 0u);
    ASSERT_LT(searched.size(), documents.size());
    EXPECT_TRUE(shows_count(searched.size()));
    EXPECT_EQ(document_columns(), first_rows(searched, 150));
    EXPECT_EQ(QApplication::focusWidget(), search);  // the rebuilds kept the input

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Bancă (5121)")));
    const Rows banked = expected("inc. ", 2);
    ASSERT_GT(banked.size(), 0u);
    ASSERT_LT(banked.size(), searched.size());
    EXPECT_TRUE(shows_count(banked.size()));
    EXPECT_EQ(document_columns(), banked);
    EXPECT_TRUE(selected(QStringLiteral("▶ Bancă (5121)")));
    EXPECT_FALSE(selected(QStringLiteral("Toate")));
    EXPECT_EQ(search->text(), QStringLiteral("Inc. "));
}

TEST_F(ViewerModes, AccountPresetAndYearShowThatSheetWithItsTurnovers) {
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Fișă de Cont & Căutare Arhive")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("5311.01 - Casă Centrală")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("2020")));

    // The searches run on the job pool: wait until the window shows the sheet the synchronous
    // update gives for the same presses.
    ViewerApp reference = start_viewer_app();
    update_now(reference, msg::ModeSelected{ViewMode::AccountSheets});
    update_now(reference, msg::LedgerAccountChanged{"5311.01"});
    update_now(reference, msg::ArchiveYearSelected{"2020"});
    Rows wanted;
    for (const LedgerLine& l : *reference.sheet.lines) {
        wanted.push_back({l.document_number, l.partner_name, card_text(l.card_number), l.debit_account,
                          l.credit_account, l.amount.to_string(), l.cash_desk_label, l.archive_year});
    }
    ASSERT_FALSE(wanted.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return table_rows() == first_rows(wanted, 250); }, 10000));
    const Rows rows = table_rows();
    EXPECT_EQ(rows, first_rows(wanted, 250));

    // Only that account, only that year; the turnovers add up the shown amounts.
    Amount debit;
    Amount credit;
    for (const auto& row : rows) {
        EXPECT_EQ(row[7], "2020");
        const bool is_debit = row[3].starts_with("5311.01");
        const bool is_credit = row[4].starts_with("5311.01");
        EXPECT_TRUE(is_debit || is_credit) << row[3] << " / " << row[4];
        if (is_debit) debit += Amount::parse(row[5]);
        if (is_credit) credit += Amount::parse(row[5]);
    }
    const std::string balance = debit > credit ? fmt::format("Sold Debitor: {} RON", (debit - credit).to_string())
                                               : fmt::format("Sold Creditor: {} RON", (credit - debit).to_string());
    for (const std::string& text :
         {std::string("FIȘĂ DE CONT: 5311.01"), fmt::format("Total Linii: {}", rows.size()),
          fmt::format("{} RON", debit.to_string()), fmt::format("{} RON", credit.to_string()), balance}) {
        EXPECT_TRUE(shows_text(*window_, to_qstring(text))) << text;
    }
    EXPECT_TRUE(selected(QStringLiteral("▶ 5311.01 - Casă Centrală")));
    EXPECT_TRUE(selected(QStringLiteral("▶ 2020")));
    EXPECT_NE(button_captioned(*window_, QStringLiteral("Toate")), nullptr);
    EXPECT_FALSE(selected(QStringLiteral("Toate")));
    EXPECT_EQ(input_with_placeholder(*window_, QStringLiteral("ex: 113.01.01"))->text(), QStringLiteral("5311.01"));

    // The form row: labels above, so the two inputs and the search button share their bottom edge.
    auto bottom = [&](QWidget* w) { return w->mapTo(window_.get(), QPoint(0, w->height())).y(); };
    QWidget* account = input_with_placeholder(*window_, QStringLiteral("ex: 113.01.01"));
    QWidget* partner = input_with_placeholder(*window_, QStringLiteral("ex: ADAM sau 4090"));
    QWidget* search = button_with(*window_, QStringLiteral("Caută în Toate Arhivele"));
    ASSERT_TRUE(account && partner && search);
    EXPECT_EQ(bottom(account), bottom(search));
    EXPECT_EQ(bottom(partner), bottom(search));
}

TEST_F(ViewerModes, RegistryFilterAndToggleWithCaptionsInTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Plan de Conturi & Giranți")));
    EXPECT_TRUE(selected(QStringLiteral("Plan de Conturi (CONTURI.WOK)")));
    ASSERT_NE(visible_table(*window_), nullptr);
    EXPECT_EQ(shown_titles(*visible_table(*window_)),
              (std::vector<std::string>{"Simbol Cont", "Denumire Cont", "Tip (A/P/B)", "Rulaj Debit", "Rulaj Credit"}));
    EXPECT_EQ(table_rows().size(), std::min<std::size_t>(200, app_->dataset.accounts.size()));

    QLineEdit* filter = input_with_placeholder(*window_, QStringLiteral("Filtrează..."));
    ASSERT_NE(filter, nullptr);
    filter->setFocus();
    type_text(filter, QStringLiteral("5311"));
    // The rows each list shows for a filter text (lower case), at most its limit.
    const auto account_rows = [&](const std::string& key) {
        Rows rows;
        for (const AccountRecord& a : app_->dataset.accounts) {
            if (!contains_lowered(a.code, key) && !contains_lowered(a.name, key)) continue;
            if (rows.size() < 200)
                rows.push_back({a.code, a.name, a.kind, a.turnover_debit.to_string(), a.turnover_credit.to_string()});
        }
        return rows;
    };
    const auto guarantor_rows = [&](const std::string& key) {
        Rows rows;
        for (const GuarantorRecord& g : app_->dataset.guarantors) {
            if (!contains_lowered(g.name, key) && g.cnp.find(key) == std::string::npos &&
                !std::to_string(g.contract_number).contains(key) && !contains_lowered(g.workplace, key)) {
                continue;
            }
            if (rows.size() < 150) {
                rows.push_back({g.name, g.cnp, fmt::format("#Loan {}", g.contract_number), g.workplace, g.occupation});
            }
        }
        return rows;
    };
    const Rows accounts = account_rows("5311");
    ASSERT_GT(accounts.size(), 0u);
    ASSERT_LT(accounts.size(), app_->dataset.accounts.size());
    EXPECT_EQ(table_rows(), accounts);

    // The input is shared: the guarantors brought into view are filtered by what it shows; then they
    // narrow to the surname of one of them.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Registru Giranți (GIRANT.WOK)")));
    ASSERT_FALSE(app_->dataset.guarantors.empty());
    EXPECT_EQ(filter->text(), QStringLiteral("5311"));
    EXPECT_EQ(table_rows(), guarantor_rows("5311"));
    const std::string surname = unicode::split_white_space(app_->dataset.guarantors.front().name).front();
    filter->selectAll();
    type_text(filter, to_qstring(surname));
    const Rows guarantors = guarantor_rows(unicode::to_lower(surname));
    ASSERT_GT(guarantors.size(), 0u);
    ASSERT_LT(guarantors.size(), app_->dataset.guarantors.size());
    EXPECT_EQ(shown_titles(*visible_table(*window_)),
              (std::vector<std::string>{"Nume Girant", "CNP", "Contract Garantat", "Loc de Muncă", "Ocupație"}));
    EXPECT_EQ(table_rows(), guarantors);
    EXPECT_TRUE(selected(QStringLiteral("Registru Giranți (GIRANT.WOK)")));
    EXPECT_FALSE(selected(QStringLiteral("Plan de Conturi (CONTURI.WOK)")));

    // In English the toggles take their English captions and keep which one is in force.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("RO / EN")));
    // The language files are read on the pool.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->language == Language::English; }, 10000));
    EXPECT_EQ(button_with(*window_, QStringLiteral("Registru Giranți")), nullptr);
    EXPECT_TRUE(selected(QStringLiteral("Guarantors Registry")));
    EXPECT_FALSE(selected(QStringLiteral("Chart of Accounts")));
    EXPECT_EQ(table_rows(), guarantors);
    // Back on the accounts: filtered by the surname the input holds, as the input says.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Chart of Accounts")));
    EXPECT_TRUE(selected(QStringLiteral("Chart of Accounts")));
    EXPECT_EQ(filter->text(), to_qstring(surname));
    EXPECT_EQ(table_rows(), account_rows(unicode::to_lower(surname)));
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
