#pragma once
// The sound device through SDL: float stereo at the device's preferred rate, pulled by SDL's audio
// thread. When the real device cannot be opened, SDL's dummy driver is opened instead (sounds then
// run in real time and are heard nowhere); when even that fails there is no output.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <string>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    /// `framesPerCallback`: the device's block; smaller is quicker to respond, larger cheaper.
    explicit SdlAudioBackend(int preferredRate = 44100, int framesPerCallback = 1024);
    ~SdlAudioBackend() override;

    int open(Mixer& mixer) override;
    void close() override;
    const char* name() const override { return _name.c_str(); }

    /// True when the dummy driver stands in for a missing device.
    bool isDummy() const { return _dummy; }

private:
    static void callback(void* user, std::uint8_t* stream, int length);

    int _preferredRate;
    int _framesPerCallback;
    std::uint32_t _device = 0;
    bool _ownsSubsystem = false;
    bool _dummy = false;
    Mixer* _mixer = nullptr;
    std::string _name = "sdl";
};

} // namespace engine
