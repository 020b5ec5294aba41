// The footer's notice of what could not be read for what is on screen, and the list it opens.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/views/skipped_view.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::app_with_selected;
using testing::make_member;
using testing::sends;

const Button* notice_in(const Element& window) {
    for (const Button* b : find_all<Button>(window)) {
        if (caption_of(*b).find("nu au putut fi citite") != std::string::npos) return b;
    }
    return nullptr;
}

// A member selected whose card left out one record, an account sheet that left out a journal, a
// receipts trace that left out an older folder's documents, and one register refused for its length.
ViewerApp app_with_skips() {
    ViewerApp app = app_with_selected(make_member("POPESCU ION", 101));
    app.member.card.member_name = "POPESCU ION";
    app.member.card.card_number = 101;
    app.member.card.skipped.push_back(
        SkippedSource{"woc/2021/07/ARHCONT.WOK", 7, LegacyError(IndexOutOfBoundsError{7, 5})});
    app.sheet.skipped.push_back(SkippedSource{"woc/2020/12/ARHCONT.WOK", std::nullopt,
                                              LegacyError(FileNotFoundError{"woc/2020/12/ARHCONT.WOK"})});
    app.receipts.skipped.push_back(
        SkippedSource{"woc/2019/03/ACTE.WOK", std::nullopt, LegacyError(FileNotFoundError{"woc/2019/03/ACTE.WOK"})});
    app.dataset.refused_files.push_back(OversizedFile{"ACTE.WOK", 3u << 30, 1u << 30});
    return app;
}

TEST(SkippedView, NothingSkippedChangesNothingOnScreen) {
    ViewerApp app = app_with_selected(make_member("POPESCU ION", 101));
    for (ViewMode mode : {ViewMode::Members, ViewMode::AccountSheets, ViewMode::Receipts}) {
        app.mode = mode;
        app.skipped_list_open = false;
        const std::vector<std::string> closed = all_texts(view(app));
        app.skipped_list_open = true;  // even a list left open has nothing to show
        const Element window = view(app);
        EXPECT_EQ(all_texts(window), closed);
        EXPECT_EQ(notice_in(window), nullptr);
        // The footer is the status line and the tag line alone, as it always was.
        EXPECT_EQ(all_texts(footer_view(app)).size(), 2u);
    }
}

TEST(SkippedView, NoticeCountsWhatIsOnScreenAndOpensTheList) {
    struct Case {
        ViewMode mode;
        bool card_loading;
        std::size_t count;
        std::vector<std::string> lines;
    };
    const std::string refused =
        "ACTE.WOK nu a fost încărcat: are 3221225472 octeți, peste limita de 1024 MiB "
        "pentru acest tip de fișier.";
    const std::string card_line =
        "woc/2021/07/ARHCONT.WOK — înregistrarea 7: " + LegacyError(IndexOutOfBoundsError{7, 5}).message();
    const std::string sheet_line =
        "woc/2020/12/ARHCONT.WOK: " + LegacyError(FileNotFoundError{"woc/2020/12/ARHCONT.WOK"}).message();
    const std::string trace_line =
        "woc/2019/03/ACTE.WOK: " + LegacyError(FileNotFoundError{"woc/2019/03/ACTE.WOK"}).message();
    const std::vector<Case> cases = {
        {ViewMode::Members, false, 2, {refused, card_line}},
        {ViewMode::Members, true, 1, {refused}},  // the card on screen is not that one yet
        {ViewMode::AccountSheets, false, 2, {refused, sheet_line}},
        {ViewMode::Receipts, false, 2, {refused, trace_line}},
        {ViewMode::Templates, false, 1, {refused}},
    };
    for (const Case& c : cases) {
        ViewerApp app = app_with_skips();
        app.mode = c.mode;
        if (c.card_loading) app.pending.member.issued = 1;  // its answer still on its way
        EXPECT_EQ(skipped_on_screen(app), c.lines);

        const Element closed = view(app);
        const Element footer = footer_view(app);
        const Button* notice = notice_in(footer);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(caption_of(*notice), fmt::format("⚠ {} fișiere sau înregistrări nu au putut fi citite", c.count));
        EXPECT_TRUE(sends(notice, msg::SkippedListToggled{}));
        for (const std::string& line : c.lines) EXPECT_EQ(find_text(closed, "• " + line), nullptr);

        update_now(app, msg::SkippedListToggled{});
        ASSERT_TRUE(app.skipped_list_open);
        const Element open = view(app);
        EXPECT_NE(find_text(open, "Nu au putut fi citite:"), nullptr);
        for (const std::string& line : c.lines) EXPECT_NE(find_text(open, "• " + line), nullptr) << line;

        update_now(app, msg::SkippedListToggled{});
        const Element closed_again = view(app);
        EXPECT_EQ(find_text(closed_again, "Nu au putut fi citite:"), nullptr);
        for (const std::string& line : c.lines) EXPECT_EQ(find_text(closed_again, "• " + line), nullptr);
    }
}

}  // namespace
}  // namespace veltora::gui
