#pragma once
// Every member's statement from one read of the archive. What each statement would read on its
// own is read once for the batch: BAZA.WOK decoded once, IMPRUMUT.WOK opened once (each member's
// block read from it), GIRANT.WOK decoded once and indexed by CNP and member reference, the cards
// from one walk over the journals and documents (MemberBuckets), every member's fund check from
// one read of the current year's journals, and every file hashed once, on several threads, before
// the first statement. Each statement is then the one build_statement gives for that member.
#include <chrono>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "analysis/audit/member_fund_checks.hpp"
#include "analysis/member_buckets.hpp"
#include "export/statement.hpp"
#include "parsers/record_file.hpp"

namespace veltora {

class StatementBatch {
public:
    // `request` gives the folders, the period, the sections and the CNP policy of every statement
    // (its member_index is ignored); `members` are BAZA.WOK's readable records, in file order.
    StatementBatch(const StatementRequest& request, std::vector<MemberRecord> members, const WorkControl& control,
                   unsigned threads);
    // Its buckets refer to its members: it stays where it was made.
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;

    std::size_t size() const { return members_.size(); }
    const std::vector<MemberRecord>& members() const { return members_; }

    // The statement of members()[i]. Safe to call from several threads at once.
    LegacyResult<Statement> statement(std::size_t i, std::chrono::system_clock::time_point now,
                                      const WorkControl& control) const;

private:
    StatementSources sources(std::size_t i) const;
    std::vector<GuarantorRecord> guarantors_of(const MemberRecord& member) const;

    StatementRequest request_;
    std::vector<MemberRecord> members_;
    std::filesystem::path members_path_;
    std::optional<RecordFile> loans_;                       // none: IMPRUMUT.WOK missing or not opened
    std::optional<std::filesystem::path> guarantors_path_;  // none: GIRANT.WOK not opened
    std::vector<GuarantorRecord> guarantors_;
    std::unordered_multimap<std::string, std::uint32_t> guarantors_by_cnp_;
    std::unordered_multimap<std::uint32_t, std::uint32_t> guarantors_by_reference_;
    MemberBuckets buckets_;
    audit::MemberFundChecks fund_checks_;
    mutable DigestCache digests_;
};

// Threads for a batch of statements: every core (building a statement is work of its own, not
// a queue on the same disk like a folder scan).
unsigned statement_batch_threads();

}  // namespace veltora
