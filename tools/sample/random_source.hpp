#pragma once
// The generator's only source of chance: one std::mt19937_64 with a fixed seed, and draws
// built from its raw output (not std::uniform_*_distribution, whose results differ between
// standard libraries), so the same arguments give the same archive everywhere.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>

namespace veltora::sample {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    // 0 .. bound-1 (bound > 0); the modulo bias is far below anything visible in a sample.
    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    // low .. high inclusive.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    // true with probability percent/100.
    bool percent(unsigned percent) { return below(100) < percent; }
    // Money in whole cents between two amounts in lei, as the double the legacy system stored.
    double lei(std::int64_t low_cents, std::int64_t high_cents) {
        return static_cast<double>(between(low_cents, high_cents)) / 100.0;
    }
    template <class T>
    const T& pick(std::span<const T> items) {
        return items[below(items.size())];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace veltora::sample
