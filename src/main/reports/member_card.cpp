/*
 * Prints one member's card: identity, social fund and loan balances from the member record, then
 * the linked contract from the loans file. The member is read completely before printing starts,
 * so a bad index or an unreadable members file leaves `out` untouched. The loans file is opened
 * only after the first sections are out, and a failure there leaves the card without its closing
 * rule. The link between the two files is the slot number stored in the member record.
 */
#include "main/reports/member_card.hpp"

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "main/reports/table.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"

namespace veltora::console {
namespace {

// The double rule frames the title and closes the card; the single rule opens each section inside
// it.
const std::string kDoubleRule(80, '=');
const std::string kSingleRule(80, '-');

// A label, an amount column and the currency.
void write_amount_line(std::ostream& out, std::string_view label, const Amount& amount) {
    // Right alignment makes amounts end in the same column under labels of equal width, so the
    // spaces inside the label strings are part of the layout.
    out << label << pad(amount.to_string(), kAmountWidth, Align::Right) << " RON" << '\n';
}

// A date the record does not hold is shown as "N/A", so its line stays on the card.
std::string date_text(const std::optional<LegacyDate>& date) { return date ? date->iso_text() : "N/A"; }

void write_identity(std::ostream& out, const MemberRecord& member) {
    out << fmt::format("  Nume și Prenume    : {}", single_line(member.name)) << '\n';
    // This line is dropped when the name is empty, unlike the CNP line below, which is always
    // printed and says "Nespecificat" instead.
    if (!member.secondary_name.empty()) {
        out << fmt::format("  Nume Secundar      : {}", single_line(member.secondary_name)) << '\n';
    }
    out << fmt::format("  CNP                : {}", member.cnp.empty() ? "Nespecificat" : member.cnp) << '\n';
    out << fmt::format("  Act Identitate     : CI seria {} nr. {} emis de {} la {}", single_line(member.id_series),
                       member.id_number, single_line(member.id_issued_by), single_line(member.id_issued_on))
        << '\n';
    out << fmt::format("  Adresă Reședință   : {}, {}, Jud. {}", single_line(member.address_street),
                       single_line(member.address_town), single_line(member.address_county))
        << '\n';
    out << fmt::format("  Ocupație / Funcție : {}", single_line(member.occupation)) << '\n';
    out << fmt::format("  Angajator / Unitate: {}", single_line(member.employer)) << '\n';
    out << fmt::format("  Cod Secție Salarii : {}", single_line(member.salary_section_code)) << '\n';
}

void write_balances(std::ostream& out, const MemberRecord& member) {
    out << kSingleRule << '\n' << "  SITUAȚIE FOND SOCIAL:" << '\n';
    write_amount_line(out, "    - Sold Curent Fond Social       : ", member.fund_balance);
    write_amount_line(out, "    - Sold Inițial (Început An)    : ", member.fund_opening_balance);
    write_amount_line(out, "    - Cotizație Lunară Stabilită    : ", member.monthly_contribution);
    // These loan figures are the member record's own, so they appear even when the contract
    // section is left out. The contract section prints the loan record's values, and nothing here
    // compares the two sets.
    out << kSingleRule << '\n' << "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):" << '\n';
    write_amount_line(out, "    - Valoare Împrumut Aprobat      : ", member.loan_approved);
    write_amount_line(out, "    - Sold Principal Rămas de Plată : ", member.loan_principal_balance);
    write_amount_line(out, "    - Total Dobândă Contractată     : ", member.loan_interest_total);
    write_amount_line(out, "    - Sold Dobândă Neachitată       : ", member.loan_interest_unpaid);
}

// Expects a loan that was actually read; the caller has already dealt with empty slots. The offset
// is the slot number from the member record, printed so the contract can be found in the loans
// file.
void write_contract(std::ostream& out, const LoanRecord& loan, std::int32_t offset) {
    out << kSingleRule << '\n' << fmt::format("  DETALII CONTRACT CREDIT ASOCIAT (Offset: {}):", offset) << '\n';
    out << fmt::format("    - Contract Nr.                  : {}", loan.contract_number) << '\n';
    out << fmt::format("    - Data Acordării               : {}", date_text(loan.start_date)) << '\n';
    out << fmt::format("    - Număr Rate Lunare             : {}", loan.installment_count) << '\n';
    out << fmt::format("    - Scadență Finală               : {}", date_text(loan.end_date)) << '\n';
    write_amount_line(out, "    - Principal Inițial             : ", loan.principal_initial);
    write_amount_line(out, "    - Principal Rambursat           : ", loan.principal_repaid);
    write_amount_line(out, "    - Sold Principal Curent         : ", loan.principal_balance);
    write_amount_line(out, "    - Dobândă Totală                : ", loan.interest_total);
    write_amount_line(out, "    - Dobândă Achitată              : ", loan.interest_paid);
    write_amount_line(out, "    - Rată Lunară de Plată          : ", loan.monthly_installment);
}

// The contract section is optional: only opening IMPRUMUT.WOK can fail the report; a slot past the
// end, a failed read or an empty slot leaves the section out.
LegacyResult<void> write_contract_section(std::ostream& out, const std::filesystem::path& woc_dir,
                                          const MemberRecord& member) {
    // The sign is tested first because the number is cast to unsigned below, where -1 would become
    // 18446744073709551615. Slot 0 is accepted as an ordinary slot. A missing loans file counts as
    // having no contract, not as an error.
    if (member.loan_slot_offset < 0 || !path_exists(woc_dir / kLoansFile.name)) return {};
    auto file = open_record_file(woc_dir, kLoansFile);
    if (!file) return std::unexpected(file.error());
    // The result has two layers: the outer one says whether the read worked, the inner one whether
    // the slot holds a loan.
    auto loan = read_loan_at(*file, static_cast<std::uint64_t>(member.loan_slot_offset));
    // Both layers must hold a value before the double dereference. Otherwise nothing is printed,
    // not even the section's rule, and the card goes on to its end.
    if (loan && *loan) write_contract(out, **loan, member.loan_slot_offset);
    return {};
}

}  // namespace

LegacyResult<void> print_member_card(std::ostream& out, const std::filesystem::path& woc_dir, std::uint64_t index) {
    auto file = open_record_file(woc_dir, kMembersFile);
    if (!file) return std::unexpected(file.error());
    // `index` chooses the record within the file and is not the card number; the title prints
    // both, since they are separate fields.
    auto member = read_member(*file, index);
    if (!member) return std::unexpected(member.error());

    out << '\n' << kDoubleRule << '\n';
    out << fmt::format("  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #{} (Index fișier: {})", member->card_number,
                       member->record_index)
        << '\n';
    out << kDoubleRule << '\n';
    write_identity(out, *member);
    write_balances(out, *member);
    // Only a failure to open an existing loans file gets here. It is returned although identity
    // and balances are already printed.
    if (auto contract = write_contract_section(out, woc_dir, *member); !contract) return contract;
    out << kDoubleRule << '\n' << '\n';
    return {};
}

}  // namespace veltora::console
