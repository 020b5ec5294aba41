// The desktop viewer never writes, locks, maps or changes a legacy file. The real binary runs under
// strace on the generated sample twice: started offscreen until its data, first member card and
// first account sheet are read; and in a real X window, where an operator searches and selects
// members, searches receipts, an account sheet and the registry, visits every mode and closes the
// window, exporting the receipts table on the way (the save dialog typed into, the file hashed
// and written). The trace must show the legacy files being read, so an idle viewer cannot pass.
#ifdef VELTORA_SAMPLE_TOOL
#include <signal.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parsers/dataset.hpp"
#include "qt_test_app.hpp"
#include "reliability/read_only_proof.hpp"
#include "x11_driver.hpp"

namespace veltora::gui::qt {
namespace {

namespace proof = veltora::reliability;
using namespace std::chrono_literals;

// Start-up reads every one of them: the dataset, the first member's loans and card (journals and
// vouchers of every archive) and the first account-sheet search.
const std::vector<std::string> kLegacyFiles = {"BAZA.WOK",    "IMPRUMUT.WOK", "GIRANT.WOK",
                                               "CONTURI.WOK", "ACTE.WOK",     "ARHCONT.WOK"};

class ViewerReadOnly : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = new proof::SampleArchive(); }
    static void TearDownTestSuite() {
        delete sample_;
        sample_ = nullptr;
    }
    static const proof::SampleArchive& sample() { return *sample_; }

    // Journals of the sample: one open of each per account-sheet search or member card.
    static std::size_t journal_files() {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sample().root() / "woc")) {
            count += entry.path().filename() == "ARHCONT.WOK";
        }
        return count;
    }

private:
    static inline proof::SampleArchive* sample_ = nullptr;
};

TEST_F(ViewerReadOnly, StartOffscreenUntilTheDataIsRead) {
    std::vector<std::string> trace;
    proof::prove_read_only(sample(),
                           {.args = {"--gui"},
                            .set_env = {{"QT_QPA_PLATFORM", "offscreen"}},
                            .must_read = kLegacyFiles,
                            .stop_after = 60s,
                            .stop_when_read = kLegacyFiles},
                           &trace);
    // The window really started (no fall back to the console).
    EXPECT_GT(proof::count_calls(trace, "openat", "libqoffscreen"), 0u);
}

// Members whose CNP names them alone: typing one in the search leaves exactly that member.
std::vector<std::string> lone_cnps(const std::filesystem::path& sample, std::size_t wanted) {
    const LegacyDataset dataset = load_dataset(sample / "woc" / "2021" / "07", sample / "FIR");
    std::vector<std::string> found;
    for (const MemberRecord& m : dataset.members) {
        if (m.cnp.size() != 13) continue;
        const auto same = std::ranges::count_if(dataset.members, [&](const MemberRecord& o) { return o.cnp == m.cnp; });
        if (same == 1) found.push_back(m.cnp);
        if (found.size() == wanted) break;
    }
    return found;
}

// The modes as the menu's shortcuts choose them: no point on screen to keep in step with the layout.
struct ModeKey {
    const char* name;
    const char* keys;
};
constexpr ModeKey kMembers{"members", "ctrl+1"};
constexpr ModeKey kReceipts{"receipts", "ctrl+2"};
constexpr ModeKey kAccountSheets{"account-sheets", "ctrl+3"};
constexpr ModeKey kAccountsGuarantors{"accounts-guarantors", "ctrl+4"};
constexpr ModeKey kTemplates{"templates", "ctrl+5"};

