/*
 * Splits the work of a batch into a constructor that does the shared reading and const calls that
 * put together one statement each. The constructor takes the decoded members, opens the loans,
 * decodes and indexes the guarantors, builds the card buckets and fund checks, then hashes the
 * files these name. After that `statement` collects one member's sources by position and passes
 * them to `assemble_statement` with the shared digest cache. The list of files read travels with
 * the sources, so it has to match what was really consulted for that member.
 */
#include "export/statement_batch.hpp"

#include <algorithm>

#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/record_walk.hpp"
#include "platform/processors.hpp"

namespace veltora {

namespace fs = std::filesystem;

unsigned statement_batch_threads() { return platform::usable_processors(); }

// Fields are initialised in the order the class declares them, so `members_` is filled before
// `buckets_` and `fund_checks_` receive it; moving it below them would hand them an unbuilt
// vector. The parameter `members` is moved from, so the body must use `members_`.
StatementBatch::StatementBatch(const StatementRequest& request, std::vector<MemberRecord> members,
                               const WorkControl& control, unsigned threads)
    : request_(request),
      members_(std::move(members)),
      members_path_(request.woc_dir / kMembersFile.name),
      buckets_(members_, request.range, request.archives, control, threads),
      fund_checks_(members_, request.woc_dir, request.archives) {
    // As build_statement finds them: IMPRUMUT.WOK only when it is there, GIRANT.WOK when it opens.
    if (path_exists(request.woc_dir / kLoansFile.name)) {
        if (auto file = open_record_file(request.woc_dir, kLoansFile)) loans_.emplace(std::move(*file));
    }
    // With the section off, the guarantors' file is never opened: `guarantors_path_` stays empty,
    // which keeps the file out of both the hashing and each statement's list.
    if (request.sections.loans) {
        if (auto file = open_record_file(request.woc_dir, kGuarantorsFile)) {
            guarantors_path_ = file->path();
            for_each_record(
                *file,
                [&](std::uint64_t index, std::span<const std::byte> record) {
                    // A record that fails to decode is skipped and the walk goes on, so a position
                    // in `guarantors_` can differ from the record's index in the file. Both
                    // indexes hold positions in the vector.
                    guarantors_.push_back(decode_guarantor(record, index));
                    return WalkStep::Continue;
                },
                [](std::uint64_t, const LegacyError&) { return WalkStep::Continue; });
        }
    }
    for (std::uint32_t g = 0; g < guarantors_.size(); ++g) {
        // Only what guarantors_of_member could match on: a non-empty CNP, a non-zero reference.
        if (!guarantors_[g].cnp.empty()) guarantors_by_cnp_.emplace(guarantors_[g].cnp, g);
        if (guarantors_[g].member_ref != 0) guarantors_by_reference_.emplace(guarantors_[g].member_ref, g);
    }

    // Every file a statement names, hashed once before the first statement.
    std::vector<fs::path> files{members_path_};
    if (loans_) files.push_back(request.woc_dir / kLoansFile.name);
    if (guarantors_path_) files.push_back(*guarantors_path_);
    std::ranges::move(buckets_.files_read(), std::back_inserter(files));
    if (auto check = fund_checks_.of(0)) std::ranges::copy(check->journals_read, std::back_inserter(files));
    digest_into_cache(files, archive_root_for(request.woc_dir), digests_, control, threads);
}

std::vector<GuarantorRecord> StatementBatch::guarantors_of(const MemberRecord& member) const {
    // The index narrows the list to the records that may match; guarantors_of_member decides.
    std::vector<std::uint32_t> candidates;
    const auto gather = [&](auto range) {
        for (auto it = range.first; it != range.second; ++it) candidates.push_back(it->second);
    };
    if (const std::string_view cnp = unicode::trimmed_view(member.cnp); !cnp.empty()) {
        gather(guarantors_by_cnp_.equal_range(std::string(cnp)));
    }
    // A guarantor's reference is looked up under the card number and under the member code; when
    // the two are equal, the same positions are gathered twice.
    if (member.card_number != 0) gather(guarantors_by_reference_.equal_range(member.card_number));
    if (member.member_code != 0) gather(guarantors_by_reference_.equal_range(member.member_code));
    if (candidates.empty()) return {};
    // Equal keys come out of the hash maps in no useful order, so sorting restores file order and
    // brings repeats together for `unique`. Position 7 found by CNP and by card number, then 3 by
    // member code, gives 7, 7, 3, which becomes 3, 7.
    std::ranges::sort(candidates);
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<GuarantorRecord> listed;
    listed.reserve(candidates.size());
    for (const std::uint32_t g : candidates) listed.push_back(guarantors_[g]);
    return guarantors_of_member(listed, member);
}

StatementSources StatementBatch::sources(std::size_t i) const {
    // The reads of build_statement, in its order, answered from what the batch read once.
    StatementSources sources{.member = members_[i]};
    sources.files_read.push_back(members_path_);
    if (loans_) {
        // A failed read leaves the loans empty and the file unlisted for this member, while the
        // rest of the sources are still gathered.
        if (auto block = read_member_loans(*loans_, sources.member.record_index)) {
            sources.loans = std::move(block->loans);
            sources.files_read.push_back(request_.woc_dir / kLoansFile.name);
        }
    }
    // The file is listed even when no guarantor matches, since it was searched to find that out.
    if (guarantors_path_) {
        sources.guarantors = guarantors_of(sources.member);
        sources.files_read.push_back(*guarantors_path_);
    }
    sources.card = buckets_.card(i);
    sources.files_read.insert(sources.files_read.end(), sources.card.files_read.begin(), sources.card.files_read.end());
    sources.fund_check = fund_checks_.of(i);
    if (sources.fund_check) {
        sources.files_read.insert(sources.files_read.end(), sources.fund_check->journals_read.begin(),
                                  sources.fund_check->journals_read.end());
    }
    return sources;
}

// `i` must be below `size()`, as it is not checked. `digests_` is mutable so that this const
// method can lend the cache to `assemble_statement`.
LegacyResult<Statement> StatementBatch::statement(std::size_t i, std::chrono::system_clock::time_point now,
                                                  const WorkControl& control) const {
    // assemble_statement reads no member index nor archive list from the request: no copy of it.
    return assemble_statement(request_, sources(i), now, control, &digests_);
}

}  // namespace veltora
