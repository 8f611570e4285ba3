/*
 * Steps a seed by multiplication modulo 2147483647 and builds the ranged draws on that one step,
 * so an extra call shifts the values later callers get.
 */
#include "Rndm.h"

#include <memory>

namespace {
std::unique_ptr<Rndm> s_instance;
}

double Rndm::random() {
    // The product needs up to 47 bits, so it is formed in 64 bits before the reduction.
    _currentSeed = static_cast<uint32_t>((static_cast<uint64_t>(_currentSeed) * 16807u) % 2147483647u);
    return static_cast<double>(_currentSeed) / 2147483647.0 + 0.000000000233;
}

double Rndm::randomFloat(double a_min, double a_max) {
    // NaN marks a missing second argument: randomFloat(5) becomes the range 0 to 5.
    if (std::isnan(a_max)) {
        a_max = a_min;
        a_min = 0;
    }
    return random() * (a_max - a_min) + a_min;
}

int32_t Rndm::integer(double a_min, double a_max) {
    return static_cast<int32_t>(std::floor(randomFloat(a_min, a_max)));
}

Rndm& Rndm::instance() {
    if (!s_instance) s_instance = std::make_unique<Rndm>(1);
    return *s_instance;
}

void Rndm::resetInstance() { s_instance.reset(); }
