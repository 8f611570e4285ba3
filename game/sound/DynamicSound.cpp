/*
 * Pulls blocks of samples through a resampler on demand. The handler installed at creation
 * forwards each request to the block routine, which reads source frames from the current position,
 * interpolates between neighbours and appends the result. Position and rate persist between
 * requests, so consecutive blocks join up until the source runs short and the position returns to
 * 0.
 */
#include "sound/DynamicSound.h"

#include <cmath>

#include "engine/audio/Sound.h"

DynamicSound::DynamicSound(std::shared_ptr<engine::Sound> a_sourceSound, std::shared_ptr<engine::Sound> a_outputSound)
    : _source(std::move(a_sourceSound)), _output(std::move(a_outputSound)) {}

std::shared_ptr<DynamicSound> DynamicSound::create(std::shared_ptr<engine::Sound> a_sourceSound,
                                                   std::shared_ptr<engine::Sound> a_outputSound) {
    std::shared_ptr<DynamicSound> d(new DynamicSound(std::move(a_sourceSound), std::move(a_outputSound)));
    if (d->_output) {
        // The output keeps this handler and the resampler keeps the output, so a strong pointer
        // here would form a cycle that frees neither.
        std::weak_ptr<DynamicSound> weak = d;
        d->_output->setSampleDataHandler([weak](engine::SampleDataRequest& request) {
            // A resampler that is gone leaves the block empty, which ends the pass.
            if (auto self = weak.lock()) self->onSampleData(request.data);
        });
    }
    return d;
}

std::shared_ptr<DynamicSound> DynamicSound::forSound(std::shared_ptr<engine::Sound> a_sourceSound,
                                                     const std::string& a_name) {
    // The output is made at the source's rate, so the mixer plays it at the right pitch on any device.
    const int rate = a_sourceSound ? a_sourceSound->sampleRate() : 44100;
    return create(std::move(a_sourceSound), engine::Sound::generated(a_name, {}, rate));
}

void DynamicSound::onSampleData(std::vector<float>& a_out) {
    const double s = BLOCK_SIZE * _rate;
    const int64_t p0 = static_cast<int64_t>(_position);
    const double f = _position - static_cast<double>(p0);
    // The four extra frames cover the fractional start and the right-hand neighbour of the last
    // output frame: at rate 1.5 a block spans 4608 frames and 4612 are requested.
    const int64_t n = static_cast<int64_t>(std::ceil(s)) + 4;
    if (_buffer.size() < size_t(n) * 2) _buffer.resize(size_t(n) * 2);
    const int64_t got = _source ? _source->extract(_buffer.data(), p0, n) : 0;

    int64_t frames = BLOCK_SIZE;
    // A short read means the source is ending; 1000 frames left at rate 2 give 500 output frames.
    if (got != n) frames = _rate == 0 ? 0 : static_cast<int64_t>(static_cast<double>(got) / _rate);
    if (frames > BLOCK_SIZE) frames = BLOCK_SIZE;

    const size_t limit = size_t(got) * 2; // floats actually extracted
    const float* buf = _buffer.data();
    float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
    int64_t lastRead = -1;
    double t = f;
    double a = f;
    const size_t base = a_out.size();
    a_out.resize(base + size_t(frames) * 2);
    float* out = a_out.data() + base;
    for (int64_t i = 0; i < frames; ++i) {
        const int64_t whole = static_cast<int64_t>(t);
        if (whole != lastRead) {
            const size_t at = size_t(whole) * 2;
            // Values past the extracted frames keep their previous values.
            if (at < limit) l0 = buf[at];
            if (at + 1 < limit) r0 = buf[at + 1];
            if (at + 2 < limit) l1 = buf[at + 2];
            if (at + 3 < limit) r1 = buf[at + 3];
            lastRead = whole;
        }
        const float af = static_cast<float>(a);
        out[2 * i] = l0 + af * (l1 - l0);
        out[2 * i + 1] = r0 + af * (r1 - r0);
        t += _rate;
        a += _rate;
        if (a >= 1) a -= std::floor(a);
    }
    if (frames < BLOCK_SIZE) {
        _position = 0;
        return;
    }
    // The fraction stays in the position: at rate 0.3 a block advances it from 0 to 921.6, and the
    // next starts at frame 921 with weight 0.6.
    _position += s;
}
