// Journal lines carry no date, only their folder's year and month: the member card's period is
// applied to the folders' months, the window says so, and its choices are the archive's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/views/members_view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace veltora::gui::testing;
using Docs = std::vector<std::string>;

// POPESCU ION's lines: D1 in woc/2021/07 (the WOC directory), D3 in 2020/12, D4 in 2015/06.
class Period : public ::testing::Test {
protected:
    Period() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
        update_now(app_, msg::MemberSearchChanged{"popescu"});
    }

    Docs card_documents(const std::string& start, const std::string& end) {
        update_now(app_, msg::RangeStartChanged{start});
        update_now(app_, msg::RangeEndChanged{end});
        update_now(app_, msg::ApplyRange{});
        Docs out;
        for (const LedgerLine& l : app_.member.card.ledger_lines) out.push_back(l.document_number);
        return out;
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

TEST_F(Period, APeriodTakesTheLinesOfTheFoldersOfItsMonths) {
    EXPECT_EQ(card_documents("01.12.2020", "31.12.2020"), (Docs{"D3"}));
    EXPECT_EQ(card_documents("01.01.2020", "30.11.2020"), (Docs{}));  // the whole of 2020 would give D3
    EXPECT_EQ(card_documents("01.08.2021", "31.12.2021"), (Docs{}));  // the WOC directory is July's
    EXPECT_EQ(card_documents("01.01.2020", "31.12.2021"), (Docs{"D1", "D3"}));
    EXPECT_NE(find_text(members_view(app_), "perioada se aplică pe lunile arhivelor"), nullptr);
}

TEST_F(Period, TheWholePeriodIsTheArchivesFirstToLastMonthAndTheYearsAreItsOwn) {
    const Element shown = members_view(app_);
    const Button* whole = find_button_by_caption(shown, "Toată Perioada");
    ASSERT_TRUE(sends(whole, msg::RangePresetSelected{"01.06.2015", "31.07.2021"}));
    for (const char* year : {"2021", "2020", "2015"}) {
        const std::string y = year;
        EXPECT_TRUE(sends(find_button_by_caption(shown, y), msg::RangePresetSelected{"01.01." + y, "31.12." + y})) << y;
    }
    EXPECT_EQ(find_button_by_caption(shown, "2019"), nullptr);  // no folder of 2019
    update_now(app_, *whole->on_press);
    Docs documents;
    for (const LedgerLine& l : app_.member.card.ledger_lines) documents.push_back(l.document_number);
    EXPECT_EQ(documents, (Docs{"D1", "D3", "D4"}));
}

}  // namespace
}  // namespace veltora::gui
