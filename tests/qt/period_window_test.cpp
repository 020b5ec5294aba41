// The real window, its file work on the window's job pool: "Toată Perioada" fills the period with
// the archive's first and last month, and a period of one month shows that folder's lines alone.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/viewer_fixture.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::testing;

constexpr int kWait = 30000;  // ms: the machine is shared

class PeriodWindow : public ::testing::Test {
protected:
    PeriodWindow() : cwd_(archive_.root()) {
        ::veltora::gui::qt::testing::test_application();
        write_sample_archive(archive_);
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        window_ = std::make_unique<ViewerWindow>(async_viewer_program(app_));
        window_->resize(1280, 800);
        window_->show();
    }

    template <class W>
    W* visible(const std::function<bool(W&)>& wanted) {
        for (W* w : window_->findChildren<W*>()) {
            if (w->isVisibleTo(window_.get()) && wanted(*w)) return w;
        }
        return nullptr;
    }
    QPushButton* button(const QString& caption) {
        return visible<QPushButton>([&](QPushButton& b) { return b.text().endsWith(caption); });
    }
    QLineEdit* input(const QString& placeholder) {
        return visible<QLineEdit>([&](QLineEdit& e) { return e.placeholderText() == placeholder; });
    }
    bool shows(const QString& text) {
        return visible<QLabel>([&](QLabel& l) { return l.text() == text; }) != nullptr;
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(PeriodWindow, TheWholePeriodIsTheArchivesSpanAndAMonthShowsItsFolderAlone) {
    // The first member (POPESCU ION: D1 of 2021/07, D3 of 2020/12, D4 of 2015/06) is shown at start.
    QPushButton* whole = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (whole = button(QStringLiteral("Toată Perioada"))) != nullptr; }, kWait));
    QTest::mouseClick(whole, Qt::LeftButton);
    QLineEdit* start = input(QStringLiteral("Data Început"));
    QLineEdit* end = input(QStringLiteral("Data Sfârșit"));
    ASSERT_TRUE(start && end);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->text() == QStringLiteral("01.06.2015"); }, kWait));
    EXPECT_EQ(end->text(), QStringLiteral("31.07.2021"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("3 depuneri | 0 ajutoare | 3 fluxuri")); }, kWait));
    EXPECT_TRUE(shows(QStringLiteral("perioada se aplică pe lunile arhivelor")));

    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("01.12.2020"));
    end->selectAll();
    QTest::keyClicks(end, QStringLiteral("31.12.2020"));
    QTest::mouseClick(button(QStringLiteral("Filtrează")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("1 depuneri | 0 ajutoare | 1 fluxuri")); }, kWait));
}

}  // namespace
}  // namespace veltora::gui::qt
