// What the window showed wrongly, each checked where it went wrong: accents cut off small
// captions, a button that kept its chosen look, the folders line without width, the receipt
// preview in a proportional font, the loan dates broken inside, an empty table's message outside it.
#include <gtest/gtest.h>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt/element_host.hpp"
#include "gui/qt/element_widgets.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/shared/layout.hpp"
#include "gui/views/summary_tab.hpp"
#include "qt_test_app.hpp"
#ifdef VELTORA_SAMPLE_TOOL
#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/views/menu_view.hpp"
#include "gui/views/view.hpp"
#include "sample_window_support.hpp"
#include "synchronous_program.hpp"
#endif

namespace veltora::gui::qt {
namespace {

using testing::test_application;

// The first row, from the top, with a dark pixel; -1 for none.
int top_ink_row(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 140) return y;
        }
    }
    return -1;
}

// The label of `caption` as a summary card shows it (the window's size-10 captions), painted with
// the geometry the layout gives it.
QImage rendered_caption(const std::string& caption) {
    ElementHost host([](const ViewerMessage&) {});
    host.render(summary_card(caption, "0.00 RON", "x"));
    host.resize(host.sizeHint().expandedTo(QSize(300, 0)));
    host.show();
    QApplication::processEvents();
    for (QLabel* label : host.findChildren<QLabel*>()) {
        if (label->text() == to_qstring(caption)) return label->grab().toImage();
    }
    ADD_FAILURE() << "no label " << caption;
    return {};
}

TEST(WindowFaults, SmallCaptionsShowTheAccentsAboveTheirCapitals) {
    test_application();
    const std::pair<const char*, const char*> captions[] = {
        {"NUMĂR OPERAȚIUNI", "NUMAR OPERATIUNI"},
        {"TOTAL PLĂTIT (CASH-OUT)", "TOTAL PLATIT (CASH-OUT)"},
        {"FIȘĂ DE CONT", "FISA DE CONT"},
        {"ÎN DERULARE", "IN DERULARE"},
    };
    for (const auto& [accented, plain] : captions) {
        const QImage with = rendered_caption(accented);
        const QImage without = rendered_caption(plain);
        const int accent_top = top_ink_row(with);
        const int capital_top = top_ink_row(without);
        ASSERT_GE(capital_top, 0) << plain;
        // The breve and the circumflex stand above the capitals: their ink starts higher up. A label
        // that clips the line's ascent starts both at the same row (the accents cut away).
        EXPECT_LT(accent_top, capital_top) << accented;
        EXPECT_EQ(with.height(), without.height()) << accented;
    }
}

// A paint of the button after the look changed, without any mouse movement.
TEST(WindowFaults, AButtonThatLosesThePrimaryLookIsRepaintedAtOnce) {
    test_application();
    ElementHost host([](const ViewerMessage&) {});
    auto presets = [](int chosen) {
        std::vector<Element> buttons;
        for (int i = 0; i < 2; ++i) {
            buttons.push_back(button(i == 0 ? "2021" : "2020", 11, look_for(i == chosen), msg::ApplyRange{}, {3, 7}));
        }
        return row(std::move(buttons));
    };
    host.render(presets(0));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto buttons = host.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QPushButton* first = buttons[0]->text() == QStringLiteral("2021") ? buttons[0] : buttons[1];
    ASSERT_TRUE(first->isChecked());

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    QApplication::processEvents();
    first->installEventFilter(&counter);
    host.render(presets(1));
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000)) << "the old choice was not repainted";
    first->removeEventFilter(&counter);
}

// An empty table draws its message in its own body, under the header, and asks for the room.
TEST(WindowFaults, EmptyTableShowsItsMessageInsideItsBody) {
    test_application();
    auto rendered = [](const std::string& message) {
        ElementTableView view(std::make_shared<const Dispatch>([](const ViewerMessage&) {}));
        Table table;
        table.columns = {{"Dată", 120}, {"Sumă", 120}};
        table.empty_message = message;
        view.set_table(table);
        view.resize(view.sizeHint());
        view.show();
        QApplication::processEvents();
        const QImage image = view.viewport()->grab().toImage();
        return std::pair(view.sizeHint().height() - view.header_height(), top_ink_row(image));
    };
    const auto [with_height, with_ink] = rendered("Nu s-au găsit depuneri la fondul social în intervalul specificat.");
    const auto [without_height, without_ink] = rendered("");
    EXPECT_GT(with_height, without_height);  // room for one line of message
    EXPECT_GE(with_ink, 0);                  // and the message is painted there
    EXPECT_EQ(without_ink, -1);
}

