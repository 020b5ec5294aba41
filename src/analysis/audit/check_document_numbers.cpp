// 5. Document numbers per desk and year: gaps, duplicates, numbers that are no numbers, documents
// without a date and dates that run backwards against the numbers.
#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <tuple>

#include "analysis/audit/audit_checks.hpp"
#include "analysis/audit/document_number.hpp"
#include "analysis/audit/document_sequences.hpp"

namespace veltora::audit {
namespace {

// One document of a sequence merged from several folders. The folder pointer is what still tells
// which file the record index belongs to; it is borrowed, so the digests must outlive the merged
// lists.
struct Numbered {
    std::uint64_t number = 0;
    // Empty for a document whose date key is 0, so that a missing date cannot be mistaken for a
    // very old one.
    std::optional<std::uint32_t> date;
    std::uint64_t record = 0;
    const FolderDigest* folder = nullptr;
};

// (year, desk, series): the documents of one sequence, from every folder of the year.
using SequenceKey = std::tuple<std::string, std::uint8_t, std::string>;

std::string desk_year(const std::string& year, std::uint8_t desk) { return fmt::format("{} · casa {}", year, desk); }

std::string sequence_name(const SequenceKey& key) {
    const auto& [year, desk, series] = key;
    return desk_year(year, desk) + " · seria " + (series.empty() ? std::string("numerică") : series);
}

// A dated document's date as its record showed it: a date key comes only from "dd.mm.yyyy".
std::string date_text_of(std::uint32_t date) {
    // Takes the yyyymmdd key apart by division: 20210705 gives day 05, month 07 and year 2021.
    return fmt::format("{:02}.{:02}.{}", date % 100, date / 100 % 100, date / 10000);
}

RecordRef place_of(const Numbered& n) { return {n.folder->documents_file, n.record}; }

std::string number_text(const std::string& series, std::uint64_t number) { return series + std::to_string(number); }

}  // namespace

// Merges the folders' sequences by key, sorts each by number and walks it one group of equal
// numbers at a time, looking for repeats, gaps and falling dates. The findings hold copies of the
// texts and record indexes they need, so they stay usable after the folders' sequences are let go.
std::vector<AuditFinding> document_sequence_findings(const std::string& year,
                                                     const std::vector<const FolderDigest*>& folders) {
    std::vector<AuditFinding> findings;
    std::map<SequenceKey, std::vector<Numbered>> sequences;
    for (const FolderDigest* folder : folders) {
        for (const DocumentSequence& s : folder->sequences) {
            // Folders sharing desk and series feed one list, so numbering that runs on from one
            // month's folder to the next leaves no gap at the border.
            auto& docs = sequences[{year, s.desk, s.series}];
            for (const NumberedDocument& d : s.documents) {
                docs.push_back(
                    {d.number, d.date == 0 ? std::nullopt : std::optional<std::uint32_t>(d.date), d.record, folder});
            }
        }
    }
    for (auto& [key, docs] : sequences) {
        const std::string& series = std::get<2>(key);
        // The steps below need equal numbers side by side. Stable sorting keeps those in folder
        // and record order, which is the order their places are listed in.
        std::ranges::stable_sort(docs, {}, &Numbered::number);
        // The dated document with the highest number so far, and the latest date among those
        // sharing that number. Undated documents do not replace it, so a comparison can reach back
        // over them.
        std::optional<Numbered> last_dated;
        for (std::size_t i = 0; i < docs.size();) {
            // The documents from i up to, but not including, `same` share one number.
            std::size_t same = i + 1;
            while (same < docs.size() && docs[same].number == docs[i].number) ++same;
            // The difference is the count of all uses, not of the surplus ones: three documents
            // numbered 7 give 3.
            if (same - i > 1) {
                AuditFinding finding{.kind = "număr folosit de mai multe ori",
                                     .key = sequence_name(key),
                                     .expected = std::uint64_t{1},
                                     .found = number_text(series, docs[i].number),
                                     .difference = static_cast<std::uint64_t>(same - i)};
                for (std::size_t k = i; k < same; ++k) finding.places.push_back(place_of(docs[k]));
                findings.push_back(std::move(finding));
            }
            // At the start of a group the previous document has a strictly smaller number, so
            // adding 1 cannot wrap. Numbers 4 and then 8 give "5–7" with a difference of 3.
            // Nothing is reported below the lowest number, as there is no earlier document to
            // measure from.
            if (i > 0 && docs[i].number > docs[i - 1].number + 1) {
                const std::uint64_t first = docs[i - 1].number + 1, last = docs[i].number - 1;
                findings.push_back({.kind = "numere lipsă",
                                    .key = sequence_name(key),
                                    .places = {place_of(docs[i - 1]), place_of(docs[i])},
                                    .found = first == last
                                                 ? number_text(series, first)
                                                 : number_text(series, first) + "–" + number_text(series, last),
                                    .difference = last - first + 1});
            }
            // The whole group is compared before last_dated moves. In a single loop, the first
            // dated document of the group would replace it, and the others, having the same
            // number, would no longer be tested.
            for (std::size_t k = i; k < same; ++k) {
                if (!docs[k].date) continue;
                // Equal dates pass. Documents sharing a number are not compared with each other,
                // because their order says nothing about which came first.
                if (last_dated && last_dated->number < docs[k].number && *docs[k].date < *last_dated->date) {
                    findings.push_back(
                        {.kind = "dată mai veche decât a numărului anterior",
                         .key = sequence_name(key),
                         .places = {place_of(*last_dated), place_of(docs[k])},
                         .expected = date_text_of(*last_dated->date),
                         .found = number_text(series, docs[k].number) + " din " + date_text_of(*docs[k].date)});
                }
            }
            for (std::size_t k = i; k < same; ++k) {
                // A higher number takes over even when its date is older, so one step back is
                // reported once: 5 March, 1 February, 2 February gives a single finding, for the
                // second document.
                if (docs[k].date &&
                    (!last_dated || last_dated->number < docs[k].number || *docs[k].date > *last_dated->date)) {
                    last_dated = docs[k];
                }
            }
            i = same;
        }
    }
    return findings;
}

// Joins two sources: the odd documents listed in each folder, and the sequence findings already
// worked out per year. It does not read FolderDigest::sequences, which may have been emptied by
// then.
AuditCheck check_document_numbers(const AuditData& data) {
    AuditCheck check{.id = "documente.numere",
                     .title = "Numerele documentelor",
                     .compares =
                         "Pe casă (codul din ACTE.WOK), an (al dosarului) și serie (literele dinaintea "
                         "cifrelor): golurile din șirul numerelor între cel mai mic și cel mai mare număr "
                         "găsit, numerele folosite de mai multe ori, numerele care nu sunt numere, documentele "
                         "fără dată și datele care scad când numerele cresc. Documentele nu au sume."};
    bool any_documents = false;
    for (const FolderDigest& folder : data.folders) {
        if (folder.documents_file.empty()) continue;
        any_documents = true;
        for (const OddDocument& d : folder.odd_documents) {
            const RecordRef place{folder.documents_file, d.record};
            // The two tests are independent, so a document with neither a date nor a proper number
            // gives two findings.
            if (!d.dated) {
                check.findings.push_back({.kind = "document fără dată",
                                          .key = desk_year(folder.year, d.desk) + " · nr. " + d.number,
                                          .places = {place},
                                          .found = d.date_text});
            }
            if (!d.numeric) {
                check.findings.push_back({.kind = "număr nenumeric",
                                          .key = desk_year(folder.year, d.desk),
                                          .places = {place},
                                          .found = d.number});
            }
        }
    }
    // Tells an archive without documents from one whose documents raised nothing. No finding has
    // been added at this point, since the loop skips folders without a documents file.
    if (!any_documents) return unavailable(std::move(check), "niciun fișier ACTE.WOK în dosarele arhivei");

    // The map is ordered by year label, so the years come in ascending order, after the odd
    // documents of all folders.
    for (const auto& [year, findings] : data.sequence_findings) {
        check.findings.insert(check.findings.end(), findings.begin(), findings.end());
    }
    settle(check);
    return check;
}

}  // namespace veltora::audit
