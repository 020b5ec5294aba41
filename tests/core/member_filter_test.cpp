#include "analysis/member_filter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/searches.hpp"
#include "encoding/unicode.hpp"
#include "support/member_fixture.hpp"

namespace veltora {
namespace {

MemberRecord member(std::string name, std::uint32_t card, std::string cnp, std::uint64_t index) {
    return test_support::searchable_member(std::move(name), card, std::move(cnp), index);
}

// Positions of `candidates` the field-by-field rule keeps.
std::vector<std::uint32_t> by_rule(const std::vector<MemberRecord>& members, const ContractIndex& contracts,
                                   const std::vector<std::uint32_t>& candidates, const std::string& key) {
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t p : candidates) {
        if (member_matches(members[p], contracts, key)) kept.push_back(p);
    }
    return kept;
}

// The prepared texts give the answer of member_matches for keys that straddle two fields, hold the
// separator, meet case mappings that depend on the neighbouring letters, or are not even UTF-8;
// on the whole register and on any subset of it.
TEST(MemberFilterIndex, AnswersEveryKeyAsTheFieldByFieldRule) {
    std::vector<MemberRecord> members = {
        member("POPESCU ION", 14090, "1850101123456", 0),
        member("ΟΔΟΣ ΑΝΑ", 7, "", 1),  // a final sigma: lower case depends on what follows
        member("GROß ANA", 12, "2900202654321", 2),
        member("ŞTEFAN\x1f"
               "DAN",
               40901, "", 3),  // a separator byte inside a field
        member("", 0, "", 4),
        member("IONESCU MARIA", 3, "", 5),
    };
    members[0].salary_section_code = "SECT-A";
    members[2].employer = "Uzina MECANICĂ";
    members[5].employer = "Spital";
    const ContractIndex contracts = {{1, {777, 40901}}, {5, {1}}, {9, {55}}};
    const MemberFilterIndex index(members, contracts);
    ASSERT_EQ(index.size(), members.size());
    const std::vector<std::uint32_t> all = index.every_position();
    ASSERT_EQ(all, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

    const std::vector<std::string> keys = {
        "",
        "ion",
        "ion1850",  // the end of the name and the start of the CNP: no field holds it
        "123456sect",
        "4090",
        "0",
        "οδος",
        "οδοσ",
        "ς ανα",
        "groß",
        "gross",
        "mecanică",
        "ştefan",
        "\x1f",
        "n\x1f"
        "d",
        "dan",
        "a\x1f",
        "777",
        "40901",
        "sect-a",
        "spital",
        "\xc8",
        "\xa3",
        "1",
        " ",
        "nimeni"};
    const std::vector<std::uint32_t> odd = {1, 3, 5};
    for (const std::string& key : keys) {
        EXPECT_EQ(index.matching(all, key, members, contracts), by_rule(members, contracts, all, key)) << key;
        EXPECT_EQ(index.matching(odd, key, members, contracts), by_rule(members, contracts, odd, key)) << key;
    }
    // The rule is not vacuous here: keys find some members and not others.
    EXPECT_EQ(index.matching(all, "ion", members, contracts), (std::vector<std::uint32_t>{0, 5}));
    EXPECT_TRUE(index.matching(all, "ion1850", members, contracts).empty());
    EXPECT_EQ(index.matching(all,
                             "n\x1f"
                             "d",
                             members, contracts),
              (std::vector<std::uint32_t>{3}));
}

// The same as filter_members on a register of a few thousand generated members, for every prefix
// of a few typed texts, looking among the previous prefix's matches as the viewer does.
TEST(MemberFilterIndex, NarrowingKeystrokeByKeystrokeEqualsTheWholeFilter) {
    std::vector<MemberRecord> members;
    ContractIndex contracts;
    const std::vector<std::string> surnames = {"POPESCU", "IONESCU", "STAN", "DOBRE", "MARIN", "ŢĂRAN"};
    const std::vector<std::string> given = {"ION", "MARIA", "ELENA", "VASILE", "ŞTEFAN"};
    for (std::uint32_t i = 0; i < 3000; ++i) {
        MemberRecord m = member(surnames[i % surnames.size()] + " " + given[(i / 7) % given.size()], 100 + i * 3,
                                i % 4 ? "" : std::to_string(1850101000000ULL + i * 7919ULL), i);
        m.employer = i % 5 ? "" : "SPITALUL " + std::to_string(i % 11);
        if (i % 3 == 0) contracts[i] = {5000 + i, 9000 + i / 2};
        members.push_back(std::move(m));
    }
    const MemberFilterIndex index(members, contracts);
    for (const std::string typed : {"ionescu maria", "spitalul 1", "5300", "ţăran ştefan", "1850"}) {
        std::vector<std::uint32_t> narrowed = index.every_position();
        for (std::size_t n = 1; n <= unicode::char_count(typed); ++n) {
            const std::string key = unicode::first_chars(typed, n);
            narrowed = index.matching(narrowed, key, members, contracts);
            std::vector<std::string> expected, got;
            for (const MemberRecord& m : filter_members(members, contracts, key)) expected.push_back(m.name + m.cnp);
            for (const std::uint32_t p : narrowed) got.push_back(members[p].name + members[p].cnp);
            ASSERT_EQ(got, expected) << key;
        }
        EXPECT_FALSE(narrowed.empty()) << typed;
    }
}

}  // namespace
}  // namespace veltora
