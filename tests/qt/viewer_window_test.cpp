// The window around the reconciler: title and size, the message loop, the folder dialogs and the
// event loop that can run more than once per process.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/qt/element_host.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/viewer_application.hpp"
#include "gui/qt/viewer_window.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

// A small state with a counter, a text field and the two folder buttons.
struct FakeState {
    // Goes up once per message and is printed by the view, so a label with an old count shows that
    // a redraw was missed.
    int applied = 0;
    std::string woc;
    std::vector<ViewerMessage> received;
};

// Both callbacks hold the same shared state: update writes it, view builds the next picture from
// it, and a test that keeps its own pointer can read it while the window lives. `start` is the
// folder handed to each dialog request.
ViewerProgram fake_program(std::shared_ptr<FakeState> state, std::optional<std::filesystem::path> start = {}) {
    return {
        .update = [state, start](const ViewerMessage& m) -> std::vector<OpenFolderDialog> {
            // Recorded before any case is looked at, so `received.back()` is the latest message
            // even when it changes nothing, as with a cancelled dialog.
            state->received.push_back(m);
            ++state->applied;
            if (auto* edited = std::get_if<msg::WocPathEdited>(&m)) state->woc = edited->text;
            // A cancelled dialog answers with no path; the text already in the field then stays as
            // it was.
            if (auto* picked = std::get_if<msg::WocFolderPicked>(&m); picked && picked->path)
                state->woc = picked->path->string();
            if (std::holds_alternative<msg::BrowseWoc>(m)) {
                // The dialog is only described here. Opening it and sending the answer back as a
                // message is left to the window, which is what the folder tests exercise.
                return {OpenFolderDialog{PathTarget::Woc, "Selectează Directorul WOC (Arhive Binare RazaDezi)", start}};
            }
            return {};
        },
        .view =
            [state] {
                TextInput field;
                field.placeholder = "ex: woc/2021/07";
                field.value = state->woc;
                field.on_edit = [](std::string t) { return ViewerMessage(msg::WocPathEdited{std::move(t)}); };
                Column c;
                c.children.push_back(text("Aplicate: " + std::to_string(state->applied), 12));
                c.children.push_back(Element(std::move(field)));
                c.children.push_back(button("Selectare Folder", 12, Look::Primary, msg::BrowseWoc{}, {8, 12}));
                return Element(std::move(c));
            },
    };
}

// Matches by prefix and returns nullptr when no label fits, so callers assert on the result before
// relying on it.
QLabel* label_starting_with(QWidget& root, const QString& prefix) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text().startsWith(prefix)) return label;
    }
    return nullptr;
}

class ViewerWindowTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is built, so this runs ahead of every
    // test body.
    void SetUp() override { testing::test_application(); }
};

TEST_F(ViewerWindowTest, HasTheFixedTitleAndSize) {
    ViewerWindow window(fake_program(std::make_shared<FakeState>()));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Veltora - Legacy Master-Detail Financial Inspection"));
    EXPECT_EQ(window.size(), QSize(1024, 768));
}

TEST_F(ViewerWindowTest, EveryMessageIsAppliedAndTheViewRedrawn) {
    auto state = std::make_shared<FakeState>();
    ViewerWindow window(fake_program(state));
    window.show();
    auto* edit = window.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Sends three separate key presses, each an edit of its own: "w", "wo", "woc". The count
    // therefore ends at 3, and the text is complete only if the redraws in between leave the field
    // usable.
    QTest::keyClicks(edit, QStringLiteral("woc"));
    EXPECT_EQ(state->woc, "woc");
    EXPECT_EQ(state->applied, 3);
    ASSERT_NE(label_starting_with(window, QStringLiteral("Aplicate: 3")), nullptr);
}

TEST_F(ViewerWindowTest, CtrlFFocusesTheFirstInput) {
    auto state = std::make_shared<FakeState>();
    ViewerWindow window(fake_program(state));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus on the button first, so the check below passes only if the shortcut really
    // moves it to the field.
    window.findChild<QPushButton*>()->setFocus();
    QTest::keySequence(&window, QKeySequence::Find);
    EXPECT_EQ(QApplication::focusWidget(), window.findChild<QLineEdit*>());
}

