#include <gtest/gtest.h>

#include "engine/audio/Sound.h"
#include "sound/DynamicSound.h"

namespace {
// One step of a stored sample: values that are whole steps are kept exactly.
constexpr float U = 1.0f / 32768.0f;

// A source whose left sample of frame i is i steps and whose right sample is −2i steps, so every
// interpolated value tells where it was read.
std::shared_ptr<engine::Sound> ramp(int frames) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(float(i) * U);
        s.push_back(float(-2 * i) * U);
    }
    return engine::Sound::fromFrames("ramp", s, 44100);
}
} // namespace

TEST(DynamicSound, RateOneCopiesTheSourceFrameForFrame) {
    auto d = DynamicSound::forSound(ramp(10000), "shifted");
    std::vector<float> out;
    d->onSampleData(out);
    ASSERT_EQ(out.size(), 2u * DynamicSound::BLOCK_SIZE);
    for (int i = 0; i < DynamicSound::BLOCK_SIZE; ++i) {
        ASSERT_EQ(out[2 * i], float(i) * U);
        ASSERT_EQ(out[2 * i + 1], float(-2 * i) * U);
    }
    EXPECT_EQ(d->position(), 3072);
    out.clear();
    d->onSampleData(out);
    EXPECT_EQ(out[0], 3072.f * U);
}

TEST(DynamicSound, HalfRateInterpolatesEveryOtherFrame) {
    auto d = DynamicSound::forSound(ramp(10000), "shifted");
    d->setRate(0.5);
    std::vector<float> out;
    d->onSampleData(out);
    ASSERT_EQ(out.size(), 2u * DynamicSound::BLOCK_SIZE);
    for (int k = 0; k < DynamicSound::BLOCK_SIZE / 2; ++k) {
        ASSERT_EQ(out[4 * k], float(k) * U);
        ASSERT_EQ(out[4 * k + 2], (float(k) + 0.5f) * U);
        ASSERT_EQ(out[4 * k + 3], (float(-2 * k) - 1.0f) * U);
    }
    EXPECT_EQ(d->position(), 1536);
}

TEST(DynamicSound, RateZeroHoldsTheFrameAndNegativeRatesStoreZero) {
    auto d = DynamicSound::forSound(ramp(10000), "shifted");
    d->setRate(1.5);
    std::vector<float> out;
    d->onSampleData(out); // position 4608
    d->setRate(-1);
    EXPECT_EQ(d->rate(), 0);
    out.clear();
    d->onSampleData(out);
    ASSERT_EQ(out.size(), 2u * DynamicSound::BLOCK_SIZE);
    for (int i = 0; i < DynamicSound::BLOCK_SIZE; ++i) ASSERT_EQ(out[2 * i], 4608.f * U);
    EXPECT_EQ(d->position(), 4608);
}

TEST(DynamicSound, TheFinalBlockIsShortAndThePositionRestarts) {
    // 5000 frames: the first block takes 3072; the second would need 3076 but only 1928 are left.
    auto d = DynamicSound::forSound(ramp(5000), "shifted");
    std::vector<float> out;
    d->onSampleData(out);
    out.clear();
    d->onSampleData(out);
    EXPECT_EQ(out.size(), 2u * 1928);
    EXPECT_EQ(out.back(), -2.f * 4999 * U);
    EXPECT_EQ(d->position(), 0);
    // At half rate the tail of 464 frames after position 1536 of 2000 gives 928 output frames.
    auto half = DynamicSound::forSound(ramp(2000), "half");
    half->setRate(0.5);
    out.clear();
    half->onSampleData(out);
    EXPECT_EQ(half->position(), 1536);
    out.clear();
    half->onSampleData(out);
    EXPECT_EQ(out.size(), 2u * 928);
    EXPECT_EQ(half->position(), 0);
    // Rate 0 with the source used up writes nothing at all.
    auto tiny = DynamicSound::forSound(ramp(3), "tiny");
    tiny->setRate(0);
    out.clear();
    tiny->onSampleData(out);
    EXPECT_TRUE(out.empty());
}

TEST(DynamicSound, AnswersTheGeneratedSoundsRequests) {
    auto d = DynamicSound::forSound(ramp(4000), "shifted");
    ASSERT_TRUE(d->outputSound());
    EXPECT_EQ(d->outputSound()->kind(), engine::Sound::Kind::Generated);
    std::vector<float> data;
    engine::SampleDataRequest request{0, data};
    d->outputSound()->sampleDataHandler()(request);
    EXPECT_EQ(request.framesWritten(), DynamicSound::BLOCK_SIZE);
}
