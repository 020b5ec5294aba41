// The audit checks: each check's edge cases on small archives written from field values, and
// the generated samples, clean and with planted faults.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <set>
#include <tuple>

#include "analysis/audit/audit_checks.hpp"
#include "analysis/audit/cents.hpp"
#include "analysis/audit/cnp_rules.hpp"
#include "analysis/audit/document_number.hpp"
#include "analysis/audit/member_attribution.hpp"
#include "analysis/audit/partner_sums.hpp"
#include "analysis/member_match.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::audit {
namespace {

namespace fs = std::filesystem;
using fixtures::AccountFields;
using fixtures::DateTriple;
using fixtures::LedgerFields;
using fixtures::MemberFields;
using fixtures::VoucherFields;

// The audits of hand-written archives and of the samples start here. Since the path lies in 2021,
// that is the current year for the fund checks, and a line filed under `woc/2020/12` belongs to an
// earlier one.
constexpr const char* kWoc = "woc/2021/07";

// An archive of a few records: woc/2021/07 holds the registers, any folder a journal or documents.
class SmallArchive {
public:
    // Registers go to the July folder whatever the test, so only journals and documents take a
    // folder argument.
    void members(const std::vector<MemberFields>& m) { archive_.write(kWoc, "BAZA.WOK", fixtures::encode_records(m)); }
    void chart(const std::vector<AccountFields>& a) {
        archive_.write(kWoc, "CONTURI.WOK", fixtures::encode_records(a));
    }
    void guarantors(const std::vector<fixtures::GuarantorFields>& g) {
        archive_.write(kWoc, "GIRANT.WOK", fixtures::encode_records(g));
    }
    // Unlike the other writers this one takes blocks already encoded, because the caller decides
    // with `encode_loan_block_at` which slot of a block a loan sits in.
    void loans(const std::vector<fixtures::Bytes>& blocks) { archive_.write(kWoc, "IMPRUMUT.WOK", blocks); }
    void journal(const std::string& folder, const std::vector<LedgerFields>& lines) {
        archive_.write(folder, "ARHCONT.WOK", fixtures::encode_records(lines));
    }
    void documents(const std::string& folder, const std::vector<VoucherFields>& docs) {
        archive_.write(folder, "ACTE.WOK", fixtures::encode_records(docs));
    }
    // Discovery runs at this call, so a test must write all its files first. It is given the July
    // folder alone, yet the tests count on 2021/06 and 2020/12 being found from there.
    AuditReport audit() const {
        const fs::path woc = archive_.path(kWoc);
        return run_audit(woc, discover_woc_archives(woc));
    }

private:
    fixtures::FixtureArchive archive_;
};

// The reference points into `report`, so callers keep the report in a named local for as long as
// they use the check. An unknown id throws, which fails the test instead of letting it compare
// against an empty check.
const AuditCheck& check_of(const AuditReport& report, std::string_view id) {
    for (const AuditCheck& check : report.checks) {
        if (check.id == id) return check;
    }
    throw std::runtime_error("no check " + std::string(id));
}

// Order and repeats are kept, so comparing the result with an expected vector also fixes how many
// findings there are and in which sequence.
std::vector<std::string> kinds_of(const AuditCheck& check) {
    std::vector<std::string> kinds;
    for (const auto& f : check.findings) kinds.push_back(f.kind);
    return kinds;
}

// Defaults put a document at desk 1 in June 2021. The year is fixed, so a test that needs a July
// document passes month 7 and also writes it to the July folder, as date and folder are set apart
// from each other.
VoucherFields document(std::string number, std::uint8_t day, std::uint8_t month = 6, std::uint8_t desk = 1) {
    return {.receipt_number = std::move(number), .desk_code = desk, .first_date = {day, month, 2021}};
}

// Numbers are followed within one desk, year and series. A series may begin anywhere: DP7 and DP11
// yield the single range DP8–DP10 and no finding for DP1 to DP6.
TEST(AuditDocumentNumbers, SequencesPerDeskYearAndSeries) {
    struct Case {
        const char* name;
        std::vector<VoucherFields> june, july;
        std::vector<std::string> kinds;  // findings expected, in order
        std::string found;               // of the first finding
    };
    // Each faulty case expects exactly one finding, which also rules out side effects. After 1,
    // the text 12A is reported as not numeric but opens no gap from 2 to 11, and the undated
    // document 2 is not reported as missing or out of order. In the last case the two documents
    // numbered 1 would be duplicates if desks were pooled.
    const std::vector<Case> cases = {
        {"first and last number of a year, across two folders",
         {document("1", 1), document("2", 3), document("3", 30)},
         {document("4", 1, 7), document("5", 31, 7)},
         {},
         ""},
        {"a one-number gap", {document("1", 1), document("2", 2), document("4", 3)}, {}, {"numere lipsă"}, "3"},
        {"a gap of three, named as one range",
         {document("DP7", 1), document("DP11", 2)},
         {},
         {"numere lipsă"},
         "DP8–DP10"},
        {"a duplicate across two folders of the same year",
         {document("4", 1), document("5", 2)},
         {document("5", 1, 7), document("6", 2, 7)},
         {"număr folosit de mai multe ori"},
         "5"},
        {"a number that is no number", {document("1", 1), document("12A", 2)}, {}, {"număr nenumeric"}, "12A"},
        {"a document without a date",
         {document("1", 1), {.receipt_number = "2", .first_date = {0, 13, 2021}}},
         {},
         {"document fără dată"},
         "-"},
        {"a date running backwards",
         {document("1", 10), document("2", 5)},
         {},
         {"dată mai veche decât a numărului anterior"},
         "2 din 05.06.2021"},
        {"desks and series numbered apart",
         {document("1", 1), document("DP1", 1), document("NC1", 2), document("1", 2, 6, 2), document("2", 3, 6, 2)},
         {},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallArchive archive;
        archive.documents("woc/2021/06", c.june);
        // With no July documents no ACTE.WOK is written there, so the one-folder cases also cover
        // an audit whose starting folder has no documents file.
        if (!c.july.empty()) archive.documents(kWoc, c.july);
        const AuditReport report = archive.audit();
        const AuditCheck& check = check_of(report, "documente.numere");
        EXPECT_EQ(kinds_of(check), c.kinds);
        // Cases in order expect no finding, so there is no first one to look at.
        if (!c.kinds.empty()) {
            EXPECT_EQ(value_text(check.findings[0].found), c.found);
        }
    }
}

// The number after # is the record's position in its file, counted from zero: 5 is the second June
// record, hence #1. The repeating record is named before the one it repeats, and the key joins
// year, desk and series, with its own wording for numbers that have no letters in front.
TEST(AuditDocumentNumbers, ADuplicateNamesBothRecordsInTheirFolders) {
    SmallArchive archive;
    archive.documents("woc/2021/06", {document("4", 1), document("5", 2)});
    archive.documents(kWoc, {document("5", 1, 7)});
    const AuditReport report = archive.audit();
    const AuditCheck& check = check_of(report, "documente.numere");
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(places_text(check.findings[0].places), "2021/07/ACTE.WOK#0, 2021/06/ACTE.WOK#1");
    EXPECT_EQ(check.findings[0].key, "2021 · casa 1 · seria numerică");
}

// Amounts come in the order opening debit, opening credit, turnover debit, turnover credit,
// closing. All are doubles, so swapping two of them compiles silently and changes what a case
// means.
AccountFields account(std::string code, char kind, double od, double oc, double td, double tc, double closing) {
    return {.code = std::move(code),
            .kind = static_cast<std::uint8_t>(kind),
            .opening_debit = od,
            .opening_credit = oc,
            .turnover_debit = td,
            .turnover_credit = tc,
            .closing_balance = closing};
}

// A 'P' account closes at opening credit plus credit turnover less debit turnover, 100 + 70 - 20 =
// 150. An 'A' account goes the other way, 100 + 50 - 30 = 120. A difference is the found figure
// less the expected one, so 149.99 against 150 gives -0.01.
TEST(AuditChart, RollForwardBySignOfTheKindAndSyntheticAgainstAnalytics) {
    struct Case {
        const char* name;
        std::vector<AccountFields> chart;
        std::vector<std::string> kinds;
        std::string difference;  // of the first finding
    };
    // In the last case 5311 still rolls forward, 30 + 16 - 6 = 40, so its closing balance raises
    // nothing. Only the comparison with the analytics fails: debit 16 against 5 + 10 = 15, and
    // credit 6 against 5 + 0 = 5. The first difference is therefore 1.00.
    const std::vector<Case> cases = {
        {"a liability closes on its credit balance", {account("113", 'P', 0, 100, 20, 70, 150)}, {}, ""},
        {"an asset closes on its debit balance", {account("5121", 'A', 100, 0, 50, 30, 120)}, {}, ""},
        {"a closing balance one cent off", {account("113", 'P', 0, 100, 20, 70, 149.99)}, {"sold final"}, "-0.01"},
        {"negative zero is zero", {account("581", 'B', 0, 0, 10, 10, -0.0)}, {}, ""},
        {"an unknown kind", {account("999", 'X', 0, 0, 0, 0, 0)}, {"tip de cont necunoscut"}, ""},
        {"a synthetic account equal to its analytics",
         {account("5311", 'A', 30, 0, 15, 5, 40), account("5311.01", 'A', 10, 0, 5, 5, 10),
          account("5311.02", 'A', 20, 0, 10, 0, 30)},
         {},
         ""},
        {"a synthetic account whose turnover its analytics do not add up to",
         {account("5311", 'A', 30, 0, 16, 6, 40), account("5311.01", 'A', 10, 0, 5, 5, 10),
          account("5311.02", 'A', 20, 0, 10, 0, 30)},
         {"sintetic față de analitice: rulaj debitor", "sintetic față de analitice: rulaj creditor"},
         "1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallArchive archive;
        archive.chart(c.chart);
        const AuditReport report = archive.audit();
        const AuditCheck& check = check_of(report, "plan.rulaj");
        EXPECT_EQ(kinds_of(check), c.kinds);
        if (!c.difference.empty()) {
            EXPECT_EQ(value_text(check.findings[0].difference), c.difference);
        }
    }
}

// A missing register must not pass for a clean result. The checks that need the chart say which
// file they lack, while the others still run and report.
TEST(AuditChart, AMissingChartLeavesItsChecksUnverifiedAndTheAuditIncomplete) {
    SmallArchive archive;
    // The fund balances are left at their defaults of zero, so the deposit of 10 below has no
    // counterpart in the register.
    archive.members({{.name = "POP ION", .card_number = 7}});
    archive.journal(kWoc, {{.document_number = "1",
                            .partner_text = "POP ION 7",
                            .debit_account = "5311.01",
                            .credit_account = "113.01.01",
                            .amount = 10}});
    const AuditReport report = archive.audit();
    // These three checks compare something with the chart of accounts, so each has to give the
    // same reason.
    for (const char* id : {"plan.rulaj", "control.subregistre", "jurnal.plan"}) {
        const AuditCheck& check = check_of(report, id);
        EXPECT_EQ(check.status, CheckStatus::Unavailable) << id;
        EXPECT_EQ(status_text(check), "nu se poate verifica: CONTURI.WOK lipsește") << id;
    }
    EXPECT_EQ(check_of(report, "membri.fond").status, CheckStatus::Differences);  // 10.00 never reached BAZA
    EXPECT_TRUE(any_unavailable(report));
}

// The braces fill `LedgerFields` by position, so the parameters must stay in the order of its
// fields: number, partner, debit, credit, amount. The first four are all strings, and a swap would
// not be caught by the compiler.
LedgerFields line(std::string number, std::string partner, std::string debit, std::string credit, double amount) {
    return {std::move(number), std::move(partner), std::move(debit), std::move(credit), amount};
}

// The expected balance is the opening one plus credits to 113 accounts less debits: 100 + 30 - 20
// + 20 = 130. The second case stores 131 and so differs by 1.00.
TEST(AuditMemberFunds, OpeningPlusTheCurrentYearsMovementsByTheCardsRule) {
    struct Case {
        const char* name;
        double balance;
        std::string difference;  // empty: in order
    };
    for (const Case& c : std::vector<Case>{{"in order", 130, ""}, {"one leu more in BAZA", 131, "1.00"}}) {
        SCOPED_TRACE(c.name);
        SmallArchive archive;
        // Card 17 contains the digit 7 and its holder has no fund movement, so its balance must
        // stay at its opening 5. The single finding expected in the second case shows that this
        // member remains in order.
        archive.members({{.name = "POP ION", .card_number = 7, .fund_balance = c.balance, .fund_opening_balance = 100},
                         {.name = "ENE ANA", .card_number = 17, .fund_balance = 5, .fund_opening_balance = 5}});
        archive.journal(kWoc, {line("1", "POP ION 7", "5311.01", "113.01.01", 30),
                               line("2", "AJ. ION 7", "113.01.01", "5311.01", 20),   // the card as a whole number
                               line("3", "pop ion", "5311.01", "113.01.02", 20),     // the name alone
                               line("4", "ENE ANA 17", "5311.01", "2678.01", 99)});  // no fund movement
        // If this line were counted, the expected balance would be 630 and both cases would fail.
        archive.journal("woc/2020/12", {line("9", "POP ION 7", "5311.01", "113.01.01", 500)});  // last year
        const AuditReport report = archive.audit();
        const AuditCheck& check = check_of(report, "membri.fond");
        if (c.difference.empty()) {
            EXPECT_EQ(check.status, CheckStatus::Clean);
        } else {
            ASSERT_EQ(check.findings.size(), 1u);
            EXPECT_EQ(check.findings[0].key, "fișa 7");
            EXPECT_EQ(value_text(check.findings[0].expected), "130.00");
            EXPECT_EQ(value_text(check.findings[0].difference), c.difference);
        }
    }
}

// One archive serves two checks. The registers agree with the chart on 113 and 2678, and the
// journal agrees on most turnovers, so each finding comes from one figure set off on purpose.
TEST(AuditControlAndJournal, SubledgersAndTurnoversAgainstTheChart) {
    SmallArchive archive;
    archive.members({{.name = "POP ION", .card_number = 7, .fund_balance = 130, .fund_opening_balance = 100}});
    // Interest still due is 60 - 10 = 50, the figure that account 2679 should close on. The
    // principal balance of 400 matches the closing balance of 2678.
    archive.loans({fixtures::encode_loan_block_at({{0,
                                                    {.contract_number = 1001,
                                                     .principal_balance = 400,
                                                     .principal_initial = 500,
                                                     .interest_total = 60,
                                                     .interest_paid = 10}}})});
    archive.guarantors({{.name = "ENE ANA", .contract_number = 1001, .member_ref = 7}});
    archive.journal(kWoc, {line("1", "POP ION 7", "5311.01", "113.01.01", 30), line("2", "X", "9999", "5311.01", 1)});
    archive.documents(kWoc, {document("1", 1, 7), document("2", 2, 7)});
    // Two figures here are off: 2679 closes at 49 instead of 50, and 5311.01 has a debit turnover
    // of 31 where the journal books 30. The synthetic 5311 carries the journal's own 30 and 1, so
    // it raises no finding in the journal check.
    archive.chart({account("113", 'P', 0, 100, 0, 30, 130), account("113.01.01", 'P', 0, 100, 0, 30, 130),
                   account("2678", 'A', 400, 0, 0, 0, 400), account("2679", 'A', 50, 0, 0, 0, 49),
                   account("5311", 'A', 0, 0, 30, 1, 29), account("5311.01", 'A', 0, 0, 31, 1, 30)});
    const AuditReport report = archive.audit();
    const AuditCheck& control = check_of(report, "control.subregistre");
    // The chart's 113 closes at 130, the member's fund balance, and 2678 at 400, so only 2679 is
    // left to report.
    ASSERT_EQ(control.findings.size(), 1u);
    EXPECT_EQ(control.findings[0].key, "2679");
    EXPECT_EQ(value_text(control.findings[0].expected), "50.00");
    const AuditCheck& journal = check_of(report, "jurnal.plan");
    // Gathered as a set of kind and key, so the test fixes which findings appear without depending
    // on their order.
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& f : journal.findings) found.emplace(f.kind, f.key);
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{
                         {"rulaj debitor", "5311.01 · 2021"}, {"cont din jurnal absent din plan", "9999 · 2021"}}));
}

