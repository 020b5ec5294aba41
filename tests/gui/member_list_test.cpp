// The member list: sorted by name, card number, CNP or fund balance with the selection on the same
// member, and a reload (F5) that keeps the member shown by card number while it is still there.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "gui/views/members_view.hpp"
#include "view_test_support.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace testing;

// The names of the member rows, top to bottom, and the one shown selected.
struct ShownList {
    std::vector<std::string> names;
    std::string selected;
};

ShownList shown_list(const ViewerApp& app) {
    ShownList shown;
    const Element view = members_view(app);
    const auto lists = find_all<ButtonList>(view);
    if (lists.size() != 1) return shown;
    for (const Element& entry : lists[0]->entries) {
        const auto* b = entry.as<Button>();
        const auto selected = message_as<msg::MemberSelected>(b->on_press);
        shown.names.push_back(filtered_member(app, selected->position).name);
        if (b->look == Look::Primary) shown.selected = shown.names.back();
    }
    return shown;
}

TEST(MemberList, SortsByEachFieldBothWaysAndKeepsTheSelectedMember) {
    ViewerApp app;
    const auto member = [](std::string name, std::uint32_t card, std::string cnp, const char* fund) {
        MemberRecord m = make_member(std::move(name), card, card);
        m.cnp = std::move(cnp);
        m.fund_balance = amount(fund);
        return m;
    };
    app.dataset.members = {
        member("ȘTEFAN ANA", 30, "2900202123457", "15.00"), member("SANDU ION", 4, "1850101123456", "200.00"),
        member("ABABEI DAN", 1200, "1700101123450", "-3.00"), member("ȚURCANU EMIL", 9, "", "15.00")};
    app.member.filtered = {0, 1, 2, 3};
    app.member.selected = 1;  // SANDU ION
    struct Case {
        MemberSortKey key;
        std::vector<std::string> ascending;
    } cases[] = {
        {MemberSortKey::Name, {"ABABEI DAN", "SANDU ION", "ȘTEFAN ANA", "ȚURCANU EMIL"}},
        {MemberSortKey::CardNumber, {"SANDU ION", "ȚURCANU EMIL", "ȘTEFAN ANA", "ABABEI DAN"}},
        {MemberSortKey::Cnp, {"ȚURCANU EMIL", "ABABEI DAN", "SANDU ION", "ȘTEFAN ANA"}},
        // A tie keeps register order both ways.
        {MemberSortKey::FundBalance, {"ABABEI DAN", "ȘTEFAN ANA", "ȚURCANU EMIL", "SANDU ION"}},
    };
    for (const Case& c : cases) {
        const auto column = static_cast<std::size_t>(c.key);
        update(app, msg::MemberListSortClicked{column});
        EXPECT_EQ(shown_list(app).names, c.ascending) << column;
        EXPECT_EQ(shown_list(app).selected, "SANDU ION") << column;
        update(app, msg::MemberListSortClicked{column});
        std::vector<std::string> descending = shown_list(app).names;
        if (c.key == MemberSortKey::FundBalance) {
            EXPECT_EQ(descending, (std::vector<std::string>{"SANDU ION", "ȘTEFAN ANA", "ȚURCANU EMIL", "ABABEI DAN"}));
        } else {
            std::ranges::reverse(descending);
            EXPECT_EQ(descending, c.ascending) << column;
        }
        EXPECT_EQ(shown_list(app).selected, "SANDU ION") << column;
    }
    const Element view = members_view(app);
    EXPECT_NE(find_button_by_caption(view, "Sold fond ▼"), nullptr);
    EXPECT_TRUE(sends(find_button_by_caption(view, "Nume"), msg::MemberListSortClicked{0}));
}

// A list long enough to be made on demand: the entries' source, and the names it shows top to bottom.
std::shared_ptr<const ButtonSource> list_source(const ViewerApp& app) {
    const Element view = members_view(app);  // the lists found point into it
    const auto lists = find_all<ButtonList>(view);
    return lists.size() == 1 ? lists[0]->source : nullptr;
}

std::string entry_name(const ButtonSource& source, std::size_t i) {
    const Button entry = source.entry(i);
    const Text* name = find_text_starting_with(entry.content.front(), "M");  // the names made below
    return name ? name->content : std::string();
}

