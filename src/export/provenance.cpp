/*
 * Records which legacy files an output was made from, writes that record as labelled lines, and
 * later reads the lines back to check them against the archive. collect_provenance hashes the
 * sources, sharing results through a mutex-guarded DigestCache that digest_into_cache can fill
 * beforehand, and provenance_lines turns the record into text. On the way back, parse_provenance
 * accepts or refuses the block as a whole; for_each_claimed_file then yields its entries for
 * verify_claimed_file, and new_sources looks for files the text does not list. The writer and the
 * parser share one set of label constants, so changing a label makes older texts unreadable.
 */
#include "export/provenance.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "analysis/member_card.hpp"
#include "encoding/unicode.hpp"
#include "export/sha256.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/task_pool.hpp"
#include "platform/calendar.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeading = "PROVENIENȚĂ";
// The labels that start a line end in a space, and parse_provenance relies on that to tell a
// prefix match from the heading, which must be the whole line. None of these labels is a prefix of
// another: the colon separates "Rădăcina arhivei: " from "Rădăcina arhivei, cum a fost dată: ",
// and "SHA-256: " from "SHA-256 conținut: ".
constexpr std::string_view kProgramLabel = "Program: ";
constexpr std::string_view kExtractedLabel = "Data extragerii: ";
constexpr std::string_view kWocLabel = "Director WOC: ";
constexpr std::string_view kFirLabel = "Director FIR: ";
constexpr std::string_view kRootLabel = "Rădăcina arhivei: ";
constexpr std::string_view kRootGivenLabel = "Rădăcina arhivei, cum a fost dată: ";
constexpr std::string_view kPeriodLabel = "Perioada: ";
constexpr std::string_view kScopeLabel = "Surse căutate: ";
// Separates the file names from the years inside the scope line; it does not start a line of its
// own.
constexpr std::string_view kScopeYears = "; ani: ";
constexpr std::string_view kOutputLabel = "Rezultat: ";
constexpr std::string_view kContentLabel = "SHA-256 conținut: ";
constexpr std::string_view kFileLabel = "Fișier: ";
constexpr std::string_view kSizeLabel = "Dimensiune: ";
constexpr std::string_view kModifiedLabel = "; modificat: ";
constexpr std::string_view kHashLabel = "SHA-256: ";

// Every value is one line with no control character: a legacy name holding a line feed and
// "Rădăcina arhivei: /alt" stays on its own line, and printing the sidecar runs no terminal escape.
std::string shown(std::string_view text) { return unicode::single_line_text(text); }
std::string shown_path(const fs::path& path) { return shown(platform::utf8_from_path(path)); }

std::string relative_to(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path relative = fs::relative(file, root, ec);
    // A result that starts with ".." lies outside the root, so the path is shown as it was given.
    // The empty test must come before begin() is dereferenced.
    if (ec || relative.empty() || *relative.begin() == "..") return shown_path(file);
    // The generic form uses '/' on every system, so a path recorded on one compares equal on
    // another.
    return shown(platform::generic_utf8_from_path(relative));
}

// "… HH:MM:SS.nnnnnnnnn UTC" twice: equal at the portable resolution of file times (100 ns, what
// NTFS keeps), so the digits below it are not compared; a record written on Linux matches the
// untouched file read on Windows and the other way round.
bool same_modified_time(std::string_view recorded, std::string_view now) {
    static_assert(platform::kPortableTimeResolutionNs == 100);
    constexpr std::size_t kIgnoredDigits = 2;  // 100 ns = 10^2 ns
    constexpr std::size_t kSuffix = std::string_view(" UTC").size();
    // Texts of unequal length, too short or without the suffix have no digits that can be set
    // aside, so they must match exactly.
    if (recorded.size() != now.size() || recorded.size() < kSuffix + kIgnoredDigits || !recorded.ends_with(" UTC")) {
        return recorded == now;
    }
    // For a time ending in ".123456789 UTC" the cut falls after ".1234567": the "89" is ignored,
    // while the date, the seven digits and the suffix must still agree.
    const std::size_t cut = recorded.size() - kSuffix - kIgnoredDigits;
    return recorded.substr(0, cut) == now.substr(0, cut) &&
           recorded.substr(cut + kIgnoredDigits) == now.substr(cut + kIgnoredDigits);
}

