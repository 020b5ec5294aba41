// Account sheet: presets, archive years, inputs, turnovers with the net balance, capped table.
#include <gtest/gtest.h>

#include "gui/views/account_sheet_view.hpp"
#include "parsers/archive_discovery.hpp"
#include "support/legacy_writers.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using testing::message_as;
using testing::sends;

// Gathers the captions of the buttons drawn with Look::Primary, in the order find_all returns
// them. Tests compare the whole list, so an extra highlighted button, a missing one or a changed
// order all fail.
std::vector<std::string> primary_captions(const Element& view) {
    std::vector<std::string> captions;
    for (const Button* b : find_all<Button>(view)) {
        if (b->look == Look::Primary) captions.push_back(caption_of(*b));
    }
    return captions;
}

// A preset or year is highlighted, and gets the "▶ " mark, only when the typed text equals it
// character for character. A leading space is enough to lose the highlight, as " 113.01.01" and "
// Toate" show.
TEST(AccountSheetView, PresetAndYearSelectedOnlyForExactTexts) {
    struct Case {
        const char* account;
        const char* year;
        std::vector<std::string> primary;  // the search button is always primary
    } cases[] = {
        {"113.01.01", "Toate", {"▶ 113.01.01 - Fond Social", "▶ Toate", "Caută în Toate Arhivele"}},
        {" 113.01.01", "Toate", {"▶ Toate", "Caută în Toate Arhivele"}},
        {"581", "2017", {"▶ 581 - Viramente", "Caută în Toate Arhivele"}},
        {"5311.03", "2016", {"▶ 5311.03 - Casă Teren", "▶ 2016", "Caută în Toate Arhivele"}},
        {"2679", " Toate", {"▶ 2679 - Dobânzi", "Caută în Toate Arhivele"}},
    };
    for (const Case& c : cases) {
        ViewerApp app;
        // These folders offer 2021 and 2016 beside "Toate". The "2017" case therefore has no
        // button to highlight, and only its preset and the search button stay primary.
        app.dataset.archives.folders = testing::archive_folders({"Curent", "2021/07", "2016/03"});
        app.sheet.account = c.account;
        app.sheet.year = c.year;
        EXPECT_EQ(primary_captions(account_sheet_view(app)), c.primary) << c.account << " / " << c.year;
    }
}

TEST(AccountSheetView, ButtonsSendTheirCodesAndLabels) {
    ViewerApp app;
    // "x" matches no preset and no year, so no caption carries the "▶ " mark and the buttons can
    // be looked up by their plain captions.
    app.sheet.account = "x";
    app.sheet.year = "x";
    // The years offered are those of the archive's folders, newest first; none for "Curent".
    app.dataset.archives.folders =
        testing::archive_folders({"Curent", "2021/07", "2021/06", "2020/12", "2019/01", "2018/05", "2016/02"});
    const Element view = account_sheet_view(app);
    // Each pair is account code and label. The caption joins the two, "581 - Viramente", while the
    // message must carry the code alone, "581".
    const char* presets[][2] = {{"113.01.01", "Fond Social"}, {"2678.01.01", "Împrumuturi"}, {"2679", "Dobânzi"},
                                {"5311.01", "Casă Centrală"}, {"5311.03", "Casă Teren"},     {"581", "Viramente"}};
    for (const auto& p : presets) {
        const Button* b = find_button_by_caption(view, std::string(p[0]) + " - " + p[1]);
        ASSERT_NE(b, nullptr) << p[0];
        EXPECT_TRUE(sends(b, msg::LedgerAccountChanged{p[0]}));
        EXPECT_EQ(b->padding, (Padding{4, 8}));
    }
    for (const char* year : {"Toate", "2021", "2020", "2019", "2018", "2016"}) {
        EXPECT_TRUE(sends(find_button_by_caption(view, year), msg::ArchiveYearSelected{year})) << year;
    }
    // 2017 lies between offered years but has no folder, so gaps in the range must not be filled
    // in.
    EXPECT_EQ(find_button_by_caption(view, "2017"), nullptr);
    EXPECT_EQ(find_button_by_caption(view, "Curent"), nullptr);
    // Thirty years of archives: a button for each, none of the years left out.
    app.dataset.archives.folders.clear();
    // Both ends are included, which gives 30 folders, one per year. They are appended oldest
    // first.
    for (int year = 1992; year <= 2021; ++year) {
        for (auto& folder : testing::archive_folders({std::to_string(year) + "/06"}))
            app.dataset.archives.folders.push_back(folder);
    }
    const Element thirty = account_sheet_view(app);
    for (int year = 1992; year <= 2021; ++year) {
        EXPECT_TRUE(sends(find_button_by_caption(thirty, std::to_string(year)),
                          msg::ArchiveYearSelected{std::to_string(year)}));
    }
    // Looks in the first view, built before the folder list was replaced.
    EXPECT_TRUE(sends(find_button_by_caption(view, "Caută în Toate Arhivele"), msg::SearchAllArchives{}));
}

