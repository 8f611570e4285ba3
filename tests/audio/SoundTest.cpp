#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Sound.h"

#include "LogCapture.h"
#include "OggFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

using engine::Sound;

namespace {

float sine(long frame, double hz, int rate) {
    return 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * frame / rate));
}

// Correlation of a decoded channel with the expected sine: near 1 when the content is right
// (lossy coding keeps a pure tone almost intact).
double correlation(const Sound& s, int channel, double hz) {
    double dot = 0, ee = 0, dd = 0;
    for (long i = 0; i < s.lengthFrames(); ++i) {
        const double e = sine(i, hz, s.sampleRate());
        const double d = s.samples()[i * 2 + channel];
        dot += e * d;
        ee += e * e;
        dd += d * d;
    }
    return dot / std::sqrt(ee * dd + 1e-12);
}

} // namespace

TEST(Sound, DecodesOggStereoAndMonoAtItsOwnRate) {
    // Stereo with a different tone in each channel; mono is copied to both.
    const auto stereo = audiotest::encodeOgg(2, 44100, 22050, [](long f, int c) { return sine(f, c ? 660 : 440, 44100); });
    auto s = Sound::fromOgg("snd_test", stereo);
    ASSERT_TRUE(s->isReady());
    EXPECT_FALSE(s->isSilent());
    EXPECT_EQ(s->sampleRate(), 44100);
    EXPECT_EQ(s->lengthFrames(), 22050);
    EXPECT_NEAR(s->lengthMs(), 500.0, 1e-9);
    EXPECT_GT(correlation(*s, 0, 440), 0.95);
    EXPECT_GT(correlation(*s, 1, 660), 0.95);
    EXPECT_LT(std::abs(correlation(*s, 0, 660)), 0.2);

    const auto mono = audiotest::encodeOgg(1, 22050, 11025, [](long f, int) { return sine(f, 300, 22050); });
    auto m = Sound::fromOgg("snd_mono", mono);
    EXPECT_EQ(m->sampleRate(), 22050);
    EXPECT_EQ(m->lengthFrames(), 11025);
    EXPECT_GT(correlation(*m, 0, 300), 0.95);
    EXPECT_GT(correlation(*m, 1, 300), 0.95);

    std::vector<float> part(2 * 100);
    EXPECT_EQ(m->extract(part.data(), 11000, 100), 25); // the end of the sound cuts the copy short
    EXPECT_FLOAT_EQ(part[0], m->samples()[11000 * 2]);
}

TEST(Sound, LongTunesDecodeInTheBackgroundWithTheirLengthKnownAtOnce) {
    const long frames = 44100 * 6;
    const auto bytes = audiotest::encodeOgg(2, 44100, frames, [](long f, int) { return sine(f, 220, 44100); });
    auto reference = Sound::fromOgg("music", bytes, Sound::Decode::Now);
    auto tune = Sound::fromOgg("music", bytes); // longer than the background threshold
    EXPECT_EQ(tune->lengthFrames(), frames);
    // Played at once on the game's clock: the null output waits for the decoder where it must, so
    // what it renders is exactly the tune, whatever the decoder's pace.
    auto* backend = new engine::NullAudioBackend(44100, true);
    engine::Mixer mixer{std::unique_ptr<engine::NullAudioBackend>(backend)};
    auto ch = mixer.play(tune);
    for (int i = 0; i < 60; ++i) mixer.update(1.0 / 60);
    EXPECT_NEAR(ch->position(), 1000.0, 0.05);
    ASSERT_GE(backend->recorded().size(), 44100u * 2);
    for (long i = 0; i < 44100 * 2; i += 331) ASSERT_EQ(backend->recorded()[i], reference->samples()[i]) << i;
    tune->waitUntilReady();
    ASSERT_TRUE(tune->isReady());
    ASSERT_EQ(tune->lengthFrames(), reference->lengthFrames());
    for (long i = 0; i < frames * 2; i += 997) ASSERT_EQ(tune->samples()[i], reference->samples()[i]) << i;
}

TEST(Sound, UndecodableDataLogsOneLineNamingItAndPlaysAsSilence) {
    const auto good = audiotest::encodeOgg(2, 44100, 44100, [](long f, int) { return sine(f, 440, 44100); });
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "brindlewicks_no_such_sound.ogg";
    std::filesystem::remove(missing);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"snd_empty", {}},
        {"snd_garbage", std::vector<unsigned char>(5000, 0x5A)},
        {"snd_wav_not_ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"snd_header_only", std::vector<unsigned char>(good.begin(), good.begin() + 60)},
    };
    engine::Mixer mixer(std::make_unique<engine::NullAudioBackend>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audiotest::LogCapture log;
        auto s = Sound::fromOgg(c.name, c.bytes);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.countContaining(c.name), 1);
        EXPECT_TRUE(s->isSilent());
        EXPECT_EQ(s->lengthFrames(), 0);
        // Playing it is harmless: the pass simply ends at the next update.
        bool ended = false;
        auto ch = mixer.play(s);
        ASSERT_NE(ch, nullptr);
        ch->setOnEnd([&] { ended = true; });
        mixer.update(1.0 / 60);
        EXPECT_TRUE(ended);
    }
    audiotest::LogCapture log;
    auto s = Sound::loadOgg(missing.string());
    EXPECT_EQ(s->name(), "brindlewicks_no_such_sound");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countContaining("brindlewicks_no_such_sound"), 1);
    EXPECT_TRUE(s->isSilent());
}

TEST(Sound, TruncatedFileKeepsWhatDecodes) {
    const auto good = audiotest::encodeOgg(2, 44100, 44100, [](long f, int) { return sine(f, 440, 44100); });
    const std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    audiotest::LogCapture log;
    auto s = Sound::fromOgg("snd_cut", cut);
    ASSERT_TRUE(s->isReady());
    EXPECT_LE(s->lengthFrames(), 44100);
    EXPECT_LE(log.lines.size(), 1u); // a damaged tail is worth a line, not a flood
    if (!log.lines.empty()) {
        EXPECT_EQ(log.countContaining("snd_cut"), 1);
    }
}

TEST(Sound, PackagedSoundsDecode) {
    const std::filesystem::path art = std::filesystem::path(BRINDLEWICKS_PACKAGE_DIR) / "art";
    int checked = 0;
    if (std::filesystem::exists(art)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
            if (entry.path().extension() != ".ogg") continue;
            audiotest::LogCapture log;
            auto s = Sound::loadOgg(entry.path().string(), Sound::Decode::Now);
            EXPECT_TRUE(log.lines.empty()) << entry.path();
            EXPECT_GT(s->lengthFrames(), 0) << entry.path();
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no cooked sounds in " << art;
}

TEST(Sound, AnAbsurdLengthInTheFileDoesNotExhaustMemory) {
    auto bytes = audiotest::encodeOgg(2, 44100, 44100, [](long f, int) { return sine(f, 440, 44100); });
    // The last page's granule position says how long the stream is: claim about 3 years.
    std::size_t last = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') last = i;
    const std::uint64_t huge = 44100ull * 3600 * 24 * 365 * 3;
    for (int b = 0; b < 8; ++b) bytes[last + 6 + b] = static_cast<unsigned char>(huge >> (8 * b));
    audiotest::LogCapture log;
    auto s = Sound::fromOgg("snd_liar", bytes);
    s->waitUntilReady();
    EXPECT_LE(s->lengthFrames(), 44100 * 2) << log.lines.size();
    EXPECT_GE(s->lengthFrames(), 44100 / 2);
}
