#pragma once
// One QApplication for the whole test binary, on the offscreen platform unless told otherwise.
#include <QApplication>
#include <QTest>
#include <QtGlobal>

namespace veltora::gui::qt::testing {

inline QtMessageHandler previous_message_handler = nullptr;

inline void quiet_offscreen_notes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform notes every window it cannot resize; nothing a test can act on.
    if (message.contains(QStringLiteral("propagateSizeHints"))) return;
    if (previous_message_handler) previous_message_handler(type, context, message);
}

inline QApplication& test_application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        previous_message_handler = qInstallMessageHandler(quiet_offscreen_notes);
        static int argc = 1;
        static char name[] = "qt_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // lives until the process ends
    }();
    return *app;
}

// One key press and release that types c, as a keyboard would; QTest::keyClicks takes only ASCII.
inline void type_character(QWidget* widget, QChar c) {
    if (c.unicode() < 0x80) {
        QTest::keyClicks(widget, QString(c));
    } else {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void type_text(QWidget* widget, const QString& text) {
    for (QChar c : text) type_character(widget, c);
}

}  // namespace veltora::gui::qt::testing
