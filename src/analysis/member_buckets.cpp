#include "analysis/member_buckets.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <utility>

#include "analysis/folder_scan.hpp"
#include "analysis/member_match.hpp"
#include "analysis/name_index.hpp"
#include "encoding/unicode.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Positions of one file less than this many records apart are read together (about 5 KB of journal).
constexpr std::uint64_t kRunRecords = 64;

// Who may own a record: members by card number, and the name index over their name keys.
struct Owners {
    std::unordered_multimap<std::uint32_t, std::uint32_t> by_card;  // card number, member
    NameIndex names;

    void by_card_number(std::uint32_t card, std::vector<std::uint32_t>& out) const {
        auto [first, last] = by_card.equal_range(card);
        for (auto it = first; it != last; ++it) out.push_back(it->second);
    }

    // A text holds a card as a whole number exactly when one of its maximal runs of ASCII digits
    // is that number's decimal form (no leading zero).
    void by_whole_numbers(std::string_view text, std::vector<std::uint32_t>& out) const {
        for (std::size_t at = 0; at < text.size();) {
            if (!is_ascii_digit(text[at])) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && is_ascii_digit(text[end])) ++end;
            const std::string_view run = text.substr(at, end - at);
            if (run.size() <= 10 && (run.size() == 1 || run.front() != '0')) {
                std::uint64_t value = 0;
                for (char c : run) value = value * 10 + static_cast<std::uint64_t>(c - '0');
                if (value <= std::numeric_limits<std::uint32_t>::max()) {
                    by_card_number(static_cast<std::uint32_t>(value), out);
                }
            }
            at = end;
        }
    }

    // Name groups (members of one name key), not members: namesakes share what the name rule finds.
    void by_name(std::string_view text, std::vector<std::uint32_t>& out) const {
        if (text.empty()) return;
        names.find_in(unicode::to_lower(text), [&](std::uint32_t group) { out.push_back(group); });
    }
};

// One file's walk: the file, what it could not read, and (record, member) pairs in record order.
struct FileWalk {
    std::optional<RecordFile> file;
    std::string year_label;
    std::optional<LegacyError> open_error;
    std::vector<SkippedSource> unreadable;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> owned;  // by card number: member
    std::vector<std::pair<std::uint64_t, std::uint32_t>> named;  // by name: name group
};

void keep(std::vector<std::pair<std::uint64_t, std::uint32_t>>& kept, std::uint64_t record,
          std::vector<std::uint32_t>& owners) {
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (std::uint32_t owner : owners) kept.emplace_back(record, owner);
    owners.clear();
}

template <class Visit>
void walk_file(FileWalk& walk, const std::filesystem::path& path, Visit&& visit) {
    for_each_record(*walk.file, visit, [&](std::uint64_t index, const LegacyError& error) {
        walk.unreadable.push_back(SkippedSource{path, index, error});
        return WalkStep::Continue;
    });
}

FileWalk walk_journal(const std::filesystem::path& path, const std::string& year_label, const Owners& owners) {
    FileWalk walk;
    auto archive = open_archive(path, year_label);
    if (!archive) {
        walk.open_error = archive.error();
        return walk;
    }
    walk.year_label = archive->year_label;
    walk.file.emplace(std::move(archive->file));
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> groups;
    walk_file(walk, path, [&](std::uint64_t index, std::span<const std::byte> record) {
        const LedgerLine line = decode_ledger_line(record, index, walk.year_label);
        if (line.card_number) owners.by_card_number(*line.card_number, found);
        owners.by_whole_numbers(line.partner_text, found);
        owners.by_name(line.partner_text, groups);
        keep(walk.owned, index, found);
        keep(walk.named, index, groups);
        return WalkStep::Continue;
    });
    return walk;
}

FileWalk walk_documents(const std::filesystem::path& path, const Owners& owners) {
    FileWalk walk;
    auto file = open_legacy_path(path, kVouchersFile.record_size);
    if (!file) {
        walk.open_error = file.error();
        return walk;
    }
    walk.file.emplace(std::move(*file));
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> groups;
    walk_file(walk, path, [&](std::uint64_t index, std::span<const std::byte> record) {
        const VoucherRecord voucher = decode_voucher(record, index);
        if (voucher.card_number) owners.by_card_number(*voucher.card_number, found);
        owners.by_whole_numbers(voucher.card_reference, found);
        owners.by_name(voucher.payer_name, groups);
        keep(walk.owned, index, found);
        keep(walk.named, index, groups);
        return WalkStep::Continue;
    });
    return walk;
}

}  // namespace

