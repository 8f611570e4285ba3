#pragma once
// Reproducible pseudo-random numbers from a 32-bit seed (Lehmer / Park–Miller minimal standard).
// The level modes are drawn from it so that every player of a build meets the same special levels.
#include <cmath>
#include <cstdint>
#include <limits>

class Rndm {
public:
    explicit Rndm(uint32_t a_seed = 1) : _seed(a_seed), _currentSeed(a_seed) {}

    /// The seed last set (constructor, setSeed or reset).
    uint32_t seed() const { return _seed; }
    /// Restarts the sequence from a new seed.
    void setSeed(uint32_t a_seed) { _seed = _currentSeed = a_seed; }
    uint32_t currentSeed() const { return _currentSeed; }

    /// One step; a real number in the open interval (0, 1).
    double random();
    /// random() × (max − min) + min; with one argument the range is 0 to `a_min`.
    double randomFloat(double a_min, double a_max = std::numeric_limits<double>::quiet_NaN());
    bool boolean(double a_chance = 0.5) { return random() < a_chance; }
    int sign(double a_chance = 0.5) { return random() < a_chance ? 1 : -1; }
    int bit(double a_chance = 0.5) { return random() < a_chance ? 1 : 0; }
    /// floor(randomFloat(min, max)): min inclusive, max exclusive; one argument: 0 to `a_min`.
    int32_t integer(double a_min, double a_max = std::numeric_limits<double>::quiet_NaN());
    /// Keeps the current state as the seed; the sequence carries on where it was.
    void reset() { _seed = _currentSeed; }

    /// The shared generator behind the static operations, made with seed 1 on first use.
    static Rndm& instance();
    /// Forgets the shared generator (tests start clean).
    static void resetInstance();

    /// The same operations on the shared generator.
    struct Shared {
        static uint32_t seed() { return instance().seed(); }
        static void setSeed(uint32_t a_seed) { instance().setSeed(a_seed); }
        static uint32_t currentSeed() { return instance().currentSeed(); }
        static double random() { return instance().random(); }
        static double randomFloat(double a_min, double a_max = std::numeric_limits<double>::quiet_NaN()) {
            return instance().randomFloat(a_min, a_max);
        }
        static bool boolean(double a_chance = 0.5) { return instance().boolean(a_chance); }
        static int sign(double a_chance = 0.5) { return instance().sign(a_chance); }
        static int bit(double a_chance = 0.5) { return instance().bit(a_chance); }
        static int32_t integer(double a_min, double a_max = std::numeric_limits<double>::quiet_NaN()) {
            return instance().integer(a_min, a_max);
        }
        static void reset() { instance().reset(); }
    };

private:
    uint32_t _seed;
    uint32_t _currentSeed;
};
