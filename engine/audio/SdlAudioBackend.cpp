/*
 * Connects the mixer to an SDL device that asks for samples on its own thread. open tries the
 * default device, then the dummy driver, and returns the rate obtained or 0 for no output. The
 * mixer pointer is shared with the callback, so it is set before the device starts and cleared
 * after the device is closed.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

SdlAudioBackend::SdlAudioBackend(int preferredRate, int framesPerCallback)
    : _preferredRate(preferredRate), _framesPerCallback(framesPerCallback) {}

SdlAudioBackend::~SdlAudioBackend() { close(); }

void SdlAudioBackend::callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    // The length is in bytes and a stereo float frame takes 8: 8192 bytes are 1024 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    if (self->_mixer) {
        self->_mixer->render(reinterpret_cast<float*>(stream), frames, false);
    } else {
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
    }
}

int SdlAudioBackend::open(Mixer& mixer) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(std::string("Audio: SDL audio cannot start (") + SDL_GetError() + ")");
        } else {
            _ownsSubsystem = true;
        }
    }
    _mixer = &mixer;

    SDL_AudioSpec want{};
    want.freq = _preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(_framesPerCallback);
    want.callback = &SdlAudioBackend::callback;
    want.userdata = this;
    SDL_AudioSpec have{};

    // Frequency is the one property SDL may change; it converts format and channels itself, so the
    // callback can rely on float stereo.
    auto tryOpen = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE); };
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) _device = tryOpen();
    if (_device == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        log(std::string("Audio: no sound device (") + SDL_GetError() + "); using the dummy driver");
        if (!driver || SDL_strcmp(driver, "dummy") != 0) {
            SDL_AudioQuit();
            if (SDL_AudioInit("dummy") == 0) _device = tryOpen();
        }
        _dummy = _device != 0;
    }
    if (_device == 0) {
        log(std::string("Audio: no output at all (") + SDL_GetError() + ")");
        _mixer = nullptr;
        return 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _name = std::string("sdl:") + (driver ? driver : "?");
    // The dummy driver may also have been the first one in use, without any fallback here.
    _dummy = _dummy || (driver && SDL_strcmp(driver, "dummy") == 0);
    // SDL opens devices paused; callbacks begin here, once the state they read is in place.
    SDL_PauseAudioDevice(_device, 0);
    return have.freq;
}

void SdlAudioBackend::close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for a callback in progress
        _device = 0;
    }
    _mixer = nullptr;
    if (_ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSubsystem = false;
    }
}

} // namespace engine
