#pragma once
// How many processors this process may run on: those of its affinity (a process started with
// `taskset -c 0,1`, or given two cores by a job object, counts two), not every processor of the
// machine. Asked once; at least 1.
namespace veltora::platform {

unsigned usable_processors();

}  // namespace veltora::platform
