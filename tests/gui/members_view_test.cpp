// Members mode: the list panel, the detail frame and the "Sinteză & Fond" tab.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "gui/shared/member_texts.hpp"
#include "gui/views/members_view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using testing::app_with_selected;
using testing::make_member;
using testing::message_as;
using testing::sends;

// Member rows are the buttons that select a member.
std::vector<const Button*> member_rows(const Element& root) {
    // The pointers returned point into root, so a caller must keep the view alive for as long as
    // it uses them.
    std::vector<const Button*> rows;
    for (const Button* b : find_all<Button>(root)) {
        // Tabs, presets and the apply button are buttons too. The message sent on a press tells
        // the rows apart from them, whatever caption or look a row has.
        if (message_as<msg::MemberSelected>(b->on_press)) rows.push_back(b);
    }
    return rows;
}

// True only when both the title and the hint are present, so a false result means that at least
// one is missing.
bool shows_empty_state(const Element& root) {
    return find_text(root, "Niciun membru selectat") &&
           find_text(root, "Introduceți un termen de căutare sau selectați un membru din lista din stânga.");
}

// A default ViewerApp has no members, no matches and nothing selected, and the view must still be
// drawn from it.
TEST(MembersView, NoMembersShowsZeroCountsAndTheEmptyState) {
    ViewerApp app;
    const Element view = members_view(app);
    EXPECT_NE(find_text(view, "Total: 0"), nullptr);
    EXPECT_NE(find_text(view, "Filtrați: 0"), nullptr);
    EXPECT_TRUE(member_rows(view).empty());
    EXPECT_TRUE(shows_empty_state(view));
}

// 1600 members with 1500 matches keep the two counters apart: "Total" follows the register,
// "Filtrați" the matches.
TEST(MembersView, ListShowsEveryMatchAndCountsEveryMember) {
    ViewerApp app;
    // The card number equals the index and filtered holds 0, 1, 2 and so on, so the entry at
    // position p must read "#" and p in four digits, for example "#0007".
    for (std::uint32_t i = 0; i < 1600; ++i) app.dataset.members.push_back(make_member("M", i, i));
    for (std::uint32_t i = 0; i < 1500; ++i) app.member.filtered.push_back(i);
    // This is a position in filtered, not an index into members. The two coincide here because
    // filtered is the identity.
    app.member.selected = 7;

    const Element view = members_view(app);
    // The rows are entries of one virtualised list, which fills the panel's height; so many are
    // made on demand rather than held as elements.
    const auto lists = find_all<ButtonList>(view);
    // Stops the test here, since every later check indexes lists[0].
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_NE(lists[0]->source, nullptr);
    // With a source set, the list holds no ready-made entries. A short list works the other way
    // round, and its rows can be found in the view as ordinary buttons.
    EXPECT_TRUE(lists[0]->entries.empty());
    EXPECT_EQ(lists[0]->spacing, 3);
    EXPECT_EQ(lists[0]->height, Length::fill());
    ASSERT_EQ(lists[0]->source->size(), 1500u);
    // The first entry, the selected one and the last one; 1499 is the highest valid position for
    // 1500 matches.
    for (std::size_t p : {0uz, 7uz, 1499uz}) {
        // The entry is kept in a local so that its content stays alive while it is searched below.
        const Button entry = lists[0]->source->entry(p);
        EXPECT_EQ(message_as<msg::MemberSelected>(entry.on_press)->position, p);
        EXPECT_EQ(entry.look == Look::Primary, p == 7) << p;
        EXPECT_NE(find_text(entry.content.front(), fmt::format("#{:04}", p)), nullptr) << p;
    }
    EXPECT_NE(find_text(view, "Total: 1600"), nullptr);
    EXPECT_NE(find_text(view, "Filtrați: 1500"), nullptr);
    // No notice about showing only the first rows may appear, because the whole list can be
    // reached.
    EXPECT_EQ(find_text_starting_with(view, "Afișate primele"), nullptr);
}

