#pragma once
// Runs a program as the operator would: its own process, a working directory, a text on
// standard input, a time limit. Standard streams go through files in a private temporary
// folder, so they never appear inside the archive under test.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.hpp"

namespace veltora::reliability {

namespace fs = std::filesystem;

// Every reliability test makes its scratch folders with the shared helper.
using TempDir = veltora::test_support::TempFolder;

inline std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_text(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// How a child ended, as wait4 tells it.
struct ChildEnd {
    int status = 0;  // wait4's status word
    rusage usage{};
    bool timed_out = false;  // killed at the deadline
};

// Waits for child `pid` (leader of its own process group, or not) to end, looking every 10 ms and
// calling `at_each_look` (may be empty) each time; at the deadline its group and itself get SIGKILL.
inline ChildEnd wait_for_child(pid_t pid, std::chrono::steady_clock::time_point deadline,
                               const std::function<void()>& at_each_look = {}) {
    ChildEnd end;
    while (::wait4(pid, &end.status, WNOHANG, &end.usage) == 0) {
        if (at_each_look) at_each_look();
        if (std::chrono::steady_clock::now() > deadline) {
            end.timed_out = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::wait4(pid, &end.status, 0, &end.usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return end;
}

struct RunRequest {
    std::vector<std::string> argv;  // argv[0] is the program's path
    fs::path cwd;
    std::string stdin_text;
    std::vector<std::pair<std::string, std::string>> set_env;
    std::vector<std::string> unset_env;  // removed before set_env is applied
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // Called once the process has started, with its id, while it runs (to disturb it).
    std::function<void(pid_t)> while_running;
    // When set, the process group gets SIGTERM after this long (a window that stays open);
    // the run then counts as stopped, not as timed out.
    std::chrono::milliseconds stop_after{0};
    // Asked about every 200 ms while the process runs; once it says yes, the run is stopped as by
    // stop_after (which still applies as the latest moment).
    std::function<bool()> stop_when;
};

struct RunResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // -1 when the process did not exit by itself
    int signal = 0;        // the signal that ended it, if any
    bool timed_out = false;
    bool stopped = false;  // ended by the SIGTERM of RunRequest::stop_after
    // Largest resident set of the process over its whole life (wait4's ru_maxrss), in KiB. It
    // includes the forked copy of the test before exec, so it is never below the test's own size.
    long peak_rss_kib = 0;

    std::string first_err_line() const { return err.substr(0, err.find('\n')); }
    // One line for failure messages: how it ended and the start of standard error.
    std::string describe() const {
        std::string how = timed_out     ? "timed out"
                          : signal != 0 ? "killed by signal " + std::to_string(signal)
                                        : "exit status " + std::to_string(exit_status);
        return how + "; stderr: " + err.substr(0, 2000) +
               "; stdout tail: " + out.substr(out.size() > 1500 ? out.size() - 1500 : 0);
    }
};

// The process gets its own process group, so a time-out kills everything it started.
inline RunResult run_process(const RunRequest& request) {
    const TempDir io("veltora-run");
    const fs::path in_path = io.path() / "stdin";
    const fs::path out_path = io.path() / "stdout";
    const fs::path err_path = io.path() / "stderr";
    write_text(in_path, request.stdin_text);

    std::vector<std::string> argv_text = request.argv;
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int in_fd = ::open(in_path.c_str(), O_RDONLY);
        const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(request.cwd.c_str()) != 0) ::_exit(127);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        for (const std::string& name : request.unset_env) ::unsetenv(name.c_str());
        for (const auto& [name, value] : request.set_env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    RunResult result;
    if (pid < 0) throw std::runtime_error("fork failed");
    if (request.while_running) request.while_running(pid);

    const auto started = std::chrono::steady_clock::now();
    auto last_asked = started;
    const ChildEnd end = wait_for_child(pid, started + request.timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        bool stop = request.stop_after.count() > 0 && now > started + request.stop_after;
        if (request.stop_when && !result.stopped && now > last_asked + std::chrono::milliseconds(200)) {
            last_asked = now;
            stop = stop || request.stop_when();
        }
        if (stop && !result.stopped) {
            result.stopped = true;
            ::kill(-pid, SIGTERM);
        }
    });
    result.timed_out = end.timed_out;
    result.peak_rss_kib = end.usage.ru_maxrss;
    if (WIFEXITED(end.status)) result.exit_status = WEXITSTATUS(end.status);
    if (WIFSIGNALED(end.status)) result.signal = WTERMSIG(end.status);
    result.out = read_text(out_path);
    result.err = read_text(err_path);
    return result;
}

// Standard output of a shell command (a reader the tests use: pdftotext, python3, sha256sum);
// empty when it cannot be started.
inline std::string command_output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace veltora::reliability
