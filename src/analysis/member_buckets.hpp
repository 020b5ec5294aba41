#pragma once
// The cards of many members from one walk over the archive: every journal line and document of
// the period is read once and its position handed to the members it belongs to (by card number,
// then by name where a name can match); each card is then built from its own positions alone.
// A card built here is exactly the card build_member_card gives for that member.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "analysis/position_list.hpp"
#include "analysis/record_position.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

class MemberBuckets {
public:
    // Walks the journals and document files of the folders in `range` on `threads` threads
    // (0: folder_scan_threads()); the files stay open, read-only, until the buckets go. `members`
    // is kept by reference (a batch's members are most of its memory after the buckets): it must
    // outlive the buckets, unchanged.
    // Cancelled work leaves the buckets incomplete; nobody should build cards from them.
    MemberBuckets(const std::vector<MemberRecord>& members, const DateRange& range,
                  const std::vector<ArchiveFolder>& archives, const WorkControl& control = {}, unsigned threads = 0);

    // The card of members[member], read again from its positions. Safe to call from several
    // threads at once.
    MemberCard card(std::size_t member) const;

    std::size_t size() const { return buckets_.size(); }

    // The files every card of the walk names as read (those that opened), in walk order; empty past
    // the packed limits, where each card walks the archive on its own.
    std::vector<std::filesystem::path> files_read() const;

private:
    struct Source {
        std::filesystem::path path;
        bool journal = true;  // else a document file
        std::string year_label;
        std::optional<RecordFile> file;  // none: could not be opened
        std::optional<LegacyError> open_error;
        std::vector<SkippedSource> unreadable;  // records the walk could not read, in order
    };
    struct Member {
        PositionList positions;        // by card number; walk order
        std::uint32_t name_group = 0;  // whose name-rule positions it shares
    };

    struct WholeWalk {
        DateRange range;
        std::vector<ArchiveFolder> archives;
    };

    const std::vector<MemberRecord>& members_;
    std::vector<Source> sources_;
    std::optional<WholeWalk> whole_walks_;  // set past the packed limits: cards walk the archive
    std::vector<Member> buckets_;
    std::vector<PositionList> named_;  // by name group: what the name rule finds; walk order
};

}  // namespace veltora
