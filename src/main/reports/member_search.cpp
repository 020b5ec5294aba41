#include "main/reports/member_search.hpp"

#include <array>

#include <fmt/format.h>

#include "analysis/searches.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {
namespace {

constexpr std::array<Column, 6> kColumns{{
    {"Index", 6},
    {"Nume și Prenume", 25},
    {"CNP", 13},
    {"Fond Social", kAmountWidth},
    {"Sold Împr.", kAmountWidth},
    {"Secție / Angajator", 15},
}};

}  // namespace

LegacyResult<void> print_member_search(std::ostream& out, const std::filesystem::path& woc_dir,
                                       std::string_view text) {
    auto members = search_members_console(woc_dir, text);
    if (!members) return std::unexpected(members.error());

    // The title echoes the text as given, untrimmed.
    out << '\n'
        << fmt::format("=== REZULTATE CĂUTARE PENTRU '{}' (Găsiți: {}) ===", text, members->size()) << '\n';
    if (members->empty()) {
        out << "  Nu s-a găsit niciun membru corespunzător criteriului." << '\n';
        return {};
    }
    write_table_header(out, kColumns);
    for (const MemberRecord& member : *members) {
        write_table_row(out, kColumns,
                        {{std::to_string(member.record_index)},
                         {cut(member.name, 25)},
                         {member.cnp},
                         amount_cell(member.fund_balance),
                         amount_cell(member.loan_principal_balance),
                         {cut(member.employer, 15)}});
    }
    out << '\n';
    return {};
}

}  // namespace veltora::console