TEST(AuditDocumentsAndJournal, BothWaysWithinAFolder) {
    SmallArchive archive;
    archive.documents(kWoc, {document("1", 1, 7), document("2", 2, 7)});
    archive.journal(kWoc, {line("1", "A", "5311.01", "113.01.01", 10),  // booked
                           line("3", "B", "5311.02", "5121", 25),       // a cash line of no document
                           line("4", "C", "628", "401", 5)});           // no cash: not compared
    archive.documents("woc/2021/06", {document("3", 1)});               // another folder's number 3
    const AuditReport report = archive.audit();
    const AuditCheck& check = check_of(report, "documente.jurnal");
    // Documents without a line come before lines without a document. The amount of the unmatched
    // line, 25, is given whole as its difference.
    ASSERT_EQ(check.findings.size(), 2u);
    EXPECT_EQ(check.findings[0].kind, "document fără linie de jurnal");
    EXPECT_EQ(check.findings[0].key, "2021/07 · nr. 2");
    EXPECT_EQ(check.findings[1].kind, "linie de casă fără document");
    EXPECT_EQ(value_text(check.findings[1].difference), "25.00");
}

// Each quality rule is broken by a record of its own where possible. Card 7 appears under two
// kinds, once for the wrong control digit of its second holder and once for being shared, so
// findings are told apart by kind and key together.
TEST(AuditRegistry, CodesCardsOrphanLinesAndGuarantees) {
    SmallArchive archive;
    archive.members({{.name = "POP ION", .card_number = 7, .cnp = "1850101123451"},
                     {.name = "ENE ANA", .card_number = 7, .cnp = "1850101123452"},  // control digit off
                     {.name = "DAN DAN", .card_number = 9, .cnp = "1990230123458"},  // 30 February
                     {.name = "GEO GEO", .card_number = 10, .cnp = "1850101123451"},
                     {.name = "FARA CNP", .card_number = 11}});  // no code: not checked
    // The loans are 1001 and 1002, the guarantors stand for 1001 and 2000. That leaves 1002
    // without a guarantor and 2000 without a loan, one fault in each direction.
    archive.loans({fixtures::encode_loan_block_at({{0, {.contract_number = 1001, .principal_initial = 100}}}),
                   fixtures::encode_loan_block_at({{0, {.contract_number = 1002, .principal_initial = 100}}})});
    archive.guarantors({{.name = "G1", .contract_number = 1001}, {.name = "G2", .contract_number = 2000}});
    // The first line belongs to a known card and must stay out of the findings. The second names
    // card 4242, which no member holds.
    archive.journal(kWoc,
                    {line("1", "POP ION 7", "5311.01", "113.01.01", 1), line("2", "NIMENI 4242", "5311.01", "113", 2)});
    std::set<std::pair<std::string, std::string>> found;
    const AuditReport report = archive.audit();
    for (const auto& f : check_of(report, "registre.calitate").findings) found.emplace(f.kind, f.key);
    const std::set<std::pair<std::string, std::string>> expected = {
        {"CNP cu cifra de control greșită", "fișa 7"},
        {"CNP cu data nașterii imposibilă", "fișa 9"},
        {"același CNP la mai mulți membri", "1850101123451"},
        {"același număr de fișă la mai mulți membri", "fișa 7"},
        {"linie cu fișă necunoscută", "fișa 4242"},
        {"împrumut fără girant", "contract 1002"},
        {"girant al unui contract pe care nu-l are niciun împrumut", "contract 2000"},
    };
    EXPECT_EQ(found, expected);
    // Members sharing a code or a card are named in register order.
    std::vector<std::vector<std::uint64_t>> shared;
    // The set above drops the places, so a second pass looks at them. The prefix picks the two
    // kinds that concern several members at once.
    for (const auto& f : check_of(report, "registre.calitate").findings) {
        if (!f.kind.starts_with("același")) continue;
        shared.emplace_back();
        // A place without a record number shows up as 99, which is no position in this register of
        // five, so the comparison fails instead of taking it for record 0.
        for (const RecordRef& place : f.places) shared.back().push_back(place.record.value_or(99));
    }
    // The shared code belongs to records 0 and 3, the shared card to records 0 and 1. The outer
    // order is fixed too: codes are reported before cards.
    EXPECT_EQ(shared, (std::vector<std::vector<std::uint64_t>>{{0, 3}, {0, 1}}));
}

