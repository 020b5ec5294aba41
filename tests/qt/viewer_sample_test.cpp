// The real viewer (start-up, update, views) in the Qt window on the generated small sample:
// what an operator does first, driven through the widgets and read back from the screen.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fmt/format.h>
#include <sys/wait.h>
#include <cstdlib>
#include <memory>
#include <string>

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

using testing::button_with;
using testing::SampleFolder;
using testing::shows_text;
using testing::visible_table;

TEST(ViewerOnSample, SearchSelectTabsModesAndPathPanelThroughTheWidgets) {
    testing::test_application();
    SampleFolder sample;
    ASSERT_TRUE(sample.ready());
    auto app = std::make_shared<ViewerApp>(start_viewer_app());
    ASSERT_GE(app->dataset.members.size(), 3u);
    ViewerWindow window(ViewerProgram{
        .update =
            [app](const ViewerMessage& m) {
                std::vector<OpenFolderDialog> dialogs;
                if (auto dialog = update_now(*app, m)) dialogs.push_back(std::move(*dialog));
                return dialogs;
            },
        .view = [app] { return view(*app); },
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.size(), QSize(1024, 768));
    EXPECT_TRUE(shows_text(window, to_qstring("Total: " + std::to_string(app->dataset.members.size()))));
    EXPECT_TRUE(shows_text(window, to_qstring(app->dataset.members[0].name)));  // the first member's card

    // Ctrl+F reaches the member search; typing filters and re-renders on every character.
    QTest::keySequence(&window, QKeySequence::Find);
    auto* search = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(search, nullptr);
    const MemberRecord wanted = app->dataset.members[1];
    testing::type_text(search, to_qstring(wanted.name));
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), search);
    EXPECT_EQ(search->cursorPosition(), search->text().size());
    EXPECT_EQ(app->member.search, wanted.name);
    ASSERT_FALSE(app->member.filtered.empty());
    EXPECT_TRUE(shows_text(window, to_qstring("Filtrați: " + std::to_string(app->member.filtered.size()))));
    EXPECT_TRUE(shows_text(window, to_qstring(filtered_member(*app, 0).name)));

    // Clearing the search brings every member back; pressing the third row selects it.
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(app->member.filtered.size(), app->dataset.members.size());
    const MemberRecord third = filtered_member(*app, 2);
    auto* members = window.findChild<ElementButtonList*>();
    ASSERT_NE(members, nullptr);
    const QModelIndex row = members->model()->index(2, 0);
    ASSERT_TRUE(row.data().toString().startsWith(to_qstring(fmt::format("#{:04} ", third.card_number))));
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, members->visualRect(row).center());
    EXPECT_EQ(app->member.selected, 2u);
    EXPECT_TRUE(row.data(ButtonListModel::PrimaryRole).toBool());  // the selected row has the primary look
    EXPECT_TRUE(shows_text(window, to_qstring(third.name)));

    // A detail tab with a table: one table view holding every entry of the card.
    QPushButton* deposits = button_with(window, QStringLiteral("Depuneri la Fond"));
    ASSERT_NE(deposits, nullptr);
    QTest::mouseClick(deposits, Qt::LeftButton);
    EXPECT_EQ(app->detail_tab, DetailTab::FundDeposits);
    QTableView* table = visible_table(window);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), static_cast<int>(app->member.card.fund_deposits.size()));

    // Another mode, then the path panel, which validates the sample's paths.
    QPushButton* receipts = button_with(window, QStringLiteral("Trasabilitate Chitanțe Globale"));
    ASSERT_NE(receipts, nullptr);
    QTest::mouseClick(receipts, Qt::LeftButton);
    EXPECT_EQ(app->mode, ViewMode::Receipts);
    ASSERT_NE(button_with(window, QStringLiteral("▶ Trasabilitate Chitanțe Globale")), nullptr);
    table = visible_table(window);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), static_cast<int>(std::min<std::size_t>(150, app->receipts.results.size())));

    QPushButton* paths = button_with(window, QStringLiteral("⚙ Căi config.ini"));
    ASSERT_NE(paths, nullptr);
    QTest::mouseClick(paths, Qt::LeftButton);
    EXPECT_TRUE(app->paths.panel_open);
    EXPECT_TRUE(shows_text(window, QStringLiteral("✓ Cale WOC validă: fișierul BAZA.WOK a fost identificat pe disc")));
    QPushButton* close = button_with(window, QStringLiteral("Anulează"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(app->paths.panel_open);
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
