// The real binary as a screen reader reads it: an Xvfb server and a D-Bus session of their own,
// the accessibility bus (AT-SPI), and tests/qt/read_accessible_tree.py walking the accessible tree
// of the window on the small sample: the member search box by its name, a member list item by its
// text, a summary figure, the checked mode tab, a mode tab not chosen with the same role and, after
// pressing a detail tab through AT-SPI, the tab's table by its caption and one of its cells.
#ifdef VELTORA_SAMPLE_TOOL
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "gui/qt/qt_text.hpp"
#include "parsers/dataset.hpp"
#include "qt_test_app.hpp"
#include "x11_driver.hpp"

namespace veltora::gui::qt {
namespace {

using namespace veltora::gui::qt::testing;

constexpr int kSkip = 77;  // the script's status when the bus cannot be reached

TEST(Accessibility, ScreenReaderFindsSearchBoxListItemFigureCheckedTabAndTableCell) {
    test_application();
    if (!installed("Xvfb") || !installed("dbus-run-session") || !installed("/usr/bin/python3")) {
        GTEST_SKIP() << "Xvfb, dbus-run-session or python3 missing: scripts/install-deps";
    }
    Sample sample;
    ASSERT_TRUE(sample.ready());
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";

    const LegacyDataset dataset = load_dataset(sample.root() / "woc" / "2021" / "07", sample.root() / "FIR");
    ASSERT_FALSE(dataset.members.empty());
    const MemberRecord& first = dataset.members.front();

    QProcessEnvironment environment = bare_environment(runtime.path());
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(QStringLiteral("dbus-run-session"),
                 {QStringLiteral("--"), QStringLiteral("/usr/bin/python3"),
                  QString::fromUtf8(VELTORA_SOURCE_DIR "/tests/qt/read_accessible_tree.py"),
                  QString::fromUtf8(VELTORA_BINARY), sample.path(),
                  QStringLiteral("Căutare nume, fișă, CNP, contract..."),
                  to_qstring(fmt::format("#{:04} {}", first.card_number, first.name)),
                  QStringLiteral("\\d+\\.\\d\\d"),  // an amount cell of the deposits table
                  to_qstring(first.fund_balance.to_string() + " RON"), QStringLiteral("Depuneri la Fond"),
                  QStringLiteral("Depuneri la fondul social"), QStringLiteral("Trasabilitate Chitanțe Globale")});
    ASSERT_TRUE(reader.waitForStarted(kStartTimeout));
    ASSERT_TRUE(reader.waitForFinished(180'000)) << "the reader did not finish";
    const std::string output = to_utf8(QString::fromUtf8(reader.readAll()));
    if (reader.exitCode() == kSkip) GTEST_SKIP() << output;
    for (const char* what : {"found search box", "found member item", "found summary figure", "found table cell",
                             "found checked mode tab", "found named table", "found unchecked mode tab"}) {
        EXPECT_NE(output.find(what), std::string::npos) << what << "\n" << output;
    }
    EXPECT_EQ(reader.exitCode(), 0) << output;
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