// The small rules are called directly here, without an archive, so a failure points at the rule
// and not at the reading of records.
TEST(AuditRules, CnpDocumentNumbersAndDates) {
    // Under the CNP weights 279146358279 the first twelve digits sum to 210, and 210 mod 11 is 1,
    // the last digit. Ending in 2, the next code fails on that digit alone.
    EXPECT_EQ(cnp_fault("1850101123451"), std::nullopt);
    EXPECT_EQ(cnp_fault("1850101123452"), CnpFault::ControlDigit);
    EXPECT_EQ(cnp_fault("185010112345"), CnpFault::NotThirteenDigits);
    // The leading 6 places the birth in the 2000s and the leading 1 below in the 1900s, so the
    // same 29 February is a real date here and not there.
    EXPECT_EQ(cnp_fault("6000229123455"), std::nullopt);         // 29 February 2000
    EXPECT_EQ(cnp_fault("1900229123453"), CnpFault::BirthDate);  // 1900 was no leap year
    // The control digit is right, 272 mod 11 = 8, and only the date is impossible. With a wrong
    // digit as well, the case could not show which rule answered.
    EXPECT_EQ(cnp_fault("1990230123458"), CnpFault::BirthDate);
    // The letters in front form the series and the digits after them the number, so 305 has an
    // empty series. A letter after the digits, a sign in between or an empty text gives no result
    // at all.
    EXPECT_EQ(parse_document_number("DP12")->series, "DP");
    EXPECT_EQ(parse_document_number("DP12")->number, 12u);
    EXPECT_EQ(parse_document_number("305")->series, "");
    EXPECT_FALSE(parse_document_number("12A"));
    EXPECT_FALSE(parse_document_number("D-1"));
    EXPECT_FALSE(parse_document_number(""));
    // The key is the date written as year, month, day: 2021 * 10000 + 7 * 100 + 5. Comparing two
    // keys as integers therefore compares the dates.
    EXPECT_EQ(date_key("05.07.2021"), 20210705u);
    EXPECT_FALSE(date_key("-"));
}

