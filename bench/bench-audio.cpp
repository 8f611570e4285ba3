// Cost of mixing: 28 channels of decoded sound (the most the game's effect group lets play at once)
// rendered in device-sized blocks at 44.1 kHz, quiet (the limiter idle) and loud (the limiter at work
// on every block); where a started sound's first sample lands; and the cost of decoding a tune.
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

std::shared_ptr<engine::Sound> tone(double hz, int rate, double seconds, float amplitude = 0.05f) {
    const auto frames = static_cast<long>(rate * seconds);
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (long i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        data[i * 2] = v;
        data[i * 2 + 1] = -v;
    }
    return engine::Sound::fromFrames("tone", std::move(data), rate);
}

// Seconds of CPU per second of audio, as a percentage of one core: the median of several runs.
double mixerCpuPercent(int channels, int sourceRate, float amplitude = 0.05f) {
    const int rate = 44100;
    const int block = 1024;
    engine::Mixer mixer(std::make_unique<engine::NullAudioBackend>(rate));
    std::vector<std::shared_ptr<engine::Sound>> sounds;
    std::vector<std::shared_ptr<engine::SoundChannel>> playing;
    for (int i = 0; i < channels; ++i) {
        sounds.push_back(tone(220.0 + 30 * i, sourceRate, 30.0, amplitude));
        playing.push_back(mixer.play(sounds.back(), 10.0 * i, 0.5 + 0.01 * i, (i % 3) - 1));
    }
    std::vector<float> out(block * 2);
    const int blocksPerRun = rate * 5 / block; // five seconds of audio
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        const auto t0 = Clock::now();
        for (int b = 0; b < blocksPerRun; ++b) {
            if (b % 2 == 0) playing[b % channels]->setVolume(0.4 + 0.001 * (b % 100)); // levels move, as in fades
            mixer.render(out.data(), block, false);
        }
        const double cpu = std::chrono::duration<double>(Clock::now() - t0).count();
        const double audio = static_cast<double>(blocksPerRun) * block / rate;
        runs.push_back(100.0 * cpu / audio);
        if (out[0] > 2.0f) std::puts("impossible"); // keeps the work observable
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Frames into the first block rendered after a start call at which the sound's first sample lies:
// 0 means a sound is heard at the next block the device asks for, so its latency is at most one block.
int startOffsetFrames() {
    const int block = 1024;
    engine::Mixer mixer(std::make_unique<engine::NullAudioBackend>(44100));
    std::vector<float> out(block * 2);
    auto bed = tone(330, 44100, 10.0, 0.02f);
    mixer.play(bed);
    for (int b = 0; b < 10; ++b) mixer.render(out.data(), block, false);
    // Over the quiet bed, the first frame louder than the bed is the new sound's first sample.
    auto click = engine::Sound::fromFrames("click", std::vector<float>(4410 * 2, 0.5f), 44100);
    mixer.play(click);
    std::vector<float> withOut(block * 2);
    mixer.render(withOut.data(), block, false);
    for (int i = 0; i < block; ++i)
        if (withOut[2 * i] > 0.4f) return i;
    return -1;
}

// The music: how long loading it holds up the caller (decoding goes on in the background), and how
// long the whole decode takes.
void musicFigures() {
    const std::string path = std::string(BRINDLEWICKS_PACKAGE_DIR) + "/art/music.ogg";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("# no %s: music figures skipped\n", path.c_str());
        return;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto t0 = Clock::now();
    auto tune = engine::Sound::fromOgg("music", bytes);
    const auto t1 = Clock::now();
    tune->waitUntilReady();
    const auto t2 = Clock::now();
    const auto t3 = Clock::now();
    auto now = engine::Sound::fromOgg("music", bytes, engine::Sound::Decode::Now);
    const auto t4 = Clock::now();
    std::printf("music_seconds=%.2f\n", tune->lengthMs() / 1000.0);
    std::printf("music_load_blocks_ms=%.3f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::printf("music_background_decode_ms=%.1f\n", std::chrono::duration<double, std::milli>(t2 - t0).count());
    std::printf("music_decode_ms=%.1f\n", std::chrono::duration<double, std::milli>(t4 - t3).count());
    if (now->lengthFrames() != tune->lengthFrames()) std::printf("# background and direct decodes differ\n");
}

} // namespace

int main() {
    std::printf("mixer_cpu_percent_28ch=%.4f\n", mixerCpuPercent(28, 44100));
    std::printf("mixer_cpu_percent_28ch_resampled=%.4f\n", mixerCpuPercent(28, 22050));
    std::printf("mixer_cpu_percent_28ch_limiting=%.4f\n", mixerCpuPercent(28, 44100, 0.5f));
    std::printf("start_first_sample_offset_frames=%d\n", startOffsetFrames());
    std::printf("device_block_frames=1024\n");
    musicFigures();
    return 0;
}
