// Shared main of the Google Benchmark programs: takes --sample DIR (the generated archive) off
// the command line, hands the rest to Google Benchmark, and after the usual console table prints
// one machine-readable line per median aggregate, "median <benchmark> <milliseconds>", which
// bench/run-bench puts beside its cat baselines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench_sample.hpp"

namespace veltora::bench {
namespace {

SampleLayout g_sample;

double to_milliseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return time / 1e6;
        case benchmark::kMicrosecond: return time / 1e3;
        case benchmark::kMillisecond: return time;
        case benchmark::kSecond: return time * 1e3;
    }
    return time;
}

// The console table as usual, plus the medians kept for the summary lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs and pipes hold plain text.
    MedianReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = to_milliseconds(run.GetAdjustedRealTime(), run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.str()] = ms;
            } else if (run.run_type == Run::RT_Iteration) {
                single_[run.run_name.str()] = ms;  // the figure when there is one repetition only
            }
        }
    }
    void print_medians() const {
        for (const auto& [name, ms] : medians_) std::printf("median %s %.3f\n", name.c_str(), ms);
        for (const auto& [name, ms] : single_) {
            if (!medians_.contains(name)) std::printf("median %s %.3f\n", name.c_str(), ms);
        }
    }

private:
    std::map<std::string, double> medians_, single_;
};

}  // namespace

const SampleLayout& sample() { return g_sample; }

}  // namespace veltora::bench

int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--sample" && i + 1 < argc) {
            veltora::bench::g_sample.root = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }
    if (veltora::bench::g_sample.root.empty()) {
        std::fputs(
            "usage: core_bench --sample DIR [benchmark options]\n"
            "  DIR: a sample archive written by veltora-sample --out DIR\n",
            stderr);
        return 2;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    veltora::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_medians();
    std::fflush(stdout);
    return 0;
}
