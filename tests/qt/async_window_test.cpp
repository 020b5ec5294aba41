// The real viewer program in the window with its file work on the window's thread pool: whatever
// order the workers finish in, the window settles on the state the synchronous update gives.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/lanes.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/state_summary.hpp"
#include "gui/viewer_fixture.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::testing;

bool shows_label(QWidget& window, const std::string& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && label->text() == to_qstring(text)) return true;
    }
    return false;
}

QLineEdit* input_with_placeholder(QWidget& window, const QString& placeholder) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(&window) && edit->placeholderText() == placeholder) return edit;
    }
    return nullptr;
}

class AsyncWindowTest : public ::testing::Test {
protected:
    AsyncWindowTest() : cwd_(archive_.root()) {
        ::veltora::gui::qt::testing::test_application();
        write_sample_archive(archive_);
        // Both before anything runs: saving paths rewrites config.ini.
        expected_ = start_viewer_app();
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
    }

    // Waits until no effect is outstanding, then the state must be the synchronous one. Answers of
    // superseded effects may still come in after that and must change nothing (update drops them;
    // the message-sequence tests play such late answers on purpose).
    void expect_settles_on_the_synchronous_state() {
        const std::string wanted = summary(expected_);
        // Every lane: a lane that holds messages (a path lookup after an edited WOC path) keeps the
        // operator's later messages waiting, and they run only once it answers.
        const auto idle = [&] {
            for (const LaneRules& lane : kLaneRules) {
                if (lane.busy(app_->pending)) return false;
            }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(idle, 60000)) << "effects still outstanding";
        EXPECT_EQ(summary(*app_), wanted);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(summary(*app_), wanted);
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp expected_;
    std::shared_ptr<ViewerApp> app_;
};

TEST_F(AsyncWindowTest, TypingInTheMemberSearchEndsOnTheCardOfTheFirstMatch) {
    ViewerWindow window(async_viewer_program(app_));
    window.show();
    QLineEdit* search = input_with_placeholder(window, QStringLiteral("Căutare nume, fișă, CNP, contract..."));
    ASSERT_NE(search, nullptr);

    // Every keystroke is handled before any worker's result can come back through the event loop.
    QTest::keyClicks(search, QStringLiteral("ione"));
    for (const char* typed : {"i", "io", "ion", "ione"}) update_now(expected_, msg::MemberSearchChanged{typed});
    EXPECT_EQ(app_->member.search, "ione");
    EXPECT_EQ(app_->member.filtered.size(), 1u);

    expect_settles_on_the_synchronous_state();
    EXPECT_EQ(app_->member.card.member_name, "IONESCU MARIA");
    EXPECT_TRUE(shows_label(window, "IONESCU MARIA"));
    EXPECT_EQ(search->text(), QStringLiteral("ione"));
}

TEST_F(AsyncWindowTest, SelectionsPeriodsAndSheetSearchesSettleInMessageOrder) {
    ViewerWindow window(async_viewer_program(app_));
    window.show();
    std::vector<ViewerMessage> messages;
    messages.emplace_back(msg::MemberSelected{2});
    messages.emplace_back(msg::RangePresetSelected{"01.01.1990", "31.12.2050"});
    messages.emplace_back(msg::MemberSelected{0});
    messages.emplace_back(msg::LedgerAccountChanged{"5311"});
    messages.emplace_back(msg::ArchiveYearSelected{"2020"});
    messages.emplace_back(msg::LedgerAccountChanged{"113"});
    for (const auto& message : messages) {
        window.dispatch(message);
        update_now(expected_, message);
    }
    expect_settles_on_the_synchronous_state();
    EXPECT_EQ(app_->member.card.ledger_lines.size(), 3u);  // the whole period of the last selection
}

TEST_F(AsyncWindowTest, MessagesDuringAReloadWaitForItWithoutRedrawing) {
    ViewerWindow window(async_viewer_program(app_));
    window.show();
    std::vector<ViewerMessage> messages;
    messages.emplace_back(msg::OpenPathPanel{});
    messages.emplace_back(msg::WocPathEdited{"other/2022/01"});
    messages.emplace_back(msg::SavePaths{});
    messages.emplace_back(msg::MemberSearchChanged{"stan"});
    // The synchronous run first: the window writes config.ini on a worker, which must not meet
    // another write of the same file.
    for (const auto& message : messages) update_now(expected_, message);
    for (const auto& message : messages) window.dispatch(message);
    // The load has not come back through the event loop yet: the panel is still what is shown.
    EXPECT_EQ(app_->member.search, "");
    EXPECT_NE(input_with_placeholder(window, QStringLiteral("ex: woc/2021/07")), nullptr);

    expect_settles_on_the_synchronous_state();
    EXPECT_EQ(input_with_placeholder(window, QStringLiteral("ex: woc/2021/07")), nullptr);
    EXPECT_TRUE(shows_label(window, "STAN ELENA"));
}

// The receipt template removed from the disk and put back while its mode is shown: the preview
// follows without an operator action (the window's timer has the disk looked at again).
TEST_F(AsyncWindowTest, ATemplateChangedOnDiskShowsWhileItsModeIsOpen) {
    ViewerWindow window(async_viewer_program(app_));
    window.show();
    window.dispatch(msg::ModeSelected{ViewMode::Templates});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->disk.receipt_preview.empty(); }, 20000));
    const std::string preview = app_->disk.receipt_preview;
    ASSERT_TRUE(shows_label(window, preview));

    std::filesystem::remove(archive_.root() / "FIR/chitanta.xml");
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->disk.receipt_preview != preview; }, 20000));
    EXPECT_TRUE(shows_label(window, app_->disk.receipt_preview));
    archive_.write_text("FIR/chitanta.xml", fx::sample_receipt_template());
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->disk.receipt_preview == preview; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows_label(window, preview); }, 20000));
}

}  // namespace
}  // namespace veltora::gui::qt
