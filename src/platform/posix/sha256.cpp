#include "platform/sha256.hpp"

// libcrypto's own SHA-256 functions rather than EVP: linked statically into the console they bring
// the digest alone, where EVP brings the provider machinery and every algorithm's tables, whose
// relocations the console would pay for at every start. Deprecated in OpenSSL 3, still provided.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace veltora::platform {

struct Sha256::State {
    SHA256_CTX context;
};

Sha256::Sha256(std::unique_ptr<State> state) : state_(std::move(state)) {}
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

std::optional<Sha256> Sha256::start() {
    auto state = std::make_unique<State>();
    if (SHA256_Init(&state->context) != 1) return std::nullopt;
    return Sha256(std::move(state));
}

bool Sha256::update(std::span<const std::byte> bytes) {
    return SHA256_Update(&state_->context, bytes.data(), bytes.size()) == 1;
}

std::optional<Sha256::Digest> Sha256::finish() {
    Digest digest{};
    if (SHA256_Final(digest.data(), &state_->context) != 1) return std::nullopt;
    return digest;
}

}  // namespace veltora::platform