// Sums kept in hundredths come back as Amount's own exact addition makes them, also past its range.
TEST(AuditCents, SumsInHundredthsAreAmountsOwnSums) {
    // The largest 96-bit mantissa. Doubling it needs 97 bits: with two decimals the sum can give
    // up precision, with none there is nothing left to give up and it overflows.
    const Amount::Mantissa most = (Amount::Mantissa{1} << 96) - 1;
    const std::vector<std::vector<Amount>> cases = {
        {Amount::parse("12.34"), Amount::parse("-0.5"), Amount::parse("7")},
        {Amount::parse("-3.10"), Amount::parse("3.1")},
        {Amount::from_parts(false, most, 2), Amount::from_parts(false, most, 2)},  // fewer decimals
        {Amount::from_parts(true, most, 0), Amount::from_parts(true, most, 0)},    // past the range
    };
    // Each case is summed twice, once by `Amount` itself and once in hundredths. For the first
    // that is 1234 - 50 + 700 = 1884, which must come back as 18.84.
    for (const auto& amounts : cases) {
        Amount expected;
        Cents cents = 0;
        for (const Amount& a : amounts) {
            expected += a;
            cents += cents_of(a);
        }
        const Amount sum = amount_of(cents);
        // Text and overflow flag are compared for all cases, the value itself only while the sum
        // is in range.
        EXPECT_EQ(sum.to_string(), expected.to_string());
        EXPECT_EQ(sum.overflowed(), expected.overflowed());
        if (!expected.overflowed()) {
            EXPECT_EQ(sum, expected);
        }
    }
}

