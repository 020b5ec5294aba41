// The real binary in a real X window: an Xvfb server of its own, the generated small sample as
// working directory, xdotool typing and pressing keys as an operator would, the window's pixels
// read back after every step, and the window closed the way a window manager closes it
// (WM_DELETE_WINDOW). Also: without any display the same binary warns and runs the console report.
// Pictures of every mode are written to x11-session/ in the test's working directory.
#ifdef VELTORA_SAMPLE_TOOL
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "gui/qt/qt_text.hpp"
#include "parsers/dataset.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

constexpr int kStartTimeout = 60'000;  // milliseconds; generous, the machine may be busy
constexpr int kStepTimeout = 30'000;
constexpr int kSettleTime = 400;  // milliseconds without a change in the window's pixels
// Fewer differing pixels than this are no change: a text cursor blinking in a search box.
constexpr int kNoise = 64;

const QString kWindowTitle = QStringLiteral("Veltora - Legacy Master-Detail Financial Inspection");

// Whether two pictures of the window differ by more than a blinking text cursor.
bool differs(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return true;
    int pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(left, right, static_cast<std::size_t>(a.width()) * sizeof(QRgb)) == 0) continue;
        for (int x = 0; x < a.width(); ++x) {
            if (left[x] != right[x] && ++pixels > kNoise) return true;
        }
    }
    return false;
}

bool installed(const char* program) { return !QStandardPaths::findExecutable(QString::fromUtf8(program)).isEmpty(); }

// An X server for this test alone: Xvfb picks a free display itself (-displayfd) and is stopped
// whatever happens to the test.
class XServer {
public:
    XServer() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        server_.start();
        QElapsedTimer clock;
        clock.start();
        // The number arrives on one line once the server accepts connections.
        while (server_.state() != QProcess::NotRunning && !server_.canReadLine() && clock.elapsed() < kStartTimeout) {
            server_.waitForReadyRead(200);
        }
        const QString line = QString::fromUtf8(server_.readLine()).trimmed();
        bool number = false;
        line.toInt(&number);
        if (number) display_ = QStringLiteral(":") + line;
    }
    ~XServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(10'000)) {
            server_.kill();
            server_.waitForFinished(10'000);
        }
    }
    const QString& display() const { return display_; }  // empty when the server did not start

private:
    QProcess server_;
    QString display_;
};

// The small sample in a temporary folder.
class Sample {
public:
    Sample() {
        QProcess generator;
        generator.start(QString::fromUtf8(VELTORA_SAMPLE_TOOL),
                        {QStringLiteral("--size"), QStringLiteral("small"), QStringLiteral("--out"), dir_.path()});
        ready_ = dir_.isValid() && generator.waitForFinished(kStartTimeout) &&
                 generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0;
    }
    bool ready() const { return ready_; }
    QString path() const { return dir_.path(); }
    std::filesystem::path root() const { return std::filesystem::path(to_utf8(dir_.path())); }

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

// The process environment without any display or platform choice of the test run itself (ctest
// runs these tests with QT_QPA_PLATFORM=offscreen).
QProcessEnvironment bare_environment(const QString& runtime_dir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
        environment.remove(QString::fromUtf8(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir);
    return environment;
}

// A connection of our own to the server, to read the window's pixels and to close it.
class XClient {
public:
    explicit XClient(const QString& display) : connection_(xcb_connect(display.toUtf8().constData(), nullptr)) {}
    ~XClient() { xcb_disconnect(connection_); }
    bool ok() const { return xcb_connection_has_error(connection_) == 0; }

    QImage grab(xcb_window_t window) const {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
        if (!geometry) return {};
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                              geometry->height, ~0u),
                                nullptr),
            &std::free);
        if (!image || image->depth != 24) return {};
        // 24-bit depth arrives as 32-bit pixels, blue first: what QImage calls RGB32.
        return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height, QImage::Format_RGB32).copy();
    }

    // What a window manager sends when the operator presses the title bar's close button.
    void ask_to_close(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) const {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection_,
                                  xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_connection_t* connection_;
};

class X11Session : public ::testing::Test {
protected:
    void SetUp() override {
        testing::test_application();
        if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing: scripts/install-deps";
        ASSERT_TRUE(sample_.ready());
        ASSERT_TRUE(runtime_.isValid());
    }

