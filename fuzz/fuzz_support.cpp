/*
 * Keeps the table through which targets register by name and are looked up, and aborts the process
 * when a check fails.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_target.hpp"

namespace veltora::fuzz {
namespace {

// Built on first call, so registrations from static objects in other files work in whatever order
// they initialize.
std::map<std::string, TargetFunction, std::less<>>& registry() {
    static std::map<std::string, TargetFunction, std::less<>> targets;
    return targets;
}

}  // namespace

TargetRegistration::TargetRegistration(const char* name, TargetFunction function) {
    // With a duplicate name, emplace keeps the first function.
    registry().emplace(name, function);
}

TargetFunction find_target(std::string_view name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

void invariant_failed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace veltora::fuzz
