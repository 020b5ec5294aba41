#pragma once
// Runs a program under strace and finds every system call that could change, lock or map a
// file inside the legacy trees (the WOC and FIR folders). strace is told to trace file, file
// descriptor and memory calls (-e trace=file,desc,memory), to follow children (-f) and to name
// the path behind every descriptor (-y), so a call on a descriptor is judged by its file.
//
// A run that strace could not trace (ptrace refused in a container, strace missing) is an error
// with strace's own words, never an empty, innocent trace.
#include <algorithm>
#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "reliability/process_run.hpp"

namespace veltora::reliability {

struct TracedRun {
    RunResult run;                   // the traced program's status and streams
    std::vector<std::string> lines;  // strace's log, one system call (or part of one) per line
};

struct TraceRequest {
    fs::path cwd;
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string stdin_text;
    std::vector<std::pair<std::string, std::string>> set_env;
    std::chrono::milliseconds timeout = std::chrono::seconds(120);
    std::chrono::milliseconds stop_after{0};  // see RunRequest::stop_after
    // Stops the run once the trace so far shows a pread64 of each of these files, and then
    // `settle_after_reads` more (the rest of what that work does is traced too).
    std::vector<std::string> stop_when_read;
    std::chrono::milliseconds settle_after_reads{1000};
    // Called once the traced program has started, with strace's process id, while it runs (an
    // operator at its window); the run then ends when the program does.
    std::function<void(pid_t)> while_running;
};

// LeakSanitizer stops the world with ptrace at exit, which a process already traced cannot do;
// a sanitizer build of the program therefore runs traced with leak checks off (the rest of the
// suite checks leaks).
inline const std::pair<std::string, std::string> kTracedSanitizerOptions{"ASAN_OPTIONS", "detect_leaks=0"};

inline std::optional<fs::path> find_strace() {
    for (const char* candidate : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"}) {
        if (fs::exists(candidate)) return fs::path(candidate);
    }
    return std::nullopt;
}

// Runs request.argv under strace. The error says why nothing could be traced.
inline std::expected<TracedRun, std::string> trace_run(const TraceRequest& request) {
    const auto strace = find_strace();
    if (!strace) return std::unexpected("strace is not installed (scripts/install-deps installs it)");
    const TempDir scratch("veltora-trace");
    const fs::path log = scratch.path() / "trace.log";

    RunRequest run{.cwd = request.cwd,
                   .stdin_text = request.stdin_text,
                   .set_env = request.set_env,
                   .timeout = request.timeout,
                   .while_running = request.while_running,
                   .stop_after = request.stop_after};
    run.set_env.push_back(kTracedSanitizerOptions);
    run.argv = {strace->string(),         "-f", "-qq",        "-y", "-s", "256", "-e",
                "trace=file,desc,memory", "-o", log.string(), "--"};
    run.argv.insert(run.argv.end(), request.argv.begin(), request.argv.end());

    if (!request.stop_when_read.empty()) {
        run.stop_when = [&log, &request,
                         all_read_at = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
            if (!all_read_at) {
                const std::string so_far = read_text(log);
                auto shows_read = [&so_far](const std::string& file) {
                    const std::string named = "/" + file + ">";  // strace -y names the descriptor's file
                    for (std::size_t at = so_far.find("pread64("); at != std::string::npos;
                         at = so_far.find("pread64(", at + 1)) {
                        const std::size_t line_end = std::min(so_far.find('\n', at), so_far.size());
                        if (so_far.substr(at, line_end - at).find(named) != std::string::npos) return true;
                    }
                    return false;
                };
                const bool all_read =
                    std::all_of(request.stop_when_read.begin(), request.stop_when_read.end(), shows_read);
                if (all_read) all_read_at = std::chrono::steady_clock::now();
            }
            return all_read_at && std::chrono::steady_clock::now() > *all_read_at + request.settle_after_reads;
        };
    }

    TracedRun traced;
    traced.run = run_process(run);
    const std::string text = read_text(log);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        traced.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // A traced program's first call is its own execve; without it strace traced nothing.
    const bool saw_exec = std::any_of(traced.lines.begin(), traced.lines.end(), [](const std::string& line) {
        return line.find("execve(") != std::string::npos && line.find("= 0") != std::string::npos;
    });
    if (!saw_exec || traced.run.timed_out) {
        return std::unexpected(
            fmt::format("strace could not trace the program (is ptrace allowed here? in a container it needs "
                        "CAP_SYS_PTRACE or a seccomp profile that permits ptrace): {}",
                        traced.run.describe()));
    }
    return traced;
}

// ---- Reading a trace -------------------------------------------------------------------------

// The system call named on a log line ("1234 openat(..." or "1234 <... openat resumed>...").
inline std::string syscall_name(std::string_view line) {
    static const std::regex call(R"(^(?:\[pid\s+)?\d*\]?\s*(?:<\.\.\. )?([a-z_0-9]+)[( ])");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(line.begin(), line.end(), match, call)) return {};
    return match[1].str();
}

