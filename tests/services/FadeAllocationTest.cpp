// Counts heap allocations while fades run, to show that the controller's timer work allocates nothing
// once it is under way.
#include "Assets.h"
#include "RecordingSoundOutput.h"
#include "ServiceFixture.h"
#include "sound/SoundController.h"

#include "tests/fixtures/CountingNew.h"

class FadeAllocationTest : public ServiceTest {};

TEST_F(FadeAllocationTest, SteadyFadeTicksAllocateNothingBeyondTheTimerItself) {
    SoundController::setOutput(std::make_shared<RecordingSoundOutput>());
    SoundController& sc = SoundController::getInstance();
    Assets::initSounds();
    sc.addLibrarySound(nullptr, 1, {"music"}, 0, false, "music");
    logLines.clear();

    // What 100 firings of a bare 30 ms interval cost in the runtime's timer queue.
    const int idle = engine::setInterval(SoundController::FADE_INTERVAL_MS, [] {});
    engine::advanceTimers(30); // first firing warms up
    long before = allocationCount();
    engine::advanceTimers(100 * 30);
    const long timerOnly = allocationCount() - before;
    engine::clearTimer(idle);

    // The same 100 firings while three sounds fade in over 10 s and a fourth plays along.
    sc.playSound("music", 0, 1, 10000);
    sc.playSound("snd_drumroll1", 0, 1, 10000);
    sc.playSound("snd_pachinko_music_1", 0, 1, 10000);
    sc.playSound("snd_ping");
    engine::advanceTimers(30);
    before = allocationCount();
    engine::advanceTimers(100 * 30);
    const long withFades = allocationCount() - before;

    EXPECT_TRUE(sc.isFading("music"));
    RecordProperty("timer_allocations_per_100_firings", static_cast<int>(timerOnly));
    EXPECT_EQ(withFades, timerOnly);
    sc.dispose();
    SoundController::setOutput(nullptr);
}
