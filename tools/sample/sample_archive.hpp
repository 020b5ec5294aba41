#pragma once
// Writes a whole sample archive: <out>/woc/<year>/<month>/ folders and <out>/FIR/chitanta.xml.
// The current month (woc/2021/07) holds every legacy file; older months hold their journal
// (ARHCONT.WOK) and documents (ACTE.WOK).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "sample_profile.hpp"

namespace veltora::sample {

struct SampleSummary {
    std::size_t members = 0;
    std::size_t loans = 0;
    std::size_t guarantors = 0;
    std::size_t accounts = 0;
    std::size_t folders = 0;
    std::size_t journal_lines = 0;
    std::size_t documents = 0;
    std::uintmax_t bytes = 0;  // total size of the legacy files written
    std::size_t planted = 0;   // faults planted on purpose (listed in the manifest)
};

// Same profile and seed, same bytes. Fails (with a message) when `out` already holds a woc
// folder, so that a smaller sample never mixes with a larger one's leftovers.
// Without plants every audit check finds the archive in order: balances, turnovers and document
// sequences are derived from the journal written. `plant_per_kind` plants that many faults of
// every kind the audit looks for and lists them in <out>/plantari.json.
std::expected<SampleSummary, std::string> write_sample_archive(const SampleProfile& profile, std::uint64_t seed,
                                                               const std::filesystem::path& out,
                                                               int plant_per_kind = 0);

}  // namespace veltora::sample
