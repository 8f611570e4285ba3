// Every sound effect and tune of the game, synthesized, mastered and written as Ogg Vorbis.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/Synth.h"
#include "common/CookContext.h"

namespace artgen {

struct SoundSpec {
    std::string id;   // the sound's id; its file is sounds/<id>.ogg (the music: art/music.ogg)
    std::string path; // package path
    int playVolume;   // the volume the game plays it at: the master leaves room for it
    bool music;
    std::function<audio::Buffer(Random&)> make;
    bool loops = false; // a sound the game loops: its end joins its start instead of dying away
};

// Loudness targets (active RMS at the volume the game plays the sound at) and the peak ceiling.
inline constexpr double SFX_LOUDNESS_DB = -16.0;
inline constexpr double MUSIC_LOUDNESS_DB = -20.0;
// Peak ceiling before encoding, at playback gain: the codec can overshoot by about 1 dB.
inline constexpr double PEAK_CEILING = 0.8;

// Highest sample of the decoded file at playback volume: never clipping, with a little headroom.
inline constexpr double DECODED_PEAK_LIMIT = 0.95;

const std::vector<SoundSpec>& soundSpecs();
// The peak of an Ogg Vorbis file once decoded (−1 when it does not decode).
double decodedPeak(const std::vector<unsigned char>& a_ogg);
void cookSounds(const CookContext& ctx);

} // namespace artgen
