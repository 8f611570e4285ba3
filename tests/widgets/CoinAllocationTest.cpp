// Counts heap allocations while a coin counter sits on screen turning its coin: those frames must not
// allocate.
#include "CoinDisplay.h"
#include "SharedClockFixture.h"

#include "tests/fixtures/CountingNew.h"

class CoinAllocationTest : public SharedClockTest {};

TEST_F(CoinAllocationTest, ASpinningCounterAllocatesNothingPerFrame) {
    auto coins = std::make_shared<CoinDisplay>(50, true, 1234.0);
    coins->setPosition(20, 20);
    stage().addChild(coins);
    advance(1); // layouts, first draws, a full turn of the coin
    const long before = allocationCount();
    advance(3); // 180 frames, several turns
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_TRUE(coins->spinningCoin()->isPlaying());
}