#ifdef VELTORA_SAMPLE_TOOL

class SampleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(sample_.ready());
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        window_ = std::make_unique<ViewerWindow>(testing::synchronous_program(app_));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    ElementLabel* label_starting(const QString& prefix) {
        for (auto* label : window_->findChildren<ElementLabel*>()) {
            if (label->isVisibleTo(window_.get()) && label->text().startsWith(prefix)) return label;
        }
        return nullptr;
    }

    testing::SampleFolder sample_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
};

TEST_F(SampleWindow, FoldersLineIsShownWholeInTheWindowAt1024Pixels) {
    ASSERT_EQ(window_->width(), 1024);
    ElementLabel* folders = label_starting(QStringLiteral("WOC: "));
    ASSERT_NE(folders, nullptr);
    EXPECT_FALSE(folders->elided());
    EXPECT_GE(folders->width(), folders->fontMetrics().horizontalAdvance(folders->text()));
    const QRect where(folders->mapTo(window_.get(), QPoint(0, 0)), folders->size());
    EXPECT_TRUE(window_->rect().contains(where)) << where.x() << "," << where.y();
}

TEST_F(SampleWindow, ReceiptPreviewIsInTheFixedPitchFont) {
    window_->dispatch(msg::ModeSelected{ViewMode::Templates});
    ASSERT_FALSE(app_->disk.receipt_preview.empty());
    ElementLabel* preview = nullptr;
    for (auto* label : window_->findChildren<ElementLabel*>()) {
        if (label->isVisibleTo(window_.get()) && label->text() == to_qstring(app_->disk.receipt_preview))
            preview = label;
    }
    ASSERT_NE(preview, nullptr);
    // The family the program names and installs, not whichever monospace font the system would pick.
    EXPECT_EQ(QFontInfo(preview->font()).family(), QString::fromUtf8(kFixedPitchFamily));
    EXPECT_TRUE(QFontInfo(preview->font()).fixedPitch()) << to_utf8(QFontInfo(preview->font()).family());
    EXPECT_EQ(preview->font().pixelSize(), 11);
    // Every character as wide as every other: the columns of spaces line up.
    const QFontMetrics metrics(preview->font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii:")), metrics.horizontalAdvance(QStringLiteral("MMMM:")));
}

TEST_F(SampleWindow, LoanDatesLineIsNeverBrokenInsideADate) {
    std::optional<std::size_t> with_loans;
    for (std::size_t i = 0; i < app_->member.filtered.size() && !with_loans; ++i) {
        window_->dispatch(msg::MemberSelected{i});
        if (!app_->member.loans.empty()) with_loans = i;
    }
    ASSERT_TRUE(with_loans.has_value()) << "no member of the sample has a loan";
    window_->dispatch(msg::DetailTabSelected{DetailTab::LoansGuarantors});
    QApplication::processEvents();
    ElementLabel* dates = label_starting(QStringLiteral("Acordat:"));
    ASSERT_NE(dates, nullptr);
    // Laid out at the label's width, a line may start only at the text's start or after the bullet:
    // never inside "Acordat: dd.mm.yyyy" or "Scadent: dd.mm.yyyy".
    const QString text = dates->text();
    QTextLayout layout(text, dates->font());
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(dates->contentsRect().width());
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    const int bullet = static_cast<int>(text.indexOf(QStringLiteral("•")));
    const int second = static_cast<int>(text.indexOf(QStringLiteral("Scadent")));
    for (int start : starts) {
        EXPECT_TRUE(start == 0 || start == bullet || start == second) << to_utf8(text) << " breaks at " << start;
    }
    EXPECT_EQ(text.count(QChar(0x00A0)), 2);
}

#endif  // VELTORA_SAMPLE_TOOL

}  // namespace
}  // namespace veltora::gui::qt
