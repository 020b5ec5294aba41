#pragma once
// Exact sums of decoded legacy amounts as integers of hundredths. A decoded amount has at most two
// decimals and a mantissa below 2^96, so its hundredths fit easily in 128 bits, and adding integers
// is what Amount's exact addition does to these values, at a fraction of its cost.
#include "encoding/amount.hpp"

namespace veltora::audit {

using Cents = __int128;

// `amount` in hundredths; `amount` has at most two decimals (every decoded legacy amount has).
Cents cents_of(const Amount& amount);

// The sum `cents` as an Amount of two decimals. A sum past Amount's range comes out as Amount's own
// addition makes it (fewer decimals, then the overflow mark).
Amount amount_of(Cents cents);

}  // namespace veltora::audit
