// The real window, its file work on the window's job pool: the receipts trace finds a document of
// an older archive folder with its journal amount, and a finding of "Verificări" opened with Enter
// shows the trace with that document's row selected and in view.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/viewer_fixture.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::testing;

// Drives the viewer window with mouse and keyboard events against an archive written for each
// test. The fixture adds a 2019/03 folder with two receipts, of which its journal file records
// only AJ7, then starts the app and shows the window. The helpers find widgets by their visible
// text, and the tests poll them with qWaitFor because results arrive while the event loop runs.
// One test follows AJ7 through the search field; the other goes from the audit finding on AJ8 to
// its row in the trace.
constexpr int kWait = 30000;  // ms: the machine is shared

class ReceiptTraceWindow : public ::testing::Test {
protected:
    // The order matters: a QApplication must exist before any widget is built, and the archive
    // files are written before start_viewer_app() so that the app starts with them in place.
    ReceiptTraceWindow() : cwd_(archive_.root()) {
        ::veltora::gui::qt::testing::test_application();
        write_sample_archive(archive_);
        // AJ8 has no entry in the ledger file written below, which is what gives the second test
        // its finding.
        archive_.write("woc/2019/03", "ACTE.WOK",
                       fx::encode_records(std::vector<fx::VoucherFields>{
                           {.receipt_number = "AJ7", .payer_name = "POPESCU ION", .card_reference = "101"},
                           {.receipt_number = "AJ8", .payer_name = "IONESCU MARIA", .card_reference = "202"},
                       }));
        // The amount 250 is what the first test expects to read in the trace as "250.00".
        archive_.write("woc/2019/03", "ARHCONT.WOK",
                       fx::encode_records(std::vector<fx::LedgerFields>{
                           {.document_number = "AJ7",
                            .partner_text = "POPESCU ION 101",
                            .debit_account = "4282",
                            .credit_account = "5311.01",
                            .amount = 250},
                       }));
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        window_ = std::make_unique<ViewerWindow>(async_viewer_program(app_));
        window_->resize(1280, 800);
        window_->show();
    }

    // Matches the end of the caption, so text in front of it does not matter. Hidden buttons are
    // skipped; with no match the result is null, which callers check before clicking.
    QPushButton* button(const QString& caption) {
        for (QPushButton* b : window_->findChildren<QPushButton*>()) {
            if (b->isVisibleTo(window_.get()) && b->text().endsWith(caption)) return b;
        }
        return nullptr;
    }

    // Matches anywhere in the caption, for buttons that carry more text on either side of the
    // wanted words.
    QPushButton* button_containing(const QString& text) {
        for (QPushButton* b : window_->findChildren<QPushButton*>()) {
            if (b->isVisibleTo(window_.get()) && b->text().contains(text)) return b;
        }
        return nullptr;
    }

    // Tells tables apart by the title of their first column. Tables without columns are passed
    // over, so a table not yet filled simply counts as not found and the caller polls again.
    ElementTableView* table_with(const QString& first_title) {
        for (ElementTableView* t : window_->findChildren<ElementTableView*>()) {
            if (t->isVisibleTo(window_.get()) && t->model()->columnCount() > 0 &&
                t->model()->headerData(0, Qt::Horizontal).toString() == first_title) {
                return t;
            }
        }
        return nullptr;
    }