// Undoes strace's C-style escapes of a quoted string (\" \\ \n \t \xHH \ooo).
inline std::string unescape(std::string_view quoted) {
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            out += quoted[i];
            continue;
        }
        const char c = quoted[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < quoted.size()) {
            out += static_cast<char>(std::stoi(std::string(quoted.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            std::size_t n = 0;
            while (n < 3 && i + n < quoted.size() && quoted[i + n] >= '0' && quoted[i + n] <= '7') ++n;
            out += static_cast<char>(std::stoi(std::string(quoted.substr(i, n)), nullptr, 8));
            i += n - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Every quoted string of the line, unescaped, in order.
inline std::vector<std::string> quoted_strings(std::string_view line) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        std::size_t j = i + 1;
        while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2u : 1u;
        found.push_back(unescape(line.substr(i + 1, j - i - 1)));
        i = j;
    }
    return found;
}

// The line without the contents of its quoted strings (data written, paths given).
inline std::string without_quoted(std::string_view line) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '"') quoted = !quoted;
        if (!quoted) out += line[i];
    }
    return out;
}

// The paths strace printed for descriptors, 3</woc/2021/07/BAZA.WOK>, outside quoted data.
inline std::vector<std::string> descriptor_paths(std::string_view line) {
    static const std::regex fd_path(R"((?:\d+|AT_FDCWD)<([^>]*)>)");
    const std::string bare = without_quoted(line);
    std::vector<std::string> found;
    for (std::sregex_iterator it(bare.begin(), bare.end(), fd_path), end; it != end; ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

// The two legacy trees, by canonical path.
struct LegacyTrees {
    std::vector<fs::path> roots;

    bool contains(const fs::path& cwd, const std::string& printed) const {
        fs::path path = fs::path(printed).is_absolute() ? fs::path(printed) : cwd / printed;
        path = path.lexically_normal();
        // A path reached through a symbolic link is judged by where it leads, when it exists.
        std::error_code ec;
        if (const fs::path real = fs::weakly_canonical(path, ec); !ec) path = real;
        for (const fs::path& root : roots) {
            const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
            if (r == root.end()) return true;
        }
        return false;
    }
};

inline bool has_flag(std::string_view line, std::string_view flag) {
    for (std::size_t at = line.find(flag); at != std::string_view::npos; at = line.find(flag, at + 1)) {
        const char after = at + flag.size() < line.size() ? line[at + flag.size()] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(after)) && after != '_') return true;
    }
    return false;
}

// Calls that change a path's entry or contents, judged by every path argument.
inline constexpr std::array<std::string_view, 30> kPathChangingCalls = {
    "creat",     "mkdir",    "mkdirat",   "mknod",       "mknodat",      "rename",       "renameat", "renameat2",
    "link",      "linkat",   "symlink",   "symlinkat",   "unlink",       "unlinkat",     "rmdir",    "truncate",
    "chmod",     "fchmodat", "chown",     "lchown",      "fchownat",     "utime",        "utimes",   "utimensat",
    "futimesat", "setxattr", "lsetxattr", "removexattr", "lremovexattr", "fanotify_mark"};

// Calls that change or lock an open file, or map it into memory, judged by the descriptor's path.
inline constexpr std::array<std::string_view, 14> kDescriptorChangingCalls = {
    "ftruncate", "flock",    "fchmod", "fchown",  "fsetxattr", "fremovexattr", "fallocate",
    "write",     "pwrite64", "writev", "pwritev", "pwritev2",  "mmap",         "mmap2"};

