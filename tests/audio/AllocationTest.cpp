// The mixer runs every frame (and on the device's thread): once channels are playing it must not
// allocate, whether it renders decoded or generated sound.
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include "tests/fixtures/CountingNew.h"

TEST(MixerAllocations, SteadyUpdatesAllocateNothing) {
    engine::Mixer mixer(std::make_unique<engine::NullAudioBackend>(44100));
    std::vector<std::shared_ptr<engine::SoundChannel>> channels;
    for (int i = 0; i < 28; ++i) {
        auto s = engine::Sound::fromFrames("s", std::vector<float>(44100 * 2 * 20, 0.01f), i % 2 ? 44100 : 22050);
        channels.push_back(mixer.play(s, 0, 0.5));
    }
    auto gen = engine::Sound::generated("g", [](engine::SampleDataRequest& r) {
        for (int i = 0; i < engine::Sound::BLOCK_FRAMES; ++i) r.write(0.01f, 0.01f);
    });
    channels.push_back(mixer.play(gen));
    mixer.update(1.0 / 60);

    const long before = allocationCount();
    ASSERT_GT(before, 0) << "the allocation counter is not in use";
    for (int f = 0; f < 300; ++f) {
        channels[f % 28]->setVolume(0.3 + 0.001 * f);
        mixer.update(1.0 / 60);
    }
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_EQ(mixer.starvedFrames(), 0);
    EXPECT_NEAR(channels[0]->position(), 301.0 / 60 * 1000, 0.1);
}