    // The row of `table` whose cells include `text`; -1 when none does.
    static int row_with(const QTableView& table, const QString& text) {
        // A cell must equal the text in full; the scan goes row by row and the topmost match wins.
        const QAbstractItemModel& model = *table.model();
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c) {
                if (model.index(r, c).data().toString() == text) return r;
            }
        }
        return -1;
    }

    // Looks the column up by its title, so moving columns does not break the tests. An unknown
    // title gives an empty string, which then fails the comparison with the expected text.
    static QString cell(const QTableView& table, int row, const QString& title) {
        const QAbstractItemModel& model = *table.model();
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.headerData(c, Qt::Horizontal).toString() == title) return model.index(row, c).data().toString();
        }
        return {};
    }

    // Declaration order is also construction order: archive_ must exist before cwd_ takes its
    // root. Destruction runs backwards, so the window goes first and the archive last.
    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(ReceiptTraceWindow, AnOlderFoldersDocumentIsFoundWithItsFolderAndJournalAmount) {
    QPushButton* mode = button(QStringLiteral("Trasabilitate Chitanțe Globale"));
    ASSERT_NE(mode, nullptr);
    QTest::mouseClick(mode, Qt::LeftButton);
    QLineEdit* search = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLineEdit* e : window_->findChildren<QLineEdit*>()) {
                if (e->isVisibleTo(window_.get()) &&
                    e->placeholderText().startsWith(QStringLiteral("Căutare chitanță")))
                    search = e;
            }
            return search != nullptr;
        },
        kWait));
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("AJ7"));
    ElementTableView* table = nullptr;
    // Waiting for exactly one row lets the filter settle on AJ7 before cells are read from row 0.
    // The table is looked up again on each poll, since it may not be there at first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            table = table_with(QStringLiteral("Nr. Chitanță"));
            return table && table->model()->rowCount() == 1;
        },
        kWait));
    EXPECT_EQ(cell(*table, 0, QStringLiteral("Dosar")), QStringLiteral("2019/03"));
    EXPECT_EQ(cell(*table, 0, QStringLiteral("An")), QStringLiteral("2019"));
    EXPECT_EQ(cell(*table, 0, QStringLiteral("Sumă (din jurnal)")), QStringLiteral("250.00"));
}

TEST_F(ReceiptTraceWindow, EnterOnADocumentFindingShowsTheTraceWithThatRowSelected) {
    QPushButton* mode = button(QStringLiteral("Verificări"));
    ASSERT_NE(mode, nullptr);
    QTest::mouseClick(mode, Qt::LeftButton);
    // The audit runs on the pool; its checks are listed when it is done.
    QPushButton* check = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (check = button_containing(QStringLiteral("Documentele față de jurnal"))); }, kWait));
    QTest::mouseClick(check, Qt::LeftButton);
    ElementTableView* findings = nullptr;
    int row = -1;
    // Table and row are fetched together in each poll, so the row index belongs to the table found
    // in that same pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            findings = table_with(QStringLiteral("Constatare"));
            row = findings ? row_with(*findings, QStringLiteral("2019/03 · nr. AJ8")) : -1;
            return row >= 0;
        },
        kWait));
    // The finding is made the current index before Return is sent, so that the key acts on that
    // row and not on whichever was current before.
    findings->setFocus();
    findings->setCurrentIndex(findings->model()->index(row, 0));
    QTest::keyClick(findings, Qt::Key_Return);

    ElementTableView* trace = nullptr;
    // The trace table being visible is not enough; the wait ends only once it has a selection to
    // inspect.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            trace = table_with(QStringLiteral("Nr. Chitanță"));
            return trace && trace->selectionModel()->hasSelection();
        },
        kWait));
    const QModelIndexList selected = trace->selectionModel()->selectedRows();
    // Stops the test here if the count is wrong, since front() below needs a non-empty list.
    ASSERT_EQ(selected.size(), 1);
    const int shown = selected.front().row();
    EXPECT_EQ(cell(*trace, shown, QStringLiteral("Nr. Chitanță")), QStringLiteral("AJ8"));
    EXPECT_EQ(cell(*trace, shown, QStringLiteral("Dosar")), QStringLiteral("2019/03"));
    // Both rectangles are in viewport coordinates. A row scrolled out of view would not intersect,
    // while one that is partly visible still passes.
    EXPECT_TRUE(trace->viewport()->rect().intersects(trace->visualRect(selected.front())));
}

}  // namespace
}  // namespace veltora::gui::qt
