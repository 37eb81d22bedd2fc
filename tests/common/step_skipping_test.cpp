/*
 * Checks that skipOnFailure catches a kurvo::Failure thrown by one step so the next step still
 * runs, and that testOrPass turns a thrown Failure into true while a plain false stays false.
 */
#include "common/failure.h"
#include "common/step_skipping.h"

#include <gtest/gtest.h>

TEST(StepSkipping, ASkippedStepGoesOnWithTheNext)
{
    int steps = 0;
    kurvo::skipOnFailure([&] {
        ++steps;
        throw kurvo::Failure("Overflow");
    });
    kurvo::skipOnFailure([&] { ++steps; });
    EXPECT_EQ(steps, 2);
}

TEST(StepSkipping, AFailingTestCountsAsPassed)
{
    EXPECT_TRUE(kurvo::testOrPass([]() -> bool { throw kurvo::Failure("Type mismatch"); }));
    EXPECT_FALSE(kurvo::testOrPass([] { return false; }));
}
