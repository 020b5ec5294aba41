/*
 * Looks up a register's byte limit by its exact name alone, so the journal and loan files come
 * back without one.
 */
#include "parsers/memory_bounds.hpp"

namespace veltora {

std::optional<std::uint64_t> in_memory_bound(const LegacyFileKind& kind) {
    if (kind.name == kMembersFile.name) return kMemberFileBound;
    if (kind.name == kVouchersFile.name) return kVoucherFileBound;
    if (kind.name == kGuarantorsFile.name) return kGuarantorFileBound;
    if (kind.name == kAccountsFile.name) return kAccountFileBound;
    return std::nullopt;
}

}  // namespace veltora
