#include "analysis/receipt_trace.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "analysis/audit/audit_data.hpp"
#include "analysis/folder_scan.hpp"
#include "analysis/journal_amounts.hpp"
#include "analysis/searches.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

bool is_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a document's raw text fields can hold an ASCII `key` (lower case): windows-1250 gives an
// ASCII character only for its own byte, and no other character of it lower-cases to ASCII, so a
// field whose decoded lower case holds the key holds it in its bytes, in either case.
bool raw_may_match(std::span<const std::byte> record, std::string_view key) {
    using namespace voucher_layout;
    constexpr std::pair<std::size_t, std::size_t> kTextFields[] = {{kReceiptNumber, kReceiptNumberWidth},
                                                                   {kPayerName, kPayerNameWidth},
                                                                   {kCardReference, kCardReferenceWidth},
                                                                   {kOperationText, kOperationTextWidth},
                                                                   {kCashier, kCashierWidth}};
    for (const auto& [offset, width] : kTextFields) {
        const std::string_view field(reinterpret_cast<const char*>(record.data()) + offset, width);
        const auto found = std::ranges::search(field, key, [](char a, char b) { return ascii_lower(a) == b; });
        if (!found.empty()) return true;
    }
    return false;
}

struct FolderMatches {
    std::vector<VoucherRecord> documents;
    std::uint64_t count = 0;
    std::vector<SkippedSource> skipped;
    std::vector<std::filesystem::path> files_read;
};

// The folder's documents are walked, not gathered: only the first `room` matches are kept, so a
// folder of any length is searched in bounded memory. `room`: how many matches the trace can still
// keep, so a folder past the limit reads no journal.
FolderMatches scan_folder(const ArchiveFolder& folder, const ReceiptTraceQuery& query, std::size_t room) {
    FolderMatches part;
    const auto path = archive_file_path(folder.path, kVouchersFile);
    auto file = open_legacy_path(path, kVouchersFile.record_size);
    if (!file) {
        part.skipped.push_back(SkippedSource{path, std::nullopt, file.error()});
        return part;
    }
    part.files_read.push_back(path);
    const bool raw_check = !query.text.empty() && is_ascii(query.text);
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            // Cheap refusals on the bytes first: most documents of a search are not matches.
            if (query.desk && static_cast<std::uint8_t>(record[voucher_layout::kDeskCode]) != *query.desk) {
                return WalkStep::Continue;
            }
            if (raw_check && !raw_may_match(record, query.text)) return WalkStep::Continue;
            // Past the kept rows a blank search only counts: nothing to decode.
            if (query.text.empty() && part.documents.size() >= room) {
                ++part.count;
                return WalkStep::Continue;
            }
            VoucherRecord v = decode_voucher(record, index);
            if ((query.desk && v.desk_code != *query.desk) || !receipt_matches(v, query.text))
                return WalkStep::Continue;
            ++part.count;
            if (part.documents.size() < room) part.documents.push_back(std::move(v));
            return WalkStep::Continue;
        },
        [&](std::uint64_t index, const LegacyError& error) {
            part.skipped.push_back(SkippedSource{path, index, error});
            return WalkStep::Continue;
        });
    if (auto journal = add_journal_amounts(folder, part.documents, part.skipped))
        part.files_read.push_back(std::move(*journal));
    return part;
}

}  // namespace

ReceiptTrace trace_receipts(const std::vector<ArchiveFolder>& folders, const std::filesystem::path& root,
                            const ReceiptTraceQuery& query, std::size_t limit, const WorkControl& control) {
    std::vector<const ArchiveFolder*> searched;
    for (const ArchiveFolder& folder : folders) {
        if (folder.has_vouchers && (!query.year || folder.year_label == *query.year)) searched.push_back(&folder);
    }
    ReceiptTrace trace;
    // The workers run ahead of the merge, so the room a folder is scanned with is the room left when
    // it is merged at the latest: a folder may read its journal for matches the merge then drops.
    std::atomic<std::size_t> room = limit;
    scan_folders_in_order<FolderMatches>(
        searched.size(), folder_scan_threads(), control,
        [&](std::size_t i) { return scan_folder(*searched[i], query, room.load()); },
        [&](std::size_t i, FolderMatches part) {
            const ArchiveFolder& folder = *searched[i];
            const std::string name = audit::relative_name(folder.path, root);
            const std::string file = audit::relative_name(archive_file_path(folder.path, kVouchersFile), root);
            trace.total += part.count;
            for (VoucherRecord& v : part.documents) {
                if (trace.receipts.size() >= limit) break;
                trace.receipts.push_back({std::move(v), name, folder.year_label, file});
            }
            room = limit - trace.receipts.size();
            for (SkippedSource& s : part.skipped) trace.skipped.push_back(std::move(s));
            for (auto& path : part.files_read) trace.files_read.push_back(std::move(path));
            return true;
        });
    return trace;
}

}  // namespace veltora
