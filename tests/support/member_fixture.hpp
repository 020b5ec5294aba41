#pragma once
// A member record holding only what the member searches read: name, card number, CNP and its
// position in BAZA.WOK.
#include <cstdint>
#include <string>
#include <utility>

#include "parsers/member_record.hpp"

namespace veltora::test_support {

inline MemberRecord searchable_member(std::string name, std::uint32_t card, std::string cnp, std::uint64_t index) {
    MemberRecord m;
    m.name = std::move(name);
    m.card_number = card;
    m.cnp = std::move(cnp);
    m.record_index = index;
    return m;
}

}  // namespace veltora::test_support
