#pragma once
// The statement and database commands stop cleanly on an interruption (see platform/interrupts.hpp).
#include "platform/interrupts.hpp"

namespace veltora::console {

using InterruptSignals = platform::InterruptSignals;

}  // namespace veltora::console
