// The viewer's tables in the window: a header click sorts through update and shows the arrow,
// a second click reverses, a dragged column keeps its width, selected cells show their count and
// sum in the footer, Ctrl+C copies in the order shown.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/qt/element_host.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

// Sets only the three fields that the sorting tests compare; the rest of the record keeps its
// defaults.
VoucherRecord voucher(std::string number, std::string date, std::string payer) {
    VoucherRecord v;
    v.receipt_number = std::move(number);
    v.date_text = std::move(date);
    v.payer_name = std::move(payer);
    return v;
}

// The whole window's view over a state held here; every message goes through update, and the
// window is drawn again after it, as the viewer's own loop does (queued, one step at a time).
class TableWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.mode = ViewMode::Receipts;
        // The orders by value and by text differ here. Numbers sort as 7, 12, 45, 300 but as text
        // 12, 300, 45, 7; dates start with 31.12.2019 but as text with 01.01.2021. A sort on the
        // shown text would therefore be noticed.
        app_.dataset.vouchers = {voucher("12", "05.03.2020", "POPA ION"), voucher("7", "31.12.2019", "ȘERBAN ANA"),
                                 voucher("300", "01.01.2021", "SANDU ION"), voucher("45", "15.02.2020", "ABABEI DAN")};
        // Results and total are filled in by hand, in dataset order, so the table has its rows
        // without a search being run.
        for (const VoucherRecord& v : app_.dataset.vouchers) app_.receipts.results.push_back({.voucher = v});
        app_.receipts.total = app_.receipts.results.size();
        host_.render(view(app_));
        host_.resize(1500, 700);
        host_.show();
        QCoreApplication::processEvents();
        table_ = host_.findChild<ElementTableView*>();
        ASSERT_NE(table_, nullptr);
    }

    // Records the message at once but applies it later from the event loop, so the widget that
    // sent it has returned from its own handler before the view is drawn again. The message is
    // captured by copy because the reference may be gone by then. A test sees the effect only
    // after events have been processed.
    void dispatch(const ViewerMessage& message) {
        received_.push_back(message);
        QMetaObject::invokeMethod(
            &host_,
            [this, message] {
                update(app_, message);
                host_.render(view(app_));
            },
            Qt::QueuedConnection);
    }

    // A search typed and its trace answered, as its worker would, from the state's documents.
    void dispatch_search(const std::string& typed) {
        // Queued like dispatch, so the caller must process events before looking at the table.
        // Both updates run in one step with a single redraw at the end, so the state between
        // question and answer is never drawn.
        QMetaObject::invokeMethod(
            &host_,
            [this, typed] {
                update(app_, msg::ReceiptSearchChanged{typed});
                ReceiptTrace trace;
                for (VoucherRecord& v : filter_receipts(app_.dataset.vouchers, typed, std::nullopt)) {
                    trace.receipts.push_back({.voucher = std::move(v)});
                }
                trace.total = trace.receipts.size();
                // The answer carries the number of the request issued by the update just above, so
                // it must be read after that update and not before.
                update(app_,
                       msg::ReceiptsTraced{app_.pending.receipts.issued, Answer<ReceiptTrace>::of(std::move(trace))});
                host_.render(view(app_));
            },
            Qt::QueuedConnection);
    }

    // Reads the model from top to bottom, so the result shows the order of the rows as well as
    // their texts.
    std::vector<std::string> column_texts(int column) const {
        std::vector<std::string> texts;
        const QAbstractItemModel& model = *table_->model();
        for (int r = 0; r < model.rowCount(); ++r) texts.push_back(to_utf8(model.index(r, column).data().toString()));
        return texts;
    }

    void click_header(int section) {
        QHeaderView* header = table_->horizontalHeader();
        // Aims at the middle of the section, away from the dividers, where a press would start a
        // resize. A section at x = 100 that is 90 wide is clicked at x = 145.
        const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // The click only queues its message; this runs the queued update and redraw, so callers
        // can usually check the new order at once.
        QCoreApplication::processEvents();
    }

    std::vector<QString> label_texts() const {
        std::vector<QString> texts;
        for (const QLabel* label : host_.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&host_)) texts.push_back(label->text());  // retired widgets may linger hidden
        }
        return texts;
    }

    QApplication& qt_ = testing::test_application();  // before any widget
    ViewerApp app_;
    std::vector<ViewerMessage> received_;
    // Declared after app_ and received_, which its callback uses, so they are built before it and
    // destroyed after it.
    ElementHost host_{[this](const ViewerMessage& m) { dispatch(m); }};
    // Not owned: it points at a widget inside host_, and must be looked up again when a test draws
    // a different table.
    ElementTableView* table_ = nullptr;
};

