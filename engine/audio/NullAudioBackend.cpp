/*
 * Renders the mixer on the caller's clock: advance turns elapsed seconds into whole frames and
 * pulls them in chunks through the scratch buffer that open sized, so it does nothing before open
 * or after close.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int CHUNK_FRAMES = 1024;
}

NullAudioBackend::NullAudioBackend(int sampleRate, bool record) : _rate(sampleRate), _record(record) {}

int NullAudioBackend::open(Mixer&) {
    _open = true;
    _scratch.assign(CHUNK_FRAMES * 2, 0.0f);
    return _rate;
}

void NullAudioBackend::close() { _open = false; }

void NullAudioBackend::advance(Mixer& mixer, double seconds) {
    // The negated comparison turns away NaN as well as zero and negative times.
    if (!_open || !(seconds > 0.0)) return;
    // Whole frames only; the fraction carries into the next frame so time never drifts.
    const double exact = seconds * _rate + _carry;
    // At 44100 frames a second, 0.0001 s gives 4.41: 4 frames now, 0.41 carried.
    const double whole = std::floor(exact);
    _carry = exact - whole;
    auto left = static_cast<std::int64_t>(whole);
    while (left > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(left, CHUNK_FRAMES));
        mixer.render(_scratch.data(), n, true);
        if (_record) _recorded.insert(_recorded.end(), _scratch.begin(), _scratch.begin() + n * 2);
        left -= n;
        _frames += n;
    }
}

} // namespace engine
