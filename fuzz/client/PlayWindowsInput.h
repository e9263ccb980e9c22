#pragma once
// The input of fuzz_play_windows, for the target that reads it and the seed writer that writes it: a run
// of items, each [u8 n][n bytes] or, for a longer one, [0][u16 n][n bytes]. An item whose first byte is not
// 0 is a packet of the server from its opcode on; [0][action][arguments...] is an action of the player
// between packets. Header-only.
#include <cstdint>
#include <string>
#include <vector>

namespace playwindows {

enum Action : std::uint8_t {
    kMouseOnWidget = 0, // [window][widget lo][widget hi][event]: a widget of a window (0 the window), in tree order
    kMouseOnArea = 1,   // [icon window][area type][slot][event]: a slot area of an icon window
    kMouseAt = 2,       // [x / 4][y / 3][event]: any point of the 1024 x 768 screen
    kMouseOnNamed = 3,  // [window][event][name...]: the widget of a window with that identifier
    kMouseOnDrawn = 4,  // [drawn window][0 launcher, 1 panel][x / 256][y / 256][event]: a code-drawn window
    kKey = 5,           // [key code][0 tap, 1 press, 2 release]
    kTarget = 6,        // [id lo][id hi]: that user or NPC becomes the own target (none for another id)
    kChatCommand = 7,   // [word][argument...]: the chat command line "/word argument"
    kType = 8,          // [text...]: the focused edit's text, as typing leaves it
    kFrame = 9,         // a frame of the windows drawn (the world under them is not)
    kEnterAgain = 10,   // ['R']['E']: back to the character list and into play again (at most once a run)
    kActionCount = 11
};

// Mouse events: what the buttons do at the point, over one frame or a few.
enum MouseEvent : std::uint8_t {
    kMove = 0,   // the buttons stay as they are (a drag goes on)
    kLeftDown,   // a drag starts
    kLeftUp,     // a drag is dropped
    kLeftClick,  // down and up in frames of their own
    kLeftDouble, // two clicks
    kRightClick,
    kRightDown,
    kRightUp,
    kEventCount
};

// The windows of play, in the procedure's order, then the count entry, the trade window and the message
// box in front; an action on a window that does not exist does nothing.
enum Window : std::uint8_t {
    kWndMessages, kWndMessagesToggle, kWndChat, kWndChatToggle, kWndStateBar, kWndCharacter, kWndCommandBar,
    kWndTargetBar, kWndExitMenu, kWndHelp, kWndNotice, kWndClassChange, kWndNpcMenu, kWndRepairTooltip, kWndLoot,
    kWndShop, kWndInventory, kWndParty, kWndSkillTree, kWndCommandList, kWndCommandEdit, kWndHotKeys, kWndHelper,
    kWndMantle, kWndDropFinder, kWndAutoLoot, kWndPowerUpStore, kWndEvents, kWndRankings, kWndClanBank,
    kWndGenerator, kWndClanList, kWndPartyBoard, kWndWareHouse, kWndRepoint, kWndWarpList, kWndInn, kWndClanName,
    kWndTradeBoard, kWndTradeSelector, kWndTradeBoardEdit, kWndQuestMenu, kWndQuestTalk, kWndDeath,
    kWndUpgradeSelect, kWndItemUpgrade, kWndLevelGuide, kWndCountEntry, kWndTrade, kWndMessageBox, kWindowCount
};

enum IconWindow : std::uint8_t {
    kIconInventory, kIconShop, kIconWareHouse, kIconLoot, kIconSkillTree, kIconHotKeys, kIconTrade, kIconWindowCount
};

enum DrawnWindow : std::uint8_t {
    kDrawnClanBank, kDrawnAutoLoot, kDrawnGenerator, kDrawnEvents, kDrawnDropFinder, kDrawnRankings, kDrawnHelper,
    kDrawnWindowCount
};

// One item of a run.
inline std::string Item(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    if (bytes.size() < 256) {
        out.push_back(char(bytes.size()));
    } else {
        out.push_back(0);
        out.push_back(char(bytes.size() & 0xFF));
        out.push_back(char(bytes.size() >> 8));
    }
    out.append(bytes.begin(), bytes.end());
    return out;
}
// One action, its arguments, and a text after them (a widget's name, a chat argument, typed text).
inline std::string Act(Action action, std::vector<std::uint8_t> arguments = {}, const std::string& text = {})
{
    arguments.insert(arguments.begin(), {0, action});
    arguments.insert(arguments.end(), text.begin(), text.end());
    return Item(arguments);
}

} // namespace playwindows