TEST(MembersView, RowShowsCardNameBalanceCnpAndContracts) {
    ViewerApp app;
    // The third argument, 3, is the key under which the contracts are looked up below; 7 is the
    // card number. They differ so that mixing them up would fail the test.
    MemberRecord with_loans = make_member("POPESCU ION", 7, 3);
    with_loans.cnp = "1850101123456";
    with_loans.fund_balance = amount("1234.5");
    MemberRecord without_loans = make_member("IONESCU MARIA", 12345, 4);
    app.dataset.members = {with_loans, without_loans};
    app.member.filtered = {0, 1};
    app.dataset.member_contracts[3] = {1203, 1577};
    app.member.selected = 1;

    const Element view = members_view(app);
    const auto rows = member_rows(view);
    ASSERT_EQ(rows.size(), 2u);
    // caption_of joins the row's texts with nothing between them. The card number is padded to
    // four digits, the balance gets two decimals (1234.5 becomes 1234.50) and the contracts are
    // joined by commas.
    EXPECT_EQ(caption_of(*rows[0]), "#0007POPESCU ION1234.50 leiCNP: 1850101123456Ctr: 1203,1577");
    // Padding is a minimum width, so 12345 keeps its five digits. No CNP is set, so nothing
    // follows its label, and "Fără credit" takes the place of the contract list.
    EXPECT_EQ(caption_of(*rows[1]), "#12345IONESCU MARIA0.00 leiCNP: Fără credit");
    EXPECT_EQ(rows[0]->look, Look::Secondary);
    EXPECT_EQ(rows[1]->look, Look::Primary);
    EXPECT_EQ(rows[0]->padding, (Padding{5, 10}));
    EXPECT_EQ(rows[0]->width, Length::fill());
}

TEST(MembersView, SelectionBeyondTheListShowsTheEmptyStateAndNoHighlight) {
    ViewerApp app;
    app.dataset.members = {make_member("A", 1), make_member("B", 2)};
    app.member.filtered = {0, 1};
    // One past the end: positions 0 and 1 are the only valid ones for two matches. The view has to
    // check the range itself, as the state can hold such a value.
    app.member.selected = 2;
    const Element view = members_view(app);
    EXPECT_TRUE(shows_empty_state(view));
    for (const Button* row : member_rows(view)) EXPECT_EQ(row->look, Look::Secondary);
}

TEST(MembersView, SearchBoxShowsTheTextAndSendsEveryEdit) {
    ViewerApp app;
    app.member.search = "pop";
    const Element view = members_view(app);
    const TextInput* search = find_input_by_placeholder(view, "Căutare nume, fișă, CNP, contract...");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->value, "pop");
    EXPECT_EQ(search->size, 13);
    // The message carries the whole new text of the box, not just the letter that was added.
    EXPECT_EQ(message_as<msg::MemberSearchChanged>(edit(*search, "popa"))->text, "popa");
}

TEST(MemberTexts, DisplayNameCutsLongNamesAtACharacterBoundary) {
    // The limit counts bytes, not characters. Up to 22 bytes pass unchanged; a longer name keeps
    // at most its first 20 bytes, followed by "...".
    EXPECT_EQ(display_name("ABCDEFGHIJKLMNOPQRSTUV"), "ABCDEFGHIJKLMNOPQRSTUV");    // 22 bytes: whole
    EXPECT_EQ(display_name("ABCDEFGHIJKLMNOPQRSTUVW"), "ABCDEFGHIJKLMNOPQRST...");  // 23 bytes
    // "A" then eleven two-byte "Ă": byte 20 is the second byte of the tenth "Ă".
    std::string name = "A";
    // 1 + 11 × 2 = 23 bytes, one over the limit, so the name is cut.
    for (int i = 0; i < 11; ++i) name += "Ă";
    std::string expected = "A";
    // Keeping 20 bytes would split the tenth "Ă", so the cut moves back to 19 bytes: "A" and nine
    // whole letters.
    for (int i = 0; i < 9; ++i) expected += "Ă";
    EXPECT_EQ(display_name(name), expected + "...");
    // A boundary exactly at byte 20 keeps all 20 bytes.
    std::string even;
    // 12 × 2 = 24 bytes, over the limit. The first 20 bytes are exactly ten letters, so the cut
    // doesn't move back.
    for (int i = 0; i < 12; ++i) even += "Ș";
    EXPECT_EQ(display_name(even), even.substr(0, 20) + "...");
}

