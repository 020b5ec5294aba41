#pragma once
// --cnp full|masked: the operator's choice over every output's own CNP policy.
#include <expected>
#include <optional>
#include <string>

#include "export/cnp_policy.hpp"
#include "main/launch_options.hpp"

namespace veltora::console {

// None when --cnp is absent; the Romanian message when its value is neither "full" nor "masked".
std::expected<std::optional<CnpPolicy>, std::string> chosen_cnp_policy(const LaunchOptions& options);

}  // namespace veltora::console
