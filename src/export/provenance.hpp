#pragma once
// Where a statement's or an export's figures came from: the folders, every legacy file that
// contributed (path relative to the archive root, size, modification time, SHA-256), the record
// counts, the filters and period, the program and the moment of extraction. One text form, the
// same in the CSV sidecar, the XLSX sheet and the PDF, so --verify reads any of them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "encoding/legacy_error.hpp"
#include "export/file_digest.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct ProvenanceFile {
    std::string relative_path;  // to the archive root, '/'-separated
    FileFacts facts;
};

struct Provenance {
    std::string program;       // name and version
    std::string extracted_at;  // "YYYY-MM-DD HH:MM:SS UTC"
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::filesystem::path archive_root;
    std::string period;
    std::vector<std::pair<std::string, std::string>> filters;         // caption, value
    std::vector<std::pair<std::string, std::uint64_t>> record_counts;  // caption, records used
    std::vector<ProvenanceFile> files;
};

struct ProvenanceRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::filesystem::path archive_root;
    std::string period;
    std::vector<std::pair<std::string, std::string>> filters;
    std::vector<std::pair<std::string, std::uint64_t>> record_counts;
    std::vector<std::filesystem::path> files;  // as read; a file named twice is hashed once
};

// Digests already taken in this run, by path: a batch of statements hashes each file once. The
// batch is one snapshot of the archive, as one statement is.
struct DigestCache {
    std::map<std::filesystem::path, FileFacts> facts;
};

// Hashes every file (progress in files done of files total). The first file that cannot be read
// fails the whole record: a provenance with a hole in it proves nothing.
LegacyResult<Provenance> collect_provenance(const ProvenanceRequest& request,
                                            std::chrono::system_clock::time_point now,
                                            const WorkControl& control = {}, DigestCache* cache = nullptr);

// "Veltora Legacy Viewer <version>".
std::string program_identity();

// "YYYY-MM-DD HH:MM:SS UTC".
std::string utc_text(std::chrono::system_clock::time_point when);

// The text form, one line per entry, no trailing newline on the lines.
std::vector<std::string> provenance_lines(const Provenance& provenance);
std::string provenance_text(const Provenance& provenance);  // lines joined with '\n', final '\n'

// What a provenance text claims, as --verify reads it back.
struct ClaimedFile {
    std::string relative_path;
    std::uint64_t size = 0;
    std::string modified;  // as written
    std::string sha256;
};
struct ProvenanceClaim {
    std::filesystem::path archive_root;
    std::vector<ClaimedFile> files;
};
// Lines of any text holding a provenance block (also pdftotext's output, with its page breaks and
// blank lines). EncodingError when no block is found.
LegacyResult<ProvenanceClaim> parse_provenance(std::string_view text);

// One file's verdict against the archive as it is now.
struct FileVerdict {
    std::string relative_path;
    bool identical = false;
    std::vector<std::string> changes;  // Romanian, e.g. "lipsește", "dimensiune 10 → 12 octeți"
};
std::vector<FileVerdict> verify_claim(const ProvenanceClaim& claim, const WorkControl& control = {});

}  // namespace veltora