// Calls that copy between descriptors, with the position of the argument they write to: reading
// a legacy file this way is fine, writing into one is not.
inline constexpr std::array<std::pair<std::string_view, std::size_t>, 3> kCopyingCalls = {
    {{"sendfile", 0}, {"copy_file_range", 2}, {"splice", 2}}};

// The call's arguments, split at top-level commas (quotes, braces and brackets kept whole).
inline std::vector<std::string> call_arguments(std::string_view line) {
    std::vector<std::string> arguments;
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return arguments;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < line.size())
                current += line[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '{' || c == '[' || c == '(') ++depth;
        if ((c == '}' || c == ']' || c == ')') && depth-- == 0) break;  // the call's closing parenthesis
        if (c == ',' && depth == 0) {
            arguments.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    arguments.push_back(current);
    return arguments;
}

inline constexpr std::array<std::string_view, 4> kOpenCalls = {"open", "openat", "openat2", "open_by_handle_at"};
inline constexpr std::array<std::string_view, 4> kWriteOpenFlags = {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC"};
inline constexpr std::array<std::string_view, 5> kLockCommands = {"F_SETLK", "F_SETLKW", "F_OFD_SETLK", "F_OFD_SETLKW",
                                                                  "F_SETLEASE"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every log line that opens a legacy file for writing, creates, truncates, renames, unlinks,
// locks, changes or maps anything inside the trees. `cwd` is the program's working directory.
inline std::vector<std::string> legacy_violations(const std::vector<std::string>& lines, const fs::path& cwd,
                                                  const LegacyTrees& trees) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find("resumed>") != std::string::npos) continue;  // arguments were on the first part
        const std::string name = syscall_name(line);
        if (name.empty()) continue;
        auto in_trees = [&](const std::string& path) { return trees.contains(cwd, path); };
        const std::vector<std::string> paths = quoted_strings(line);
        const std::vector<std::string> fd_paths = descriptor_paths(line);

        bool bad = false;
        if (one_of(kOpenCalls, name)) {
            const bool writing = std::any_of(kWriteOpenFlags.begin(), kWriteOpenFlags.end(),
                                             [&](std::string_view flag) { return has_flag(line, flag); });
            // The path as given (relative to the working directory) and, from -y, the file the
            // returned descriptor names; a directory descriptor argument is the working one or ours.
            bad = writing && ((!paths.empty() && in_trees(paths.front())) ||
                              std::any_of(fd_paths.begin(), fd_paths.end(), in_trees));
        } else if (one_of(kPathChangingCalls, name)) {
            bad = std::any_of(paths.begin(), paths.end(), in_trees) ||
                  std::any_of(fd_paths.begin(), fd_paths.end(), in_trees);
        } else if (one_of(kDescriptorChangingCalls, name)) {
            bad = std::any_of(fd_paths.begin(), fd_paths.end(), in_trees);
        } else if (const auto copy = std::find_if(kCopyingCalls.begin(), kCopyingCalls.end(),
                                                  [&](const auto& call) { return call.first == name; });
                   copy != kCopyingCalls.end()) {
            const auto arguments = call_arguments(line);
            if (copy->second < arguments.size()) {
                const auto target = descriptor_paths(arguments[copy->second]);
                bad = std::any_of(target.begin(), target.end(), in_trees);
            }
        } else if (name == "fcntl" || name == "fcntl64") {
            const bool locking = std::any_of(kLockCommands.begin(), kLockCommands.end(),
                                             [&](std::string_view command) { return has_flag(line, command); });
            bad = locking && std::any_of(fd_paths.begin(), fd_paths.end(), in_trees);
        }
        if (bad) found.push_back(line);
    }
    return found;
}

// Log lines of calls named `name` that mention `needle` (to show a trace saw what it should).
inline std::size_t count_calls(const std::vector<std::string>& lines, std::string_view name, std::string_view needle) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return syscall_name(line) == name && line.find(needle) != std::string::npos;
    }));
}

}  // namespace veltora::reliability
