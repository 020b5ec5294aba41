#pragma once
// Faults planted on purpose for the audit to find: `per_kind` of every kind, spread over the
// folders, chosen with a random source of their own so that the rest of the archive is drawn as
// without them. Every fault is listed, as the audit names its finding, in the manifest.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "journal.hpp"
#include "members.hpp"
#include "random_source.hpp"
#include "sample_profile.hpp"
#include "support/legacy_writers.hpp"

namespace veltora::sample {

inline constexpr std::string_view kFaultManifestName = "plantari.json";

class FaultPlanter {
public:
    FaultPlanter(const SampleProfile& profile, std::uint64_t seed, int per_kind);

    // The faults of documents and journal lines to plant in folder `month` (position in the profile).
    MonthPlants month_plants(std::size_t month) const;
    RandomSource& random() { return random_; }

    // Journal lines whose card number is no member's.
    void plant_orphan_lines(std::size_t month, const MemberRegister& members, MonthJournal& journal);
    // Fund balances off by a few cents, CNPs with a wrong control digit.
    void plant_member_faults(MemberRegister& members);
    // Closing balances that do not follow from the opening balance and the turnovers.
    void plant_chart_faults(std::vector<fixtures::AccountFields>& accounts);

    void record(const std::vector<PlantedFault>& faults);
    const std::vector<PlantedFault>& planted() const { return planted_; }
    std::string manifest_json() const;

private:
    // How many of `per_kind_` fall to folder `month` of those listed in `eligible`.
    int share(std::size_t month, const std::vector<std::size_t>& eligible) const;

    int per_kind_ = 0;
    std::uint64_t seed_ = 0;
    std::vector<std::size_t> every_month_;
    std::vector<std::size_t> current_year_months_;
    RandomSource random_;
    std::vector<PlantedFault> planted_;
};

}  // namespace veltora::sample