TEST(MemberTexts, IdentityDocumentText) {
    // One record goes through all three forms, losing a field at each step, so the order of the
    // checks matters.
    MemberRecord m;
    m.id_series = "AB";
    m.id_number = 4821;
    m.id_issued_by = "SPCLEP Alba";
    m.id_issued_on = "12.03.2015";
    // The number is padded to six digits: 4821 becomes 004821.
    EXPECT_EQ(identity_document_text(m), "AB nr. 004821, emisă de SPCLEP Alba la 12.03.2015");
    // Zero stands for no number. The issuer and the date are then left out as well, although both
    // are still set on the record.
    m.id_number = 0;
    EXPECT_EQ(identity_document_text(m), "AB (fără număr înregistrat)");
    // Without a series and a number only the dash remains, even though the issuer and date are
    // still filled in.
    m.id_series.clear();
    EXPECT_EQ(identity_document_text(m), "-");
}

TEST(MemberTexts, AddressNamesTownAndCountyOnlyWhenTheStreetDoesNot) {
    // The comparison ignores case, also for Romanian letters: "SATU NOU" is found in "Satu Nou",
    // and "zăvoi" in "ZĂVOI". Town and county are checked separately, so the first case adds only
    // the county.
    struct Case {
        const char* street;
        const char* town;
        const char* county;
        const char* expected;
    } cases[] = {
        {"Str. Lungă 3, Satu Nou", "SATU NOU", "Alba", "Str. Lungă 3, Satu Nou, Jud. Alba"},
        {"", "Satu Nou", "", ", Satu Nou"},
        {"Str. Mare 1", "Zăvoi", "Caraș", "Str. Mare 1, Zăvoi, Jud. Caraș"},
        {"Str. Mare 1 ZĂVOI jud. CARAȘ", "zăvoi", "caraș", "Str. Mare 1 ZĂVOI jud. CARAȘ"},
        {"Str. Mare 1", "", "", "Str. Mare 1"},
    };
    for (const Case& c : cases) {
        MemberRecord m;
        m.address_street = c.street;
        m.address_town = c.town;
        m.address_county = c.county;
        EXPECT_EQ(address_text(m), c.expected) << c.street;
    }
}

TEST(MemberDetail, HeaderCardNamesTheMember) {
    MemberRecord m = make_member("POPESCU ION", 7);
    m.member_code = 55;
    m.cnp = "1850101123456";
    m.id_series = "AB";
    m.id_number = 4821;
    m.salary_section_code = "S1";
    m.employer = "SPITAL";
    // The app is a temporary that is gone after this statement, while the view is searched below.
    // The view must therefore hold its own copies of the member's texts.
    const Element view = members_view(app_with_selected(m));
    // The card number is padded (#0007), but the identity number is shown as stored: "AB 4821"
    // here, against "AB nr. 004821" in identity_document_text.
    for (const char* expected : {"POPESCU ION", "• Fișa #0007", "(Cod #55)", "CNP: 1850101123456", "CI: AB 4821",
                                 "Secție: S1", "Angajator: SPITAL", "MEMBRU ACTIV"}) {
        EXPECT_NE(find_text(view, expected), nullptr) << expected;
    }
    EXPECT_EQ(find_text(view, "• Fișa #0007")->size, 16);
    EXPECT_TRUE(enclosing<Box>(view, find_text(view, "MEMBRU ACTIV"))->bordered);
    EXPECT_FALSE(shows_empty_state(view));
}

