// Where the WOC and FIR directories are looked for. Everything is relative to the current
// working directory, and nothing here is cached: each call looks at the disk afresh.
#include <array>
#include <string_view>
#include <system_error>

#include "config/viewer_config.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

// Tried in order; the first entry is also the fallback when none exists.
constexpr std::array<std::string_view, 6> kWocCandidates = {
    "woc/2021/07", "../woc/2021/07", "woc/2021/08", "../woc/2021/08", "woc", "../woc"};
constexpr std::array<std::string_view, 4> kFirCandidates = {"FIR", "../FIR", "fir", "../fir"};

template <std::size_t N>
fs::path first_existing_or_fallback(const std::array<std::string_view, N>& candidates) {
    for (std::string_view candidate : candidates) {
        if (path_exists(candidate)) return fs::path(candidate);
    }
    return fs::path(candidates.front());
}

// The configured path, else it one level up, else the first existing candidate, else the
// configured path although it is missing. An absolute path stays absolute under the join.
template <std::size_t N>
fs::path resolve(const fs::path& configured, const std::array<std::string_view, N>& candidates) {
    if (path_exists(configured)) return configured;
    fs::path one_level_up = fs::path("..") / configured;
    if (path_exists(one_level_up)) return one_level_up;
    for (std::string_view candidate : candidates) {
        if (path_exists(candidate)) return fs::path(candidate);
    }
    return configured;
}

}  // namespace

bool path_exists(const fs::path& path) {
    std::error_code ignored;  // an entry we may not even stat counts as missing
    return fs::exists(path, ignored);
}

ViewerConfig detect_default_paths() {
    return ViewerConfig{first_existing_or_fallback(kWocCandidates), first_existing_or_fallback(kFirCandidates)};
}

fs::path resolve_woc_dir(const ViewerConfig& config) { return resolve(config.woc_dir, kWocCandidates); }

fs::path resolve_fir_dir(const ViewerConfig& config) { return resolve(config.fir_dir, kFirCandidates); }

bool paths_valid(const ViewerConfig& config) {
    // WOC first: FIR is not even resolved when the data directory is missing.
    return path_exists(resolve_woc_dir(config)) && path_exists(resolve_fir_dir(config));
}

}  // namespace veltora
