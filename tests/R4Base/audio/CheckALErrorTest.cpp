/*
 * Checks that CHECK_AL_ERROR logs its call site and the code for a pending OpenAL error.
 */
#include "R4Base/audio/CheckALError.h"
#include "tests/R4Base/audio/AudioTestRig.h"
#include "tests/support/LogCapture.h"

#include <AL/al.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

TEST(CheckALError, LogsTheCallSiteAndTheCodeOnlyOnAnError)
{
    AudioTestRig rig;
    LogCapture log;
    // Clears an error left by the setup.
    alGetError();
    EXPECT_FALSE(CHECK_AL_ERROR());
    EXPECT_EQ(log.Count(), 0u);

    alSourcePlay(0xdeadbeef); // no such source
    // The checked call must stay on the very next line.
    const int line = __LINE__ + 1;
    EXPECT_TRUE(CHECK_AL_ERROR());
    EXPECT_TRUE(log.Has(fmt::format("{}({}) - OpenAL error occurred: A001", __FILE__, line)));
    EXPECT_FALSE(CHECK_AL_ERROR()) << "the error was consumed";
}