    void TearDown() override {
        if (viewer_.state() != QProcess::NotRunning) {
            viewer_.kill();
            viewer_.waitForFinished(10'000);
        }
    }

    // Runs xdotool on the test's display; its standard output, or nothing when it failed.
    std::optional<QString> xdotool(const QStringList& arguments, int timeout = kStepTimeout) {
        QProcess tool;
        QProcessEnvironment environment = bare_environment(runtime_.path());
        environment.insert(QStringLiteral("DISPLAY"), server_->display());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(timeout)) {
            tool.kill();
            tool.waitForFinished();
            return std::nullopt;
        }
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // The window's pixels once they have stopped changing; with `changed_from`, only once they
    // differ from it. A null image when that does not happen in time.
    QImage settled(const QImage& changed_from = {}) {
        QElapsedTimer clock;
        clock.start();
        QImage last = client_->grab(window_);
        QElapsedTimer still;
        still.start();
        while (clock.elapsed() < kStepTimeout) {
            QThread::msleep(50);
            const QImage now = client_->grab(window_);
            if (differs(now, last)) {
                last = now;
                still.restart();
                continue;
            }
            if (still.elapsed() >= kSettleTime && (changed_from.isNull() || differs(last, changed_from))) return last;
        }
        return {};
    }

    // Sends keys (xdotool arguments) and waits for the window to show their effect.
    QImage step(const QStringList& keys, const char* what) {
        const QImage before = settled();
        EXPECT_FALSE(before.isNull()) << "window never settled before: " << what;
        EXPECT_TRUE(xdotool(keys).has_value()) << "xdotool failed: " << what;
        const QImage after = settled(before);
        EXPECT_FALSE(after.isNull()) << "no visible effect of: " << what;
        EXPECT_EQ(viewer_.state(), QProcess::Running) << what;
        return after;
    }

    void keep(const QImage& picture, const QString& name) {
        QDir().mkpath(QStringLiteral("x11-session"));
        const QString file = QStringLiteral("x11-session/%1.png").arg(name);
        if (picture.save(file)) std::printf("[ picture  ] %s\n", to_utf8(QDir::current().absoluteFilePath(file)).c_str());
    }

    Sample sample_;
    QTemporaryDir runtime_;  // XDG_RUNTIME_DIR of the programs started here
    std::unique_ptr<XServer> server_;
    std::unique_ptr<XClient> client_;
    QProcess viewer_;
    xcb_window_t window_ = 0;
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

TEST_F(X11Session, OperatorSearchesVisitsEveryModeAndTabAndClosesTheWindow) {
    const std::optional<std::string> cnp = lone_cnp(sample_.root());
    ASSERT_TRUE(cnp.has_value());
    server_ = std::make_unique<XServer>();
    ASSERT_FALSE(server_->display().isEmpty()) << "Xvfb did not start";
    client_ = std::make_unique<XClient>(server_->display());
    ASSERT_TRUE(client_->ok());

    QProcessEnvironment environment = bare_environment(runtime_.path());
    environment.insert(QStringLiteral("DISPLAY"), server_->display());
    viewer_.setProcessEnvironment(environment);
    viewer_.setWorkingDirectory(sample_.path());
    viewer_.start(QString::fromUtf8(VELTORA_BINARY), {});
    ASSERT_TRUE(viewer_.waitForStarted(kStartTimeout));
    viewer_.closeWriteChannel();  // a console fallback would find its input at an end, not wait

    const std::optional<QString> found = xdotool(
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QStringLiteral("^") + kWindowTitle + QStringLiteral("$")},
        kStartTimeout);
    ASSERT_TRUE(found.has_value()) << "no window; viewer said: " << viewer_.readAllStandardError().toStdString();
    window_ = static_cast<xcb_window_t>(found->split(QLatin1Char('\n')).front().toULong());
    ASSERT_NE(window_, 0u);
    const QImage first = settled();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(1024, 768));  // inside the frame, as the window asks
    const QString id = QString::number(window_);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("512"),
                         QStringLiteral("384")})
                    .has_value());
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}).has_value());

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
    for (const char* tab : {"fund-deposits", "aids-received", "cash-flows", "member-receipts", "loans-guarantors",
                            "ledger-journal"}) {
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
    client_->ask_to_close(window_);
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
    viewer.start(QString::fromUtf8(VELTORA_BINARY), {QStringLiteral("--gui"), QStringLiteral("--search"),
                                                     QStringLiteral("POPESCU")});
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