TEST(MemberDetail, RangeBarInputsPresetsAndCounts) {
    ViewerApp app = app_with_selected(make_member("A", 1));
    // The year presets and the whole-period preset come from these folder names. "2019/03" and
    // "2021/07" are the outer months, which gives 01.03.2019 to 31.07.2021.
    app.dataset.archives.folders = testing::archive_folders({"Curent", "2021/07", "2020/12", "2020/01", "2019/03"});
    app.member.range_start_text = "01.01.2020";
    app.member.range_end_text = "31.12.2020";
    // Only the sizes matter for the counter text, so blank records are enough. Three different
    // sizes show up any swapped count.
    app.member.card.fund_deposits.resize(3);
    app.member.card.aids.resize(1);
    app.member.card.cash_flows.resize(8);
    const Element view = members_view(app);

    const TextInput* start = find_input_by_placeholder(view, "Data Început");
    const TextInput* end = find_input_by_placeholder(view, "Data Sfârșit");
    // Both pointers are dereferenced below, so the test stops here if either input is missing.
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->value, "01.01.2020");
    EXPECT_EQ(end->value, "31.12.2020");
    EXPECT_EQ(start->width, Length::fixed(90));
    EXPECT_EQ(message_as<msg::RangeStartChanged>(edit(*start, "02.01.2020"))->text, "02.01.2020");
    EXPECT_EQ(message_as<msg::RangeEndChanged>(edit(*end, "x"))->text, "x");
    // Enter in either input applies the range.
    EXPECT_TRUE(message_as<msg::ApplyRange>(submit(*start)));
    EXPECT_TRUE(message_as<msg::ApplyRange>(submit(*end)));

    const Button* apply = find_button_by_caption(view, "Filtrează");
    EXPECT_TRUE(sends(apply, msg::ApplyRange{}));
    EXPECT_EQ(apply->look, Look::Primary);

    EXPECT_NE(find_text(view, "3 depuneri | 1 ajutoare | 8 fluxuri"), nullptr);

    struct Preset {
        const char* label;
        const char* start;
        const char* end;
    } presets[] = {{"Toată Perioada", "01.03.2019", "31.07.2021"},  // the archive's first and last month
                   {"2021", "01.01.2021", "31.12.2021"},
                   {"2020", "01.01.2020", "31.12.2020"},
                   {"2019", "01.01.2019", "31.12.2019"}};
    for (const Preset& p : presets) {
        const Button* b = find_button_by_caption(view, p.label);
        ASSERT_NE(b, nullptr) << p.label;
        EXPECT_TRUE(sends(b, msg::RangePresetSelected{p.start, p.end})) << p.label;
        // The range texts set above are exactly those of the 2020 preset, so it alone is
        // highlighted.
        EXPECT_EQ(b->look, std::string(p.label) == "2020" ? Look::Primary : Look::Secondary) << p.label;
    }
    // No folder is from 2018, so that year gets no button.
    EXPECT_EQ(find_button_by_caption(view, "2018"), nullptr);
    EXPECT_NE(find_text(view, "perioada se aplică pe lunile arhivelor"), nullptr);
}

// While the card is read, the header, range bar and tab buttons stay, but no figure of the card
// left from the previous selection is shown under this member's name.
TEST(MemberDetail, LoadingCardShowsNoFiguresOfThePreviousOne) {
    ViewerApp app = app_with_selected(make_member("IONESCU MARIA", 2));
    app.detail_tab = DetailTab::FundDeposits;
    app.member.card.member_name = "POPESCU ION";
    app.member.card.fund_deposits.resize(3);
    app.member.card.aids.resize(1);
    app.member.card.cash_flows.resize(8);
    // The same state with nothing pending shows the figures, which proves that their absence below
    // comes from the loading state alone.
    const Element settled = members_view(app);
    EXPECT_NE(find_text(settled, "3 depuneri | 1 ajutoare | 8 fluxuri"), nullptr);
    EXPECT_NE(find_button_by_caption(settled, "▶ Depuneri la Fond (3)"), nullptr);

    ++app.pending.member.issued;  // this member's card still on its way
    const Element loading = members_view(app);
    EXPECT_NE(find_text(loading, "IONESCU MARIA"), nullptr);
    EXPECT_NE(find_text(loading, "Se citesc arhivele membrului…"), nullptr);
    EXPECT_EQ(find_text(loading, "3 depuneri | 1 ajutoare | 8 fluxuri"), nullptr);
    // The current tab keeps its marker but loses the "(3)", since that count belongs to the
    // previous card.
    EXPECT_NE(find_button_by_caption(loading, "▶ Depuneri la Fond"), nullptr);
    EXPECT_NE(find_button_by_caption(loading, "Încasări & Plăți"), nullptr);
    EXPECT_TRUE(find_all<Table>(loading).empty());
    EXPECT_NE(find_button_by_caption(loading, "Filtrează"), nullptr);
}

