// bench-time [--runs N] [--stdin FILE] -- COMMAND [ARG...]
// Runs COMMAND N times (default 5) one after another, its standard output and error sent to
// /dev/null, and prints one line:
//   median_ms=<wall ms> min_ms=<wall ms> max_rss_kb=<largest peak resident set of any run>
// Wall time is measured around fork/exec/wait, so it includes the process's start-up, which is
// what an operator waits for. Exit status 1 when a run fails, with the failed status on stderr.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double wall_ms = 0;
    long max_rss_kb = 0;
    int status = 0;
};

int usage() {
    std::fputs("usage: bench-time [--runs N] [--stdin FILE] -- COMMAND [ARG...]\n", stderr);
    return 2;
}

bool run_once(char** command, const char* stdin_path, RunResult& result) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench-time: cannot start %s\n", command[0]);
        return false;
    }
    struct rusage usage {};
    int status = 0;
    while (::wait4(pid, &status, 0, &usage) < 0) {}
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    result = {elapsed.count(), usage.ru_maxrss, status};  // ru_maxrss is in kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    const char* stdin_path = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return usage();
        const std::string_view value = argv[++i];
        if (arg == "--runs") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), runs);
            if (ec != std::errc{} || end != value.data() + value.size() || runs < 1) return usage();
        } else if (arg == "--stdin") {
            stdin_path = argv[i];
        } else {
            return usage();
        }
    }
    if (i >= argc) return usage();

    std::vector<double> wall_ms;
    long max_rss_kb = 0;
    for (int r = 0; r < runs; ++r) {
        RunResult result;
        if (!run_once(argv + i, stdin_path, result)) {
            std::fprintf(stderr, "bench-time: %s ended with status 0x%x\n", argv[i], result.status);
            return 1;
        }
        wall_ms.push_back(result.wall_ms);
        max_rss_kb = std::max(max_rss_kb, result.max_rss_kb);
    }
    std::sort(wall_ms.begin(), wall_ms.end());
    const std::size_t n = wall_ms.size();
    const double median = n % 2 ? wall_ms[n / 2] : (wall_ms[n / 2 - 1] + wall_ms[n / 2]) / 2;
    std::printf("median_ms=%.3f min_ms=%.3f max_rss_kb=%ld\n", median, wall_ms.front(), max_rss_kb);
    return 0;
}
