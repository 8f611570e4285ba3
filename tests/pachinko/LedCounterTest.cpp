#include "PachinkoFixture.h"
#include "engine/display/Image.h"

namespace {

constexpr int B = 10; // the blank frame

std::vector<int> shown(const LedCounter& led) {
    auto frames = Pachinko::assets->getTextures("lcd/number");
    std::vector<int> out;
    for (int i = 0; i < led.numChildren(); ++i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(led.getChildAt(i));
        int found = -1;
        for (int f = 0; f < static_cast<int>(frames.size()); ++f)
            if (image && image->texture() == frames[f]) found = f;
        out.push_back(found);
    }
    return out;
}

TEST_F(PachinkoTest, LedShowsTheLastDigitsWithBlanksOrZerosInFront) {
    struct Case {
        int digits;
        bool leadingZeros;
        int value;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {2, false, 7, {B, 7}},    {2, false, 15, {1, 5}},         {2, false, 123, {2, 3}}, {2, false, -4, {B, 4}},
        {2, false, 0, {B, 0}},    {2, false, 9, {B, 9}},          {2, false, 100, {0, 0}}, {2, true, 5, {0, 5}},
        {3, true, -4, {0, B, 4}}, {4, false, 2026, {2, 0, 2, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.digits << " digits, value " << c.value);
        auto led = LedCounter::create(c.digits, 10, c.leadingZeros);
        led->setValue(c.value);
        EXPECT_EQ(shown(*led), c.frames);
    }
    auto led = LedCounter::create(3, 6);
    EXPECT_EQ(shown(*led), (std::vector<int>{B, B, 0}));
    EXPECT_FLOAT_EQ(led->getChildAt(2)->x(), 2 * 46);
}

TEST_F(PachinkoTest, LedSwitchedOffIsBlankAndAValueWrittenThenShowsAtOnce) {
    auto led = LedCounter::create(2);
    led->setValue(42);
    led->setDisplayEnabled(false);
    EXPECT_EQ(shown(*led), (std::vector<int>{B, B}));
    led->setValue(17);
    EXPECT_EQ(shown(*led), (std::vector<int>{1, 7}));
    led->setDisplayEnabled(false);
    led->setDisplayEnabled(true);
    EXPECT_EQ(shown(*led), (std::vector<int>{1, 7}));
}

// The display sampled at 0.05 s, 0.15 s, … (between the 0.2 s steps): true = on.
std::vector<bool> samples(LedCounter& led, double seconds) {
    std::vector<bool> out;
    Main::juggler->advanceTime(0.05);
    for (double t = 0.05; t < seconds; t += 0.1, Main::juggler->advanceTime(0.1)) out.push_back(led.displayEnabled());
    return out;
}

// flash(n) takes n steps 0.2 s apart: the first n − 1 switch the display over (the first at once),
// the last switches it on for good.
TEST_F(PachinkoTest, FlashMakesOneSwitchFewerThanItsCountAndEndsOn) {
    for (int n : {1, 2, 3, 4, 10}) {
        SCOPED_TRACE(n);
        auto led = LedCounter::create(2);
        led->setValue(8);
        led->flash(n);
        std::vector<bool> expected;
        for (int k = 0; k < 40; ++k) {
            int step = k / 2; // two samples per step
            expected.push_back(step >= n - 1 || step % 2 == 1);
        }
        EXPECT_EQ(samples(*led, 4.0), expected);
        EXPECT_EQ(shown(*led), (std::vector<int>{B, 8}));
    }
}

TEST_F(PachinkoTest, ANewFlashRestartsTheCount) {
    auto led = LedCounter::create(2);
    led->flash(10);
    Main::juggler->advanceTime(0.5);
    led->flash(2); // one 0.2 s blank from now, then on for good
    EXPECT_FALSE(led->displayEnabled());
    std::vector<bool> expected(30, true);
    expected[0] = expected[1] = false;
    EXPECT_EQ(samples(*led, 3.0), expected);
    EXPECT_TRUE(led->displayEnabled());
}

TEST_F(PachinkoTest, CountersWithoutTheirFramesRenderNothing) {
    LedCounter::cleanTextures();
    Pachinko::assets = std::make_shared<engine::AssetManager>();
    auto led = LedCounter::create(2);
    led->setValue(12);
    led->flash(3);
    Main::juggler->advanceTime(1);
    EXPECT_EQ(led->numChildren(), 0);
    EXPECT_EQ(led->value(), 12);
}

} // namespace
