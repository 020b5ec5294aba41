// Statements and exports on the generated sample, page cache warm, each beside its baseline in
// the same run.
//
//   export_bench statement --sample DIR [--runs N]
//     The busiest member (most journal lines over every archive) and its statement PDF over every
//     year: build (card, loans, guarantors, SHA-256 of every file) + draw + atomic write, against
//     the member card alone plus `sha256sum` (a child process) of the files the statement names.
//     Prints: member_index, files, median statement_ms (of it build_with_hashes_ms), card_ms,
//     sha256sum_ms.
//   export_bench table --format xlsx|csv [--rows N] [--runs N] --out DIR
//     N rows (default 100,000) shaped like an account sheet's, written with the real writer.
//     Prints: median write_ms. Run it once per format under bench-time for the peak memory.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "analysis/member_card.hpp"
#include "export/csv_writer.hpp"
#include "export/statement.hpp"
#include "export/statement_output.hpp"
#include "export/xlsx_writer.hpp"
#include "gui/run_viewer.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/member_record.hpp"
#include "parsers/record_file.hpp"
#include "parsers/record_walk.hpp"

namespace {

namespace fs = std::filesystem;
using namespace veltora;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy, so the series passed in keep their run order. For the default three runs it
// returns the second smallest; for two runs, the larger. An empty vector has no valid index, so
// callers pass at least one time.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Returns the word after the first match of the name, or the fallback if the name is absent or is
// the last word. Each mode supplies its own fallback, so no option is mandatory here.
std::string arg(int argc, char** argv, std::string_view name, std::string fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) return argv[i + 1];
    }
    return fallback;
}

// The member with the most journal lines naming its card, over every archive.
std::uint64_t busiest_member(const fs::path& woc_dir, const std::vector<ArchiveFolder>& archives) {
    // Counts lines per card number, not per member, because the journal carries the card. The map
    // is ordered, so on a tie max_element returns the lowest card number and the choice repeats
    // from run to run.
    std::map<std::uint32_t, std::uint64_t> lines;
    for (const ArchiveFolder& folder : archives) {
        if (!folder.has_journal) continue;
        auto journal = open_legacy_path(archive_file_path(folder.path, kJournalFile), kJournalFile.record_size);
        if (!journal) continue;
        // Both callbacks continue, so a record that can't be read is left out of the count without
        // ending the walk through that journal.
        for_each_record(
            *journal,
            [&](std::uint64_t index, std::span<const std::byte> record) {
                const LedgerLine line = decode_ledger_line(record, index, folder.year_label);
                if (line.card_number) ++lines[*line.card_number];
                return WalkStep::Continue;
            },
            [](std::uint64_t, const LegacyError&) { return WalkStep::Continue; });
    }
    const auto most = std::ranges::max_element(lines, {}, &std::pair<const std::uint32_t, std::uint64_t>::second);
    auto members = open_record_file(woc_dir, kMembersFile);
    // Index 0 stands in when the members file can't be opened or no line names a card; the same
    // happens below when no member holds the winning card. A result of 0 therefore doesn't prove
    // that the first member is the busiest.
    if (!members || most == lines.end()) return 0;
    // Turns the winning card number back into a record index, which is what the statement request
    // takes. Unreadable member records are skipped, and the first holder of the card wins.
    for (std::uint64_t i = 0; i < members->record_count(); ++i) {
        auto member = read_member(*members, i);
        if (member && member->card_number == most->first) return i;
    }
    return 0;
}

