#pragma once
// Where the mixer's output goes: a sound device that pulls frames on its own thread, or a backend
// that the frame loop drives with the game's (possibly virtual) time.

namespace engine {

class Mixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Opens the output for `mixer` and returns its rate in frames per second; 0 when there is no
    /// output at all (the mixer then gives no channels).
    virtual int open(Mixer& mixer) = 0;
    /// Stops pulling frames; after this the backend never calls the mixer again.
    virtual void close() = 0;
    /// Called by Mixer::update on the frame thread with the frame's elapsed seconds.
    virtual void advance(Mixer& mixer, double seconds) {
        (void)mixer;
        (void)seconds;
    }
    /// A short name for the debug log ("sdl:pulseaudio", "null").
    virtual const char* name() const = 0;
};

} // namespace engine
