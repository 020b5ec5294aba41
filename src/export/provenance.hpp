#pragma once
// Where a statement's or an export's figures came from: the folders, every legacy file that
// contributed (path relative to the archive root, size, modification time, SHA-256), the record
// counts, the filters and period, the program and the moment of extraction. One text form, the
// same in the CSV sidecar, the XLSX sheet and the PDF, so --verify reads any of them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/member_card.hpp"

#include "encoding/legacy_error.hpp"
#include "export/export_error.hpp"
#include "export/file_digest.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct ProvenanceFile {
    std::string relative_path;  // to the archive root, '/'-separated
    FileFacts facts;
};

// Which archive files an output searched, so --verify can name a file that would now be searched
// and was not there then ("sursă nouă"): the file names in every archive folder whose year lies
// in the range (a folder labelled "Curent" counts as the member card counts it).
struct SourceScope {
    std::vector<std::string> file_names;      // "ARHCONT.WOK", "ACTE.WOK"
    std::optional<std::uint16_t> first_year;  // none: from the oldest
    std::optional<std::uint16_t> last_year;   // none: to the newest
    // A period's months inside its first and last year (the folders' months it was applied to);
    // none: the whole year.
    std::optional<std::uint8_t> first_month;
    std::optional<std::uint8_t> last_month;
};

// The scope of a period's journals and documents: the folders of its years and months.
SourceScope period_scope(const DateRange& range);

struct Provenance {
    std::string program;       // name and version
    std::string extracted_at;  // "YYYY-MM-DD HH:MM:SS UTC"
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::filesystem::path archive_root;  // as given; written absolute with this form beside it
    std::string period;
    std::vector<std::pair<std::string, std::string>> filters;          // caption, value
    std::vector<std::pair<std::string, std::uint64_t>> record_counts;  // caption, records used
    std::optional<SourceScope> scope;
    std::vector<ProvenanceFile> files;
    // Set by the writer of the output: its own file name (the CSV beside its sidecar) and the
    // SHA-256 of its own data (see output_digest.hpp); empty where not written.
    std::string output_name;
    std::string content_sha256;
};

struct ProvenanceRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::filesystem::path archive_root;
    std::string period;
    std::vector<std::pair<std::string, std::string>> filters;
    std::vector<std::pair<std::string, std::uint64_t>> record_counts;
    std::optional<SourceScope> scope;
    std::vector<std::filesystem::path> files;  // as read; a file named twice is hashed once
};

// Digests already taken in this run, by path: a batch of statements hashes each file once. The
// batch is one snapshot of the archive, as one statement is.
struct DigestCache {
    // By path as read: the file's facts and its path relative to the batch's one archive root.
    std::map<std::filesystem::path, ProvenanceFile> files;
    // Held while a file is looked up and, when new, hashed: statements built on several threads
    // still hash each file once.
    std::mutex mutex;
};

// Hashes each of `files` not yet in `cache` into it, on `threads` threads at once: a batch does
// this before its first statement, so no statement waits behind another one's hashing. A file that
// cannot be hashed is left out; every provenance listing it then fails on it, as it would have.
void digest_into_cache(const std::vector<std::filesystem::path>& files, const std::filesystem::path& archive_root,
                       DigestCache& cache, const WorkControl& control, unsigned threads);

// Hashes every file (progress in files done of files total). The first file that cannot be read
// fails the whole record: a provenance with a hole in it proves nothing.
LegacyResult<Provenance> collect_provenance(const ProvenanceRequest& request, std::chrono::system_clock::time_point now,
                                            const WorkControl& control = {}, DigestCache* cache = nullptr);

// "Veltora Legacy Viewer <version>".
std::string program_identity();

// "YYYY-MM-DD HH:MM:SS UTC".
std::string utc_text(std::chrono::system_clock::time_point when);

// The text form, one line per entry, no trailing newline on the lines.
std::vector<std::string> provenance_lines(const Provenance& provenance);
std::string provenance_text(const Provenance& provenance);  // lines joined with '\n', final '\n'

// A provenance lists at most this many files: a statement of thirty years lists under a thousand.
// A text listing more is refused before anything is read, so --verify's memory stays bounded.
inline constexpr std::uint64_t kMaxClaimedFiles = 100'000;

// Past this many files a printed provenance lists them by archive year, with one digest of the
// whole list; the full list stays in the file's metadata and in the sidecar beside it.
inline constexpr std::size_t kPrintedFileLimit = 20;
// The provenance as a statement prints it: every line of provenance_lines up to kPrintedFileLimit
// files; past it the heading lines, "Fișiere citite: N", the SHA-256 of the list of files
// (file_list_sha256) and one line per archive year (folders, files, bytes).
std::vector<std::string> printed_provenance_lines(const Provenance& provenance);
// The SHA-256 of the list of files (path, size, time at the portable 100 ns resolution, SHA-256
// of each), as printed_provenance_lines names it: the same on every system for the same files.
std::string file_list_sha256(const Provenance& provenance);

// What a provenance text claims, as --verify reads it back.
struct ClaimedFile {
    std::string relative_path;
    std::uint64_t size = 0;
    std::string modified;  // as written
    std::string sha256;
};
struct ProvenanceClaim {
    std::filesystem::path archive_root;        // as written (absolute since outputs carry both forms)
    std::filesystem::path archive_root_given;  // the relative form beside it, when there is one
    std::filesystem::path woc_dir;
    std::optional<SourceScope> scope;
    std::string output_name;
    std::string content_sha256;
    std::uint64_t file_count = 0;
};
// Lines of any text holding a provenance block (also pdftotext's output, with its page breaks and
// blank lines). Refused (the reason in Romanian) when no block is found, when a heading line is there twice (a
// second root smuggled in), when no file or more than kMaxClaimedFiles are listed, or when a
// listed path is absolute or climbs out of the archive root.
ExportResult<ProvenanceClaim> parse_provenance(std::string_view text);
// The claimed files of a text parse_provenance accepted, one at a time (nothing is kept).
void for_each_claimed_file(std::string_view text, const std::function<void(const ClaimedFile&)>& visit);

// One file's verdict against the archive as it is now.
struct FileVerdict {
    std::string relative_path;
    bool identical = false;
    std::vector<std::string> changes;  // Romanian, e.g. "lipsește", "dimensiune 10 → 12 octeți"
};
// The folder the claim's files are read from: the root as written when it is a folder, else its
// relative form (an archive moved with the output), else the root as written.
std::filesystem::path claimed_root(const ProvenanceClaim& claim);
FileVerdict verify_claimed_file(const std::filesystem::path& root, const ClaimedFile& file,
                                const WorkControl& control = {});
// Files of the scope's kinds in the archive folders found now that the text does not list.
std::vector<std::string> new_sources(const ProvenanceClaim& claim, std::string_view text);

}  // namespace veltora
