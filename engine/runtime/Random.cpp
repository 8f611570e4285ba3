/*
 * Draws the game's random numbers from one shared generator, so the results after seeding depend
 * on the order of all draws.
 */
#include "engine/runtime/Random.h"

#include <chrono>
#include <cstdlib>

namespace engine {

std::mt19937_64& randomEngine() {
    static std::mt19937_64 engine{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                  std::random_device{}()};
    return engine;
}

void seedRandom(uint64_t seed) {
    randomEngine().seed(seed);
    std::srand(static_cast<unsigned>(seed));
}

double randomUnit() { return std::uniform_real_distribution<double>(0.0, 1.0)(randomEngine()); }

int randomInt(int n) {
    if (n <= 0) { return 0; }
    // Both bounds are inclusive, hence n - 1: n = 6 gives 0 to 5.
    return std::uniform_int_distribution<int>(0, n - 1)(randomEngine());
}

} // namespace engine
