// The real viewer on the generated small sample, driven from the keyboard alone: Ctrl+F, Down into
// the member list and along it, Up back into the search box, and Tab through the controls in
// reading order.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <fmt/format.h>
#include <sys/wait.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/button_list_view.hpp"
#include "gui/qt/element_host.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/views/view.hpp"
#include "qt_test_app.hpp"
#include "sample_window_support.hpp"

namespace veltora::gui::qt {
namespace {

using testing::SampleFolder;

class ViewerKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        testing::test_application();
        ASSERT_TRUE(sample_.ready());
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        ASSERT_GE(app_->dataset.members.size(), 5u);
        window_ = std::make_unique<ViewerWindow>(ViewerProgram{
            .update =
                [app = app_](const ViewerMessage& m) {
                    std::vector<OpenFolderDialog> dialogs;
                    if (auto dialog = update_now(*app, m)) dialogs.push_back(std::move(*dialog));
                    return dialogs;
                },
            .view = [app = app_] { return view(*app); },
        });
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    ElementButtonList* member_list() const { return window_->findChild<ElementButtonList*>(); }

    // The entry of the member list showing `card` ("#0007"); -1 when none does.
    int member_row(std::uint32_t card) const {
        const QString number = to_qstring(fmt::format("#{:04} ", card));
        const QAbstractItemModel* rows = member_list()->model();
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data().toString().startsWith(number)) return r;
        }
        return -1;
    }

    // The member list has the focus, on the entry showing `card`.
    bool focus_on_member(std::uint32_t card) const {
        return focused() == member_list() && member_list()->currentIndex().row() == member_row(card);
    }

    // What Tab should visit: every shown, usable control of the view, in reading order.
    std::vector<QWidget*> controls_in_reading_order() const {
        std::vector<QWidget*> controls;
        for (QWidget* w : window_->host().widgets_in_order()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window_.get()) && w->isEnabled()) {
                controls.push_back(w);
            }
        }
        return controls;
    }

    SampleFolder sample_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(ViewerKeyboard, DownFromTheSearchWalksTheMembersAndUpReturnsToTheSearch) {
    QTest::keySequence(window_.get(), QKeySequence::Find);
    auto* search = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(app_->member.selected, 0u);

    // Onto the first member, already chosen: its card stays, focus is on its row.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_TRUE(focus_on_member(filtered_member(*app_, 0).card_number));
    EXPECT_EQ(app_->member.selected, 0u);

    // Down again chooses the next member, as pressing its row would: its card is shown.
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(app_->member.selected, 2u);
    EXPECT_TRUE(focus_on_member(filtered_member(*app_, 2).card_number));
    EXPECT_TRUE(member_list()->currentIndex().data(ButtonListModel::PrimaryRole).toBool());
    EXPECT_EQ(app_->member.card.card_number, filtered_member(*app_, 2).card_number);

    QTest::keyClick(focused(), Qt::Key_Up);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(app_->member.selected, 0u);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), search);
    EXPECT_EQ(app_->member.selected, 0u);

    // After a search the first match is chosen; Down lands on it and the next Down moves on.
    const MemberRecord wanted = app_->dataset.members[3];
    testing::type_text(search, to_qstring(wanted.name.substr(0, 3)));
    ASSERT_GE(app_->member.filtered.size(), 1u);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_TRUE(focus_on_member(filtered_member(*app_, 0).card_number));
    EXPECT_EQ(app_->member.selected, 0u);
}

TEST_F(ViewerKeyboard, TabWalksTheControlsInReadingOrderInEveryMode) {
    for (ViewMode mode : {ViewMode::Members, ViewMode::Receipts, ViewMode::AccountSheets, ViewMode::AccountsGuarantors,
                          ViewMode::Templates}) {
        window_->dispatch(msg::ModeSelected{mode});
        QCoreApplication::processEvents();
        const std::vector<QWidget*> controls = controls_in_reading_order();
        ASSERT_GE(controls.size(), 8u) << static_cast<int>(mode);
        for (QWidget* control : controls) {  // scrolling areas are no stops of their own; tables are
            auto* area = qobject_cast<QAbstractScrollArea*>(control);
            EXPECT_TRUE(!area || qobject_cast<QAbstractItemView*>(control)) << control->metaObject()->className();
        }
        controls.front()->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < controls.size(); ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            ASSERT_EQ(focused(), controls[i]) << "mode " << static_cast<int>(mode) << ", stop " << i << " ("
                                              << focused()->metaObject()->className() << ")";
        }
        // Shift+Tab walks back the same way.
        for (std::size_t i = controls.size() - 1; i-- > 0;) {
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(focused(), controls[i]) << "mode " << static_cast<int>(mode) << ", back to " << i;
        }
    }
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
