#include "engine/audio/Sound.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"

#include "LogCapture.h"
#include "OggFixture.h"

#include <gtest/gtest.h>

#include <chrono>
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
        const double d = s.sample(i, channel);
        dot += e * d;
        ee += e * e;
        dd += d * d;
    }
    return dot / std::sqrt(ee * dd + 1e-12);
}

} // namespace

TEST(Sound, DecodesOggStereoAndMonoAtItsOwnRate) {
    // Stereo with a different tone in each channel; mono is copied to both.
    const auto stereo =
        audiotest::encodeOgg(2, 44100, 22050, [](long f, int c) { return sine(f, c ? 660 : 440, 44100); });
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
    EXPECT_FLOAT_EQ(part[0], m->sample(11000, 0));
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
    for (long i = 0; i < 44100 * 2; i += 331) ASSERT_EQ(backend->recorded()[i], reference->sample(i / 2, i % 2)) << i;
    tune->waitUntilReady();
    ASSERT_TRUE(tune->isReady());
    ASSERT_EQ(tune->lengthFrames(), reference->lengthFrames());
    for (long i = 0; i < frames * 2; i += 997)
        ASSERT_EQ(tune->sample(i / 2, i % 2), reference->sample(i / 2, i % 2)) << i;
}

TEST(Sound, ATuneHeldBackForItsFirstPlayHoldsNoSamplesUntilPlayedAndThenPlaysWhole) {
    const long frames = 44100 * 5;
    const auto bytes =
        audiotest::encodeOgg(2, 44100, frames, [](long f, int c) { return sine(f, c ? 330 : 220, 44100); });
    auto reference = Sound::fromOgg("tune", bytes, Sound::Decode::Now);
    auto held = Sound::fromOgg("tune", bytes, Sound::Decode::FirstPlay);
    auto other = Sound::fromOgg("tune", bytes, Sound::Decode::FirstPlay);
    // Its length is known at once, its samples are not there.
    EXPECT_EQ(held->lengthFrames(), frames);
    EXPECT_FALSE(held->isReady());
    EXPECT_EQ(held->bytesHeld(), 0u);
    EXPECT_EQ(held->readyFrames(), 0);

    // Played: the mixer starts the decode and renders exactly the tune from its first frame.
    auto* backend = new engine::NullAudioBackend(44100, true);
    engine::Mixer mixer{std::unique_ptr<engine::NullAudioBackend>(backend)};
    auto ch = mixer.play(held);
    for (int i = 0; i < 30; ++i) mixer.update(1.0 / 60);
    ASSERT_GE(backend->recorded().size(), 22050u * 2);
    for (long i = 0; i < 22050 * 2; i += 307) ASSERT_EQ(backend->recorded()[i], reference->sample(i / 2, i % 2)) << i;
    held->waitUntilReady();
    EXPECT_EQ(held->bytesHeld(), static_cast<std::size_t>(frames) * 4);
    for (long i = 0; i < frames * 2; i += 997)
        ASSERT_EQ(held->sample(i / 2, i % 2), reference->sample(i / 2, i % 2)) << i;

    // Read without a mixer (the resampler's way), or waited for, it decodes as well.
    std::vector<float> part(2 * 64);
    ASSERT_EQ(other->extract(part.data(), frames - 64, 64), 64);
    EXPECT_FLOAT_EQ(part[2 * 63 + 1], reference->sample(frames - 1, 1));
    other->waitUntilReady();
    EXPECT_EQ(other->lengthFrames(), frames);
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
    if (!log.lines.empty()) { EXPECT_EQ(log.countContaining("snd_cut"), 1); }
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
    // Sealed with a correct checksum, so the page is taken at its word.
    for (int b = 0; b < 4; ++b) bytes[last + 22 + b] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = last; i < bytes.size(); ++i) {
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int b = 0; b < 4; ++b) bytes[last + 22 + b] = static_cast<unsigned char>(crc >> (8 * b));
    audiotest::LogCapture log;
    auto s = Sound::fromOgg("snd_liar", bytes);
    s->waitUntilReady();
    const std::string said = log.lines.empty() ? "" : log.lines.front();
    EXPECT_LE(s->lengthFrames(), 44100 * 2) << said;
    EXPECT_GE(s->lengthFrames(), 44100 / 2) << said;
}

namespace {

std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Damaged files found by fuzzing the decoder, and cut or scrambled copies of a good one: each opens
// without harm, quickly, and is either what decodes before the damage or silence, with at most one
// log line that names it.
TEST(Sound, DamagedFilesDecodeSafelyAndQuickly) {
    const auto good = audiotest::encodeOgg(2, 44100, 44100, [](long f, int) { return sine(f, 440, 44100); });
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"snd_fuzzed",
                     readBytes(std::filesystem::path(BRINDLEWICKS_SOURCE_DIR) / "tests/audio/data/damaged-2066b.ogg")});
    ASSERT_EQ(cases.back().bytes.size(), 2066u);
    for (std::size_t cut :
         {std::size_t{1}, std::size_t{27}, std::size_t{58}, std::size_t{200}, good.size() / 3, good.size() - 1})
        cases.push_back({"snd_cut_" + std::to_string(cut),
                         std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(cut))});
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int variant = 0; variant < 24; ++variant) {
        auto bytes = good;
        // Few flips in the headers, many in the audio: both kinds of damage reach the decoder.
        const int flips = variant % 2 ? 3 : 200;
        const std::size_t span = variant % 2 ? std::min<std::size_t>(bytes.size(), 4000) : bytes.size();
        for (int i = 0; i < flips; ++i) bytes[next() % span] = static_cast<unsigned char>(next() >> 24);
        cases.push_back({"snd_scrambled_" + std::to_string(variant), std::move(bytes)});
    }
    {
        std::vector<unsigned char> noise(3000);
        for (auto& b : noise) b = static_cast<unsigned char>(next() >> 24);
        std::copy(good.begin(), good.begin() + 58, noise.begin()); // a real first page, then noise
        cases.push_back({"snd_noise", std::move(noise)});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audiotest::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto s = Sound::fromOgg(c.name, c.bytes, Sound::Decode::Now);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
        ASSERT_TRUE(s->isReady());
        EXPECT_LE(log.lines.size(), 1u);
        EXPECT_EQ(log.countContaining(c.name), static_cast<int>(log.lines.size()));
        EXPECT_EQ(s->isSilent(), s->lengthFrames() == 0);
        if (s->isSilent()) { EXPECT_EQ(log.lines.size(), 1u); }
        EXPECT_LE(s->lengthFrames(), 44100 * 31);
    }
    // The fuzzer's find is not a sound at all.
    EXPECT_TRUE(Sound::fromOgg("snd_fuzzed", cases[0].bytes)->isSilent());
}
