#pragma once
// A document number as a series and a place in it: "DP12" is number 12 of series "DP", "305" number
// 305 of the plain numeric series. A number with no trailing digits, or with anything but letters
// before them, has no place in any sequence.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltora::audit {

struct SeriesNumber {
    std::string series;  // the letters before the digits; empty for a plain number
    std::uint64_t number = 0;
};

std::optional<SeriesNumber> parse_document_number(std::string_view text);

// "dd.mm.yyyy" as yyyymmdd; none for "-" or anything else.
std::optional<std::uint32_t> date_key(std::string_view date_text);

}  // namespace veltora::audit
