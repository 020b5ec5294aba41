// The real viewer program in a window, its file work on the window's pool: the account sheet of a
// journal longer than the sheet keeps shows the count and turnovers of every matching line, and
// the member list shows every member in the order of the sort pressed.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/viewer_fixture.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::testing;

bool shows_label(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && label->text() == text) return true;
    }
    return false;
}

QPushButton* button_starting(QWidget& window, const QString& prefix) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&window) && button->text().startsWith(prefix)) return button;
    }
    return nullptr;
}

// The first line of every entry of the visible member list, top to bottom.
std::vector<std::string> listed_members(QWidget& window) {
    std::vector<std::string> names;
    for (QListView* list : window.findChildren<QListView*>()) {
        if (!list->isVisibleTo(&window)) continue;
        const QAbstractItemModel& model = *list->model();
        for (int r = 0; r < model.rowCount(); ++r) {
            names.push_back(to_utf8(model.data(model.index(r, 0)).toString().section(QLatin1Char('\n'), 0, 0)));
        }
    }
    return names;
}

class SheetAndListWindow : public ::testing::Test {
protected:
    SheetAndListWindow() : cwd_(archive_.root()) {
        ::veltora::gui::qt::testing::test_application();
        write_sample_archive(archive_);
        // 1,300 fund deposits of 2.00 in 2020, far past the 1,000 lines the sheet keeps.
        std::vector<fx::LedgerFields> lines(1300, fx::LedgerFields{.document_number = "F",
                                                                   .partner_text = "POPESCU ION 101",
                                                                   .debit_account = "5311.01",
                                                                   .credit_account = "113.01.01",
                                                                   .amount = 2});
        archive_.write("woc/2020/12", "ARHCONT.WOK", fx::encode_records(lines));
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        window_ = std::make_unique<ViewerWindow>(async_viewer_program(app_));
        window_->show();
    }

    void press(const QString& prefix, bool exactly = false) {
        QPushButton* button = button_starting(*window_, prefix);
        if (exactly) {
            button = nullptr;
            for (QPushButton* b : window_->findChildren<QPushButton*>()) {
                if (b->isVisibleTo(window_.get()) && b->text() == prefix) button = b;
            }
        }
        ASSERT_NE(button, nullptr) << to_utf8(prefix);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(SheetAndListWindow, TheSheetsTotalsCoverEveryLineAndTheMemberListFollowsItsSort) {
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Fișă de Cont")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("2021")));  // a year of two lines, then every year again
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows_label(*window_, QStringLiteral("Total Linii: 2")); }, 60000));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Toate"), true));
    // D1, D2, the 1,300 lines of 2020 and D4: 1,303 lines, 2,757.00 RON credited.
    const auto every_line_shown = [&] {
        return shows_label(*window_, QStringLiteral("Total Linii: 1303")) &&
               shows_label(*window_, QStringLiteral("2757.00 RON")) &&
               shows_label(*window_, QStringLiteral("Afișate primele 250 din 1303 linii"));
    };
    EXPECT_TRUE(QTest::qWaitFor(every_line_shown, 60000)) << "the sheet's figures do not cover every line";
    EXPECT_EQ(app_->sheet.lines.size(), 1000u);

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Fișă Membru")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Nume")));
    const std::vector<std::string> by_name{"#0303 GEORGESCU VASILE 0.00 lei", "#0202 IONESCU MARIA 0.00 lei",
                                           "#0101 POPESCU ION 0.00 lei"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed_members(*window_) == by_name; }, 60000))
        << (listed_members(*window_).empty() ? std::string("no list") : listed_members(*window_).front());
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Nume")));
    const std::vector<std::string> reversed(by_name.rbegin(), by_name.rend());
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed_members(*window_) == reversed; }, 60000));
}

}  // namespace
}  // namespace veltora::gui::qt
