#pragma once
// Inside the mixer: the state of one playing pass, shared between the frame thread (which makes,
// re-levels, stops and reaps it) and the thread that renders it (the device's, or the frame thread
// for the null backend). The renderer owns the cursor fields; the rest are atomics.
#include "engine/audio/Sound.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Mixer;

namespace audio_detail {

struct Voice {
    std::shared_ptr<Sound> sound;
    bool generated = false;
    std::uint64_t serial = 0;
    int outputRate = 0;

    // Renderer's cursor.
    std::int64_t frame = 0; // next source frame (decoded) or consumed frames (generated)
    double frac = 0.0;
    double step = 1.0; // source frames per output frame
    // Passes still to play after the current one (−1: for ever) and where each of them starts. The
    // renderer joins them in the same block (decoded sounds); for generated sounds the frame thread
    // asks the handler for the next pass as soon as the last one has given its short block.
    int passesLeft = 0;
    std::int64_t loopFrame = 0;
    float appliedLeft = 0.0f;
    float appliedRight = 0.0f;
    bool primed = false;

    // Shared.
    std::atomic<float> gainLeft{0.0f};
    std::atomic<float> gainRight{0.0f};
    std::atomic<std::int64_t> position{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> stopping{false};     // stopped by the game: fade out over a few ms, then end
    std::atomic<std::int64_t> passEnds{0}; // passes that ended and were followed by the next one

    // Generated sounds: a single-producer (frame thread) single-consumer (renderer) ring of frames.
    std::vector<float> ring;
    std::int64_t ringFrames = 0;
    std::atomic<std::int64_t> written{0};
    std::atomic<std::int64_t> read{0};
    std::atomic<bool> finalQueued{false};
    std::vector<float> pending;               // produced but not yet in the ring (frame thread)
    bool finalSeen = false;                   // the handler gave a short block of the last pass (frame thread)
    std::int64_t fed = 0;                     // frames the handler produced in all passes (frame thread)
    std::int64_t passFed = 0;                 // of which in the current pass (frame thread)
    std::vector<std::int64_t> passBoundaries; // ring positions where a pass ended (frame thread)
    std::int64_t passEndsDelivered = 0;

    // Frame thread only.
    Mixer* mixer = nullptr;
    std::function<void()> onEnd;
    std::function<void()> onPassEnd;
    bool delivered = false;
    bool stopped = false;
};

} // namespace audio_detail
} // namespace engine
