/*
 * Pins crt_rand to a fixed ten-value sequence for seed 1, then checks its range and that equal
 * seeds repeat.
 */
#include <gtest/gtest.h>

#include "winbase.h"

TEST(CrtRand, ReplaysTheOriginalRuntimeSequence) {
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    // The second round passes only if crt_srand(1) rewinds a generator that is already ten draws
    // in.
    for (int round = 0; round < 2; ++round) {
        crt_srand(1);  // seeding with 1 restarts the sequence of an unseeded process
        for (int value : expected) EXPECT_EQ(crt_rand(), value);
    }
}

TEST(CrtRand, StaysInRangeAndDependsOnTheSeed) {
    crt_srand(12345);
    const int first = crt_rand();
    for (int i = 0; i < 100000; ++i) {
        const int value = crt_rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, CRT_RAND_MAX);
    }
    crt_srand(12345);
    EXPECT_EQ(crt_rand(), first);
    crt_srand(12346);
    EXPECT_NE(crt_rand(), first);
}
