#pragma once
// SHA-256 fed piece by piece: the one hash of every provenance, over legacy files and over the
// outputs' own data. 64 lower-case hex digits.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace veltora {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // False once the library failed; every later call keeps it false.
    bool update(std::span<const std::byte> bytes);
    bool update(std::string_view bytes);
    // The digest of everything fed, or empty when hashing failed. Ends the hash.
    std::string hex_digest();

private:
    struct State;
    std::unique_ptr<State> state_;
    bool failed_ = false;
};

// The digest of `bytes` in one call (empty when hashing failed).
std::string sha256_hex(std::string_view bytes);

// 64 zeros: the place of a digest not yet known, same length as one.
inline constexpr std::string_view kDigestPlaceholder =
    "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace veltora