// The years the year buttons send, in their order.
std::vector<std::string> year_choices(const Element& view) {
    // Picks buttons by the message they send rather than by caption, so presets and the search
    // button drop out, and a selected year would still count despite its "▶ " mark.
    std::vector<std::string> years;
    for (const Button* b : find_all<Button>(view)) {
        if (const auto chosen = message_as<msg::ArchiveYearSelected>(b->on_press)) years.push_back(chosen->year);
    }
    return years;
}

// Covers where the year list comes from: dated folders, the year a "Curent" folder counts in, or
// the fixed list when neither gives a year.
TEST(AccountSheetView, YearChoicesAreTheArchivesYearsOrTheFixedList) {
    using Years = std::vector<std::string>;
    ViewerApp app;
    const Years fixed{"Toate", "2021", "2020", "2019", "2018", "2016"};
    EXPECT_EQ(year_choices(account_sheet_view(app)), fixed);  // nothing discovered
    app.dataset.archives.folders = testing::archive_folders({"Curent"});
    EXPECT_EQ(year_choices(account_sheet_view(app)), fixed);  // no year known either

    // A tree whose WOC directory lies inside 2023: its "Curent" folder counts in 2023, not 2021.
    fixtures::FixtureArchive archive;
    for (const char* dir : {"woc", "woc/2023/07", "woc/2022/12"})
        archive.write(dir, "ARHCONT.WOK", {fixtures::Bytes(82)});
    // Discovery is given woc/2023/07, yet 2022 is expected too, so the search has to reach beyond
    // the directory it starts from. 2023 must appear only once.
    app.dataset.archives.folders = discover_woc_archives(archive.path("woc/2023/07"));
    EXPECT_EQ(year_choices(account_sheet_view(app)), (Years{"Toate", "2023", "2022"}));
    // The year a "Curent" folder counts in is offered even where no dated folder names it.
    app.dataset.archives.folders = testing::archive_folders({"Curent", "2022/12"});
    // Index 0 is the "Curent" folder, which relies on archive_folders keeping the order of its
    // input.
    app.dataset.archives.folders[0].current_year_label = "2024";
    EXPECT_EQ(year_choices(account_sheet_view(app)), (Years{"Toate", "2024", "2022"}));
}

