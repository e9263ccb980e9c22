/*
 * Checks when key states can be read: the keyboard needs the focus first and must then be
 * acquired, and losing the focus undoes both. A read fills an array indexed by key code, with 0x80
 * for down and 0 for up.
 */
#include "platform/window/DikCodes.h"
#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(KeyboardState, ReadsOnlyWhileFocusedAndAcquired)
{
    KeyboardState kb;
    KeyboardState::Keys keys{};
    EXPECT_FALSE(kb.Acquire()); // no focus yet
    EXPECT_FALSE(kb.Read(keys));

    kb.SetFocus(true);
    EXPECT_FALSE(kb.Read(keys)); // focus alone does not acquire
    EXPECT_TRUE(kb.Acquire());
    kb.OnKey(dik::A, true);
    ASSERT_TRUE(kb.Read(keys));
    EXPECT_EQ(keys[dik::A], 0x80);
    kb.OnKey(dik::A, false);
    ASSERT_TRUE(kb.Read(keys));
    EXPECT_EQ(keys[dik::A], 0);
}

TEST(KeyboardState, LosingFocusDropsHeldKeysAndTheAcquisition)
{
    KeyboardState kb;
    kb.SetFocus(true);
    kb.Acquire();
    kb.OnKey(dik::W, true);
    kb.SetFocus(false);
    KeyboardState::Keys keys{};
    EXPECT_FALSE(kb.Read(keys));
    kb.OnKey(dik::S, true); // typed elsewhere: not ours
    kb.SetFocus(true);
    ASSERT_TRUE(kb.Acquire());
    // Filled with ones so that the zeros below must come from Read and not from the earlier
    // initialisation.
    keys.fill(0xFF);
    ASSERT_TRUE(kb.Read(keys));
    EXPECT_EQ(keys[dik::W], 0);
    EXPECT_EQ(keys[dik::S], 0);
}

TEST(KeyboardState, ATapBetweenTwoReadsIsReadAsDownOnce)
{
    KeyboardState kb;
    kb.SetFocus(true);
    kb.Acquire();
    kb.OnKey(dik::Subtract, true);
    // The release comes before any read, yet the press is kept until one read has reported it; the
    // second read shows the key up.
    kb.OnKey(dik::Subtract, false);
    KeyboardState::Keys keys{};
    ASSERT_TRUE(kb.Read(keys));
    EXPECT_EQ(keys[dik::Subtract], 0x80);
    ASSERT_TRUE(kb.Read(keys));
    EXPECT_EQ(keys[dik::Subtract], 0);
}
