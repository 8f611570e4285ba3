// A small, portable random source for the cooker. Every job draws from its own generator seeded from
// the job's name, so the package comes out the same whatever order (or thread) the jobs run in. The
// standard distributions are avoided on purpose: their output is not the same across libraries.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace artgen {

// 64-bit FNV-1a of a text: the seed of a named job.
constexpr uint64_t hashName(std::string_view a_name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : a_name) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// xoshiro256** seeded through splitmix64.
class Random {
public:
    explicit Random(uint64_t a_seed = 1) { seed(a_seed); }
    explicit Random(std::string_view a_name) { seed(hashName(a_name)); }

    void seed(uint64_t a_seed) {
        uint64_t x = a_seed;
        for (auto& s : _s) {
            x += 0x9e3779b97f4a7c15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            s = z ^ (z >> 31);
        }
    }

    uint64_t next() {
        const uint64_t result = rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = rotl(_s[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in [a_lo, a_hi).
    double range(double a_lo, double a_hi) { return a_lo + (a_hi - a_lo) * uniform(); }
    // Uniform integer in [a_lo, a_hi] (both included).
    int between(int a_lo, int a_hi) {
        if (a_hi <= a_lo) return a_lo;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(a_hi) - a_lo) + 1;
        return static_cast<int>(a_lo + static_cast<int64_t>(next() % span));
    }
    bool chance(double a_probability) { return uniform() < a_probability; }
    // Roughly normal (sum of four uniforms), mean 0, standard deviation about a_sigma.
    double gauss(double a_sigma = 1.0) {
        double s = uniform() + uniform() + uniform() + uniform() - 2.0;
        return s * a_sigma * 1.7320508075688772;
    }
    template <class T> const T& pick(const std::vector<T>& a_items) {
        return a_items[static_cast<size_t>(next() % a_items.size())];
    }
    template <class T> void shuffle(std::vector<T>& a_items) {
        for (size_t i = a_items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(next() % i);
            std::swap(a_items[i - 1], a_items[j]);
        }
    }
    // A generator for a sub-task, independent of how much this one has been used.
    Random fork(std::string_view a_name) const { return Random(hashName(a_name) ^ _s[0]); }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t _s[4];
};

} // namespace artgen
