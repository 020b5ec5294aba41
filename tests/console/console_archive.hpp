/*
 * Builds one fixed set of legacy records in memory and writes it as an archive that the console
 * tests run against. Functions returning field structs describe the members, loan, accounts,
 * vouchers and ledger lines; write_standard_archive encodes them and places them below the
 * fixture's root. The records refer to one another by card number, contract number and loan slot,
 * so a value changed in one list may need the same change in another. Record order matters as
 * well, because tests address members by index and compare whole listings.
 */
#pragma once
// A small archive used by the console tests, with field values chosen so that every column rule
// shows: diacritics, a name of exactly 25 characters, a name and a partner cut with "...", an
// empty CNP, a secondary name, a negative amount, a loan slot past the end of IMPRUMUT.WOK.
//
//   <root>/woc/2021/07: BAZA.WOK (4 members), IMPRUMUT.WOK (1 block), CONTURI.WOK (2),
//                       GIRANT.WOK (1), ACTE.WOK (3), ARHCONT.WOK (3 lines)
//   <root>/woc/2020/12: ARHCONT.WOK (1 line)
//   <root>/FIR/chitanta.xml: 2 fields
#include <filesystem>
#include <string>

#include "support/legacy_writers.hpp"

namespace veltora::console_test {

namespace fx = veltora::fixtures;

// Relative on purpose: a program run from the archive root prints these paths as they stand, and
// the expected texts contain them in that form.
inline constexpr const char* kWocRelative = "woc/2021/07";
inline constexpr const char* kOlderWocRelative = "woc/2020/12";
inline constexpr const char* kFirRelative = "FIR";

// The second element leaves out latime, font and marimefont, which exercises the defaults: the
// console listing is expected to show "MS Sans Serif" for it.
inline const char* const kTemplateXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<chitanta>\n"
    "  <element denumire=\"NrChitanta\" pozx=\"120\" pozy=\"40\" lungime=\"10\" latime=\"4\" font=\"Courier New\" "
    "marimefont=\"12\"/>\n"
    "  <element denumire=\"NumeMembru\" pozx=\"20\" pozy=\"80\" lungime=\"25\"/>\n"
    "</chitanta>\n";

// Positions are the member indexes 0 to 3 used by the tests. The first member's slot offset names
// block 0, slot 1, which is where write_standard_archive puts the loan; -1 marks members without
// one. The third name has 26 characters, so a 25-character column shows 22 of them plus "...",
// while the fourth has exactly 25 and stays whole.
inline std::vector<fx::MemberFields> standard_members() {
    return {
        {.name = "POPESCU ION",
         .member_code = 12,
         .card_number = 4090,
         .fund_balance = 1500.5,
         .loan_approved = 5000,
         .loan_principal_balance = 3200.75,
         .loan_interest_total = 410.2,
         .loan_interest_unpaid = 95.1,
         .occupation = "INGINER",
         .salary_section_code = "S01",
         .address_street = "Str. Lalelelor 4",
         .id_series = "XB",
         .id_number = 123456,
         .id_issued_by = "SPCLEP Iaşi",
         .id_issued_on = "12.03.2015",
         .address_town = "Iaşi",
         .address_county = "Iaşi",
         .cnp = "1850101123456",
         .employer = "SC ALFA CONSTRUCT SRL",
         .fund_opening_balance = 1200,
         .loan_slot_offset = fx::loan_slot_offset(0, 1),
         .monthly_contribution = 50},
        {.name = "ŞTEFĂNESCU ANA",
         .secondary_name = "ANA MARIA",
         .member_code = 3,
         .card_number = 77,
         .fund_balance = 320,
         .cnp = "2900215400123",
         .employer = "PRIMĂRIA",
         .loan_slot_offset = -1},
        {.name = "VASILESCU-DUMITRESCU MIHAI",
         .card_number = 12,
         .fund_balance = -15.25,
         .cnp = "1700512080011",
         .employer = "CFR",
         .loan_slot_offset = -1},
        {.name = "GHEORGHIU-DEJ ALEXANDRINA",
         .card_number = 15,
         .loan_slot_offset = fx::loan_slot_offset(3, 0)},  // past the single loan block
    };
}

// The sums agree with each other and with the first member: 5000 - 1799.25 = 3200.75 still owed,
// and 410.2 - 315.1 = 95.1 interest unpaid. Change them together.
inline fx::LoanSlotFields standard_loan() {
    return {.contract_number = 501,
            .start_date = {15, 3, 2021},
            .installment_count = 24,
            .principal_balance = 3200.75,
            .principal_initial = 5000,
            .principal_repaid = 1799.25,
            .interest_total = 410.2,
            .interest_paid = 315.1,
            .monthly_installment = 225.5,
            .end_date = {15, 3, 2023}};
}

// One account opens on the debit side and the other on the credit side, and the second closes
// below zero, so both columns and the minus sign are exercised.
inline std::vector<fx::AccountFields> standard_accounts() {
    return {
        {.code = "5311.01", .kind = 'A', .name = "Casa în lei", .opening_debit = 1200.5, .closing_balance = 3400.25},
        {.code = "113.01.01",
         .kind = 'B',
         .name = "Dobânzi de încasat de la membri",  // 31 characters: cut to 30
         .opening_credit = 98000,
         .closing_balance = -1250.4},
    };
}

// One voucher for each label: receipt by its code, payment by its "PL." text, and the general one
// for "NC". The second sets just the fallback date and needs 77 picked out of "F 77"; the third
// sets no date and no card reference. The receipt number part 1471 fits the first two and not the
// third.
inline std::vector<fx::VoucherFields> standard_vouchers() {
    return {
        {.receipt_number = "1471031",
         .payer_name = "POPESCU ION",
         .card_reference = "4090",
         .operation_text = "INC. COTIZATIE",
         .document_code = "Chi",
         .first_date = {6, 7, 2021},
         .cashier = "dmr"},
        {.receipt_number = "1471032",
         .payer_name = "ŞTEFĂNESCU ANA",
         .card_reference = "F 77",
         .operation_text = "PL. AJUTOR DECES",
         .second_date = {5, 7, 2021},
         .document_code = "PL",
         .cashier = "abc"},
        {.receipt_number = "2200015",
         .payer_name = "CASA DE MARCAT",
         .operation_text = "NOTA CONTABILA",
         .document_code = "NC",
         .cashier = "dmr"},
    };
}

// Account 5311.01 stands on the debit side of the first line, on the credit side of the second and
// on neither side of the third, so a search for 5311 has to look at both sides and still leave one
// line out.
inline std::vector<fx::LedgerFields> standard_ledger_2021() {
    return {
        {.document_number = "101",
         .partner_text = "POPESCU ION 4090",
         .debit_account = "5311.01",
         .credit_account = "113.01.01",
         .amount = 50},
        {.document_number = "102",
         .partner_text = "ŞTEFĂNESCU ANA 77",
         .debit_account = "461",
         .credit_account = "5311.01",
         .amount = 120.5},
        {.document_number = "103",
         .partner_text = "ASOCIATIA PROPRIETARILOR BLOC 7A",  // 32 characters, no card number
         .debit_account = "4428",
         .credit_account = "5121",
         .amount = 75},
    };
}

// A line in another year, so that a search limited to 2020 differs from one over every archive.
inline std::vector<fx::LedgerFields> standard_ledger_2020() {
    return {{.document_number = "901",
             .partner_text = "POPESCU ION 4090",
             .debit_account = "5311.01",
             .credit_account = "113.01.01",
             .amount = 200}};
}

// Writes the archive below the fixture's root.
inline void write_standard_archive(const fx::FixtureArchive& archive) {
    archive.write(kWocRelative, "BAZA.WOK", fx::encode_records(standard_members()));
    // Slot 1 of the single block, the place the first member's loan_slot_offset points to.
    archive.write(kWocRelative, "IMPRUMUT.WOK", {fx::encode_loan_block_at({{1, standard_loan()}})});
    archive.write(kWocRelative, "CONTURI.WOK", fx::encode_records(standard_accounts()));
    // Contract 501 is the standard loan's, and member_ref 4090 is the first member's card number,
    // which is what links this guarantor to that member, as no CNP is set here.
    archive.write(kWocRelative, "GIRANT.WOK",
                  fx::encode_records(std::vector<fx::GuarantorFields>{
                      {.name = "IONESCU VASILE", .contract_number = 501, .member_ref = 4090}}));
    archive.write(kWocRelative, "ACTE.WOK", fx::encode_records(standard_vouchers()));
    archive.write(kWocRelative, "ARHCONT.WOK", fx::encode_records(standard_ledger_2021()));
    // The older directory gets nothing but a ledger, so a test that switches to it finds the other
    // registers missing.
    archive.write(kOlderWocRelative, "ARHCONT.WOK", fx::encode_records(standard_ledger_2020()));
    archive.write_text(std::filesystem::path(kFirRelative) / "chitanta.xml", kTemplateXml);
}

}  // namespace veltora::console_test