// A preset is highlighted when both texts equal its own, character by character. A leading space
// is enough to lose it, and so is a range that covers the whole archive without matching its ends.
// September closes the whole period here, hence 30.09.2021.
TEST(MemberDetail, PresetsHighlightOnlyForTheExactTexts) {
    struct Case {
        const char* start;
        const char* end;
        const char* highlighted;  // nullptr: none
    } cases[] = {
        {"01.01.2020", "31.12.2021", nullptr},  {"01.01.2016", "31.12.2016", "2016"},
        {" 01.01.2016", "31.12.2016", nullptr}, {"01.06.2016", "30.09.2021", "Toată Perioada"},
        {"01.01.1990", "31.12.2050", nullptr},
    };
    for (const Case& c : cases) {
        ViewerApp app = app_with_selected(make_member("A", 1));
        app.dataset.archives.folders = testing::archive_folders({"Curent", "2021/09", "2016/06"});
        app.member.range_start_text = c.start;
        app.member.range_end_text = c.end;
        // All highlighted presets are collected and compared as a list, so a second highlight
        // fails as surely as a missing one.
        std::vector<std::string> primary;
        const Element view = members_view(app);
        for (const Button* b : find_all<Button>(view)) {
            // The message check is needed because the apply button and the current tab use the
            // primary look too.
            if (message_as<msg::RangePresetSelected>(b->on_press) && b->look == Look::Primary) {
                primary.push_back(caption_of(*b));
            }
        }
        EXPECT_EQ(primary, c.highlighted ? std::vector<std::string>{c.highlighted} : std::vector<std::string>{})
            << c.start << " " << c.end;
    }
}

TEST(MemberDetail, TabBarShowsCountsAndMarksTheCurrentTab) {
    ViewerApp app = app_with_selected(make_member("A", 1));
    app.detail_tab = DetailTab::CashFlows;
    app.member.card.fund_deposits.resize(2);
    app.member.card.cash_flows.resize(5);
    app.member.card.receipts.resize(1);
    app.member.card.ledger_lines.resize(9);
    // The loans are still empty here, so "Credite & Giranți" must appear without a count in spite
    // of three guarantors.
    app.member.guarantors.resize(3);  // guarantors are not counted
    const Element view = members_view(app);

    // The current tab gets a "▶ " prefix, and a count appears in brackets only when it isn't zero:
    // "Ajutoare Primite" has no aids and so no "(0)".
    struct Tab {
        DetailTab tab;
        const char* caption;
    } tabs[] = {{DetailTab::Summary, "Sinteză & Fond"},
                {DetailTab::FundDeposits, "Depuneri la Fond (2)"},
                {DetailTab::AidsReceived, "Ajutoare Primite"},
                {DetailTab::CashFlows, "▶ Încasări & Plăți (5)"},
                {DetailTab::MemberReceipts, "Chitanțe & Casierii (1)"},
                {DetailTab::LoansGuarantors, "Credite & Giranți"},
                {DetailTab::LedgerJournal, "Jurnal Arhivă (9)"}};
    for (const Tab& t : tabs) {
        const Button* b = find_button_by_caption(view, t.caption);
        ASSERT_NE(b, nullptr) << t.caption;
        EXPECT_TRUE(sends(b, msg::DetailTabSelected{t.tab})) << t.caption;
        EXPECT_EQ(b->look, t.tab == DetailTab::CashFlows ? Look::Primary : Look::Secondary) << t.caption;
        EXPECT_EQ(b->padding, (Padding{5, 9}));
    }

    // This count comes from the member's loans, which are kept beside the card and not in it. A
    // new view has to be built to see the change.
    app.member.loans.resize(2);
    app.detail_tab = DetailTab::Summary;
    const Element summary = members_view(app);
    EXPECT_NE(find_button_by_caption(summary, "Credite & Giranți (2)"), nullptr);
    EXPECT_NE(find_button_by_caption(summary, "▶ Sinteză & Fond"), nullptr);
}

