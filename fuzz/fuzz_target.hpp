#pragma once
// One fuzz target per file, written as
//
//     VELTORA_FUZZ_TARGET(decode_member) { ...use data, size...; return 0; }
//
// Built with VELTORA_LIBFUZZER defined (the VIEWER_FUZZ build) the body becomes the libFuzzer
// entry point of its own executable. Otherwise it registers itself by name with the corpus
// replay runner (replay_main.cpp), which ctest runs over fuzz/corpus/<name>/, so every input a
// fuzzer ever kept is decoded again by each ordinary build, sanitizers included.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace veltora::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct TargetRegistration {
    TargetRegistration(const char* name, TargetFunction function);
};
// The target registered under `name`, or nullptr.
TargetFunction find_target(std::string_view name);

// A broken invariant is a finding like a crash: the message goes to standard error and the
// process aborts, which both libFuzzer and the replay runner report with the input.
[[noreturn]] void invariant_failed(const char* file, int line, const char* condition);

inline std::span<const std::byte> as_bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const std::byte*>(data), size};
}
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace veltora::fuzz

#define VELTORA_FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::veltora::fuzz::invariant_failed(__FILE__, __LINE__, #condition))

#ifdef VELTORA_LIBFUZZER
#define VELTORA_FUZZ_TARGET(name)                                                       \
    static int name##_one_input(const std::uint8_t* data, std::size_t size);            \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return name##_one_input(data, size);                                            \
    }                                                                                   \
    static int name##_one_input(const std::uint8_t* data, std::size_t size)
#else
#define VELTORA_FUZZ_TARGET(name)                                                                  \
    static int name##_one_input(const std::uint8_t* data, std::size_t size);                       \
    static const ::veltora::fuzz::TargetRegistration name##_registration(#name, name##_one_input); \
    static int name##_one_input(const std::uint8_t* data, std::size_t size)
#endif
