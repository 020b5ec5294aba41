#pragma once
// Where the benchmarks find the generated sample archive (veltora-sample --out DIR).
#include <filesystem>

namespace veltora::bench {

struct SampleLayout {
    std::filesystem::path root;  // the --out folder of veltora-sample

    // The current month's folder, the WOC directory the viewer and the console open by default.
    std::filesystem::path woc_dir() const { return root / "woc" / "2021" / "07"; }
    std::filesystem::path fir_dir() const { return root / "FIR"; }
    // The WOC directory's grandparent: the root of the year/month archive tree.
    std::filesystem::path archive_root() const { return root / "woc"; }
};

// Set by the benchmark's main from --sample DIR before any benchmark runs.
const SampleLayout& sample();

}  // namespace veltora::bench
