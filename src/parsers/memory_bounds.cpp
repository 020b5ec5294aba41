#include "parsers/memory_bounds.hpp"

namespace veltora {

std::optional<std::uint64_t> in_memory_bound(std::string_view file_name) {
    if (file_name == "BAZA.WOK") return kMemberFileBound;
    if (file_name == "ACTE.WOK") return kVoucherFileBound;
    if (file_name == "GIRANT.WOK") return kGuarantorFileBound;
    if (file_name == "CONTURI.WOK") return kAccountFileBound;
    return std::nullopt;
}

}  // namespace veltora
