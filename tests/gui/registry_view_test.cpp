// Chart of accounts and guarantors: language-following toggles, filter input, capped tables.
#include <gtest/gtest.h>

#include "gui/views/registry_view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using testing::message_as;
using testing::sends;

TEST(RegistryView, TogglesFollowTheLanguageAndTheTableInForce) {
    struct Case {
        Language language;
        const char* accounts;
        const char* guarantors;
    } cases[] = {{Language::Romanian, "Plan de Conturi (CONTURI.WOK)", "Registru Giranți (GIRANT.WOK)"},
                 {Language::English, "Chart of Accounts", "Guarantors Registry"}};
    for (const Case& c : cases) {
        // Both tables are tried in both languages, four rounds in all, each with a new app so that
        // no state carries over.
        for (bool show_guarantors : {false, true}) {
            ViewerApp app;
            app.language = c.language;
            app.registry.show_guarantors = show_guarantors;
            const Element view = registry_view(app);
            const Button* accounts = find_button_by_caption(view, c.accounts);
            const Button* guarantors = find_button_by_caption(view, c.guarantors);
            // Both pointers are checked before the lines below read through them; a caption in the
            // wrong language ends the test here.
            ASSERT_TRUE(accounts && guarantors) << c.accounts;
            // Each button names the table it leads to instead of flipping the current one, so
            // pressing the button already in force asks for the same table again.
            EXPECT_TRUE(sends(accounts, msg::RegistryToggled{false}));
            EXPECT_TRUE(sends(guarantors, msg::RegistryToggled{true}));
            EXPECT_EQ(accounts->look, show_guarantors ? Look::Secondary : Look::Primary);
            EXPECT_EQ(guarantors->look, show_guarantors ? Look::Primary : Look::Secondary);
            EXPECT_EQ(accounts->padding, (Padding{5, 10}));
            // Everything else stays Romanian.
            EXPECT_NE(find_input_by_placeholder(view, "Filtrează..."), nullptr);
            // The column looked for exists in just one of the two tables, so finding it shows
            // which one is drawn.
            EXPECT_NE(find_table_with_column(view, show_guarantors ? "Nume Girant" : "Denumire Cont"), nullptr);
        }
    }
}

TEST(RegistryView, FilterInputShowsAndSendsTheText) {
    ViewerApp app;
    app.registry.filter = "113";
    const Element view = registry_view(app);
    const TextInput* filter = find_input_by_placeholder(view, "Filtrează...");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->value, "113");
    EXPECT_EQ(filter->width, Length::fixed(220));
    // Typing is checked by the message alone; the app is not updated, so the filter in the state
    // remains 113.
    EXPECT_EQ(message_as<msg::RegistryFilterChanged>(edit(*filter, "1130"))->text, "1130");
}

TEST(RegistryView, AccountRowsCappedAt200) {
    ViewerApp app;
    AccountRecord a;
    a.code = "113.01.01";
    a.name = "Fond social";
    a.kind = "P";
    // Amounts are given with fewer decimals than the table shows: 10 must appear as 10.00 and 2.5
    // as 2.50.
    a.turnover_debit = amount("10");
    a.turnover_credit = amount("2.5");
    // The filtered list is filled directly, without running a filter; 250 equal records exceed the
    // cap by 50, and any row can stand for the rest.
    app.registry.filtered_accounts.assign(250, a);
    const Element view = registry_view(app);
    const Table* table = find_table_with_column(view, "Tip (A/P/B)");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows.size(), 200u);
    EXPECT_EQ(table->rows[0], (std::vector<std::string>{"113.01.01", "Fond social", "P", "10.00", "2.50"}));
    using C = TableColumn;
    // The amount columns are initialized by position, so this list depends on the order of the
    // members in TableColumn.
    EXPECT_EQ(table->columns,
              (std::vector<TableColumn>{C{"Simbol Cont", 160}, C{"Denumire Cont", 360}, C{"Tip (A/P/B)", 90},
                                        C{"Rulaj Debit", 140, true, false, 0, ColumnKind::Amount},
                                        C{"Rulaj Credit", 140, true, false, 0, ColumnKind::Amount}}));
}

TEST(RegistryView, GuarantorRowsCappedAt150) {
    ViewerApp app;
    app.registry.show_guarantors = true;
    GuarantorRecord g;
    g.name = "MARIN ANA";
    g.cnp = "2900202123457";
    // The contract number is shown with a prefix, so 1577 becomes "#Loan 1577" in the third cell.
    g.contract_number = 1577;
    g.workplace = "PRIMĂRIA";
    g.occupation = "Contabil";
    // With 350 records the list is past the 200 rows allowed for accounts too, so the 150 expected
    // below can only be the guarantors' own cap.
    app.registry.filtered_guarantors.assign(350, g);
    app.registry.filtered_accounts.resize(3);  // not shown while the guarantors are
    const Element view = registry_view(app);
    // The three accounts in the state must not bring their table along: the toggle alone decides
    // which one is drawn.
    EXPECT_EQ(find_table_with_column(view, "Simbol Cont"), nullptr);
    const Table* table = find_table_with_column(view, "Contract Garantat");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows.size(), 150u);
    EXPECT_EQ(table->rows[0],
              (std::vector<std::string>{"MARIN ANA", "2900202123457", "#Loan 1577", "PRIMĂRIA", "Contabil"}));
    for (const TableColumn& c : table->columns) {
        EXPECT_FALSE(c.align_right || c.stretch) << c.title;  // no sums, no fill cell
    }
}

TEST(RegistryView, EmptyListShowsTheHeaderRowAlone) {
    for (bool show_guarantors : {false, true}) {
        ViewerApp app;
        app.registry.show_guarantors = show_guarantors;
        const Element view = registry_view(app);
        const auto tables = find_all<Table>(view);
        // Exactly one table may be present, and the assertion also guards the reads of the first
        // element below.
        ASSERT_EQ(tables.size(), 1u);
        // Both tables happen to have five columns, so one expectation serves both rounds.
        EXPECT_EQ(tables[0]->columns.size(), 5u);
        EXPECT_TRUE(tables[0]->rows.empty());
    }
}

}  // namespace
}  // namespace veltora::gui