TEST_F(TableWindowTest, HeaderClickSortsByValueShowsTheArrowAndASecondClickReverses) {
    click_header(1);  // Data
    // The false means not descending: the first click on a column sorts upwards.
    EXPECT_EQ(app_.table_sorts.at(TableId::Receipts), (ColumnSort{1, false}));
    // Receipt 7 comes first because 31.12.2019 is the earliest date, though its text would sort
    // last.
    EXPECT_EQ(column_texts(0), (std::vector<std::string>{"7", "45", "12", "300"}));
    QHeaderView* header = table_->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    click_header(1);
    EXPECT_EQ(column_texts(0), (std::vector<std::string>{"300", "12", "45", "7"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    click_header(0);  // Nr. Chitanță, numerically
    // Column 1 was left descending, yet a click on another column starts ascending again.
    EXPECT_EQ(column_texts(0), (std::vector<std::string>{"7", "12", "45", "300"}));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    click_header(2);  // Plătitor, Romanian order
    EXPECT_EQ(column_texts(2), (std::vector<std::string>{"ABABEI DAN", "POPA ION", "SANDU ION", "ȘERBAN ANA"}));
    // A redraw must update the existing widget. If it were replaced, table_ and the header pointer
    // used above would no longer belong to the shown table.
    EXPECT_EQ(host_.findChild<ElementTableView*>(), table_);  // the same widget, rows reordered
}

TEST_F(TableWindowTest, DraggingADividerResizesTheColumnAndARedrawKeepsIt) {
    QHeaderView* header = table_->horizontalHeader();
    const int before = table_->columnWidth(2);
    ASSERT_EQ(before, 240);
    // The last pixel of section 2, close enough to its right edge for the header to take the press
    // as a grip on the divider.
    const int divider = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
    const int y = header->height() / 2;
    QWidget* target = header->viewport();
    // Sends each mouse event straight to the header's viewport, with the buttons held at that
    // moment given by the caller: the left one during the drag, none at the release.
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, divider, Qt::LeftButton);
    send(QEvent::MouseMove, divider + 20, Qt::LeftButton);
    // The width follows the distance from the press and not the sum of the moves: 240 + 60 = 300,
    // not 240 + 20 + 60.
    send(QEvent::MouseMove, divider + 60, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, divider + 60, Qt::NoButton);
    EXPECT_EQ(table_->columnWidth(2), before + 60);
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Interactive);

    // Leaves POPA ION and SANDU ION, hence the two rows expected below. The redraw brings new
    // rows, which must not reset the dragged width.
    dispatch_search("ion");  // new rows, same columns
    QCoreApplication::processEvents();
    EXPECT_EQ(table_->model()->rowCount(), 2);
    EXPECT_EQ(table_->columnWidth(2), before + 60);
    EXPECT_EQ(table_->columnWidth(1), 90);  // the others keep the layout's widths
}

TEST_F(TableWindowTest, SelectedCellsShowTheirCountAndTheSumsOfEachSideAndFollowTheirLinesThroughASort) {
    // The account sheet of 113.01.01: two deposits (credit), one withdrawal (debit).
    app_.mode = ViewMode::AccountSheets;
    app_.sheet.account = "113.01.01";
    std::vector<LedgerLine> lines;
    // Each amount doubles as the document number shown in column 0, so a line can be recognised
    // after sorting. The flag puts the sheet's own account on the debit or the credit side, with
    // 5311.01 on the other.
    for (const auto& [sum, debit] :
         {std::pair{"10.25", false}, std::pair{"-3.50", false}, std::pair{"100.00", true}, std::pair{"1.00", true}}) {
        LedgerLine line;
        line.document_number = sum;
        line.amount = Amount::parse(sum);
        (debit ? line.debit_account : line.credit_account) = "113.01.01";
        (debit ? line.credit_account : line.debit_account) = "5311.01";
        lines.push_back(line);
    }
    app_.sheet.lines = SharedLedgerLines(std::move(lines));
    host_.render(view(app_));
    QCoreApplication::processEvents();
    const int amount_column = 5;
    table_ = nullptr;  // the receipts' table may still be waiting for deletion
    for (ElementTableView* candidate : host_.findChildren<ElementTableView*>()) {
        // The tables are told apart by the heading of column 5, since the receipts' table may
        // still be among the host's children.
        if (candidate->model()->headerData(amount_column, Qt::Horizontal).toString() == QStringLiteral("Sumă (RON)")) {
            table_ = candidate;
        }
    }
    ASSERT_NE(table_, nullptr);
    QItemSelectionModel& selection = *table_->selectionModel();
    // Selects the amounts 10.25, -3.50 and 100.00. The fourth line, 1.00, stays out, so a sum over
    // the whole column would show up as wrong.
    selection.select(QItemSelection(table_->model()->index(0, amount_column), table_->model()->index(2, amount_column)),
                     QItemSelectionModel::Select);
    selection.select(table_->model()->index(1, 1), QItemSelectionModel::Select);  // a name: counted, not summed
    QCoreApplication::processEvents();
    // Four cells in three rows, as the extra name cell lies in a row already counted. Debit has
    // one amount, 100.00; credit has two, 10.25 - 3.50 = 6.75.
    const TableSelection expected{
        TableId::AccountSheet, 4, 3, {{"Debit", 1, Amount::parse("100.00")}, {"Credit", 2, Amount::parse("6.75")}}};
    EXPECT_EQ(app_.table_selection, expected);
    const QString footer = QStringLiteral("4 celule selectate • 3 rânduri • Debit: 100.00 RON • Credit: 6.75 RON");
    const auto labels = label_texts();
    EXPECT_NE(std::ranges::find(labels, footer), labels.end());
    table_->copy_selection();
    // Only columns 1 and 5 have selected cells, so each line has a single tab and the columns
    // between are left out. The empty start stands for column 1, and amounts are copied without
    // the currency.
    EXPECT_EQ(to_utf8(QApplication::clipboard()->text()), "\t10.25\n\t-3.50\n\t100.00");

    // Sorted by amount the lines move; the selection moves with them, so its figures stay.
    click_header(amount_column);
    // The wait keeps processing events until the rows are in order by value. The selected lines
    // then sit in rows 0, 2 and 3, no longer side by side.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return column_texts(0) == std::vector<std::string>{"-3.50", "1.00", "10.25", "100.00"};
        },
        10000));
    std::vector<std::string> selected_documents;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        // Leaves out the selected name cell, so only the three amounts are compared.
        if (index.column() == amount_column) selected_documents.push_back(to_utf8(index.data().toString()));
    }
    // The order of selectedIndexes is not something to rely on, so the texts are sorted first. As
    // text "10.25" comes before "100.00", because a point sorts before a digit.
    std::ranges::sort(selected_documents);
    EXPECT_EQ(selected_documents, (std::vector<std::string>{"-3.50", "10.25", "100.00"}));
    EXPECT_EQ(app_.table_selection, expected);

    // Clearing must travel the same way as selecting: first the state drops to zero cells, then
    // the redraw removes the footer text, so each is waited for in turn.
    selection.clearSelection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_.table_selection.cells == 0; }, 10000));
    const auto no_selection_shown = [&] {
        // Looks for the word stem shared by the footer's wording, so a selection of whatever size
        // would be found.
        return std::ranges::none_of(label_texts(),
                                    [](const QString& l) { return l.contains(QStringLiteral("selectat")); });
    };
    EXPECT_TRUE(QTest::qWaitFor(no_selection_shown, 10000)) << "the footer still shows a selection";
}