TEST(MemberList, ALongListHandsTheSameEntriesBackUntilItsMatchesSortSelectionOrRegisterChange) {
    ViewerApp app;
    const auto load = [&](std::vector<MemberRecord> members) {
        app.dataset.members = std::move(members);
        app.dataset.member_filter =
            std::make_shared<const MemberFilterIndex>(app.dataset.members, app.dataset.member_contracts);
        app.member.filtered.resize(app.dataset.members.size());
        std::iota(app.member.filtered.begin(), app.member.filtered.end(), 0u);
    };
    std::vector<MemberRecord> members;
    for (std::uint32_t i = 0; i < 800; ++i) members.push_back(make_member(fmt::format("M{:03}", 799 - i), i, i));
    load(members);
    app.member.selected = 2;
    update(app, msg::DetailTabSelected{DetailTab::Summary});

    const auto first = list_source(app);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list_source(app), first);                       // a redraw
    update(app, msg::DetailTabSelected{DetailTab::Summary});  // a message that leaves the list as it is
    EXPECT_EQ(list_source(app), first);
    EXPECT_EQ(first->primary_entry(), 2u);

    // Sorted by name: the register reversed, the selection on the same member.
    update(app, msg::MemberListSortClicked{static_cast<std::size_t>(MemberSortKey::Name)});
    const auto sorted = list_source(app);
    ASSERT_NE(sorted, first);
    EXPECT_EQ(entry_name(*sorted, 0), "M000");
    EXPECT_EQ(entry_name(*sorted, 799), "M799");
    EXPECT_EQ(sorted->primary_entry(), 797u);
    EXPECT_EQ(message_as<msg::MemberSelected>(sorted->entry(797).on_press)->position, 2u);

    update(app, msg::MemberSelected{799});
    const auto chosen = list_source(app);
    ASSERT_NE(chosen, sorted);
    EXPECT_EQ(chosen->primary_entry(), 0u);
    EXPECT_EQ(chosen->entry(0).look, Look::Primary);

    // A new register (a reload) shows its own members, not the faces of the old one.
    members[0].name = "MNOU";
    load(members);
    update(app, msg::DetailTabSelected{DetailTab::Summary});
    EXPECT_EQ(entry_name(*list_source(app), 799), "MNOU");

    // Matches changed without update still show what the state holds.
    app.member.filtered.resize(600);
    const auto unrefreshed = list_source(app);
    ASSERT_NE(unrefreshed, nullptr);
    EXPECT_EQ(unrefreshed->size(), 600u);
}

class MemberReloadTest : public ::testing::Test {
protected:
    MemberReloadTest() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
    }
    void rewrite_members(std::vector<fx::MemberFields> members) {
        archive_.write("woc/2021/07", "BAZA.WOK", fx::encode_records(members));
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

TEST_F(MemberReloadTest, F5KeepsTheSelectedMemberByCardNumberWhileItIsStillThere) {
    update_now(app_, msg::MemberSelected{1});
    ASSERT_EQ(selected_member_record(app_)->card_number, 202u);

    // The register changed under the viewer: IONESCU MARIA moved to the end, a member joined.
    rewrite_members({{.name = "POPESCU ION", .member_code = 11, .card_number = 101},
                     {.name = "GEORGESCU VASILE", .member_code = 33, .card_number = 303},
                     {.name = "NEAGU PAUL", .member_code = 44, .card_number = 404},
                     {.name = "IONESCU MARIA", .member_code = 22, .card_number = 202}});
    update_now(app_, msg::LoadConfiguredData{});
    ASSERT_NE(selected_member_record(app_), nullptr);
    EXPECT_EQ(selected_member_record(app_)->card_number, 202u);
    EXPECT_EQ(app_.member.card.card_number, 202u);

    // Gone from the register: the first member shown, under the operator's sort.
    update_now(app_, msg::MemberListSortClicked{static_cast<std::size_t>(MemberSortKey::Name)});
    rewrite_members({{.name = "POPESCU ION", .member_code = 11, .card_number = 101},
                     {.name = "GEORGESCU VASILE", .member_code = 33, .card_number = 303}});
    update_now(app_, msg::LoadConfiguredData{});
    ASSERT_NE(selected_member_record(app_), nullptr);
    EXPECT_EQ(selected_member_record(app_)->name, "GEORGESCU VASILE");
}

}  // namespace
}  // namespace veltora::gui
