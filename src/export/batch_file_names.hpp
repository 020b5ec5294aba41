#pragma once
// File names for a batch of statements (--statement all): "<card number> <name>" as for a single
// statement, and where two members of the batch would get the same name (the same card and name,
// blank records, names that differ only in case, which a Windows or FAT folder holds as one) each
// of them gets its record index: "<card number> <name> (index N)". A stem never holds a
// parenthesis, so a name with an index never meets another member's name. The names depend only
// on the members, not on the folder or the order of writing: the same archive gives the same files.
#include <span>
#include <string>
#include <vector>

#include "parsers/member_record.hpp"

namespace veltora {

// One stem per member, in the members' order; no two equal when compared without case.
std::vector<std::string> batch_file_stems(std::span<const MemberRecord> members);

}  // namespace veltora