int statement(const fs::path& root, int runs) {
    const fs::path woc = root / "woc" / "2021" / "07";
    const auto archives = discover_archives(root / "woc");
    // Looked up once before the loop, so the walk over every journal isn't part of any figure.
    const std::uint64_t index = busiest_member(woc, archives);
    const StatementRequest request{.woc_dir = woc,
                                   .fir_dir = root / "FIR",
                                   .member_index = index,
                                   .range = {},
                                   .archives = archives,
                                   .sections = {}};
    // The process id keeps two benches running at once from writing the same PDF. All runs of one
    // process write to this one path, and it is removed after the last.
    const fs::path out = fs::temp_directory_path() / fmt::format("export-bench-{}.pdf", ::getpid());
    std::vector<double> statement_ms, build_ms, card_ms, sha_ms;
    std::vector<fs::path> files;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        auto built = build_statement(request, std::chrono::system_clock::now());
        if (!built) {
            std::fprintf(stderr, "export_bench: %s\n", built.error().message().c_str());
            return 1;
        }
        // The clock isn't restarted after this reading, so statement_ms below includes the build.
        // If building takes 80 ms and writing 20 ms, the two figures are 80 and 100.
        build_ms.push_back(ms_since(start));
        // The sample's own folders: the PDF may go anywhere else, the working directory included.
        const LegacyPlaces places{ViewerConfig{.woc_dir = woc, .fir_dir = request.fir_dir}, archives};
        auto written = write_statement(out, OutputFormat::Pdf, *built, places, true, &gui::render_statement_pdf, ';');
        if (!written) {
            std::fprintf(stderr, "export_bench: %s\n", written.error().message.c_str());
            return 1;
        }
        statement_ms.push_back(ms_since(start));
        // The list is taken from the first run's provenance and reused later. It is gathered after
        // the statement time is recorded, so it adds nothing to that figure.
        if (files.empty()) {
            for (const auto& f : built->provenance.files)
                files.push_back(built->provenance.archive_root / f.relative_path);
        }

        start = Clock::now();
        // Uses the member the statement was built for and the same archives, so the card figure is
        // a baseline for the same person's data.
        const MemberCard card = build_member_card(built->member, DateRange{}, archives);
        card_ms.push_back(ms_since(start));
        // A card that read no files would make a meaninglessly fast baseline, so the bench fails
        // instead of printing it.
        if (card.files_read.empty()) return 1;

        // The command text is built before the clock starts. The timed part still includes
        // starting a shell and the child process, since std::system runs the command through a
        // shell.
        std::string command = "sha256sum";
        for (const fs::path& f : files) command += " '" + f.string() + "'";
        command += " >/dev/null";
        start = Clock::now();
        if (std::system(command.c_str()) != 0) return 1;
        sha_ms.push_back(ms_since(start));
    }
    fs::remove(out);
    // The cast matches %llu, because std::uint64_t is a different type from unsigned long long on
    // some platforms.
    std::printf("member_index %llu\nfiles %zu\n", static_cast<unsigned long long>(index), files.size());
    std::printf(
        "median statement_ms %.3f\nmedian build_with_hashes_ms %.3f\nmedian card_ms %.3f\n"
        "median sha256sum_ms %.3f\n",
        median(statement_ms), median(build_ms), median(card_ms), median(sha_ms));
    return 0;
}

// Rows like an account sheet's: document number, partner, card, two accounts, amount, desk, year.
ExportTable sheet_like_table(std::size_t rows) {
    ExportTable table{.captions = {"Nr. Act", "Partener / Nume Membru", "Fișă", "Cont Debit", "Cont Creditor",
                                   "Sumă (RON)", "Casierie", "Data"}};
    table.rows.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const auto n = static_cast<std::uint64_t>(i);
        // Row 1000 shows the pattern: document 101000, name suffix 3, card 1001, amount 1000.00,
        // date 21 May 1996. The remainders make names repeat every 997 rows and cards every
        // 20,000. Days stop at 28, so each date exists in every month.
        table.rows.push_back({ExportCell(std::uint64_t{100000 + n}),
                              ExportCell(fmt::format("POPESCU ȘTEFAN {}", i % 997)),
                              ExportCell(std::uint64_t{1 + n % 20000}), ExportCell(std::string("5311.01")),
                              ExportCell(std::string("113.01.01")),
                              ExportCell(Amount::parse(fmt::format("{}.{:02}", n % 100000, n % 100))),
                              ExportCell(std::string("Casieria Centrală (5311.01)")),
                              ExportCell(LegacyDate{.year = static_cast<std::uint16_t>(1995 + n % 27),
                                                    .month = static_cast<std::uint8_t>(1 + n % 12),
                                                    .day = static_cast<std::uint8_t>(1 + n % 28)})});
    }
    return table;
}

// Generates the rows once, outside the timing, so the figure covers the writer alone. Any format
// other than "xlsx" takes the CSV path. Each run writes the same file name again.
int table(const std::string& format, std::size_t rows, int runs, const fs::path& out) {
    const ExportTable data = sheet_like_table(rows);
    const Provenance provenance{.program = program_identity(),
                                .extracted_at = utc_text(std::chrono::system_clock::now())};
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        ExportResult<void> written;
        if (format == "xlsx") {
            written = write_xlsx_export(out / "bench.xlsx", data, provenance);
        } else {
            written = write_csv_export(out / "bench.csv", provenance_sidecar_path(out / "bench.csv"), data, provenance);
        }
        if (!written) {
            std::fprintf(stderr, "export_bench: %s\n", written.error().message.c_str());
            return 1;
        }
        times.push_back(ms_since(start));
    }
    std::printf("median write_ms %.3f\n", median(times));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: export_bench statement --sample DIR [--runs N] | table --format xlsx|csv --out DIR\n",
                   stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const int runs = std::max(1, std::atoi(arg(argc, argv, "--runs", "3").c_str()));
    // Without --sample the working directory is taken as the sample root.
    if (mode == "statement") return statement(arg(argc, argv, "--sample", "."), runs);
    if (mode == "table") {
        return table(arg(argc, argv, "--format", "xlsx"),
                     static_cast<std::size_t>(std::atoll(arg(argc, argv, "--rows", "100000").c_str())), runs,
                     arg(argc, argv, "--out", "."));
    }
    // An unknown mode ends with the same status as a missing one, but without the usage text.
    return 2;
}
