#include "export/sha256.hpp"

#include <optional>

#include <fmt/format.h>

#include "platform/sha256.hpp"

namespace veltora {

// The platform's own SHA-256 (libcrypto on Linux, CNG on Windows), fed piece by piece.
struct Sha256::State {
    std::optional<platform::Sha256> hash = platform::Sha256::start();
};

Sha256::Sha256() : state_(std::make_unique<State>()) { failed_ = !state_->hash; }

Sha256::~Sha256() = default;

bool Sha256::update(std::span<const std::byte> bytes) {
    if (!failed_ && !bytes.empty()) failed_ = !state_->hash->update(bytes);
    return !failed_;
}

bool Sha256::update(std::string_view bytes) { return update(std::as_bytes(std::span(bytes.data(), bytes.size()))); }

std::string Sha256::hex_digest() {
    if (failed_) return {};
    failed_ = true;  // finished: nothing more can be fed
    const auto digest = state_->hash->finish();
    if (!digest) return {};
    std::string hex;
    hex.reserve(2 * digest->size());
    for (const std::uint8_t byte : *digest) hex += fmt::format("{:02x}", byte);
    return hex;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.hex_digest();
}

}  // namespace veltora