TEST_F(ViewerWindowTest, FolderDialogAnswersAsAMessageWithoutBlocking) {
    QTemporaryDir start;
    QTemporaryDir chosen;
    ASSERT_TRUE(start.isValid() && chosen.isValid());
    auto state = std::make_shared<FakeState>();
    ViewerWindow window(fake_program(state, std::filesystem::path(to_utf8(start.path()))));
    window.show();

    // Cancelled: the answer is a WocFolderPicked with no path.
    QTest::mouseClick(window.findChild<QPushButton*>(), Qt::LeftButton);
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);  // open() returned: the loop is ours again
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Selectează Directorul WOC (Arhive Binare RazaDezi)"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(start.path()).absolutePath());
    // The answer is expected before reject() returns: the next line reads the last message without
    // running the event loop.
    dialog->reject();
    EXPECT_EQ(state->received.back(), ViewerMessage(msg::WocFolderPicked{std::nullopt}));
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
    // hand. Without this the old dialog could still be a child of the window, and the search after
    // the second click might return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<QFileDialog*>(), nullptr);

    // Accepted: the chosen folder comes back and the view shows it.
    QTest::mouseClick(window.findChild<QPushButton*>(), Qt::LeftButton);
    dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(chosen.path());
    // accept() is protected in QFileDialog but public in QDialog. The cast gets past the access
    // check, and the virtual call still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    const std::string expected = QFile::encodeName(chosen.path()).toStdString();
    EXPECT_EQ(state->received.back(), ViewerMessage(msg::WocFolderPicked{std::filesystem::path(expected)}));
    // Covers the whole round trip: the dialog's message sets `woc`, and the redraw puts that text
    // into the field.
    EXPECT_EQ(to_utf8(window.findChild<QLineEdit*>()->text()), expected);
}

// The field's path is only a start the host tries: one that does not exist opens the dialog where
// it opens without a start.
TEST_F(ViewerWindowTest, FolderDialogStartsWhereItWouldWithoutAStartThatDoesNotExist) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // Opens a fresh window with the given start, presses the button and returns the folder the
    // dialog shows. A lambda with a return value cannot use ASSERT, so a dialog that never appears
    // comes back as the text "no dialog".
    auto directory_opened = [](std::optional<std::filesystem::path> start) {
        ViewerWindow window(fake_program(std::make_shared<FakeState>(), std::move(start)));
        window.show();
        QTest::mouseClick(window.findChild<QPushButton*>(), Qt::LeftButton);
        auto* dialog = window.findChild<QFileDialog*>();
        if (!dialog) return QStringLiteral("no dialog");
        const QString opened = dialog->directory().absolutePath();
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return opened;
    };
    const std::filesystem::path missing = std::filesystem::path(to_utf8(parent.path())) / "missing";
    // The default folder depends on the machine, so the two results are compared with each other
    // instead of with a fixed path.
    EXPECT_EQ(directory_opened(missing), directory_opened(std::nullopt));
    // An existing folder must be used as the start. This also fails on "no dialog", which the
    // comparison above would accept if both sides returned it.
    EXPECT_EQ(directory_opened(std::filesystem::path(to_utf8(parent.path()))), QDir(parent.path()).absolutePath());
}

TEST_F(ViewerWindowTest, EventLoopRunsAgainForASecondWindow) {
    for (int run = 0; run < 2; ++run) {
        auto state = std::make_shared<FakeState>();
        // Queued before run_window, but it fires only once an event loop is running. It then
        // closes the visible viewer window, which lets the loop end; without it the test would
        // wait for an operator.
        QTimer::singleShot(0, [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<ViewerWindow*>(window) && window->isVisible()) window->close();
            }
        });
        // The second pass starts the loop again in the same process with a new state and window,
        // and must succeed like the first.
        const auto result = run_window([state] { return fake_program(state); });
        EXPECT_TRUE(result.has_value()) << "run " << run;
    }
}

}  // namespace
}  // namespace veltora::gui::qt