TEST(AccountSheetView, InputsShowAndSendTheirTexts) {
    ViewerApp app;
    app.sheet.account = "113.01.01";
    app.sheet.partner = "ADAM";
    const Element view = account_sheet_view(app);
    const TextInput* account = find_input_by_placeholder(view, "ex: 113.01.01");
    const TextInput* partner = find_input_by_placeholder(view, "ex: ADAM sau 4090");
    // Stops the test here if either input is missing, since both pointers are dereferenced below.
    ASSERT_TRUE(account && partner);
    EXPECT_EQ(account->value, "113.01.01");
    EXPECT_EQ(account->width, Length::fixed(150));
    EXPECT_EQ(partner->value, "ADAM");
    EXPECT_EQ(partner->width, Length::fixed(220));
    // edit yields the message that typing the text would send; the app itself is not updated, so
    // the view keeps showing the original account.
    EXPECT_EQ(message_as<msg::LedgerAccountChanged>(edit(*account, "2679"))->text, "2679");
    EXPECT_EQ(message_as<msg::LedgerPartnerChanged>(edit(*partner, "4090"))->text, "4090");
    EXPECT_NE(find_text(view, "Simbol Cont"), nullptr);
    EXPECT_NE(find_text(view, "Filtru Partener / Membru"), nullptr);
    EXPECT_NE(find_text(view, "FIȘĂ DE CONT: 113.01.01"), nullptr);

    // The labels stand above the inputs: the form row lines its children up at the bottom, so the
    // inputs and the search button share one bottom edge.
    const Row* form = enclosing<Row>(view, find_button_by_caption(view, "Caută în Toate Arhivele"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->align_bottom);
    EXPECT_FALSE(form->center_y);
    // Compares addresses: both inputs must sit in the very same Row as the search button, not
    // merely in one that looks alike.
    EXPECT_EQ(enclosing<Row>(view, account), form);
    EXPECT_EQ(enclosing<Row>(view, partner), form);
}

// The net balance is the distance between the totals, and the word names the larger side. Equal
// totals count as Creditor. With negatives, -5 minus -10 is 5, hence "Sold Debitor: 5.00 RON".
TEST(AccountSheetView, BalanceTextNeverNegative) {
    struct Case {
        const char* debit;
        const char* credit;
        const char* expected;
    } cases[] = {
        {"1500", "1200", "Sold Debitor: 300.00 RON"},
        {"1200", "1200", "Sold Creditor: 0.00 RON"},
        {"0", "80.50", "Sold Creditor: 80.50 RON"},
        {"-5", "-10", "Sold Debitor: 5.00 RON"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balance_text(amount(c.debit), amount(c.credit)), c.expected) << c.debit << " / " << c.credit;
    }

    ViewerApp app;
    // Only the totals are set, with no ledger lines, so the cards must take their figures from
    // these fields.
    app.sheet.total_debit = amount("1500");
    app.sheet.total_credit = amount("1200");
    const Element view = account_sheet_view(app);
    for (const char* shown :
         {"RULAJ DEBIT", "1500.00 RON", "RULAJ CREDIT", "1200.00 RON", "SOLD NET", "Sold Debitor: 300.00 RON"}) {
        EXPECT_NE(find_text(view, shown), nullptr) << shown;
    }
}

// A turnover that passed the decimal range shows the overflow mark, and so does the net balance
// drawn from it; no saturated figure is shown as if it were a value.
TEST(AccountSheetView, OverflowedTurnoverShowsTheMark) {
    // The first figure is 2^96 - 1, the largest 96-bit mantissa, so adding 1 passes the range.
    const Amount overflowed = amount("79228162514264337593543950335") + amount("1");
    ASSERT_TRUE(overflowed.overflowed());
    ViewerApp app;
    app.sheet.total_debit = overflowed;
    app.sheet.total_credit = amount("1200");
    const Element view = account_sheet_view(app);
    EXPECT_NE(find_text(view, "DEPĂȘIRE RON"), nullptr);
    EXPECT_NE(find_text(view, "1200.00 RON"), nullptr);
    EXPECT_NE(find_text(view, "Sold Debitor: DEPĂȘIRE RON"), nullptr);
    // The side is still named after an overflow: here the credit is the larger one.
    EXPECT_EQ(balance_text(amount("5"), overflowed), "Sold Creditor: DEPĂȘIRE RON");
    // Searches for the leading digits of the limit, so a saturated figure is caught whatever
    // decimals or currency follow it.
    for (const Text* t : find_all<Text>(view)) EXPECT_EQ(t->content.find("7922816251426433759"), std::string::npos);
}

// The row cap limits only what is drawn; the caption still reports the full count, 1000 against
// 250 rows.
TEST(AccountSheetView, TableStopsAt250RowsButCountsEveryLine) {
    ViewerApp app;
    LedgerLine line;
    line.document_number = "D1";
    line.partner_name = "POPESCU ION";
    line.card_number = 101;
    line.debit_account = "5311.01";
    line.credit_account = "113.01.01";
    line.amount = amount("100");
    line.cash_desk_label = "Casieria Centrală";
    line.archive_year = "2021";
    std::vector<LedgerLine> lines(1000, line);
    // Done after the copying, so only the second row lacks a card number while the first still
    // shows 101.
    lines[1].card_number.reset();
    app.sheet.lines = SharedLedgerLines(std::move(lines));
    // The count is a field of its own, set here beside the lines.
    app.sheet.line_count = 1000;
    const Element view = account_sheet_view(app);
    EXPECT_NE(find_text(view, "Total Linii: 1000"), nullptr);
    const Table* table = find_table_with_column(view, "Partener / Nume Membru");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(shown_row_count(*table), 250u);
    // Expected texts in column order; the amount entered as "100" is shown with two decimals.
    const std::vector<std::string> first_row{"D1",     "POPESCU ION",       "101", "5311.01", "113.01.01",
                                             "100.00", "Casieria Centrală", "2021"};
    for (std::size_t c = 0; c < first_row.size(); ++c) EXPECT_EQ(shown_cell(*table, 0, c), first_row[c]) << c;
    // An absent card number is shown as a dash rather than an empty cell.
    EXPECT_EQ(table_cell(*table, 1, "Fișă"), "-");
    // Only the sum lines up on the right; the table has no fill cell.
    for (const TableColumn& c : table->columns) {
        // Comparing the flag with the title test checks both directions: the sum column must be
        // right-aligned and no other column may be.
        EXPECT_EQ(c.align_right, c.title == "Sumă (RON)") << c.title;
        EXPECT_FALSE(c.stretch) << c.title;
    }
}

}  // namespace
}  // namespace veltora::gui
