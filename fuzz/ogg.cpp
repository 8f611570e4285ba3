// Ogg Vorbis sounds (the music and every sound effect), decoded whole as the game decodes them.
#include "FuzzSupport.h"
#include "engine/audio/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    auto sound =
        engine::Sound::fromOgg("fuzz", std::vector<unsigned char>(data, data + size), engine::Sound::Decode::Now);
    if (!sound) __builtin_trap(); // a damaged file plays silent; it never leaves the game without a sound
    return 0;
}
