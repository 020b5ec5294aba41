#include "export/sha256.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

namespace veltora {

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    failed_ = state_->context == nullptr || EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() = default;

bool Sha256::update(std::span<const std::byte> bytes) {
    if (!failed_ && !bytes.empty()) failed_ = EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) != 1;
    return !failed_;
}

bool Sha256::update(std::string_view bytes) { return update(std::as_bytes(std::span(bytes.data(), bytes.size()))); }

std::string Sha256::hex_digest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (failed_ || EVP_DigestFinal_ex(state_->context, digest, &size) != 1) {
        failed_ = true;
        return {};
    }
    failed_ = true;  // finished: nothing more can be fed
    std::string hex;
    hex.reserve(2 * size);
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.hex_digest();
}

}  // namespace veltora
