// Compares the member cards and account sheets read on several threads with the one-pass walk
// over the same archive, field by field. bench/run-bench runs it on the sample it measures.
//
//   scan_compare --sample DIR [--every N]     (every Nth member of BAZA.WOK; default 500)
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/folder_scan.hpp"
#include "analysis/member_card.hpp"
#include "analysis/searches.hpp"
#include "parsers/archive_discovery.hpp"
#include "support/scan_text.hpp"

namespace {

using namespace veltora;

// Returns the exit status so that callers can write "return usage()". Status 2 sets a wrong call
// apart from 1, which means a failed load or a difference.
int usage() {
    std::fprintf(stderr, "usage: scan_compare --sample DIR [--every N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sample;
    std::size_t every = 500;
    // Walks name and value in pairs, so an unknown name ends in usage, while a single word left at
    // the end is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--sample")
            sample = argv[i + 1];
        else if (arg == "--every")
            every = std::strtoul(argv[i + 1], nullptr, 10);
        else
            return usage();
    }
    // A step of 0 would keep the member loop below at its first index forever. strtoul also
    // returns 0 for text that isn't a number, so a mistyped --every ends here too.
    if (sample.empty() || every == 0) return usage();
    const std::filesystem::path woc = std::filesystem::path(sample) / "woc" / "2021" / "07";
    const auto folders = discover_woc_archives(woc);
    auto members = search_members_console(woc, "");
    if (!members) {
        std::fprintf(stderr, "scan_compare: %s\n", members.error().diagnostic().c_str());
        return 1;
    }
    const unsigned threads = folder_scan_threads();
    std::size_t differences = 0, cards = 0, sheets = 0;
    const DateRange periods[] = {{}, {"2016", "2021"}, {"1995", "1999"}};
    // With 1,201 members and the default step, indexes 0, 500 and 1000 are taken; three periods
    // each make 9 cards.
    for (std::size_t i = 0; i < members->size(); i += every) {
        for (const DateRange& period : periods) {
            const MemberRecord& m = (*members)[i];
            // The two calls differ only in the last argument, the thread count, so a difference in
            // the text comes from how the folders were read. It is counted and the loop goes on,
            // so one run reports every mismatch.
            if (fixtures::card_text(build_member_card(m, period, folders, {}, 1)) !=
                fixtures::card_text(build_member_card(m, period, folders, {}, threads))) {
                std::printf("DIFFERENT card %u (%s), period %s-%s\n", m.card_number, m.name.c_str(),
                            period.start_text.c_str(), period.end_text.c_str());
                ++differences;
            }
            ++cards;
        }
    }
    struct Sheet {
        const char* account;
        std::optional<std::string> year;
        std::size_t limit;
    };
    // The limits range from 100 to 1,000,000 lines, and one entry also names a year, so the
    // comparison covers short and long answers as well as a narrowed search.
    const Sheet asked[] = {{"5311", std::nullopt, 100},
                           {"2678.01", std::nullopt, 1000},
                           {"114", std::nullopt, 100000},
                           {"113.01.02", "2003", 1000000},
                           {"8999", std::nullopt, 100}};
    for (const auto& s : asked) {
        if (fixtures::sheet_text(search_account_sheet(folders, s.account, s.year, std::nullopt, s.limit, {}, 1)) !=
            fixtures::sheet_text(
                search_account_sheet(folders, s.account, s.year, std::nullopt, s.limit, {}, threads))) {
            std::printf("DIFFERENT account sheet %s limit %zu\n", s.account, s.limit);
            ++differences;
        }
        ++sheets;
    }
    std::printf("scan_compare: %zu cards and %zu account sheets over %zu folders, 1 thread against %u: %s\n", cards,
                sheets, folders.size(), threads, differences == 0 ? "identical" : "DIFFERENT");
    // The status is 0 only when every card and sheet matched, so a calling script can rely on it
    // without reading the text.
    return differences == 0 ? 0 : 1;
}
