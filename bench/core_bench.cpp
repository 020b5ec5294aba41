// The core's long operations on the large sample, page cache warm: the member card over every
// archive folder, the dataset load of the WOC directory, and an account sheet that reads every
// journal line. bench/run-bench compares each median with `cat` of the same files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analysis/member_card.hpp"
#include "analysis/member_filter.hpp"
#include "analysis/receipt_trace.hpp"
#include "analysis/searches.hpp"
#include "bench_sample.hpp"
#include "encoding/unicode.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/dataset.hpp"
#include "parsers/member_record.hpp"
#include "parsers/task_pool.hpp"

namespace veltora::bench {
namespace {

// An account symbol that no journal line of the sample uses, so the search reads every line.
constexpr const char* kUnusedAccount = "8999";

const std::vector<ArchiveFolder>& archives() {
    static const std::vector<ArchiveFolder> found = discover_archives(sample().archive_root());
    return found;
}

// The member in the middle of the registry: an ordinary member with a few hundred lines.
const MemberRecord& chosen_member() {
    static const MemberRecord member = [] {
        auto file = open_record_file(sample().woc_dir(), kMembersFile);
        if (!file || file->record_count() == 0) {
            std::fprintf(stderr, "core_bench: no BAZA.WOK in %s\n", sample().woc_dir().c_str());
            std::exit(2);
        }
        auto read = read_member(*file, file->record_count() / 2);
        if (!read) {
            std::fprintf(stderr, "core_bench: the middle member of BAZA.WOK cannot be read\n");
            std::exit(2);
        }
        return *read;
    }();
    return member;
}

// One field of /proc/self/io ("rchar": bytes asked of read calls, page cache or not; "read_bytes":
// bytes the block layer fetched for this process); 0 where the kernel does not keep them.
std::uint64_t process_io(std::string_view field) {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (io == nullptr) return 0;
    char name[64];
    unsigned long long value = 0;
    std::uint64_t found = 0;
    while (std::fscanf(io, "%63[^:]: %llu\n", name, &value) == 2) {
        if (field == name) found = value;
    }
    std::fclose(io);
    return found;
}

// `threads` 0: the machine's default; 1: the one-pass walk, for comparison.
void member_card_every_folder(benchmark::State& state, unsigned threads) {
    const MemberRecord& member = chosen_member();
    const DateRange every_year{};  // no start or end year: every folder is read
    std::size_t lines = 0, documents = 0;
    const std::uint64_t rchar_before = process_io("rchar");
    for (auto _ : state) {
        MemberCard card = build_member_card(member, every_year, archives(), {}, threads);
        lines = card.ledger_lines.size();
        documents = card.receipts.size();
        benchmark::DoNotOptimize(card);
    }
    const std::uint64_t rchar = process_io("rchar") - rchar_before;
    state.counters["card"] = member.card_number;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["documents"] = static_cast<double>(documents);
    // Bytes read from legacy files per click: nothing else reads while the loop runs.
    state.counters["bytes_per_card"] = static_cast<double>(rchar) / static_cast<double>(state.iterations());
}

void load_dataset_woc(benchmark::State& state, unsigned threads) {
    std::size_t members = 0, vouchers = 0, contracts = 0;
    for (auto _ : state) {
        LegacyDataset dataset = load_dataset(sample().woc_dir(), sample().fir_dir(), threads);
        members = dataset.members.size();
        vouchers = dataset.vouchers.size();
        contracts = dataset.member_contracts.size();
        benchmark::DoNotOptimize(dataset);
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters["vouchers"] = static_cast<double>(vouchers);
    state.counters["with_loans"] = static_cast<double>(contracts);
}

// The in-process half of the console's `--ledger 8999`; run-bench times the whole process too.
void account_sheet_full_scan(benchmark::State& state, unsigned threads) {
    std::size_t lines = 0;
    for (auto _ : state) {
        auto sheet = search_account_sheet(archives(), kUnusedAccount, std::nullopt, std::nullopt, 100, {}, threads);
        if (!sheet) {
            state.SkipWithError("account sheet search failed");
            return;
        }
        lines = sheet->lines.size();
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The receipts trace over every archive folder: a blank search (every document matches; the first
// 5,000 are kept and the journals of their folders read for their amounts) and a document number
// (every document read, the few matches' journals read). The baseline in the same run is
// account_sheet_full_scan, one walk of every journal.
void receipt_trace_every_folder(benchmark::State& state, const char* text) {
    std::uint64_t found = 0;
    for (auto _ : state) {
        auto trace = trace_receipts(archives(), sample().archive_root(), ReceiptTraceQuery{.text = text}, 5000);
        found = trace.total;
        benchmark::DoNotOptimize(trace);
    }
    state.counters["found"] = static_cast<double>(found);
}

// One keystroke of the viewer's member search: the whole registry filtered by a short query.
void filter_members_keystroke(benchmark::State& state) {
    static const LegacyDataset dataset = load_dataset(sample().woc_dir(), sample().fir_dir());
    const std::string query = unicode::first_chars(chosen_member().name, 2);
    std::size_t found = 0;
    for (auto _ : state) {
        auto members = filter_members(dataset.members, dataset.member_contracts, query);
        found = members.size();
        benchmark::DoNotOptimize(members);
    }
    state.counters["found"] = static_cast<double>(found);
}

// The same keystrokes as the viewer answers them: the first letter over the prepared register, then
// the second among the first letter's matches.
void member_filter_index_keystroke(benchmark::State& state) {
    static const LegacyDataset dataset = load_dataset(sample().woc_dir(), sample().fir_dir());
    static const MemberFilterIndex index(dataset.members, dataset.member_contracts);
    const std::string first = unicode::to_lower(unicode::first_chars(chosen_member().name, 1));
    const std::string second = unicode::to_lower(unicode::first_chars(chosen_member().name, 2));
    const std::vector<std::uint32_t> all = index.every_position();
    std::size_t found = 0;
    for (auto _ : state) {
        auto one = index.matching(all, first, dataset.members, dataset.member_contracts);
        auto two = index.matching(one, second, dataset.members, dataset.member_contracts);
        found = two.size();
        benchmark::DoNotOptimize(two);
    }
    state.counters["found"] = static_cast<double>(found);
}

// Preparing the register for the member filter, done on the worker with each dataset load.
void member_filter_index_build(benchmark::State& state) {
    static const LegacyDataset dataset = load_dataset(sample().woc_dir(), sample().fir_dir());
    for (auto _ : state) {
        MemberFilterIndex index(dataset.members, dataset.member_contracts);
        benchmark::DoNotOptimize(index);
    }
}

void discover_archive_tree(benchmark::State& state) {
    std::size_t folders = 0;
    for (auto _ : state) {
        auto found = discover_archives(sample().archive_root());
        folders = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["folders"] = static_cast<double>(folders);
}

// A folder's worth of work split four ways, as a scan of a few folders splits: on the process's
// pool, against threads started for it and joined, the way the scans split before the pool.
constexpr std::size_t kSplitParts = 4;
const std::vector<std::uint64_t>& split_input() {
    static const std::vector<std::uint64_t> words(kSplitParts * 16 * 1024, 7);
    return words;
}
std::uint64_t sum_part(std::size_t part) {
    const auto& words = split_input();
    const std::size_t each = words.size() / kSplitParts;
    std::uint64_t sum = 0;
    for (std::size_t i = part * each; i < (part + 1) * each; ++i) sum += words[i];
    return sum;
}

void split_onto_pool(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint64_t> sums(kSplitParts);
        run_in_parallel(kSplitParts, kSplitParts, [&](std::size_t part) { sums[part] = sum_part(part); });
        benchmark::DoNotOptimize(sums);
    }
}

void split_onto_new_threads(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint64_t> sums(kSplitParts);
        {
            std::vector<std::jthread> threads;
            for (std::size_t part = 1; part < kSplitParts; ++part) {
                threads.emplace_back([&sums, part] { sums[part] = sum_part(part); });
            }
            sums[0] = sum_part(0);
        }
        benchmark::DoNotOptimize(sums);
    }
}

BENCHMARK_CAPTURE(member_card_every_folder, threads, 0u)
    ->Name("member_card_every_folder")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(member_card_every_folder, one_thread, 1u)
    ->Name("member_card_one_thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(load_dataset_woc, threads, 0u)
    ->Name("load_dataset_woc")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(load_dataset_woc, one_thread, 1u)
    ->Name("load_dataset_one_thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(account_sheet_full_scan, threads, 0u)
    ->Name("account_sheet_full_scan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(account_sheet_full_scan, one_thread, 1u)
    ->Name("account_sheet_one_thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(receipt_trace_every_folder, blank, "")
    ->Name("receipt_trace_blank")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(receipt_trace_every_folder, number, "1471")
    ->Name("receipt_trace_number")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(filter_members_keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(member_filter_index_keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(member_filter_index_build)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(discover_archive_tree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(split_onto_pool)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(split_onto_new_threads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace veltora::bench