TEST(SummaryTab, FiveEqualCardsWithTheMemberFigures) {
    MemberRecord m = make_member("A", 1);
    m.fund_balance = amount("2500");
    m.monthly_contribution = amount("50.5");
    ViewerApp app = app_with_selected(m);
    app.member.card.fund_deposits.resize(4);
    app.member.card.aids.resize(1);
    // The totals are set apart from the deposit and aid records, which stay blank: the card shows
    // the stored total, and the line below it counts the records.
    app.member.card.total_fund_deposits = amount("200");
    app.member.card.total_aids = amount("1000.25");
    LoanRecord first;
    first.principal_balance = amount("700.10");
    first.principal_initial = amount("1000");
    LoanRecord second;
    // A negative balance enters the sum with its sign: 700.10 - 0.10 = 700.00. The approved sum is
    // 1000 + 500.5 = 1500.50.
    second.principal_balance = amount("-0.10");
    second.principal_initial = amount("500.5");
    app.member.loans = {first, second};
    const Element view = members_view(app);

    const char* cards[][3] = {
        {"SOLD CURENT FOND SOCIAL", "2500.00 RON", "Acumulat în cont 113.01.01"},
        {"COTIZAȚIE LUNARĂ", "50.50 RON", "Depunere lunară statutară"},
        {"TOTAL DEPUNERI INTERVAL", "200.00 RON", "4 depuneri găsite"},
        {"TOTAL AJUTOARE PRIMITE", "1000.25 RON", "1 ajutoare acordate"},
        {"SOLD RĂMAS CREDITE", "700.00 RON", "Aprobat: 1500.50 RON"},
    };
    for (const auto& card : cards) {
        const Text* title = find_text(view, card[0]);
        ASSERT_NE(title, nullptr) << card[0];
        const Box* box = enclosing<Box>(view, title);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->bordered);
        EXPECT_EQ(box->width, Length::fill(1));  // equal shares
        const Element face(*box);
        // The full list of texts is compared, so an extra or reordered text in a card fails too.
        EXPECT_EQ(all_texts(face), (std::vector<std::string>{card[0], card[1], card[2]}));
    }
}

// The loan card stays in place when there is nothing to add up, with both sums at 0.00.
TEST(SummaryTab, MemberWithoutLoansShowsZeroLoanFigures) {
    const Element view = members_view(app_with_selected(make_member("A", 1)));
    const Box* box = enclosing<Box>(view, find_text(view, "SOLD RĂMAS CREDITE"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(all_texts(Element(*box)),
              (std::vector<std::string>{"SOLD RĂMAS CREDITE", "0.00 RON", "Aprobat: 0.00 RON"}));
}

TEST(SummaryTab, IdentityBoxLabelsAndValues) {
    MemberRecord m = make_member("POPESCU ION", 1);
    m.cnp = "1850101123456";
    // The series is set without a number, so the identity row takes the form for a missing number.
    // The county is left out too, so the address ends with the town.
    m.id_series = "AB";
    m.address_street = "Str. Mare 1";
    m.address_town = "Zăvoi";
    m.occupation = "Asistent";
    m.employer = "SPITAL";
    m.salary_section_code = "S1";
    const Element view = members_view(app_with_selected(m));
    ASSERT_NE(find_text(view, "DATE DE IDENTIFICARE, DOMICILIU & PROFESIE"), nullptr);

    const char* rows[][2] = {{"Nume și Prenume:", "POPESCU ION"},
                             {"Nume Secundar / Anterior:", "-"},
                             {"Cod Numeric Personal (CNP):", "1850101123456"},
                             {"Carte de Identitate:", "AB (fără număr înregistrat)"},
                             {"Adresă Domiciliu:", "Str. Mare 1, Zăvoi"},
                             {"Profesia / Funcția:", "Asistent"},
                             {"Unitatea Angajatoare:", "SPITAL"},
                             {"Secție / Punct Lucru:", "S1"}};
    for (const auto& r : rows) {
        const Text* label = find_text(view, r[0]);
        ASSERT_NE(label, nullptr) << r[0];
        // The fixed label width makes the values of all rows start in the same column.
        EXPECT_EQ(label->width, Length::fixed(150));
        EXPECT_EQ(label->size, 11);
        const Row* line = enclosing<Row>(view, label);
        ASSERT_NE(line, nullptr);
        // Each line is a label followed by its value; the size is checked first because
        // children[1] is read next.
        ASSERT_EQ(line->children.size(), 2u);
        EXPECT_EQ(line->children[1].as<Text>()->content, r[1]) << r[0];
    }
}

}  // namespace
}  // namespace veltora::gui