// ---- The generated samples --------------------------------------------------------------------

#ifdef VELTORA_SAMPLE_TOOL

void generate(const fs::path& out, const std::string& arguments) {
    // The quotes keep paths with spaces in one piece. The tool's output is discarded, so the
    // command shown on failure is what lets a maintainer run it by hand.
    const std::string command =
        fmt::format("'{}' {} --out '{}' >/dev/null 2>&1", VELTORA_SAMPLE_TOOL, arguments, out.string());
    // `std::system` returns a wait status, not the exit code, so it has to be unpacked first. The
    // ASSERT leaves only this function; the calling test carries on with the failure recorded.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

using FindingKey = std::tuple<std::string, std::string, std::string>;  // check, kind, key

// The (check, finding, key) of each fault the manifest lists: one fault per line.
std::set<FindingKey> manifest_faults(const fs::path& manifest) {
    // A manifest that cannot be opened yields no lines and so an empty set, which the count of
    // checks in the sample test then refuses.
    std::ifstream in(manifest);
    std::set<FindingKey> faults;
    // This is a plain text search, not a JSON parser. It needs exactly one space after the colon
    // and values without escaped quotes. From `"check": "plan.rulaj"` it cuts out plan.rulaj, and
    // a field that is absent gives an empty string.
    const auto field = [](const std::string& text, const std::string& name) {
        const std::string start = "\"" + name + "\": \"";
        const auto at = text.find(start);
        if (at == std::string::npos) return std::string();
        const auto from = at + start.size();
        return text.substr(from, text.find('"', from) - from);
    };
    for (std::string text; std::getline(in, text);) {
        // Only lines that describe a fault carry this field, so brackets and other lines of the
        // manifest are passed over.
        if (text.find("\"kind\"") == std::string::npos) continue;
        faults.emplace(field(text, "check"), field(text, "finding"), field(text, "key"));
    }
    return faults;
}

// Summary checks are left out because their findings are figures and not faults; they appear even
// when the archive is in order.
std::set<FindingKey> reported(const AuditReport& report) {
    std::set<FindingKey> found;
    for (const AuditCheck& check : report.checks) {
        if (check.status == CheckStatus::Summary) continue;
        for (const auto& f : check.findings) found.emplace(check.id, f.kind, f.key);
    }
    return found;
}

// Samples are audited from the same July folder as the hand-written archives, so the generator has
// to create it under `root`.
AuditReport audit_of_sample(const fs::path& root) {
    const fs::path woc = root / kWoc;
    return run_audit(woc, discover_woc_archives(woc));
}

// The parameter is the size name handed to the tool's `--size` option.
class AuditSample : public ::testing::TestWithParam<const char*> {};

// Two archives of the same size are generated. The clean one guards against false alarms, the
// planted one against missed faults. Comparing whole sets covers both sides, as one fault too few
// or one finding too many breaks equality.
TEST_P(AuditSample, TheCleanArchiveIsInOrderAndEveryPlantedFaultIsFoundAndNothingElse) {
    fixtures::FixtureArchive clean, planted;
    generate(clean.root(), fmt::format("--size {}", GetParam()));
    const AuditReport report = audit_of_sample(clean.root());
    for (const AuditCheck& check : report.checks) {
        if (check.status == CheckStatus::Summary) continue;
        // The message adds the first finding's key when there is one, because a check can also
        // fail to be clean by being unavailable, with no findings.
        EXPECT_EQ(check.status, CheckStatus::Clean)
            << check.id << ": " << status_text(check) << (check.findings.empty() ? "" : " " + check.findings[0].key);
    }
    EXPECT_TRUE(report.skipped.empty());
    // The summary was skipped in the loop, so its presence is checked here on its own.
    EXPECT_FALSE(check_of(report, "rezumat").findings.empty());

    generate(planted.root(), fmt::format("--size {} --plant 3", GetParam()));
    const auto faults = manifest_faults(planted.root() / "plantari.json");
    std::set<std::string> kinds_planted;
    // Only the check ids are collected. The count that follows makes sure the comparison below is
    // not satisfied by a manifest that plants faults in just a few checks.
    for (const auto& [check, kind, key] : faults) kinds_planted.insert(check);
    EXPECT_EQ(kinds_planted.size(), 6u) << "every check but the control accounts' has faults planted";
    EXPECT_EQ(reported(audit_of_sample(planted.root())), faults);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AuditSample, ::testing::Values("small", "medium"));

// Every finding as the console would name it, in order: check, kind, key, figures, places.
std::vector<std::string> every_finding(const AuditReport& report) {
    // The rows keep the report's order, so two reports are equal only if their findings also come
    // in the same sequence.
    std::vector<std::string> all;
    for (const AuditCheck& check : report.checks) {
        // A row for the check itself comes first, so a change of status shows even where there are
        // no findings.
        all.push_back(check.id + " " + status_text(check));
        for (const auto& f : check.findings) {
            std::string row = f.kind + "|" + f.key + "|" + value_text(f.expected) + "|" + value_text(f.found) + "|" +
                              value_text(f.difference) + "|" + places_text(f.places);
            for (const auto& figure : f.figures) row += "|" + value_text(figure);
            all.push_back(std::move(row));
        }
    }
    return all;
}

// The pass reads folders and registers on several workers; what it finds does not depend on how many.
TEST(AuditPass, OneWorkerAndSeveralFindTheSame) {
    fixtures::FixtureArchive sample;
    generate(sample.root(), "--size small --plant 2");
    const fs::path woc = sample.root() / kWoc;
    const auto archives = discover_woc_archives(woc);
    // The last argument is the number of workers and the only thing that differs between the two
    // runs over the same files.
    const AuditReport one = audit_of(gather_audit_data(woc, archives, {}, 1));
    const AuditReport several = audit_of(gather_audit_data(woc, archives, {}, 5));
    EXPECT_EQ(every_finding(one), every_finding(several));
    EXPECT_EQ(one.files_read, several.files_read);
    // Guards against two reports that agree only because both are nearly empty.
    EXPECT_GT(every_finding(one).size(), 50u);
}

// A worker keeps its sums in 64 bits; a line that would take one past them is added exactly apart,
// so a text's sums are its lines' exact sums whatever their size, in every year and the current one.
TEST(AuditPartnerSums, LinesPastSixtyFourBitsAreAddedExactly) {
    const std::unordered_set<std::uint32_t> cards{7};
    // The record stays zero except for the partner text, because the amount, the kind of movement
    // and the year flag are passed to `add_line` separately.
    std::array<std::byte, kJournalFile.record_size> record{};
    const std::string text = "POPA ION 7";
    std::memcpy(record.data() + ledger_layout::kPartnerText, text.data(), text.size());
    // Its value is 2^63 - 6, so two of them make 2^64 - 12, beyond the signed 64-bit maximum of
    // 2^63 - 1.
    const Cents near_limit = Cents{INT64_MAX} - 5;  // one such line fits 64 bits, two do not
    const Cents past_limit = Cents{1} << 80;
    // Even positions count as current: 2 * (2^63 - 6) - 3 - 2^63 = 2^63 - 15. That total fits 64
    // bits although the running sum passes them on the way, and the total of all lines does not
    // fit because of 2^80.
    const std::vector<Cents> amounts = {near_limit, near_limit, -3, past_limit, near_limit, 42, INT64_MIN};
    WorkerPartners worker(cards);
    Cents all_total = 0, current_total = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const bool current = i % 2 == 0;
        EXPECT_FALSE(worker.add_line(record, amounts[i], {.fund_in = true}, current));
        all_total += amounts[i];
        if (current) current_total += amounts[i];
    }
    PartnerTable table;
    // The steps depend on this order: add all lines, sort them into shards, fold the shards into
    // the table, then distribute. Every shard is folded since the test does not know which one the
    // text falls in.
    worker.sort_into_shards();
    for (std::size_t s = 0; s < PartnerTable::kShards; ++s) worker.fold_shard(table, s);
    const std::vector<AuditMember> members{{.name = "POPA ION", .card_number = 7}};
    std::vector<MemberSums> all, current;
    // The two outputs are indexed like `members`, with sums over all years in one and over the
    // current year in the other.
    table.distribute(MemberAttribution(members), members.size(), 1, all, current);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].lines, amounts.size());
    EXPECT_EQ(all[0].fund_in, amount_of(all_total));
    EXPECT_EQ(all[0].fund_out, amount_of(0));
    EXPECT_EQ(current[0].lines, 4u);
    EXPECT_EQ(current[0].fund_in, amount_of(current_total));
}

