#pragma once
// The Romanian personal numeric code: S YY MM DD JJ NNN C, C the control digit over the first 12.
#include <optional>
#include <string>
#include <string_view>

namespace veltora::audit {

enum class CnpFault { NotThirteenDigits, ControlDigit, BirthDate };

// The fault of a CNP text, none when it is sound. The birth date follows the first digit: 1-2
// 1900s, 3-4 1800s, 5-6 2000s; 7-9 (residents, foreigners) may be of either 1900 or 2000.
std::optional<CnpFault> cnp_fault(std::string_view cnp);

// The control digit the first 12 digits call for (weights 279146358279, remainder 10 gives 1).
char cnp_control_digit(std::string_view first12);

}  // namespace veltora::audit
