/*
 * Turns the --cnp text into a policy, keeping an absent option (empty optional) apart from a wrong
 * value (error).
 */
#include "main/cnp_option.hpp"

namespace veltora::console {

std::expected<std::optional<CnpPolicy>, std::string> chosen_cnp_policy(const LaunchOptions& options) {
    if (!options.cnp) return std::optional<CnpPolicy>{};
    if (auto policy = parse_cnp_policy(*options.cnp)) return std::optional<CnpPolicy>{*policy};
    return std::unexpected(std::string("--cnp acceptă full sau masked"));
}

}  // namespace veltora::console