TEST_F(TableWindowTest, ASelectedReceiptStaysSelectedThroughASortOfItsTable) {
    QItemSelectionModel& selection = *table_->selectionModel();
    selection.select(table_->model()->index(1, 2), QItemSelectionModel::Select);  // ȘERBAN ANA, receipt 7
    QCoreApplication::processEvents();
    click_header(0);  // by receipt number: 7, 12, 45, 300
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return column_texts(0) == std::vector<std::string>{"7", "12", "45", "300"};
        },
        10000));
    const QModelIndexList selected = selection.selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    // Receipt 7 moves from row 1 to row 0 and its selected cell goes with it. A selection tied to
    // the position would now be on receipt 12.
    EXPECT_EQ(selected[0].row(), 0);
    EXPECT_EQ(to_utf8(selected[0].data().toString()), "ȘERBAN ANA");
}

TEST_F(TableWindowTest, EverySortableTableKeepsItsSelectionOnTheSameRecordsThroughASort) {
    // The starting order in each case below. The record followed is "7" in row 1, which is neither
    // first by value nor last, so a sort has to move it.
    const std::vector<std::string> numbers{"12", "7", "300", "45"};
    // Sets up one member, listed and selected, with the wanted tab open, so that the member's own
    // tables can be drawn.
    const auto member_shown = [](ViewerApp& app, DetailTab tab) {
        app.mode = ViewMode::Members;
        app.dataset.members = {MemberRecord{.name = "POPA ION"}};
        app.member.filtered = {0};
        app.member.selected = 0;
        app.detail_tab = tab;
    };
    // Pairs a table with the code that fills a fresh state for it, so the loop below can put each
    // one through the same steps.
    struct Case {
        TableId id;
        std::function<void(ViewerApp&)> fill;
    } cases[] = {
        {TableId::Receipts,
         [&](ViewerApp& app) {
             app.mode = ViewMode::Receipts;
             for (const std::string& n : numbers)
                 app.receipts.results.push_back({.voucher = voucher(n, "01.01.2020", "P" + n)});
             app.receipts.total = app.receipts.results.size();
         }},
        {TableId::Accounts,
         [&](ViewerApp& app) {
             app.mode = ViewMode::AccountsGuarantors;
             for (const std::string& n : numbers)
                 app.dataset.accounts.push_back({.code = n, .kind = "A", .name = "CONT " + n});
             // The filtered list is filled along with the dataset, because no search runs here to
             // derive it.
             app.registry.filtered_accounts = app.dataset.accounts;
         }},
        {TableId::Guarantors,
         [&](ViewerApp& app) {
             app.mode = ViewMode::AccountsGuarantors;
             app.registry.show_guarantors = true;
             for (const std::string& n : numbers) app.dataset.guarantors.push_back({.name = "GIRANT " + n, .cnp = n});
             app.registry.filtered_guarantors = app.dataset.guarantors;
         }},
        {TableId::MemberReceipts,
         [&](ViewerApp& app) {
             member_shown(app, DetailTab::MemberReceipts);
             for (const std::string& n : numbers)
                 app.member.card.receipts.push_back(voucher(n, "01.01.2020", "POPA ION"));
         }},
        {TableId::MemberLedger,
         [&](ViewerApp& app) {
             member_shown(app, DetailTab::LedgerJournal);
             for (const std::string& n : numbers) {
                 LedgerLine line;
                 line.document_number = n;
                 line.debit_account = "5311." + n;
                 app.member.card.ledger_lines.push_back(line);
             }
         }},
    };
    for (const Case& c : cases) {
        // Starts from an empty state, so no sort, selection or row from the previous case, or from
        // SetUp, carries over.
        app_ = ViewerApp{};
        c.fill(app_);
        host_.render(view(app_));
        QCoreApplication::processEvents();
        table_ = nullptr;  // the last case's table may still be waiting for deletion
        for (ElementTableView* candidate : host_.findChildren<ElementTableView*>()) {
            // The identifier alone is not enough: a retired table may linger hidden, so the one
            // taken must be visible too.
            if (candidate->table_id() == c.id && candidate->isVisibleTo(&host_)) table_ = candidate;
        }
        ASSERT_NE(table_, nullptr) << static_cast<int>(c.id);
        // Joins all the cells of a row into one text, which stands for the record whatever row it
        // is in.
        const auto row_text = [&](int row) {
            std::string joined;
            for (int col = 0; col < table_->model()->columnCount(); ++col) {
                joined += to_utf8(table_->model()->index(row, col).data().toString()) + "|";
            }
            return joined;
        };
        const std::string chosen = row_text(1);  // the record of "7"
        table_->selectionModel()->select(table_->model()->index(1, 1), QItemSelectionModel::Select);
        click_header(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return column_texts(0) != numbers; }, 10000)) << static_cast<int>(c.id);
        const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1) << static_cast<int>(c.id);
        EXPECT_EQ(selected[0].column(), 1) << static_cast<int>(c.id);
        EXPECT_EQ(row_text(selected[0].row()), chosen) << static_cast<int>(c.id);
        // By value "7" goes to row 0 and by text to row 3, so either way it leaves row 1. Without
        // this check, a sort that moved nothing would pass.
        EXPECT_NE(selected[0].row(), 1) << static_cast<int>(c.id);  // the record did move
    }
}

