#pragma once
// Runs the real binary with standard streams the operator's shell could give it: input from a
// device such as /dev/zero, output into /dev/full or a pipe whose reader is gone (SIGPIPE
// ignored, as a shell pipeline under `trap '' PIPE` leaves it). Reports the exit, standard
// error and the child's peak resident memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "reliability/process_run.hpp"

namespace veltora::reliability {

enum class StdoutTo { File, DevFull, ClosedPipe };

struct StreamRunRequest {
    std::vector<std::string> args;  // after the program's path
    fs::path cwd;
    fs::path stdin_from = "/dev/null";
    StdoutTo stdout_to = StdoutTo::File;
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct StreamRunResult {
    int exit_status = -1;  // -1 when the process did not exit by itself
    int signal = 0;
    bool timed_out = false;
    std::string out;  // only for StdoutTo::File
    std::string err;
    long peak_rss_kib = 0;  // ru_maxrss of the child; it starts as a copy of this test process,
                            // so the figure is an upper bound for the program itself

    std::string first_err_line() const { return err.substr(0, err.find('\n')); }
    std::string describe() const {
        const std::string how = timed_out     ? "timed out"
                                : signal != 0 ? "killed by signal " + std::to_string(signal)
                                              : "exit status " + std::to_string(exit_status);
        return how + "; stderr: " + err.substr(0, 2000);
    }
};

inline StreamRunResult run_with_streams(const StreamRunRequest& request) {
    const TempDir io("veltora-streams");
    const fs::path out_path = io.path() / "stdout";
    const fs::path err_path = io.path() / "stderr";

    std::vector<std::string> argv_text{VELTORA_BINARY};
    argv_text.insert(argv_text.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipe_fds[2] = {-1, -1};
    if (request.stdout_to == StdoutTo::ClosedPipe) {
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        ::close(pipe_fds[0]);  // no reader, ever
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int in_fd = ::open(request.stdin_from.c_str(), O_RDONLY);
        int out_fd = -1;
        switch (request.stdout_to) {
            case StdoutTo::File: out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
            case StdoutTo::DevFull: out_fd = ::open("/dev/full", O_WRONLY); break;
            case StdoutTo::ClosedPipe: out_fd = pipe_fds[1]; break;
        }
        const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(request.cwd.c_str()) != 0) ::_exit(127);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        ::signal(SIGPIPE, SIG_IGN);  // kept across exec
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
    if (pid < 0) throw std::runtime_error("fork failed");

    StreamRunResult result;
    const ChildEnd end = wait_for_child(pid, std::chrono::steady_clock::now() + request.timeout);
    result.timed_out = end.timed_out;
    if (WIFEXITED(end.status)) result.exit_status = WEXITSTATUS(end.status);
    if (WIFSIGNALED(end.status)) result.signal = WTERMSIG(end.status);
    result.peak_rss_kib = end.usage.ru_maxrss;
    if (request.stdout_to == StdoutTo::File) result.out = read_text(out_path);
    result.err = read_text(err_path);
    return result;
}

}  // namespace veltora::reliability
