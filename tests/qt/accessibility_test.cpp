// The real binary as a screen reader reads it: an Xvfb server and a D-Bus session of their own,
// the accessibility bus (AT-SPI), and tests/qt/read_accessible_tree.py walking the accessible tree
// of the window on the small sample: the member search box by its name, a member list item by its
// text, a summary figure, the checked mode tab, a mode tab not chosen with the same role and, after
// pressing a detail tab through AT-SPI, the tab's table by its caption and one of its cells.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

#include <fmt/format.h>

#include "gui/qt/qt_text.hpp"
#include "parsers/dataset.hpp"
#include "qt_test_app.hpp"
#include "x11_driver.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::qt::testing;

constexpr int kSkip = 77;  // the script's status when the bus cannot be reached

// Runs the reader on the viewer started in `workdir` with `arguments`; its output and status, or a
// skip (status kSkip) when the bus cannot be reached.
struct ReaderRun {
    std::string output;
    int status = -1;
};

ReaderRun read_tree(const Sample& sample, const QString& workdir, const QStringList& arguments) {
    const LegacyDataset dataset = load_dataset(sample.root() / "woc" / "2021" / "07", sample.root() / "FIR");
    EXPECT_FALSE(dataset.members.empty());
    if (dataset.members.empty()) return {};
    const MemberRecord& first = dataset.members.front();
    QTemporaryDir runtime;
    XServer server;
    EXPECT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    if (!runtime.isValid() || server.display().isEmpty()) return {};

    QProcessEnvironment environment = bare_environment(runtime.path());
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::MergedChannels);
    QStringList script{QStringLiteral("--"),
                       QStringLiteral("/usr/bin/python3"),
                       QString::fromUtf8(VELTORA_SOURCE_DIR "/tests/qt/read_accessible_tree.py"),
                       QString::fromUtf8(VELTORA_BINARY),
                       workdir,
                       QStringLiteral("Căutare nume, fișă, CNP, contract..."),
                       to_qstring(fmt::format("#{:04} {}", first.card_number, first.name)),
                       QStringLiteral("\\d+\\.\\d\\d"),  // an amount cell of the deposits table
                       to_qstring(first.fund_balance.to_string() + " RON"),
                       QStringLiteral("Depuneri la Fond"),
                       QStringLiteral("Depuneri la fondul social"),
                       QStringLiteral("Trasabilitate Chitanțe Globale")};
    script << arguments;
    reader.start(QStringLiteral("dbus-run-session"), script);
    EXPECT_TRUE(reader.waitForStarted(kStartTimeout));
    EXPECT_TRUE(reader.waitForFinished(180'000)) << "the reader did not finish";
    return {to_utf8(QString::fromUtf8(reader.readAll())), reader.exitCode()};
}

void expect_everything_found(const ReaderRun& run) {
    for (const char* what : {"found search box", "found member item", "found summary figure", "found table cell",
                             "found checked mode tab", "found named table", "found unchecked mode tab"}) {
        EXPECT_NE(run.output.find(what), std::string::npos) << what << "\n" << run.output;
    }
    EXPECT_EQ(run.status, 0) << run.output;
}

bool tools_missing() { return !installed("Xvfb") || !installed("dbus-run-session") || !installed("/usr/bin/python3"); }

TEST(Accessibility, ScreenReaderFindsSearchBoxListItemFigureCheckedTabAndTableCell) {
    test_application();
    if (tools_missing()) GTEST_SKIP() << "Xvfb, dbus-run-session or python3 missing: scripts/install-deps";
    Sample sample;
    ASSERT_TRUE(sample.ready());
    const ReaderRun run = read_tree(sample, sample.path(), {});
    if (run.status == kSkip) GTEST_SKIP() << run.output;
    expect_everything_found(run);
}

// Started elsewhere with --dir and --fir, the window shows that archive as the console would read
// it, not the first-run panel on folders it cannot find.
TEST(Accessibility, WindowStartedWithDirAndFirShowsThatArchive) {
    test_application();
    if (tools_missing()) GTEST_SKIP() << "Xvfb, dbus-run-session or python3 missing: scripts/install-deps";
    Sample sample;
    ASSERT_TRUE(sample.ready());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const ReaderRun run = read_tree(sample, elsewhere.path(),
                                    {QStringLiteral("--dir"), sample.path() + QStringLiteral("/woc/2021/07"),
                                     QStringLiteral("--fir"), sample.path() + QStringLiteral("/FIR")});
    if (run.status == kSkip) GTEST_SKIP() << run.output;
    expect_everything_found(run);
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
