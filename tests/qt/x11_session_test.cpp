// The real binary in a real X window: an Xvfb server of its own, the generated small sample as
// working directory, xdotool typing and pressing keys as an operator would, the window's pixels
// read back after every step, and the window closed the way a window manager closes it
// (WM_DELETE_WINDOW). Also: without any display the same binary warns and runs the console report.
// Pictures of every mode are written to x11-session/ in the test's working directory.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "gui/qt/qt_text.hpp"
#include "parsers/dataset.hpp"
#include "qt_test_app.hpp"
#include "x11_driver.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::qt::testing;

class X11Session : public ::testing::Test {
protected:
    void SetUp() override {
        testing::test_application();
        if (!installed("Xvfb") || !installed("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool missing: scripts/install-deps";
        ASSERT_TRUE(sample_.ready());
        ASSERT_TRUE(runtime_.isValid());
    }

    void TearDown() override {
        if (viewer_.state() != QProcess::NotRunning) {
            viewer_.kill();
            viewer_.waitForFinished(10'000);
        }
    }

    // Sends keys (xdotool arguments) and waits for the window to show their effect.
    QImage step(const QStringList& keys, const char* what) {
        const QImage after = operator_->step(keys, what);
        EXPECT_EQ(viewer_.state(), QProcess::Running) << what;
        return after;
    }

    void keep(const QImage& picture, const QString& name) {
        keep_picture(picture, QStringLiteral("x11-session"), name);
    }

    Sample sample_;
    QTemporaryDir runtime_;  // XDG_RUNTIME_DIR of the programs started here
    std::unique_ptr<X11Operator> operator_;
    QProcess viewer_;
};

// A member whose CNP names it alone: typing it in the search leaves exactly one row.
std::optional<std::string> lone_cnp(const std::filesystem::path& sample) {
    const LegacyDataset dataset = load_dataset(sample / "woc" / "2021" / "07", sample / "FIR");
    for (const MemberRecord& m : dataset.members) {
        if (m.cnp.size() != 13) continue;
        const auto same = std::ranges::count_if(dataset.members, [&](const MemberRecord& o) { return o.cnp == m.cnp; });
        if (same == 1) return m.cnp;
    }
    return std::nullopt;
}

// On a screen lower than the usual window (a netbook's 1024×600) the first window is made to fit it,
// so the footer is on the screen, not below it.
TEST_F(X11Session, FirstWindowFitsALowScreen) {
    operator_ = std::make_unique<X11Operator>(runtime_.path(), QStringLiteral("1024x600x24"));
    ASSERT_TRUE(operator_->ready()) << "Xvfb did not start";
    viewer_.setProcessEnvironment(operator_->environment());
    viewer_.setWorkingDirectory(sample_.path());
    viewer_.start(QString::fromUtf8(VELTORA_BINARY), {});
    ASSERT_TRUE(viewer_.waitForStarted(kStartTimeout));
    viewer_.closeWriteChannel();
    ASSERT_TRUE(operator_->find_window()) << "no window; viewer said: " << viewer_.readAllStandardError().toStdString();
    const QSize size = operator_->window_size();
    EXPECT_LE(size.height(), 600);
    EXPECT_LE(size.width(), 1024);
    EXPECT_GE(size.height(), 400);  // shrunk to the screen, not to nothing
    operator_->ask_to_close();
    EXPECT_TRUE(viewer_.waitForFinished(kStepTimeout));
}

TEST_F(X11Session, OperatorSearchesVisitsEveryModeAndTabAndClosesTheWindow) {
    const std::optional<std::string> cnp = lone_cnp(sample_.root());
    ASSERT_TRUE(cnp.has_value());
    operator_ = std::make_unique<X11Operator>(runtime_.path());
    ASSERT_TRUE(operator_->ready()) << "Xvfb did not start";

    viewer_.setProcessEnvironment(operator_->environment());
    viewer_.setWorkingDirectory(sample_.path());
    viewer_.start(QString::fromUtf8(VELTORA_BINARY), {});
    ASSERT_TRUE(viewer_.waitForStarted(kStartTimeout));
    viewer_.closeWriteChannel();  // a console fallback would find its input at an end, not wait

    ASSERT_TRUE(operator_->find_window()) << "no window; viewer said: " << viewer_.readAllStandardError().toStdString();
    EXPECT_EQ(operator_->settled().size(), QSize(1024, 768));  // inside the frame, as the window asks

    // Ctrl+F, then the member's CNP: the list shrinks to that member and shows its card.
    step({QStringLiteral("key"), QStringLiteral("ctrl+f")}, "Ctrl+F");
    keep(step({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), to_qstring(*cnp)},
              "typing the CNP"),
         QStringLiteral("member-search"));

    // Tab walks from the search box over the member row, the two dates, "Filtrează" and the five
    // presets to the first detail tab; then each next tab is one Tab away and Space presses it.
    QStringList to_first_tab{QStringLiteral("key")};
    for (int i = 0; i < 10; ++i) to_first_tab << QStringLiteral("Tab");
    step(to_first_tab, "Tab to the detail tabs");
    for (const char* tab :
         {"fund-deposits", "aids-received", "cash-flows", "member-receipts", "loans-guarantors", "ledger-journal"}) {
        keep(step({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")}, tab),
             QStringLiteral("member-tab-") + QString::fromUtf8(tab));
    }

    // Back to the search box; Shift+Tab from it reaches the last mode tab, and each Shift+Tab the
    // one before it. Space chooses the mode.
    step({QStringLiteral("key"), QStringLiteral("ctrl+f")}, "Ctrl+F again");
    for (const char* mode : {"templates", "accounts-guarantors", "account-sheets", "receipts", "members"}) {
        keep(step({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("space")}, mode),
             QStringLiteral("mode-") + QString::fromUtf8(mode));
    }

    // Closed as by the title bar's close button: the program ends on its own, successfully.
    operator_->ask_to_close();
    ASSERT_TRUE(viewer_.waitForFinished(kStepTimeout)) << "the viewer did not end after its window was closed";
    EXPECT_EQ(viewer_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer_.exitCode(), 0);
    const std::string errors = viewer_.readAllStandardError().toStdString();
    EXPECT_EQ(errors.find("Avertisment"), std::string::npos) << errors;  // no fall back to the console
}

TEST(X11SessionWithoutDisplay, GuiOptionWarnsAndRunsTheConsoleReport) {
    testing::test_application();
    Sample sample;
    ASSERT_TRUE(sample.ready());
    QTemporaryDir runtime;
    QProcess viewer;
    viewer.setProcessEnvironment(bare_environment(runtime.path()));
    viewer.setWorkingDirectory(sample.path());
    viewer.start(QString::fromUtf8(VELTORA_BINARY),
                 {QStringLiteral("--gui"), QStringLiteral("--search"), QStringLiteral("POPESCU")});
    viewer.closeWriteChannel();
    ASSERT_TRUE(viewer.waitForFinished(kStartTimeout));
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    const std::string err = viewer.readAllStandardError().toStdString();
    const std::string out = viewer.readAllStandardOutput().toStdString();
    EXPECT_NE(err.find("Avertisment: Eroare la inițializarea GUI nativ (nu se poate deschide afișajul (DISPLAY nu "
                       "este setat)). Se comută automat pe modul CLI.\n"),
              std::string::npos)
        << err;
    EXPECT_NE(out.find("=== REZULTATE CĂUTARE PENTRU 'POPESCU' (Găsiți: "), std::string::npos) << out;
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