TEST_F(ViewerReadOnly, OperatorSessionInARealWindow) {
    using namespace veltora::gui::qt::testing;
    testing::test_application();
    if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing: scripts/install-deps";
    const std::vector<std::string> cnps = lone_cnps(sample().root(), 2);
    ASSERT_EQ(cnps.size(), 2u);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    X11Operator at_window(runtime.path());
    ASSERT_TRUE(at_window.ready()) << "Xvfb did not start";

    // Ctrl+F focuses the mode's first input with its text selected, so typing replaces it.
    // Pictures of every step are kept in viewer-read-only/ in the test's working directory.
    auto keep = [](const QImage& picture, const char* name) {
        keep_picture(picture, QStringLiteral("viewer-read-only"), QString::fromUtf8(name));
    };
    auto search = [&](const std::string& text, const char* picture, const char* what) {
        EXPECT_TRUE(at_window.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}).has_value()) << what;
        keep(at_window.type(text, what), picture);
    };
    auto choose = [&](const ModeKey& mode) {
        keep(at_window.press(QString::fromUtf8(mode.keys), mode.name), mode.name);
    };
    // Ctrl+Shift+E, the file name typed into the save dialog, Enter; then the export's file is
    // waited for (its worker hashes ACTE.WOK through the legacy opener, then writes atomically).
    const std::filesystem::path exported = std::filesystem::path(to_utf8(runtime.path())) / "chitante.xlsx";
    bool export_written = false;
    auto export_table = [&] {
        ASSERT_TRUE(at_window.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+e")}).has_value());
        const auto dialog =
            at_window.xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("tabelul$")});
        ASSERT_TRUE(dialog.has_value()) << "the save dialog never showed";
        const QString id = dialog->split(QLatin1Char('\n')).front();
        ASSERT_TRUE(at_window.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}).has_value());
        ASSERT_TRUE(at_window.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}).has_value());
        ASSERT_TRUE(at_window
                        .xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                  to_qstring(exported.string())})
                        .has_value());
        ASSERT_TRUE(at_window.xdotool({QStringLiteral("key"), QStringLiteral("Return")}).has_value());
        QElapsedTimer clock;
        clock.start();
        while (!std::filesystem::exists(exported) && clock.elapsed() < kStartTimeout) QThread::msleep(50);
        export_written = std::filesystem::exists(exported);
        // Without a window manager the closed dialog hands the keyboard to no one: back to the window.
        EXPECT_TRUE(at_window.find_window()) << "the window was not found again after the export";
    };
    bool window_shown = false;
    auto operate = [&](pid_t traced) {
        window_shown = at_window.find_window();
        if (!window_shown) {
            ::kill(-traced, SIGTERM);
            return;
        }
        search(cnps[0], "member-1", "member search: one member left, its loans and card read");
        EXPECT_TRUE(at_window.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}).has_value());
        at_window.press(QStringLiteral("BackSpace"), "member search cleared: every member, the first selected");
        // Down onto the first member's row, Down again to the second: chosen as a click would.
        keep(at_window.step({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down")},
                            "the second member chosen from the keyboard"),
             "member-chosen");
        search(cnps[1], "member-2", "another member selected");
        choose(kReceipts);
        search("10", "receipt-search", "receipt search");
        export_table();
        choose(kAccountSheets);
        search("5311", "account-sheet-search", "account-sheet search in every archive");
        choose(kAccountsGuarantors);
        search("cas", "registry-filter", "registry filter");
        choose(kTemplates);
        choose(kMembers);
        at_window.ask_to_close();  // as the title bar's close button: the program ends by itself
    };

    std::vector<std::string> trace;
    const QProcessEnvironment shown_on = at_window.environment();
    proof::prove_read_only(sample(),
                           {.args = {},
                            .set_env = {{"QT_QPA_PLATFORM", "xcb"},
                                        {"DISPLAY", to_utf8(shown_on.value(QStringLiteral("DISPLAY")))},
                                        {"XDG_RUNTIME_DIR", to_utf8(runtime.path())}},
                            .must_read = kLegacyFiles,
                            .while_running = operate,
                            // Each step waits for the window to settle; a loaded machine may need minutes in all.
                            .timeout = 480s},
                           &trace);
    ASSERT_TRUE(window_shown) << "the viewer's window never showed";
    EXPECT_TRUE(export_written) << "the receipts export was not written";
    // Start-up opens each journal twice (first card, first sheet); the session's member
    // selections and account-sheet search open them again.
    const std::size_t journal_opens = proof::count_calls(trace, "openat", "ARHCONT.WOK");
    std::printf("[ trace    ] %zu journals opened %zu times, %zu traced calls\n", journal_files(), journal_opens,
                trace.size());
    EXPECT_GE(journal_opens, 4 * journal_files());
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
