#pragma once
// The game's ordinary random source (not the seeded level generator, which has its own rules). It is
// seeded from the clock at start, or with a fixed seed so that a bot run can be repeated exactly.
#include <cstdint>
#include <random>

namespace engine {

/// The shared engine; use it on the frame thread only.
std::mt19937_64& randomEngine();

/// Seeds the shared engine (and the C library's rand, for code that uses that).
void seedRandom(uint64_t seed);

/// A real number in [0, 1).
double randomUnit();

/// A whole number in [0, n) (0 when n <= 0).
int randomInt(int n);

} // namespace engine
