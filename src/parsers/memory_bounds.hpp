#pragma once
// The largest register of each kind the desktop viewer holds whole in memory.
//
// The viewer keeps every member, document, account and guarantor of the WOC directory decoded,
// and a filtered copy of each list beside it, so its memory grows with these files. A file past
// its bound is refused whole (never half loaded) with a notice; the console streams its reports
// and reads files of any length. The bounds are far above any real credit union (the large sample
// has 20 000 members, 27 924 guarantors, 4 310 documents and 26 accounts in one WOC folder).
// Decoded, a member of the large sample takes about 0.9 KB, a document 0.3 KB, a guarantor 0.2 KB
// and an account 0.4 KB (heap bytes per record, measured); with the filtered copy beside each list,
// registers at their bounds hold about 480 MB.
// Journals (ARHCONT.WOK) and the documents of the archive folders are never held whole: the member
// card keeps at most kCardRowCap rows a list and the account sheet a fixed number of lines.
#include <cstdint>
#include <optional>

#include "parsers/legacy_files.hpp"

namespace veltora {

inline constexpr std::uint64_t kMebibyte = 1024 * 1024;

inline constexpr std::uint64_t kMemberFileBound = 256 * kMebibyte;    // BAZA.WOK: 131 072 members
inline constexpr std::uint64_t kVoucherFileBound = 32 * kMebibyte;    // ACTE.WOK: 213 722 documents
inline constexpr std::uint64_t kGuarantorFileBound = 64 * kMebibyte;  // GIRANT.WOK: 207 126 guarantors
inline constexpr std::uint64_t kAccountFileBound = 4 * kMebibyte;     // CONTURI.WOK: 45 590 accounts

// The bound of a register the viewer loads whole (BAZA, ACTE, GIRANT, CONTURI.WOK); none for
// any other name.
std::optional<std::uint64_t> in_memory_bound(const LegacyFileKind& kind);

}  // namespace veltora
