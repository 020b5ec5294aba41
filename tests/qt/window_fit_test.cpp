// The real viewer on the generated small sample at the two screen sizes an office has, 1024×768 and
// 1366×768: in every mode and every member tab, every visible widget lies inside the window, no
// caption is shortened and nothing scrolls sideways.
#ifdef VELTORA_SAMPLE_TOOL
#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTest>

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/element_widgets.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/views/menu_view.hpp"
#include "gui/views/view.hpp"
#include "qt_test_app.hpp"
#include "sample_window_support.hpp"
#include "synchronous_program.hpp"

namespace veltora::gui::qt {
namespace {

using testing::SampleFolder;

// A widget inside a vertically scrolled area may lie below the window (it is scrolled to); none
// may lie past the window's left or right edge, and none outside a scrolled area past its bottom.
std::vector<std::string> misplaced(ViewerWindow& window) {
    // Collects every fault as text instead of stopping at the first, so one run lists all that is
    // wrong in a view. An empty result means the view fits.
    std::vector<std::string> found;
    const QRect inside = window.rect();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Skips what the operator cannot see in this window: hidden widgets, including those on a
        // hidden page, separate windows with their own position, and widgets without an area.
        if (!widget->isVisibleTo(&window) || widget->isWindow() || widget->size().isEmpty()) continue;
        const QRect where(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        bool scrolled = false;
        for (QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget()) {
            // The walk starts at the parent, so a scroll area does not excuse itself. An area that
            // is a direct child of the window does not count either: what it holds must still end
            // above the window's bottom edge.
            if (qobject_cast<QAbstractScrollArea*>(up) && up->parentWidget() != &window) scrolled = true;
        }
        // QRect::right() is left + width - 1. In a window 1024 wide the last column is 1023: a
        // widget at x = 1000 fits with width 24 (right = 1023) and is reported with width 25
        // (right = 1024).
        const bool sideways_out = where.left() < inside.left() || where.right() > inside.right();
        const bool below = !scrolled && where.bottom() > inside.bottom();
        if (sideways_out || below) {
            QString caption;
            if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
            if (auto* button = qobject_cast<QPushButton*>(widget)) caption = button->text();
            found.push_back(fmt::format("{} '{}' at {},{} {}x{}", widget->metaObject()->className(),
                                        to_utf8(caption.left(40)), where.x(), where.y(), where.width(),
                                        where.height()));
        }
    }
    for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Horizontal && bar->isVisibleTo(&window)) {
            // Qt puts a scroll bar in a small container inside its scroll area, so the class worth
            // naming is two parents up.
            found.push_back(fmt::format("horizontal scroll bar of {}",
                                        bar->parentWidget() && bar->parentWidget()->parentWidget()
                                            ? bar->parentWidget()->parentWidget()->metaObject()->className()
                                            : "?"));
        }
    }
    for (auto* label : window.findChildren<ElementLabel*>()) {
        if (label->isVisibleTo(&window) && label->elided()) found.push_back("shortened: " + to_utf8(label->text()));
    }
    for (auto* button : window.findChildren<ElementButton*>()) {
        if (button->isVisibleTo(&window) && button->elided()) found.push_back("shortened: " + to_utf8(button->text()));
    }
    // A date cut short ("11.07.20…") reads as another date: every date in sight fits its column.
    for (auto* table : window.findChildren<ElementTableView*>()) {
        if (!table->isVisibleTo(&window)) continue;
        // Column descriptions and model columns share one index, so `c` serves for the kind, the
        // cell and the width on screen.
        const std::vector<TableColumn>& columns = table->table_model().columns();
        const QAbstractItemModel& model = *table->model();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (columns[static_cast<std::size_t>(c)].kind != ColumnKind::Date) continue;
            // Looks at the first 30 rows at most; a shorter table is read to its end, and an empty
            // one adds nothing.
            for (int r = 0; r < std::min(model.rowCount(), 30); ++r) {
                const QModelIndex cell = model.index(r, c);
                const QVariant font = model.data(cell, Qt::FontRole);
                // Measures with the cell's own font when the model supplies one, since a bold date
                // is wider than the same date in the table's font.
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                const QString text = model.data(cell).toString();
                // Eight pixels are added to the text for the cell's margins: a date 70 px wide
                // passes in a column of 78 and is reported in one of 77.
                if (metrics.horizontalAdvance(text) + 8 > table->columnWidth(c)) {
                    found.push_back(fmt::format("date cut: {} in {} px", to_utf8(text), table->columnWidth(c)));
                }
            }
        }
    }
    return found;
}

