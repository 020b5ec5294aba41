#pragma once
// An operator at a real X display, for end-to-end runs of the real binary: an Xvfb server of the
// test's own, xdotool typing, pressing and clicking, the window's pixels read back to wait for the
// effect of every step, and the window closed the way a window manager closes it
// (WM_DELETE_WINDOW). The viewer process itself is started by the test (directly or traced).
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt::testing {

inline constexpr int kStartTimeout = 60'000;  // milliseconds; generous, the machine may be busy
inline constexpr int kStepTimeout = 30'000;
inline constexpr int kSettleTime = 400;  // milliseconds without a change in the window's pixels
// Fewer differing pixels than this are no change: a text cursor blinking in a search box.
inline constexpr int kNoise = 64;

inline const QString kWindowTitle = QStringLiteral("Veltora - Legacy Master-Detail Financial Inspection");

// Whether two pictures of the window differ by more than a blinking text cursor.
inline bool differs(const QImage& a, const QImage& b) {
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

inline bool installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromUtf8(program)).isEmpty();
}

// An X server for this test alone: Xvfb picks a free display itself (-displayfd) and is stopped
// whatever happens to the test.
class XServer {
public:
    // `screen`: width x height x depth of the one screen.
    explicit XServer(const QString& screen = QStringLiteral("1280x1024x24")) {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-noreset")});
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
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const QString& display() const { return display_; }  // empty when the server did not start

private:
    QProcess server_;
    QString display_;
};

#ifdef VELTORA_SAMPLE_TOOL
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
#endif

// The process environment without any display or platform choice of the test run itself (ctest
// runs these tests with QT_QPA_PLATFORM=offscreen).
inline QProcessEnvironment bare_environment(const QString& runtime_dir) {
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
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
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

// The operator: a server, a connection to it, and the viewer's window once it is shown.
class X11Operator {
public:
    explicit X11Operator(const QString& runtime_dir, const QString& screen = QStringLiteral("1280x1024x24"))
        : runtime_dir_(runtime_dir) {
        server_ = std::make_unique<XServer>(screen);
        if (!server_->display().isEmpty()) client_ = std::make_unique<XClient>(server_->display());
    }
    bool ready() const { return client_ && client_->ok(); }
    const QString& display() const { return server_->display(); }

    // For the viewer and the tools: no display but ours, no platform choice.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = bare_environment(runtime_dir_);
        environment.insert(QStringLiteral("DISPLAY"), server_->display());
        return environment;
    }

    // Runs xdotool on the display; its standard output, or nothing when it failed.
    std::optional<QString> xdotool(const QStringList& arguments, int timeout = kStepTimeout) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(timeout)) {
            tool.kill();
            tool.waitForFinished();
            return std::nullopt;
        }
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // Waits for the viewer's window, then points at it and gives it the keyboard. False when no
    // window showed up in time.
    bool find_window() {
        const std::optional<QString> found =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^") + kWindowTitle + QStringLiteral("$")},
                    kStartTimeout);
        if (!found) return false;
        window_ = static_cast<xcb_window_t>(found->split(QLatin1Char('\n')).front().toULong());
        if (window_ == 0 || settled().isNull()) return false;
        const QString id = QString::number(window_);
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("512"),
                        QStringLiteral("384")})
                   .has_value() &&
               xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}).has_value();
    }

    // The window's pixels once they have stopped changing; with `changed_from`, only once they
    // differ from it. A null image when that does not happen in time.
    QImage settled(const QImage& changed_from = {}) const {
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

    // Runs xdotool (keys to type or press) and waits for the window to show the effect.
    QImage step(const QStringList& arguments, const char* what) const {
        const QImage before = settled();
        EXPECT_FALSE(before.isNull()) << "window never settled before: " << what;
        EXPECT_TRUE(xdotool(arguments).has_value()) << "xdotool failed: " << what;
        const QImage after = settled(before);
        EXPECT_FALSE(after.isNull()) << "no visible effect of: " << what;
        return after;
    }
    QImage press(const QString& keys, const char* what) const { return step({QStringLiteral("key"), keys}, what); }
    QImage type(const std::string& text, const char* what) const {
        return step({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), to_qstring(text)}, what);
    }
    // A left click at a point of the window (pixels from its top-left corner).
    QImage click(int x, int y, const char* what) const {
        return step({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                     QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")},
                    what);
    }

    void ask_to_close() const { client_->ask_to_close(window_); }
    // The window's size as the server has it; empty before find_window.
    QSize window_size() const { return client_->grab(window_).size(); }
    xcb_window_t window() const { return window_; }

private:
    QString runtime_dir_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<XClient> client_;
    xcb_window_t window_ = 0;
};

// Keeps a picture in <working directory>/<folder>/<name>.png and says where.
inline void keep_picture(const QImage& picture, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    if (picture.save(file)) std::printf("[ picture  ] %s\n", to_utf8(QDir::current().absoluteFilePath(file)).c_str());
}

}  // namespace veltora::gui::qt::testing
