#pragma once
// The legacy files the program reads: each one's name, record size and, where the legacy system
// also writes it in lower case (archive folders copied by hand), that spelling. Every open,
// presence check and size computation names the file through one of these.
#include <cstdint>
#include <string_view>

namespace veltora {

struct LegacyFileKind {
    std::string_view name;             // as the legacy system writes it
    std::uint64_t record_size = 0;     // bytes
    std::string_view lower_case_name;  // looked for when `name` is absent; empty: never spelled so
};

inline constexpr LegacyFileKind kMembersFile{"BAZA.WOK", 2048, "baza.wok"};
inline constexpr LegacyFileKind kLoansFile{"IMPRUMUT.WOK", 3072, {}};  // record i: member i's 24 slots
inline constexpr LegacyFileKind kAccountsFile{"CONTURI.WOK", 92, {}};
inline constexpr LegacyFileKind kGuarantorsFile{"GIRANT.WOK", 324, {}};
inline constexpr LegacyFileKind kVouchersFile{"ACTE.WOK", 157, "acte.wok"};
inline constexpr LegacyFileKind kJournalFile{"ARHCONT.WOK", 82, "arhcont.wok"};

}  // namespace veltora
