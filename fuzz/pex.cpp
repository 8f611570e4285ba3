// Particle emitter files (.pex), then a few seconds of the emitter they configure.
#include "FuzzSupport.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    engine::particles::ParticleConfig config;
    if (!engine::particles::ParticleConfig::parse(std::string(fuzz::bytes(data, size)), config)) return 0;
    // At most a few thousand particles are run: the file may ask for up to the reader's limit.
    if (config.maxParticles > 2000) config.maxParticles = 2000;
    engine::particles::ParticleEmitter emitter(config);
    float seed = 0.37f;
    emitter.setRandomSource([&seed] { return seed = seed * 3.7f - static_cast<int>(seed * 3.7f); });
    emitter.start(1.0);
    for (int i = 0; i < 20; ++i) emitter.advanceTime(0.1);
    return 0;
}
