// The game's host of the characters shows their system lines in the message window of play.
#include "client/chat/CUIMessageWnd.h"
#include "client/startup/GamePlayerHost.h"
#include "tests/support/RecordingMainProcHost.h"

#include <gtest/gtest.h>

TEST(GamePlayerHost, SystemLinesGoToTheMessageWindowOfPlayOnly)
{
    GamePlayerHost host(nullptr);
    host.AddMessage("before play", 0xFFFFFF00); // no window: nothing happens
    RecordingMainProcHost play;
    CUIMessageWnd window;
    play.windows.messageWnd = &window;
    host.AddMessage("Not enough mana.", 0xFFFFFF00);
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages().front().text, "Not enough mana.");
    EXPECT_EQ(window.Messages().front().color, 0xFFFFFF00u);
}
