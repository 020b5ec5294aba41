// Enter or a double click on a row of a table whose rows open sends that row, as shown, to update;
// other tables send nothing.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <vector>

#include "gui/qt/element_host.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/shared/layout.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

// Draws one small table in a real host and keeps what the host sends. A test calls show() to get
// the table's view, plays mouse and key events on it, then reads opened() for the row messages
// among everything received.
class RowsOpenTest : public ::testing::Test {
protected:
    ElementTableView* show(bool rows_open) {
        // Both rows have the same first cell, so a row is told apart by its position, which is
        // what the message is expected to carry.
        Element element = table({{"Constatare", 200}, {"Cheie", 200}}, {{"sold final", "628"}, {"sold final", "641"}});
        element.as<Table>()->id = TableId::AuditFindings;
        element.as<Table>()->rows_open = rows_open;
        host_.render(element);
        host_.resize(600, 300);
        host_.show();
        // Lets the pending show and layout events run, since the tests take click positions from
        // the view's geometry straight afterwards.
        QCoreApplication::processEvents();
        return host_.findChild<ElementTableView*>();
    }

    // Picks the row messages out in the order they came. Other kinds of message are passed over,
    // so they neither fail a test nor count towards its total.
    std::vector<msg::TableRowOpened> opened() const {
        std::vector<msg::TableRowOpened> rows;
        for (const ViewerMessage& m : received_) {
            if (const auto* row = std::get_if<msg::TableRowOpened>(&m)) rows.push_back(*row);
        }
        return rows;
    }

    QApplication& qt_ = testing::test_application();  // before any widget
    std::vector<ViewerMessage> received_;
    // Declared after received_, which its callback writes to, so the list is built before the host
    // and outlives it.
    ElementHost host_{[this](const ViewerMessage& m) { received_.push_back(m); }};
};

TEST_F(RowsOpenTest, DoubleClickAndEnterOpenTheRow) {
    ElementTableView* view = show(true);
    ASSERT_NE(view, nullptr);
    const QRect second = view->visualRect(view->model()->index(1, 1));
    // A click, then the second press of a double click, as the window system sends them.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    // Enter acts on the current cell, so it is moved to row 0 first; the key's message can then be
    // told from that of the double click on row 1.
    view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Exactly two: the single click that comes before the double click must not open the row as
    // well.
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened()[0], (msg::TableRowOpened{TableId::AuditFindings, 1}));
    EXPECT_EQ(opened()[1], (msg::TableRowOpened{TableId::AuditFindings, 0}));
}

// Plays the same gestures as the test above with rows_open off, so the flag alone accounts for the
// different result.
TEST_F(RowsOpenTest, ATableWhoseRowsDoNotOpenSendsNothing) {
    ElementTableView* view = show(false);
    ASSERT_NE(view, nullptr);
    const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened().empty());
}

}  // namespace
}  // namespace veltora::gui::qt
