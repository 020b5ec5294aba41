// SHA-256 from CNG: the same digests as libcrypto's, with nothing to ship.
#include "platform/sha256.hpp"

#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <algorithm>

namespace veltora::platform {
namespace {

// An NTSTATUS is negative for warnings and errors, so success and informational codes both pass.
bool succeeded(NTSTATUS status) { return status >= 0; }

// Opened once for the process; CNG's algorithm handles may be shared between threads.
BCRYPT_ALG_HANDLE sha256_algorithm() {
    static const BCRYPT_ALG_HANDLE algorithm = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        // A failed open is kept as null for the rest of the process, so each later start() returns
        // empty without trying again.
        if (!succeeded(::BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            return BCRYPT_ALG_HANDLE{};
        return handle;
    }();
    return algorithm;
}

}  // namespace

// Defined here so that the header needs no CNG types.
struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State() {
        if (hash != nullptr) ::BCryptDestroyHash(hash);
    }
};

Sha256::Sha256(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr can
// delete a State only where it is complete. A moved-from object holds no state and must not be
// updated or finished.
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

std::optional<Sha256> Sha256::start() {
    BCRYPT_ALG_HANDLE algorithm = sha256_algorithm();
    if (algorithm == nullptr) return std::nullopt;
    auto state = std::make_unique<State>();
    // With no buffer given, CNG allocates the hash object itself. State already exists, so every
    // way out frees the hash.
    if (!succeeded(::BCryptCreateHash(algorithm, &state->hash, nullptr, 0, nullptr, 0, 0))) return std::nullopt;
    return Sha256(std::move(state));
}

bool Sha256::update(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        // CNG counts in a 32-bit ULONG, so 2.5 GiB is hashed as 1, 1 and 0.5 GiB; the digest does
        // not depend on the split.
        const auto chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        auto* data = reinterpret_cast<PUCHAR>(const_cast<std::byte*>(bytes.data()));
        if (!succeeded(::BCryptHashData(state_->hash, data, chunk, 0))) return false;
        bytes = bytes.subspan(chunk);
    }
    return true;
}

// Ends the hash: the handle was not created as reusable, so no update may follow.
std::optional<Sha256::Digest> Sha256::finish() {
    Digest digest{};
    if (!succeeded(::BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return std::nullopt;
    return digest;
}

}  // namespace veltora::platform
