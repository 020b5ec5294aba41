#include "export/provenance.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <set>

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "platform/calendar.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeading = "PROVENIENȚĂ";
constexpr std::string_view kRootLabel = "Rădăcina arhivei: ";
constexpr std::string_view kFileLabel = "Fișier: ";
constexpr std::string_view kSizeLabel = "Dimensiune: ";
constexpr std::string_view kModifiedLabel = "; modificat: ";
constexpr std::string_view kHashLabel = "SHA-256: ";

std::string shown(const fs::path& path) { return unicode::sanitize_utf8(platform::utf8_from_path(path)); }

std::string relative_to(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path relative = fs::relative(file, root, ec);
    if (ec || relative.empty() || *relative.begin() == "..") return shown(file);
    return unicode::sanitize_utf8(platform::generic_utf8_from_path(relative));
}

// "… HH:MM:SS.nnnnnnnnn UTC" twice: equal at the portable resolution of file times (100 ns, what
// NTFS keeps), so the digits below it are not compared; a record written on Linux matches the
// untouched file read on Windows and the other way round.
bool same_modified_time(std::string_view recorded, std::string_view now) {
    static_assert(platform::kPortableTimeResolutionNs == 100);
    constexpr std::size_t kIgnoredDigits = 2;  // 100 ns = 10^2 ns
    constexpr std::size_t kSuffix = std::string_view(" UTC").size();
    if (recorded.size() != now.size() || recorded.size() < kSuffix + kIgnoredDigits || !recorded.ends_with(" UTC")) {
        return recorded == now;
    }
    const std::size_t cut = recorded.size() - kSuffix - kIgnoredDigits;
    return recorded.substr(0, cut) == now.substr(0, cut) && recorded.substr(cut + kIgnoredDigits) == now.substr(cut + kIgnoredDigits);
}

}  // namespace

std::string program_identity() { return std::string("Veltora Legacy Viewer ") + VELTORA_VERSION; }

std::string utc_text(std::chrono::system_clock::time_point when) {
    const std::tm utc = platform::utc_calendar(std::chrono::system_clock::to_time_t(when));
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

LegacyResult<Provenance> collect_provenance(const ProvenanceRequest& request,
                                            std::chrono::system_clock::time_point now, const WorkControl& control,
                                            DigestCache* cache) {
    Provenance provenance{.program = program_identity(),
                          .extracted_at = utc_text(now),
                          .woc_dir = request.woc_dir,
                          .fir_dir = request.fir_dir,
                          .archive_root = request.archive_root,
                          .period = request.period,
                          .filters = request.filters,
                          .record_counts = request.record_counts};
    std::set<fs::path> seen;
    std::uint64_t done = 0;
    for (const fs::path& file : request.files) {
        if (!seen.insert(file.lexically_normal()).second) continue;
        if (cache != nullptr) {
            if (auto known = cache->facts.find(file); known != cache->facts.end()) {
                provenance.files.push_back({relative_to(file, request.archive_root), known->second});
                control.report(++done, request.files.size());
                continue;
            }
        }
        WorkControl per_file{.cancel = control.cancel};
        auto facts = digest_legacy_file(file, per_file);
        if (!facts) return std::unexpected(facts.error());
        if (cache != nullptr) cache->facts.emplace(file, *facts);
        provenance.files.push_back({relative_to(file, request.archive_root), std::move(*facts)});
        control.report(++done, request.files.size());
    }
    return provenance;
}

std::vector<std::string> provenance_lines(const Provenance& p) {
    std::vector<std::string> lines;
    lines.emplace_back(kHeading);
    lines.push_back("Program: " + p.program);
    lines.push_back("Data extragerii: " + p.extracted_at);
    lines.push_back("Director WOC: " + shown(p.woc_dir));
    lines.push_back("Director FIR: " + shown(p.fir_dir));
    lines.push_back(std::string(kRootLabel) + shown(p.archive_root));
    lines.push_back("Perioada: " + p.period);
    for (const auto& [caption, value] : p.filters) lines.push_back(fmt::format("Filtru {}: {}", caption, value));
    for (const auto& [caption, count] : p.record_counts) {
        lines.push_back(fmt::format("Înregistrări {}: {}", caption, count));
    }
    for (const auto& file : p.files) {
        lines.push_back(std::string(kFileLabel) + file.relative_path);
        lines.push_back(fmt::format("  {}{} octeți{}{}", kSizeLabel, file.facts.size, kModifiedLabel,
                                    modified_text(file.facts)));
        lines.push_back(fmt::format("  {}{}", kHashLabel, file.facts.sha256));
    }
    return lines;
}

std::string provenance_text(const Provenance& provenance) {
    std::string text;
    for (const auto& line : provenance_lines(provenance)) text += line + '\n';
    return text;
}

LegacyResult<ProvenanceClaim> parse_provenance(std::string_view text) {
    ProvenanceClaim claim;
    bool heading = false;
    bool root = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line = unicode::trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A form feed starts each page in pdftotext's output.
        std::erase(line, '\f');
        if (line == kHeading) heading = true;
        if (!heading) continue;
        const std::string_view l = line;
        if (l.starts_with(kRootLabel)) {
            claim.archive_root = std::string(l.substr(kRootLabel.size()));
            root = true;
        } else if (l.starts_with(kFileLabel)) {
            claim.files.push_back({.relative_path = std::string(l.substr(kFileLabel.size()))});
        } else if (l.starts_with(kSizeLabel) && !claim.files.empty()) {
            std::string_view rest = l.substr(kSizeLabel.size());
            std::from_chars(rest.data(), rest.data() + rest.size(), claim.files.back().size);
            if (auto at = rest.find(kModifiedLabel); at != std::string_view::npos) {
                claim.files.back().modified = std::string(rest.substr(at + kModifiedLabel.size()));
            }
        } else if (l.starts_with(kHashLabel) && !claim.files.empty()) {
            claim.files.back().sha256 = std::string(l.substr(kHashLabel.size()));
        }
    }
    if (!heading || !root) {
        return std::unexpected(LegacyError(EncodingError{"nu conține un bloc de proveniență"}));
    }
    return claim;
}

std::vector<FileVerdict> verify_claim(const ProvenanceClaim& claim, const WorkControl& control) {
    std::vector<FileVerdict> verdicts;
    std::uint64_t done = 0;
    for (const ClaimedFile& file : claim.files) {
        FileVerdict verdict{.relative_path = file.relative_path};
        auto facts = digest_legacy_file(claim.archive_root / platform::path_from_utf8(file.relative_path), WorkControl{.cancel = control.cancel});
        if (!facts) {
            verdict.changes.push_back(facts.error().as<FileNotFoundError>() ? "lipsește"
                                                                            : "nu poate fi citit: " + facts.error().message());
        } else {
            if (facts->size != file.size) {
                verdict.changes.push_back(fmt::format("dimensiune {} → {} octeți", file.size, facts->size));
            }
            if (const std::string now = modified_text(*facts); !same_modified_time(file.modified, now)) {
                verdict.changes.push_back(fmt::format("modificat {} → {}", file.modified, now));
            }
            if (facts->sha256 != file.sha256) verdict.changes.push_back("SHA-256 diferit: " + facts->sha256);
        }
        verdict.identical = verdict.changes.empty();
        verdicts.push_back(std::move(verdict));
        control.report(++done, claim.files.size());
    }
    return verdicts;
}

}  // namespace veltora
