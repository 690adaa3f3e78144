#pragma once
// The game's own random numbers: the generator and its mapping to ranges are written here, so
// one seed gives the same castle with any compiler and standard library.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace rt {

/// A small, fast generator (PCG32, XSH RR) with the ranges the game asks for.
class Dice {
  public:
    explicit Dice(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        state_ = 0;
        next();
        state_ += seed + 0x853c49e6748fea9bULL;
        next();
    }

    /// A uniform 32-bit number.
    std::uint32_t next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }

    /// A whole number from 0 up to but not including n; 0 when n is 0 or less.
    int below(int n) {
        if (n <= 1) return 0;
        // Rejection keeps every value equally likely.
        auto bound = static_cast<std::uint32_t>(n);
        std::uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            std::uint32_t r = next();
            if (r >= threshold) return static_cast<int>(r % bound);
        }
    }

    /// A whole number from low to high, both included (the order of the two does not matter).
    int between(int low, int high) {
        if (high < low) std::swap(low, high);
        return low + below(high - low + 1);
    }

    /// A real number in [0, n).
    double real(double n = 1.0) { return n * (static_cast<double>(next() >> 5) * (1.0 / 134217728.0)); }

    /// A real number in [low, high).
    double real_between(double low, double high) { return low + real(high - low); }

    /// True one time in n.
    bool one_in(int n) { return below(n) == 0; }

    /// One of the listed values, each as likely.
    template <typename T>
    T pick(std::initializer_list<T> values) {
        return values.begin()[below(static_cast<int>(values.size()))];
    }

    /// Puts the values in a random order (Fisher-Yates).
    template <typename T>
    void shuffle(std::span<T> values) {
        for (std::size_t i = values.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(below(static_cast<int>(i)));
            std::swap(values[i - 1], values[j]);
        }
    }

  private:
    static constexpr std::uint64_t increment = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

}  // namespace rt