fs::path absolute_form(const fs::path& path) {
    std::error_code ec;
    // Works on the path text and the working directory, so the folder need not exist; on an error
    // the path is kept as it was given.
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

std::string year_text(std::optional<std::uint16_t> year) { return year ? std::to_string(*year) : "*"; }

// "2021", or "12.2021" for a bound inside the year: the whole year's bound is written as before.
std::string bound_text(std::optional<std::uint16_t> year, std::optional<std::uint8_t> month, std::uint8_t whole) {
    // `whole` is 1 for the first bound and 12 for the last. A month equal to it adds nothing to
    // the year and is left out: a first bound of January 2021 is "2021", one of June 2021 is
    // "06.2021".
    if (!year || !month || *month == whole) return year_text(year);
    return fmt::format("{:02}.{}", *month, *year);
}

std::string scope_text(const SourceScope& scope) {
    std::string names;
    for (const auto& name : scope.file_names) names += (names.empty() ? "" : ", ") + shown(name);
    // "toți" needs both ends open; with one end open that side is "*", as in "*-2021".
    if (!scope.first_year && !scope.last_year) return names + std::string(kScopeYears) + "toți";
    // Two files from 2020 to June 2021 give "ARHCONT.WOK, ACTE.WOK; ani: 2020-06.2021", which
    // parse_scope takes apart again.
    return names + std::string(kScopeYears) + bound_text(scope.first_year, scope.first_month, 1) + "-" +
           bound_text(scope.last_year, scope.last_month, 12);
}

std::optional<std::uint16_t> parse_year_bound(std::string_view text) {
    std::uint16_t year = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    // The whole text must be digits that fit 16 bits: an empty text, "2021x" and "70000" are all
    // refused. Months are read here too, so "06" gives 6.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return year;
}

std::optional<SourceScope> parse_scope(std::string_view text) {
    // The last separator is used, so the years are what follows it to the end of the line.
    const auto years_at = text.rfind(kScopeYears);
    if (years_at == std::string_view::npos) return std::nullopt;
    SourceScope scope;
    for (const auto& piece : unicode::split_white_space(text.substr(0, years_at))) {
        std::string name = piece;
        // The comma that scope_text puts between names stays attached to the name before it after
        // the split at white space.
        if (name.ends_with(',')) name.pop_back();
        if (!name.empty()) scope.file_names.push_back(name);
    }
    const std::string_view years = text.substr(years_at + kScopeYears.size());
    if (years == "toți") return scope;
    const auto dash = years.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view first = years.substr(0, dash);
    const std::string_view last = years.substr(dash + 1);
    // "MM.YYYY": a month inside the year.
    const auto bound = [](std::string_view written, std::optional<std::uint16_t>& year,
                          std::optional<std::uint8_t>& month) {
        // An open bound leaves year and month unset, which is how SourceScope writes "no limit".
        if (written == "*") return true;
        if (const auto dot = written.find('.'); dot != std::string_view::npos) {
            const auto m = parse_year_bound(written.substr(0, dot));
            // The range is checked before the narrowing cast, so 257 cannot turn into month 1.
            if (!m || *m < 1 || *m > 12) return false;
            month = static_cast<std::uint8_t>(*m);
            written.remove_prefix(dot + 1);
        }
        // Assigns and tests at once. For "06.2021" the month and dot are already removed, so only
        // "2021" is parsed here; "06.*" fails.
        return (year = parse_year_bound(written)).has_value();
    };
    if (!bound(first, scope.first_year, scope.first_month) || !bound(last, scope.last_year, scope.last_month)) {
        return std::nullopt;
    }
    return scope;
}

// A path inside the archive root: relative, no root name, no "..", not empty.
bool stays_inside_root(std::string_view relative_path) {
    const fs::path path = platform::path_from_utf8(relative_path);
    // On Windows "C:x" and "\x" are not absolute, yet joining them to the root would leave it, so
    // root names and root directories are tested on their own.
    if (relative_path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // The test is on the text alone: "a/../b" is refused although it would end up inside.
    return std::ranges::none_of(path, [](const fs::path& part) { return part == ".."; });
}

// The lines of the block, trimmed, form feeds (pdftotext's page starts) removed; from the heading on.
template <class Visit>
void for_each_block_line(std::string_view text, Visit&& visit) {
    // Text before the heading is skipped. The block has no end mark, so everything after the
    // heading is visited too.
    bool heading = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line = unicode::trim(text.substr(0, end));
        // A last line without a line feed consumes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::erase(line, '\f');
        if (line == kHeading) heading = true;
        // The view points into the local `line` and dies with this pass, so a visitor must copy
        // what it keeps.
        if (heading) visit(std::string_view(line));
    }
}

// Gathers one file entry from its three lines; `flush` hands it on when the next one starts.
class FileEntries {
public:
    // Only a reference is kept, so the function must outlive this object.
    explicit FileEntries(const std::function<void(const ClaimedFile&)>& visit) : visit_(visit) {}
    void line(std::string_view l) {
        if (l.starts_with(kFileLabel)) {
            // A new "Fișier:" line is the only sign that the previous entry is complete.
            flush();
            // Starting from a fresh entry keeps a missing size or hash line from inheriting the
            // previous file's values.
            current_ = ClaimedFile{.relative_path = std::string(l.substr(kFileLabel.size()))};
            open_ = true;
        } else if (l.starts_with(kSizeLabel) && open_) {
            std::string_view rest = l.substr(kSizeLabel.size());
            // Stops at the first character that is not a digit: "123 octeți; modificat: …" gives
            // 123. With no digits the size stays 0.
            std::from_chars(rest.data(), rest.data() + rest.size(), current_.size);
            if (auto at = rest.find(kModifiedLabel); at != std::string_view::npos) {
                current_.modified = std::string(rest.substr(at + kModifiedLabel.size()));
            }
        } else if (l.starts_with(kHashLabel) && open_) {
            current_.sha256 = std::string(l.substr(kHashLabel.size()));
        }
    }
    // Must also be called after the last line, or the last file is lost; a second call does
    // nothing because open_ is already false.
    void flush() {
        if (open_) visit_(current_);
        open_ = false;
    }

private:
    const std::function<void(const ClaimedFile&)>& visit_;
    ClaimedFile current_;
    bool open_ = false;  // a "Fișier:" line has started current_
};

// Exactly three lines per file: printed_provenance_lines removes 3 lines for each file, so a
// change here must be made there too. The indent is for the reader; for_each_block_line trims it.
std::vector<std::string> file_lines(const ProvenanceFile& file) {
    return {std::string(kFileLabel) + shown(file.relative_path),
            fmt::format("  {}{} octeți{}{}", kSizeLabel, file.facts.size, kModifiedLabel, modified_text(file.facts)),
            fmt::format("  {}{}", kHashLabel, file.facts.sha256)};
}

// "2021" for "2021/07/ARHCONT.WOK"; the folder itself for a path without a year in front.
std::string year_group(std::string_view relative_path) {
    const std::string_view first = relative_path.substr(0, relative_path.find('/'));
    // "2021/07/X" groups under "2021", while "202A/07/X" falls under "alte dosare".
    const bool year = first.size() == 4 && std::ranges::all_of(first, [](char c) { return c >= '0' && c <= '9'; });
    return year ? std::string(first) : "alte dosare";
}

std::string bytes_text(std::uint64_t bytes) {
    // 1048575 bytes are still written out in full; 1572864 bytes become "1.5 MiB".
    if (bytes < 1024 * 1024) return fmt::format("{} octeți", bytes);
    return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

ExportError not_a_provenance(std::string why) { return ExportError{std::move(why)}; }

}  // namespace

std::string program_identity() { return std::string("Veltora Legacy Viewer ") + VELTORA_VERSION; }

std::string utc_text(std::chrono::system_clock::time_point when) {
    const std::tm utc = platform::utc_calendar(std::chrono::system_clock::to_time_t(when));
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 6 are written as 2021-07. Fractions
    // of a second are dropped.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

void digest_into_cache(const std::vector<fs::path>& files, const fs::path& archive_root, DigestCache& cache,
                       const WorkControl& control, unsigned threads) {
    // Pointers into the caller's vector, which must stay unchanged while the tasks run.
    std::vector<const fs::path*> wanted;
    {
        std::set<fs::path> seen;
        std::lock_guard lock(cache.mutex);
        for (const fs::path& file : files) {
            // `seen` keeps a path listed twice in this call from being hashed by two threads.
            if (!cache.files.contains(file) && seen.insert(file).second) wanted.push_back(&file);
        }
    }
    run_in_parallel(wanted.size(), std::max(threads, 1u), [&](std::size_t i) {
        if (control.cancelled()) return;
        // Passes on the cancel request alone, so no progress is reported from here.
        const WorkControl per_file{.cancel = control.cancel};
        // Hashing runs without the lock, so threads work side by side; the mutex is taken
        // afterwards just to store the result.
        auto facts = digest_legacy_file(*wanted[i], per_file);
        // The file stays absent from the cache, so collect_provenance misses it, tries again
        // itself and returns the error.
        if (!facts) return;
        ProvenanceFile entry{relative_to(*wanted[i], archive_root), std::move(*facts)};
        std::lock_guard lock(cache.mutex);
        cache.files.emplace(*wanted[i], std::move(entry));
    });
}

LegacyResult<Provenance> collect_provenance(const ProvenanceRequest& request, std::chrono::system_clock::time_point now,
                                            const WorkControl& control, DigestCache* cache) {
    Provenance provenance{.program = program_identity(),
                          .extracted_at = utc_text(now),
                          .woc_dir = request.woc_dir,
                          .fir_dir = request.fir_dir,
                          .archive_root = request.archive_root,
                          .period = request.period,
                          .filters = request.filters,
                          .record_counts = request.record_counts,
                          .scope = request.scope};
    std::set<fs::path> seen;
    std::uint64_t done = 0;
    for (const fs::path& file : request.files) {
        // "a/./b" and "a/b" count as one file here, but the cache is searched by the path as
        // given, so both sides should spell a path the same way.
        if (!seen.insert(file.lexically_normal()).second) continue;
        // Declared outside the `if` so that it holds to the end of this pass, through the hashing
        // and the insertion. A second thread wanting the same file waits and then finds it in the
        // cache; releasing it earlier would let both hash it.
        std::unique_lock<std::mutex> cache_lock;
        if (cache != nullptr) {
            cache_lock = std::unique_lock(cache->mutex);
            if (auto known = cache->files.find(file); known != cache->files.end()) {
                provenance.files.push_back(known->second);
                control.report(++done, request.files.size());
                continue;
            }
        }
        // The caller's progress counts files, so it is not handed down to the hashing of a single
        // one.
        WorkControl per_file{.cancel = control.cancel};
        auto facts = digest_legacy_file(file, per_file);
        if (!facts) return std::unexpected(facts.error());
        provenance.files.push_back({relative_to(file, request.archive_root), std::move(*facts)});
        // Copied from the stored entry, because the facts were moved into it on the line before.
        if (cache != nullptr) cache->files.emplace(file, provenance.files.back());
        control.report(++done, request.files.size());
    }
    return provenance;
}

std::vector<std::string> provenance_lines(const Provenance& p) {
    std::vector<std::string> lines;
    // The heading must come first and the file entries last: the parser starts at the heading, and
    // printed_provenance_lines cuts the entries off the end.
    lines.emplace_back(kHeading);
    lines.push_back(std::string(kProgramLabel) + shown(p.program));
    lines.push_back(std::string(kExtractedLabel) + shown(p.extracted_at));
    lines.push_back(std::string(kWocLabel) + shown_path(p.woc_dir));
    lines.push_back(std::string(kFirLabel) + shown_path(p.fir_dir));
    // Absolute, so --verify works from any working directory; the form given beside it, so an
    // archive moved together with its outputs can still be found.
    const fs::path absolute_root = absolute_form(p.archive_root);
    lines.push_back(std::string(kRootLabel) + shown_path(absolute_root));
    // With "arhiva" given in /work, the root line says "/work/arhiva" and this one "arhiva". When
    // both forms are the same, one line is enough.
    if (!p.archive_root.empty() && p.archive_root != absolute_root) {
        lines.push_back(std::string(kRootGivenLabel) + shown_path(p.archive_root));
    }
    lines.push_back(std::string(kPeriodLabel) + shown(p.period));
    for (const auto& [caption, value] : p.filters) {
        // The fixed word in front keeps a caption from starting the line with one of the labels
        // the parser looks for.
        lines.push_back(fmt::format("Filtru {}: {}", shown(caption), shown(value)));
    }
    for (const auto& [caption, count] : p.record_counts) {
        lines.push_back(fmt::format("Înregistrări {}: {}", shown(caption), count));
    }
    // These three lines are left out when there is nothing to say; the parser then leaves the
    // matching fields of the claim empty.
    if (p.scope) lines.push_back(std::string(kScopeLabel) + scope_text(*p.scope));
    if (!p.output_name.empty()) lines.push_back(std::string(kOutputLabel) + shown(p.output_name));
    if (!p.content_sha256.empty()) lines.push_back(std::string(kContentLabel) + shown(p.content_sha256));
    for (const auto& file : p.files) std::ranges::move(file_lines(file), std::back_inserter(lines));
    return lines;
}

std::string file_list_sha256(const Provenance& provenance) {
    // Path, size, time at the portable resolution (100 ns: what NTFS keeps) and SHA-256 of every
    // file, so the same files give the same digest whichever system printed it.
    Sha256 hash;
    for (const auto& file : provenance.files) {
        // 123456789 ns becomes 1234567 ticks, and 5000 ns becomes 50, padded below to "0000050" so
        // that it reads as a fraction of a second.
        const std::int64_t ticks = file.facts.modified_ns / platform::kPortableTimeResolutionNs;
        // The order of the files is part of the digest: the same files listed in another order
        // give a different one.
        hash.update(fmt::format("{}\n{}\n{}.{:07}\n{}\n", file.relative_path, file.facts.size, file.facts.modified_s,
                                ticks, file.facts.sha256));
    }
    return hash.hex_digest();
}

std::vector<std::string> printed_provenance_lines(const Provenance& provenance) {
    std::vector<std::string> lines = provenance_lines(provenance);
    if (provenance.files.size() <= kPrintedFileLimit) return lines;
    // Cuts the file entries off the end: with 21 files the last 63 lines go and the heading lines
    // stay.
    lines.resize(lines.size() - 3 * provenance.files.size());
    // "Fișiere citite" does not match the "Fișier: " label, so the short form names no file to the
    // parser, and parse_provenance refuses it when it is read alone.
    lines.push_back(
        fmt::format("Fișiere citite: {} (lista întreagă, cu SHA-256 fiecare, stă în metadatele PDF-ului "
                    "și în fișierul .proveniență.txt de lângă el)",
                    provenance.files.size()));
    lines.push_back("SHA-256 al listei de fișiere: " + file_list_sha256(provenance));
    struct Group {
        std::set<std::string> folders;
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
    };
    // In descending order letters come before digits, so "alte dosare" is printed ahead of the
    // years.
    std::map<std::string, Group, std::greater<>> groups;  // newest year first
    for (const auto& file : provenance.files) {
        Group& group = groups[year_group(file.relative_path)];
        const auto slash = file.relative_path.rfind('/');
        // A set, so a folder counts once: "2021/07/A", "2021/07/B" and "2021/08/A" make 2 folders
        // and 3 files. A file directly in the root counts under an empty folder name.
        group.folders.insert(slash == std::string::npos ? std::string() : file.relative_path.substr(0, slash));
        ++group.files;
        group.bytes += file.facts.size;
    }
    for (const auto& [year, group] : groups) {
        lines.push_back(fmt::format("  {}: {} dosare, {} fișiere, {}", year, group.folders.size(), group.files,
                                    bytes_text(group.bytes)));
    }
    return lines;
}

std::string provenance_text(const Provenance& provenance) {
    std::string text;
    for (const auto& line : provenance_lines(provenance)) text += line + '\n';
    return text;
}

ExportResult<ProvenanceClaim> parse_provenance(std::string_view text) {
    ProvenanceClaim claim;
    // Each heading line once: a second root (or WOC folder, or digest) is a forgery, not a choice.
    std::map<std::string_view, int> seen;
    std::optional<std::string> bad_path;
    bool bad_scope = false;
    for_each_block_line(text, [&](std::string_view l) {
        for (std::string_view label : {kHeading, kProgramLabel, kExtractedLabel, kWocLabel, kFirLabel, kRootLabel,
                                       kRootGivenLabel, kScopeLabel, kOutputLabel, kContentLabel}) {
            // The heading matches as a whole line, the labels as prefixes. Period, filter and
            // record count lines are not in the list, so they may repeat.
            if (l == label || (label.ends_with(' ') && l.starts_with(label))) ++seen[label];
        }
        // A repeated line overwrites the earlier value, which does no harm because the count
        // refuses the whole text below.
        if (l.starts_with(kRootLabel)) claim.archive_root = platform::path_from_utf8(l.substr(kRootLabel.size()));
        if (l.starts_with(kRootGivenLabel))
            claim.archive_root_given = platform::path_from_utf8(l.substr(kRootGivenLabel.size()));
        if (l.starts_with(kWocLabel)) claim.woc_dir = platform::path_from_utf8(l.substr(kWocLabel.size()));
        if (l.starts_with(kOutputLabel)) claim.output_name = std::string(l.substr(kOutputLabel.size()));
        if (l.starts_with(kContentLabel)) claim.content_sha256 = std::string(l.substr(kContentLabel.size()));
        if (l.starts_with(kScopeLabel)) {
            claim.scope = parse_scope(l.substr(kScopeLabel.size()));
            // Keeps an unreadable scope line apart from a missing one: a missing line is accepted,
            // an unreadable one refuses the text.
            bad_scope = !claim.scope;
        }
        if (l.starts_with(kFileLabel)) {
            // Entries are counted and not stored, and just the first bad path is kept, so memory
            // does not grow with the list.
            ++claim.file_count;
            const std::string_view path = l.substr(kFileLabel.size());
            if (!bad_path && !stays_inside_root(path)) bad_path = std::string(path);
        }
    });
    // Looking up a missing label adds it with a count of 0, which the duplicate check below passes
    // over.
    if (seen[kHeading] == 0 || seen[kRootLabel] == 0)
        return std::unexpected(not_a_provenance("nu conține un bloc de proveniență"));
    for (const auto& [label, count] : seen) {
        if (count > 1) {
            return std::unexpected(not_a_provenance(
                fmt::format("blocul de proveniență are rândul „{}” de {} ori", unicode::trim(label), count)));
        }
    }
    if (claim.file_count == 0)
        return std::unexpected(not_a_provenance("blocul de proveniență nu numește niciun fișier"));
    if (claim.file_count > kMaxClaimedFiles) {
        return std::unexpected(not_a_provenance(fmt::format(
            "blocul de proveniență numește {} fișiere, peste limita de {}", claim.file_count, kMaxClaimedFiles)));
    }
    if (bad_path) {
        return std::unexpected(not_a_provenance(
            fmt::format("calea „{}” iese din rădăcina arhivei", unicode::single_line_text(*bad_path))));
    }
    if (bad_scope) return std::unexpected(not_a_provenance("rândul „Surse căutate” nu poate fi citit"));
    // An output without a digest line is accepted; a digest that is present must be 64 characters
    // long.
    if (const auto& digest = claim.content_sha256; !digest.empty() && digest.size() != 64) {
        return std::unexpected(not_a_provenance("amprenta conținutului nu are 64 de cifre hexazecimale"));
    }
    return claim;
}

void for_each_claimed_file(std::string_view text, const std::function<void(const ClaimedFile&)>& visit) {
    FileEntries entries(visit);
    for_each_block_line(text, [&](std::string_view l) { entries.line(l); });
    // Hands on the last entry, which no further "Fișier:" line closes.
    entries.flush();
}

fs::path claimed_root(const ProvenanceClaim& claim) {
    std::error_code ec;
    // With an error code, is_directory answers false instead of throwing, so an unreadable root
    // falls through to the given form, which is resolved against the working directory when
    // relative.
    if (fs::is_directory(claim.archive_root, ec) || claim.archive_root_given.empty()) return claim.archive_root;
    return fs::is_directory(claim.archive_root_given, ec) ? claim.archive_root_given : claim.archive_root;
}

FileVerdict verify_claimed_file(const fs::path& root, const ClaimedFile& file, const WorkControl& control) {
    FileVerdict verdict{.relative_path = shown(file.relative_path)};
    // Checked again because the entry may not have passed parse_provenance. Nothing is read for
    // such a path, and `identical` keeps its default of false.
    if (!stays_inside_root(file.relative_path)) {
        verdict.changes.emplace_back("calea iese din rădăcina arhivei, nu se citește");
        return verdict;
    }
    auto facts =
        digest_legacy_file(root / platform::path_from_utf8(file.relative_path), WorkControl{.cancel = control.cancel});
    if (!facts) {
        verdict.changes.push_back(
            facts.error().as<FileNotFoundError>() ? "lipsește" : "nu poate fi citit: " + facts.error().message());
    } else {
        // Size, time and hash are compared independently, so one edited file can report three
        // changes; a file that was merely touched reports just its time.
        if (facts->size != file.size) {
            verdict.changes.push_back(fmt::format("dimensiune {} → {} octeți", file.size, facts->size));
        }
        if (const std::string now = modified_text(*facts); !same_modified_time(file.modified, now)) {
            verdict.changes.push_back(fmt::format("modificat {} → {}", shown(file.modified), now));
        }
        if (facts->sha256 != file.sha256) verdict.changes.push_back("SHA-256 diferit: " + facts->sha256);
    }
    verdict.identical = verdict.changes.empty();
    return verdict;
}

SourceScope period_scope(const DateRange& range) {
    const FolderPeriod period = folder_period_of(range);
    // The members file is not part of a period's scope, although new_sources can look for it when
    // a scope names it.
    return SourceScope{.file_names = {std::string(kJournalFile.name), std::string(kVouchersFile.name)},
                       .first_year = period.first_year,
                       .last_year = period.last_year,
                       .first_month = period.first_month,
                       .last_month = period.last_month};
}

std::vector<std::string> new_sources(const ProvenanceClaim& claim, std::string_view text) {
    // Without a recorded scope nothing can be called new, so an empty result here does not mean
    // that the archive is unchanged.
    if (!claim.scope) return {};
    const fs::path root = claimed_root(claim);
    // Paths are compared as text, so the files found below must go through relative_to, as they
    // did when the record was written.
    std::set<std::string> listed;
    for_each_claimed_file(text, [&](const ClaimedFile& file) { listed.insert(file.relative_path); });
    std::vector<std::string> found;
    // The "Curent" folders count in the WOC directory's year, as they did for the statement.
    std::vector<ArchiveFolder> folders = discover_archives(root);
    count_current_folders_in_woc_year(folders, claim.woc_dir);
    for (const ArchiveFolder& folder : folders) {
        const FolderPeriod period{.first_year = claim.scope->first_year,
                                  .first_month = claim.scope->first_month,
                                  .last_year = claim.scope->last_year,
                                  .last_month = claim.scope->last_month};
        if (!folder_in_period(folder, period)) continue;
        for (const LegacyFileKind* kind : {&kJournalFile, &kVouchersFile, &kMembersFile}) {
            const bool wanted = std::ranges::any_of(claim.scope->file_names, [&](const std::string& name) {
                // Just the scope's spelling is raised to upper case; the kind's name is compared
                // as it stands.
                return unicode::to_upper(name) == kind->name;
            });
            if (!wanted) continue;
            const fs::path file = archive_file_path(folder.path, *kind);
            std::error_code ec;
            // A folder in the period need not hold every kind of file, so a missing one is passed
            // over.
            if (!fs::is_regular_file(file, ec)) continue;
            const std::string relative = relative_to(file, root);
            // With "2021/07/ARHCONT.WOK" listed, the same file name now present in 2021/08 is
            // reported as "2021/08/ARHCONT.WOK".
            if (!listed.contains(relative)) found.push_back(relative);
        }
    }
    return found;
}

}  // namespace veltora
