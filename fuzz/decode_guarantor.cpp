// GIRANT.WOK records, and the match of a guarantor against the member it names.
#include "decoded_checks.hpp"
#include "parsers/registers.hpp"

using namespace veltora;

VELTORA_FUZZ_TARGET(decode_guarantor) {
    const GuarantorRecord g = decode_guarantor(fuzz::as_bytes(data, size), 4);
    fuzz::check_decoded_text(g.name);
    fuzz::check_decoded_text(g.occupation);
    fuzz::check_decoded_text(g.workplace);
    fuzz::check_cnp(g.cnp);
    VELTORA_FUZZ_CHECK(g.record_index == 4);

    // A member with the guarantor's reference as card number always finds it.
    MemberRecord member;
    member.card_number = g.member_ref;
    const auto found = guarantors_of_member({g}, member);
    VELTORA_FUZZ_CHECK(found.size() == (g.member_ref != 0 ? 1u : 0u));
    return 0;
}