TEST(WindowFit, EveryModeAndMemberTabFitsBothOfficeScreens) {
    testing::test_application();
    SampleFolder sample;
    ASSERT_TRUE(sample.ready());
    const std::vector<std::pair<ViewMode, const char*>> modes = {{ViewMode::Receipts, "receipts"},
                                                                 {ViewMode::AccountSheets, "account sheets"},
                                                                 {ViewMode::AccountsGuarantors, "registry"},
                                                                 {ViewMode::Templates, "templates"}};
    const std::vector<DetailTab> tabs = {DetailTab::Summary,      DetailTab::FundDeposits,   DetailTab::AidsReceived,
                                         DetailTab::CashFlows,    DetailTab::MemberReceipts, DetailTab::LoansGuarantors,
                                         DetailTab::LedgerJournal};
    // Each size gets a new app and window, so the mode, tab and member chosen at the first size do
    // not carry over to the second.
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        auto app = std::make_shared<ViewerApp>(start_viewer_app());
        ViewerWindow window(testing::synchronous_program(app));
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto check = [&](const std::string& where) {
            // Lets pending layout and resize events run first; otherwise the positions measured
            // could belong to the previous view.
            QApplication::processEvents();
            // A view whose minimum size is too large could push the window wider, and everything
            // would then seem to fit. ASSERT leaves only this lambda, so the remaining views are
            // still checked.
            ASSERT_EQ(window.size(), size);
            for (const std::string& fault : misplaced(window)) {
                ADD_FAILURE() << size.width() << "x" << size.height() << ", " << where << ": " << fault;
            }
        };
        // A member with loans, so the loans tab shows its boxes.
        for (std::size_t i = 0; i < app->member.filtered.size(); ++i) {
            window.dispatch(msg::MemberSelected{i});
            // Stops with the first member who has loans still selected, and the tab loop below
            // works on that member. If nobody has any, the last member stays selected.
            if (!app->member.loans.empty()) break;
        }
        // The tabs come before the mode loop, while the window is still in the mode it started in.
        for (DetailTab tab : tabs) {
            window.dispatch(msg::DetailTabSelected{tab});
            check(fmt::format("member tab {}", static_cast<int>(tab)));
        }
        for (const auto& [mode, name] : modes) {
            window.dispatch(msg::ModeSelected{mode});
            check(name);
        }
        // The receipt preview is a print layout: every line whole, none wrapped or cut at the right.
        bool preview_seen = false;
        // Relies on Templates being the last entry of `modes`: that view is still on screen here,
        // and its preview is found by the line of "=" it begins with.
        for (auto* label : window.findChildren<ElementLabel*>()) {
            if (!label->isVisibleTo(&window) || !label->text().startsWith(QStringLiteral("====="))) continue;
            preview_seen = true;
            // The label must be at least as wide as 80 "=" characters in its own font.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('='))))
                << size.width();
        }
        // Without this the loop would pass unnoticed when no preview label is found.
        EXPECT_TRUE(preview_seen) << size.width();
        window.dispatch(msg::ModeSelected{ViewMode::AccountsGuarantors});
        // The registry has a second list behind this switch, which the mode loop did not show, so
        // the mode is selected again and the list checked separately.
        window.dispatch(msg::RegistryToggled{true});
        check("guarantors");
    }
}

}  // namespace
}  // namespace veltora::gui::qt
#endif  // VELTORA_SAMPLE_TOOL
