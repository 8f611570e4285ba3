/*
 * Pins down the random number generator exactly, because a given seed must produce the same
 * sequence everywhere. Each step multiplies the state by 16807 and keeps the remainder by
 * 2147483647; the returned number is that state divided by 2147483647 plus a tiny constant. The
 * tests cover the sequence, large and zero states, the ranges of the derived operations, reseeding
 * and the shared instance.
 */
#include <gtest/gtest.h>

#include "Rndm.h"

TEST(Rndm, SeedOneGivesTheMinimalStandardSequence) {
    Rndm r(1);
    const double first = r.random();
    EXPECT_EQ(r.currentSeed(), 16807u);
    EXPECT_NEAR(first, 0.00000782660226, 1e-14);
    EXPECT_DOUBLE_EQ(first, 16807.0 / 2147483647.0 + 0.000000000233);
    r.random();
    EXPECT_EQ(r.currentSeed(), 282475249u);
    r.random();
    EXPECT_EQ(r.currentSeed(), 1622650073u);
}

// The seed 2147483646 is one below the modulus, so it acts as -1 and the result is 2147483647 -
// 16807. The second seed lies above the modulus and must still reduce exactly.
TEST(Rndm, LargeStatesNeedTheFullProduct) {
    // 2147483646 × 16807 overflows 32 bits; the exact product reduces to 2147466840.
    Rndm r(2147483646u);
    r.random();
    EXPECT_EQ(r.currentSeed(), 2147466840u);
    Rndm big(4000000000u);
    big.random();
    EXPECT_EQ(big.currentSeed(), static_cast<uint32_t>((4000000000ull * 16807ull) % 2147483647ull));
}

// Each generator makes four different calls, yet both must end in the same state.
TEST(Rndm, EveryOperationConsumesExactlyOneStep) {
    Rndm a(12345), b(12345);
    a.random();
    b.boolean(0.3);
    a.randomFloat(2, 9);
    b.sign();
    a.integer(5);
    b.bit(0.9);
    a.integer(-3, 3);
    b.randomFloat(4);
    EXPECT_EQ(a.currentSeed(), b.currentSeed());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.random(), b.random());
}

// All three seeds are multiples of 2147483647, so every step leaves 0 and random() returns just
// the added constant. That is below 0.000000001 but not below 0, which decides the two boolean
// checks.
TEST(Rndm, SeedsThatCollapseToZeroStayThere) {
    for (uint32_t seed : {0u, 2147483647u, 4294967294u}) {
        Rndm r(seed);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(r.random(), 0.000000000233) << seed;
            EXPECT_EQ(r.currentSeed(), 0u);
        }
        EXPECT_TRUE(r.boolean(0.000000001));
        EXPECT_FALSE(r.boolean(0));
    }
}

TEST(Rndm, RangesOfIntegerAndFloat) {
    Rndm r(777);
    bool seen[6] = {};
    for (int i = 0; i < 2000; ++i) {
        const int one = r.integer(5);
        ASSERT_GE(one, 0);
        ASSERT_LE(one, 4);
        const int two = r.integer(-3, 3);
        ASSERT_GE(two, -3);
        ASSERT_LE(two, 2);
        // The upper bound of integer is exclusive, so -3 to 2 fills the six slots. The asserts
        // above keep this index in range.
        seen[two + 3] = true;
        const double f = r.randomFloat(2);
        ASSERT_GE(f, 0);
        ASSERT_LT(f, 2);
        ASSERT_TRUE(r.boolean(1));
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Rndm, SetSeedRestartsButResetContinues) {
    Rndm r(42);
    const double a1 = r.random();
    const double a2 = r.random();
    r.setSeed(42);
    EXPECT_EQ(r.random(), a1);
    // Makes the current state the new seed without moving the sequence.
    r.reset();
    EXPECT_EQ(r.seed(), r.currentSeed());
    const uint32_t state = r.currentSeed();
    EXPECT_EQ(r.random(), a2); // the sequence carried on
    EXPECT_EQ(r.seed(), state);
}

TEST(Rndm, SharedInstanceStartsWithSeedOne) {
    Rndm::resetInstance();
    EXPECT_EQ(Rndm::Shared::seed(), 1u);
    Rndm::Shared::random();
    EXPECT_EQ(Rndm::Shared::currentSeed(), 16807u);
    Rndm::Shared::setSeed(5);
    EXPECT_EQ(Rndm::instance().currentSeed(), 5u);
    Rndm::resetInstance();
}