TEST_F(TableWindowTest, CtrlCCopiesTheSelectedCellsInTheOrderShownAndWholeRowsWithTheHeader) {
    click_header(0);
    click_header(0);  // Nr. Chitanță descending: 300, 45, 12, 7
    table_->setFocus();
    QItemSelectionModel& selection = *table_->selectionModel();
    // The bottom row is selected before the top one, so copying in the order of selection would
    // give a different text from the one expected.
    selection.select(table_->model()->index(3, 0), QItemSelectionModel::Select);  // 7
    selection.select(table_->model()->index(0, 2), QItemSelectionModel::Select);  // 300's payer
    QTest::keyClick(table_, Qt::Key_C, Qt::ControlModifier);
    // The copy covers rows 0 and 3 and columns 0 and 2 only. Receipt 300 has just its payer
    // selected, so its number is blank; receipt 7 has just its number, so its payer is blank.
    EXPECT_EQ(to_utf8(QApplication::clipboard()->text()), "\tSANDU ION\n7\t");

    QTest::keyClick(table_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table_, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // One header line and four rows. A line break after the last row would make it six, and the
    // check also guards the access to lines[4] below.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nr. Chitanță\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("300\t01.01.2021\tSANDU ION"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("7\t31.12.2019\tȘERBAN ANA"))) << lines[4].toStdString();
}

}  // namespace
}  // namespace veltora::gui::qt
