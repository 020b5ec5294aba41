#pragma once
// What a legacy tree looks like on disk, to prove a run left it exactly as it was: every entry
// (links not followed), its type, size, inode, modification and status-change times, link
// target and, for regular files up to 64 MiB, its bytes. A larger file (the sparse journal of
// several GiB) is compared by its metadata: any write or truncation moves its times.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "reliability/process_run.hpp"

namespace veltora::reliability {

struct EntryState {
    unsigned mode = 0;
    std::uint64_t size = 0;  // bytes
    std::uint64_t inode = 0;
    std::int64_t mtime_ns = 0;
    std::int64_t ctime_ns = 0;
    std::string link_target;  // symbolic links only
    std::string bytes;        // regular files up to kMaxComparedBytes only
    bool bytes_compared = false;

    bool operator==(const EntryState&) const = default;
};

inline constexpr std::uint64_t kMaxComparedBytes = 64u * 1024u * 1024u;

using TreeSnapshot = std::map<std::string, EntryState>;  // by path relative to the root

inline EntryState entry_state(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot lstat " + path.string());
    EntryState state;
    state.mode = info.st_mode;
    state.size = static_cast<std::uint64_t>(info.st_size);
    state.inode = info.st_ino;
    state.mtime_ns = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    state.ctime_ns = std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
    if (S_ISLNK(info.st_mode)) state.link_target = fs::read_symlink(path).string();
    if (S_ISREG(info.st_mode) && state.size <= kMaxComparedBytes) {
        state.bytes = read_text(path);
        state.bytes_compared = true;
    }
    return state;
}

inline void add_entries(const fs::path& root, const fs::path& folder, TreeSnapshot& snapshot) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        snapshot.emplace(entry.path().lexically_relative(root).string(), entry_state(entry.path()));
        std::error_code ec;  // a link loop has no status; it is recorded above as a link
        if (!entry.is_symlink(ec) && entry.is_directory(ec)) add_entries(root, entry.path(), snapshot);
    }
}

// The root itself and everything below it; symbolic links are recorded, never followed.
inline TreeSnapshot snapshot_tree(const fs::path& root) {
    TreeSnapshot snapshot;
    snapshot.emplace(".", entry_state(root));
    add_entries(root, root, snapshot);
    return snapshot;
}

// One line per entry that appeared, disappeared or changed in any recorded way.
inline std::vector<std::string> tree_differences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> found;
    for (const auto& [name, state] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            found.push_back(fmt::format("{}: removed", name));
        } else if (!(now->second == state)) {
            const EntryState& changed = now->second;
            found.push_back(fmt::format("{}: changed (size {} -> {}, mtime {} -> {}, ctime {} -> {}{})", name,
                                        state.size, changed.size, state.mtime_ns, changed.mtime_ns, state.ctime_ns,
                                        changed.ctime_ns, state.bytes != changed.bytes ? ", bytes differ" : ""));
        }
    }
    for (const auto& [name, state] : after) {
        if (!before.contains(name)) found.push_back(fmt::format("{}: created", name));
    }
    return found;
}

}  // namespace veltora::reliability
