// veltora-sample --size small|medium|large|xlarge --out DIR [--seed N] [--plant N]
// Generates a deterministic sample RazaDezi archive for tests, the README's run command and
// benchmarks, and prints one line saying what it wrote.
#include <fmt/format.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "sample_archive.hpp"
#include "sample_profile.hpp"

namespace {

// Used when --seed is absent; the summary line prints the seed in effect, so a run can be repeated
// from its output.
constexpr std::uint64_t kDefaultSeed = 20210731;

// The sizes and counts here are plain text, not computed from the profiles, so a changed profile
// needs this text changed by hand.
constexpr const char* kUsage =
    "usage: veltora-sample --size small|medium|large|xlarge --out DIR [--seed N] [--plant N]\n"
    "  small   40 members, folders 2020/12, 2021/06, 2021/07, a few hundred journal lines (tests)\n"
    "  medium  600 members, monthly folders 2018/08..2021/07, about 100 000 journal lines\n"
    "  large   20 000 members, monthly folders 2012/01..2021/07, about 2 000 000 journal lines\n"
    "  xlarge  50 000 members joining and leaving, monthly folders 1992/01..2021/07, about\n"
    "          6 000 000 journal lines (about 1 GB)\n"
    "Writes DIR/woc/<year>/<month>/*.WOK and DIR/FIR/chitanta.xml; DIR must not hold a woc folder yet.\n"
    "Every audit check (--audit) finds the archive in order; --plant N plants N faults of every kind\n"
    "the audit looks for and lists them in DIR/plantari.json.\n";

// Prints to stderr and returns 2, which main passes on as the exit status; a failed write returns
// 1 instead, so scripts can tell the two apart.
int usage_error(std::string_view problem) {
    fmt::print(stderr, "veltora-sample: {}\n{}", problem, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view size;
    std::string_view out;
    std::uint64_t seed = kDefaultSeed;
    int plant = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            fmt::print("{}", kUsage);
            return 0;
        }
        // Must come before argv[++i] reads the value. An unknown option in last place is therefore
        // reported as lacking a value, not as unknown.
        if (i + 1 >= argc) return usage_error(fmt::format("{} needs a value", arg));
        // Steps over the value, so the loop moves in pairs: "--out --seed" takes "--seed" as the
        // folder. A repeated option keeps its last value.
        const std::string_view value = argv[++i];
        if (arg == "--size") {
            size = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--seed") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // from_chars stops at the first non-digit without an error: "12x" yields 12 with end
            // at the "x", so only the end test rejects it. An empty value, a minus sign or an
            // overflow sets ec.
            if (ec != std::errc{} || end != value.data() + value.size()) {
                return usage_error(fmt::format("--seed takes an unsigned number, not '{}'", value));
            }
        } else if (arg == "--plant") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), plant);
            // plant is signed, so from_chars accepts "-1" and the range test has to refuse it.
            if (ec != std::errc{} || end != value.data() + value.size() || plant < 0 || plant > 1000) {
                return usage_error(fmt::format("--plant takes a number of faults per kind (0..1000), not '{}'", value));
            }
        } else {
            return usage_error(fmt::format("unknown option '{}'", arg));
        }
    }
    // An option given an empty value counts as missing too.
    if (size.empty() || out.empty()) return usage_error("--size and --out are required");
    const auto profile = veltora::sample::profile_for(size);
    if (!profile) return usage_error(fmt::format("unknown size '{}'", size));

    // The steady clock cannot jump when the system time is adjusted, so the elapsed time is never
    // negative.
    const auto started = std::chrono::steady_clock::now();
    const auto written = veltora::sample::write_sample_archive(*profile, seed, out, plant);
    if (!written) {
        fmt::print(stderr, "veltora-sample: {}\n", written.error());
        return 1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const auto& s = *written;
    // Megabytes are decimal: 2 500 000 bytes print as 2.5 MB.
    fmt::print(
        "{} sample (seed {}) in {}: {} members, {} loans, {} guarantors, {} accounts, {} folders, "
        "{} journal lines, {} documents, {:.1f} MB in {:.2f} s\n",
        profile->size_name, seed, out, s.members, s.loans, s.guarantors, s.accounts, s.folders, s.journal_lines,
        s.documents, static_cast<double>(s.bytes) / 1e6, elapsed.count());
    if (plant > 0) fmt::print("{} faults planted, listed in {}/plantari.json\n", s.planted, out);
    return 0;
}
