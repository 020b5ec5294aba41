#pragma once
// SHA-256 from the platform's own cryptography: libcrypto on Linux, CNG (BCrypt) on Windows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace veltora::platform {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    // Empty when the platform's hash cannot be set up.
    static std::optional<Sha256> start();
    bool update(std::span<const std::byte> bytes);
    std::optional<Digest> finish();

    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();

private:
    struct State;
    explicit Sha256(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace veltora::platform
