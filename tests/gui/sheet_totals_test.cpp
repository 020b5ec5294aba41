// The account sheet's count and totals cover every matching line, also when the table holds only
// the first kLedgerLineLimit of them, and say they are being computed while a search is under way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "gui/views/account_sheet_view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace testing;

// The sample archive with a long 2020 journal: 900 fund deposits of 10.00 (credit 113.01.01),
// 450 fund withdrawals of 2.50 (debit 113.01.01) and 300 cash lines that are not the fund's.
class SheetTotalsTest : public ::testing::Test {
protected:
    SheetTotalsTest() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        std::vector<fx::LedgerFields> lines;
        for (int i = 0; i < 900; ++i) {
            lines.push_back({.document_number = "F" + std::to_string(i),
                             .partner_text = "POPESCU ION 101",
                             .debit_account = "5311.01",
                             .credit_account = "113.01.01",
                             .amount = 10});
            if (i % 2 == 0) {
                lines.push_back({.document_number = "W" + std::to_string(i),
                                 .partner_text = "IONESCU MARIA 202",
                                 .debit_account = "113.01.01",
                                 .credit_account = "5311.01",
                                 .amount = 2.5});
            }
            if (i % 3 == 0) {
                lines.push_back({.document_number = "C" + std::to_string(i),
                                 .partner_text = "CASA",
                                 .debit_account = "5311.01",
                                 .credit_account = "581",
                                 .amount = 99});
            }
        }
        archive_.write("woc/2020/12", "ARHCONT.WOK", fx::encode_records(lines));
        app_ = start_viewer_app();
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

TEST_F(SheetTotalsTest, CountAndTotalsCoverEveryMatchingLineWithOrWithoutTheWholeAnswer) {
    struct Case {
        const char* name;
        const char* year;
        const char* partner;
        bool whole;
        std::size_t held;
        std::uint64_t count;
        const char* debit;
        const char* credit;
    } cases[] = {
        // D1, D2 (2021), the 2020 journal, D4 (2015): 2 + 1350 + 1 matching lines.
        {"every year, cut", "Toate", "", false, 1000, 1353, "1125.00", "9157.00"},
        {"every year, whole", "Toate", "", true, 1353, 1353, "1125.00", "9157.00"},
        {"one year, cut", "2020", "", false, 1000, 1350, "1125.00", "9000.00"},
        {"one partner, within the limit", "2020", "ionescu", false, 450, 450, "1125.00", "0.00"},
        {"another partner, every year", "Toate", "popescu", false, 902, 902, "0.00", "9107.00"},
    };
    for (const Case& c : cases) {
        update_now(app_, msg::ArchiveYearSelected{c.year});
        update_now(app_, msg::LedgerPartnerChanged{c.partner});
        if (c.whole) update_now(app_, msg::SearchWholeAccountSheet{});
        EXPECT_EQ(app_.sheet.lines.size(), c.held) << c.name;
        EXPECT_EQ(app_.sheet.line_count, c.count) << c.name;
        EXPECT_EQ(app_.sheet.total_debit.to_string(), c.debit) << c.name;
        EXPECT_EQ(app_.sheet.total_credit.to_string(), c.credit) << c.name;
        const Element shown = account_sheet_view(app_);
        EXPECT_NE(find_text(shown, "Total Linii: " + std::to_string(c.count)), nullptr) << c.name;
        EXPECT_NE(find_text(shown, std::string(c.debit) + " RON"), nullptr) << c.name;
        EXPECT_NE(find_text(shown, std::string(c.credit) + " RON"), nullptr) << c.name;
    }
}

std::size_t texts_starting(const Element& shown, std::string_view start) {
    std::size_t found = 0;
    for (const std::string& t : all_texts(shown))
        if (t.starts_with(start)) ++found;
    return found;
}

// Until the search's answer is applied, the figures on screen would be those of the sheet it
// replaces: none of them is shown.
TEST_F(SheetTotalsTest, FiguresSayTheyAreBeingComputedWhileTheSearchRuns) {
    const Effects asked = update(app_, msg::ArchiveYearSelected{"2020"});
    ASSERT_EQ(asked.size(), 1u);
    const Element computing = account_sheet_view(app_);
    EXPECT_NE(find_text(computing, "Total Linii: se calculează…"), nullptr);
    for (const Text* t : find_all<Text>(computing)) EXPECT_EQ(t->content.find("RON"), std::string::npos) << t->content;
    EXPECT_EQ(texts_starting(computing, "se calculează…"), 3u);

    update(app_, *perform(asked.front()));
    const Element answered = account_sheet_view(app_);
    EXPECT_NE(find_text(answered, "Total Linii: 1350"), nullptr);
    EXPECT_NE(find_text(answered, "9000.00 RON"), nullptr);
    EXPECT_EQ(texts_starting(answered, "se calculează"), 0u);
}

}  // namespace
}  // namespace veltora::gui
