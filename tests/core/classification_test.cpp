/*
 * Pins down how a ledger line is labelled from its debit account, credit account and partner text.
 * Most tests run a table of cases through one classifier, building the lines with a shared helper
 * where a whole line is needed. The tables hold near misses such as 1130 beside 113, because
 * accounts are matched by their leading characters and the order of the rules decides when several
 * apply. A last group checks that the classifiers work independently and how a desk filter becomes
 * a code.
 */
#include "analysis/classification.hpp"

#include <gtest/gtest.h>

#include "parsers/ledger_line.hpp"

namespace veltora {
namespace {

// Fields not given here keep the defaults of `LedgerLine`, so a result can depend only on the two
// accounts and the partner text.
LedgerLine line(std::string debit, std::string credit, std::string partner = "") {
    LedgerLine l;
    l.debit_account = std::move(debit);
    l.credit_account = std::move(credit);
    l.partner_text = std::move(partner);
    return l;
}

TEST(ClassificationTest, CashDeskLabel) {
    struct Case {
        const char* debit;
        const char* credit;
        const char* label;
    };
    const Case cases[] = {
        {"5311.01", "113.01.01", "Casieria Centrală (5311.01)"},
        {"5311.02.5", "", "Casieria Secție (5311.02)"},
        {"5311.03", "5121", "Casieria Teren (5311.03)"},
        {"2678", "5311.01", "Plată Casieria Centrală (5311.01)"},
        {"114", "5311.02", "Plată Casieria Secție (5311.02)"},
        {"116", "5311.03", "Plată Casieria Teren (5311.03)"},
        {"5121", "5311.01", "Plată Casieria Centrală (5311.01)"},  // credit desk rows before the bank row
        {"5121", "113", "Bancă (5121)"},
        {"113", "5121.01", "Bancă (5121)"},
        {"5311.04", "113.01.01", "-"},
        {"5311", "113", "-"},
        {"", "", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(cash_desk_label(c.debit, c.credit), c.label) << c.debit << " / " << c.credit;
}

// The specific accounts are tried before the general 113, so 113.01.01 has its own label while
// 113.03 falls back. The fallback is a bare prefix without a dot, which is why 1130 is taken too
// and 11 is not.
TEST(ClassificationTest, FundDeposit) {
    struct Case {
        const char* credit;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"113.01.01", "Cotizație Fond Social Lunar (113.01.01)"},
        {"113.01.02", "Fond Social Ocazional (113.01.02)"},
        {"113.02", "Dobândă Bonificată Fond (113.02)"},
        {"113.03", "Depunere Fond Social (113)"},
        {"1130", "Depunere Fond Social (113)"},
        {"2678.01.01", std::nullopt},
        {"11", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_fund_deposit(line("5311.01", c.credit)), c.label) << c.credit;
    EXPECT_EQ(classify_fund_deposit(line("113.01.01", "5311.01")), std::nullopt);  // the credit decides
}

// An aid is recognised by a debit on 114 or 116, or by the words AJ. or AJUTOR in the partner
// text. DECES and NASTERE then only choose the kind, and DECES wins even over a debit on 116.
TEST(ClassificationTest, Aid) {
    struct Case {
        const char* debit;
        const char* partner;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"114", "", "Ajutor în Caz de Deces (Fond 114)"},
        {"1161", "", "Ajutor Naștere Copil (Fond 116)"},
        {"116", "AJ. DECES", "Ajutor în Caz de Deces (Fond 114)"},  // DECES row comes first
        {"461", "AJUTOR NASTERE", "Ajutor Naștere Copil (Fond 116)"},
        {"461", "AJ. BOALA", "Ajutor Social Nerambursabil"},
        {"461", "POPESCU AJUTOR 12", "Ajutor Social Nerambursabil"},
        {"461", "ajutor deces", std::nullopt},  // key words are upper case
        {"461", "DECES", std::nullopt},         // DECES alone does not make an aid
        {"1130", "POPESCU 12", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_aid(line(c.debit, "5311.01", c.partner)), c.label) << c.debit << " / " << c.partner;
}

// Cash on the debit side means money paid in, cash only on the credit side money paid out. Unlike
// the desk label, any 5311 account counts here, 5311.04 included.
TEST(ClassificationTest, CashFlow) {
    struct Case {
        const char* debit;
        const char* credit;
        bool cash;
        bool paid_in;
        const char* explanation;
    };
    const Case cases[] = {
        {"5311.01", "113.01.01", true, true, "Depunere Cotizație Fond Social"},
        {"5311.04", "113.01.01", true, true, "Depunere Cotizație Fond Social"},
        {"5121", "2678.01", true, true, "Rambursare Principal Împrumut"},
        {"5311.02", "2679", true, true, "Plată Dobândă Împrumut"},
        {"5121", "5311.01", true, true, "Încasare Tranzacție Diversă"},  // both sides cash: paid in
        {"2678", "5311.01", true, false, "Plată Acordare Împrumut C.A.R."},
        {"113.01.01", "5121", true, false, "Restituire / Retragere Fond Social"},
        {"114", "5311.01", true, false, "Plată Ajutor de Deces"},
        {"1161", "5311.02", true, false, "Plată Ajutor Social / Naștere"},
        {"461", "5311.03", true, false, "Plată Decontare"},
        {"1130", "2678.01.01", false, false, ""},
        {"531", "512", false, false, ""},
    };
    for (const auto& c : cases) {
        const auto flow = classify_cash_flow(line(c.debit, c.credit));
        // Stops the test at the first mismatch, because the lines below read the result and need
        // it to be present.
        ASSERT_EQ(flow.has_value(), c.cash) << c.debit << " / " << c.credit;
        // Rows that are no cash movement have no result, so their remaining columns are
        // placeholders.
        if (!flow) continue;
        EXPECT_EQ(flow->paid_in, c.paid_in) << c.debit << " / " << c.credit;
        EXPECT_EQ(flow->direction, c.paid_in ? "Încasare (Cash-In)" : "Plată (Cash-Out)");
        EXPECT_EQ(flow->explanation, c.explanation) << c.debit << " / " << c.credit;
    }
}

// No classifier excludes another: a line on 5311.01 and 113.01.01 is a deposit and cash paid in,
// and one on 114 and 5311.01 is an aid and cash paid out.
TEST(ClassificationTest, OneLineCanBeADepositAndACashMovement) {
    const LedgerLine l = line("5311.01", "113.01.01");
    EXPECT_EQ(classify_fund_deposit(l), "Cotizație Fond Social Lunar (113.01.01)");
    EXPECT_TRUE(classify_cash_flow(l).has_value());
    EXPECT_EQ(classify_aid(l), std::nullopt);
    const LedgerLine aid_payment = line("114", "5311.01");
    EXPECT_TRUE(classify_aid(aid_payment).has_value());
    EXPECT_FALSE(classify_cash_flow(aid_payment)->paid_in);
}

// Here the text must match exactly, unlike the account prefixes above: a leading space or a bare
// 5311 gives no code. The three desks share code 1 and the bank has 2, so the code alone cannot
// tell one desk from another.
TEST(ClassificationTest, DeskFilterCodes) {
    struct Case {
        const char* filter;
        std::optional<std::uint8_t> code;
    };
    const Case cases[] = {
        {"5311.01", 1},         {"5311.02", 1},     {"5311.03", 1},          {"5121", 2},
        {"5311", std::nullopt}, {"", std::nullopt}, {" 5121", std::nullopt}, {"Toate", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(desk_filter_code(c.filter), c.code) << c.filter;
}

}  // namespace
}  // namespace veltora