MemberBuckets::MemberBuckets(const std::vector<MemberRecord>& members, const DateRange& range,
                             const std::vector<ArchiveFolder>& archives, const WorkControl& control, unsigned threads)
    : members_(members) {
    const FolderPeriod period = folder_period_of(range);
    // The files in the order build_member_card walks them: folder by folder, journal first.
    for (const auto& folder : archives) {
        if (!folder_in_period(folder, period)) continue;
        if (folder.has_journal) {
            sources_.push_back(Source{.path = archive_file_path(folder.path, kJournalFile),
                                      .journal = true,
                                      .year_label = folder.year_label});
        }
        if (folder.has_vouchers) {
            sources_.push_back(Source{.path = archive_file_path(folder.path, kVouchersFile), .journal = false});
        }
    }
    // Members of one name key share one list of what the name rule finds (namesakes are common:
    // a shared list keeps the buckets the size of the archive, not of archive times namesakes).
    std::unordered_map<std::string, std::uint32_t> group_of_key;
    std::vector<std::string> group_keys;
    buckets_.reserve(members.size());
    for (const auto& m : members) {
        std::string key = unicode::to_lower(unicode::trim(m.name));
        const auto [at, added] = group_of_key.try_emplace(key, static_cast<std::uint32_t>(group_keys.size()));
        if (added) group_keys.push_back(std::move(key));
        buckets_.push_back(Member{.name_group = at->second});
    }
    named_.resize(group_keys.size());

    Owners owners{.names = NameIndex(group_keys)};
    for (std::uint32_t i = 0; i < members.size(); ++i) owners.by_card.emplace(members[i].card_number, i);

    // Past the packed limits no position could name its record: every card then walks the
    // archive on its own, as build_member_card does. No archive comes near them.
    if (sources_.size() >= (std::size_t{1} << 24)) {
        whole_walks_.emplace(WholeWalk{range, archives});
        return;
    }
    if (threads == 0) threads = folder_scan_threads();
    scan_folders_in_order<FileWalk>(
        sources_.size(), threads, control,
        [&](std::size_t i) {
            const Source& source = sources_[i];
            return source.journal ? walk_journal(source.path, source.year_label, owners)
                                  : walk_documents(source.path, owners);
        },
        [&](std::size_t i, FileWalk walk) {
            if (walk.file && walk.file->record_count() >= (std::uint64_t{1} << RecordPosition::kRecordBits)) {
                whole_walks_.emplace(WholeWalk{range, archives});
                return false;
            }
            Source& source = sources_[i];
            source.file = std::move(walk.file);
            source.open_error = std::move(walk.open_error);
            source.unreadable = std::move(walk.unreadable);
            if (source.journal && source.file) source.year_label = std::move(walk.year_label);
            for (const auto& [record, member] : walk.owned) {
                buckets_[member].positions.push_back(RecordPosition(static_cast<std::uint32_t>(i), record));
            }
            for (const auto& [record, group] : walk.named) {
                named_[group].push_back(RecordPosition(static_cast<std::uint32_t>(i), record));
            }
            return true;
        });
}

std::vector<std::filesystem::path> MemberBuckets::files_read() const {
    std::vector<std::filesystem::path> files;
    if (whole_walks_) return files;
    for (const Source& source : sources_) {
        if (source.file) files.push_back(source.path);
    }
    return files;
}

MemberCard MemberBuckets::card(std::size_t member) const {
    const Member& m = buckets_[member];
    const MemberRecord& owner = members_[member];
    if (whole_walks_) return build_member_card(owner, whole_walks_->range, whole_walks_->archives);
    MemberCard card;
    card.member_name = owner.name;
    card.card_number = owner.card_number;
    const MemberKey key = member_key(owner);
    // Its own positions and its name group's, merged in walk order, each once.
    const std::vector<RecordPosition> own = m.positions.positions();
    const std::vector<RecordPosition> named = named_[m.name_group].positions();
    std::vector<RecordPosition> positions;
    positions.reserve(own.size() + named.size());
    std::ranges::set_union(own, named, std::back_inserter(positions));
    std::vector<std::byte> block;
    std::vector<std::byte> single;
    auto position = positions.begin();
    for (std::uint32_t i = 0; i < sources_.size(); ++i) {
        const Source& source = sources_[i];
        if (!source.file) {
            if (source.open_error) card.skipped.push_back(SkippedSource{source.path, std::nullopt, *source.open_error});
            continue;
        }
        card.files_read.push_back(source.path);
        card.skipped.insert(card.skipped.end(), source.unreadable.begin(), source.unreadable.end());
        const std::uint64_t size = source.file->record_size();
        while (position != positions.end() && position->file() == i) {
            // Positions close together are read in one call: a member's lines cluster (a month's
            // journal lists a member's deposits together), and one read of a few KB costs what one
            // of a record does.
            auto run_end = std::next(position);
            const std::uint64_t first = position->record();
            while (run_end != positions.end() && run_end->file() == i && run_end->record() - first < kRunRecords)
                ++run_end;
            const std::uint64_t count = std::prev(run_end)->record() - first + 1;
            const bool whole_run = count > 1 && source.file->read_records(first, count, block).has_value();
            for (; position != run_end; ++position) {
                const std::uint64_t record = position->record();
                std::span<const std::byte> bytes;
                if (whole_run) {
                    bytes = std::span<const std::byte>(block).subspan((record - first) * size, size);
                } else if (auto read = source.file->read_records(record, 1, single); !read) {
                    // One by one, so each unreadable record is named as a read of it alone names it.
                    card.skipped.push_back(SkippedSource{source.path, record, read.error()});
                    continue;
                } else {
                    bytes = single;
                }
                // The rules decide; the bucket only says where to look.
                if (source.journal) {
                    LedgerLine line = decode_ledger_line(bytes, record, source.year_label);
                    if (line_belongs(line, key)) add_card_line(card, std::move(line));
                } else {
                    VoucherRecord voucher = decode_voucher(bytes, record);
                    if (voucher_belongs(voucher, key)) add_card_receipt(card, std::move(voucher));
                }
            }
        }
    }
    return card;
}

}  // namespace veltora