// The one-look-up attribution gives, line by line, the members line_belongs gives one by one.
TEST(AuditAttribution, AgreesWithTheMemberCardsRuleOnEveryLineOfTheSample) {
    fixtures::FixtureArchive sample;
    generate(sample.root(), "--size small --plant 2");
    const fs::path woc = sample.root() / kWoc;
    std::vector<MemberRecord> members;
    auto baza = open_record_file(woc, kMembersFile);
    ASSERT_TRUE(baza);
    // Positions in `members` are what both methods report as owners, so records are appended in
    // register order.
    for_each_readable_record(*baza, [&](std::uint64_t i, std::span<const std::byte> bytes) {
        members.push_back(decode_member(bytes, i));
        return WalkStep::Continue;
    });
    // Names of under 4, 4 to 7 and 8 bytes or more are looked up three ways; a small card matches widely.
    members.push_back({.name = "ion", .card_number = 5});
    // Differs from the name before it only in case and card, so a look-up that mixes up the two
    // entries shows here.
    members.push_back({.name = "Ion", .card_number = 12});
    members.push_back({.name = "ANA ION", .card_number = 3});
    members.push_back({.name = "ŞERBAN", .card_number = 1});
    std::vector<MemberKey> keys;
    for (const MemberRecord& m : members) keys.push_back(member_key(m));
    // Built only after the extra members were added, so that its positions agree with those of
    // `keys`.
    const MemberAttribution attribution(members);
    std::size_t lines = 0;
    std::vector<std::uint32_t> owners;
    for (const ArchiveFolder& folder : discover_woc_archives(woc)) {
        auto archive = open_archive(archive_file_path(folder.path, kJournalFile), folder.year_label);
        ASSERT_TRUE(archive);
        for (std::uint64_t i = 0; i < archive->file.record_count(); ++i) {
            const auto l = read_ledger_line(*archive, i);
            ASSERT_TRUE(l);
            std::vector<std::uint32_t> expected;
            // The slow reference answer tries each member in turn, which gives ascending
            // positions. `members_of` has to return them in that order, as the vectors are
            // compared element by element.
            for (std::size_t m = 0; m < keys.size(); ++m) {
                if (line_belongs(*l, keys[m])) expected.push_back(static_cast<std::uint32_t>(m));
            }
            // The same vector is passed for every line, so leftovers from the line before would
            // make the comparison fail.
            attribution.members_of(*l, owners);
            EXPECT_EQ(owners, expected) << l->partner_text;
            ++lines;
        }
    }
    // Without a minimum the test would also pass on a sample with no journal lines.
    EXPECT_GT(lines, 200u);
}

#endif

}  // namespace
}  // namespace veltora::audit
