#pragma once
// The demo's layouts of the NPC, board and clan windows of play (the quest menu and dialogue, the warp
// list, the inn, the re-point menu and its confirmation, the clan name entry and the clan list, the
// mantle frame and shop, the party and trade boards with the trade board's side choice, entry editor
// and memo, the death dialog and the level guide), the texts they show, and their data: the quest and
// help tables, the cloak table and the cloak colours and patterns, drawn in code. The layouts are
// written after the plain ones, so they take their place.
//
// The geometry below is what the program tests click: each window's size and its controls' places
// relative to its top left; the set-up of play centres the windows on the 1024 x 768 screen (the level
// guide stands at the right edge, 10 pixels down).
#include "tools/fixtures/UifWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct DemoContext;

namespace npc_layout {

struct Spot {
    int x, y, w, h;
    int MidX() const { return x + w / 2; }
    int MidY() const { return y + h / 2; }
};
constexpr int kScreenW = 1024, kScreenH = 768;
// The top left of a centred window of that size.
constexpr int CentredLeft(int w) { return (kScreenW - w) / 2; }
constexpr int CentredTop(int h) { return (kScreenH - h) / 2; }

// Quest menu: the rows start under the title text, one row a choice; the bottom strip closes it.
constexpr int kQuestMenuW = 320, kQuestRowsTop = 132, kQuestRowH = 30, kQuestBottomH = 12;
constexpr int QuestMenuH(int rows) { return kQuestRowsTop + rows * kQuestRowH + kQuestBottomH; }
constexpr Spot kQuestRowText{40, 0, 220, kQuestRowH}; // y relative to the row's top
// Quest dialogue.
constexpr int kQuestTalkW = 420, kQuestTalkH = 260;
constexpr Spot kQuestTalkText{16, 44, 388, 150}, kQuestTalkOk{160, 212, 100, 30};
// Warp list.
constexpr int kWarpW = 320, kWarpH = 300;
constexpr Spot kWarpList{16, 44, 288, 140}, kWarpAgreement{16, 190, 288, 54}, kWarpOk{40, 254, 100, 30},
    kWarpCancel{180, 254, 100, 30};
// Inn keeper's menu.
constexpr int kInnW = 280, kInnH = 200;
constexpr Spot kInnWareHouse{40, 46, 200, 30}, kInnMakeClan{40, 86, 200, 30}, kInnSale{40, 126, 200, 30};
// Clan name entry.
constexpr int kClanNameW = 320, kClanNameH = 160;
constexpr Spot kClanNameEdit{20, 84, 280, 26}, kClanNameYes{40, 120, 100, 30}, kClanNameNo{180, 120, 100, 30};
// Re-point menu and its confirmation.
constexpr int kRePointW = 280, kRePointH = 180;
constexpr Spot kRePointStats{40, 46, 200, 30}, kRePointSkills{40, 86, 200, 30}, kRePointClose{40, 126, 200, 30};
constexpr int kRePointConfirmW = 280, kRePointConfirmH = 150;
constexpr Spot kRePointGold{16, 66, 248, 24}, kRePointOk{30, 106, 100, 30}, kRePointCancel{150, 106, 100, 30};
// Mantle frame and shop.
constexpr int kMantleW = 260, kMantleH = 140;
constexpr Spot kMantleChoose{30, 46, 200, 30}, kMantleSymbol{30, 86, 200, 30};
constexpr int kMantleShopW = 560, kMantleShopH = 420;
constexpr int kMantleColourSize = 40, kMantlePatternSize = 56;
constexpr Spot MantleColour(int slot) { return {16 + slot * 44, 50, kMantleColourSize, kMantleColourSize}; }
constexpr Spot MantlePattern(int slot) { return {16 + slot * 64, 140, kMantlePatternSize, kMantlePatternSize}; }
constexpr Spot kMantlePreview{300, 44, 240, 270}, kMantleItem{16, 250, 270, 22}, kMantleMoney{16, 298, 270, 22},
    kMantleBuy{60, 372, 120, 30}, kMantleCancel{200, 372, 120, 30}, kMantleLeft{320, 324, 40, 26},
    kMantleRight{480, 324, 40, 26};
// The boards: 23 rows of three cells under a heading.
constexpr int kBoardRowsTop = 66, kBoardRowH = 16;
constexpr int kPartyBoardW = 520, kPartyBoardH = 500;
constexpr Spot kPartyName{16, 0, 200, kBoardRowH}, kPartyPrev{16, 460, 30, 26}, kPartyNext{96, 460, 30, 26},
    kPartyRefresh{136, 460, 70, 26}, kPartyRegister{210, 460, 70, 26}, kPartyUnregister{284, 460, 70, 26},
    kPartyWhisper{358, 460, 70, 26}, kPartyInvite{432, 460, 70, 26};
constexpr int kTradeBoardW = 560, kTradeBoardH = 500;
constexpr Spot kTradeName{16, 0, 150, kBoardRowH}, kTradePrev{16, 460, 30, 26}, kTradeNext{96, 460, 30, 26},
    kTradeRefresh{136, 460, 70, 26}, kTradeAdd{210, 460, 70, 26}, kTradeDelete{284, 460, 70, 26},
    kTradeWhisper{358, 460, 70, 26}, kTradeSale{432, 460, 70, 26};
// (Its buttons stand below where the message box's Yes is, which confirms opening it.)
constexpr int kTradeEditW = 340, kTradeEditH = 260;
constexpr Spot kTradeEditTitle{110, 50, 210, 24}, kTradeEditPrice{110, 84, 210, 24}, kTradeEditMemo{110, 118, 210, 24},
    kTradeEditOk{190, 214, 100, 30}, kTradeEditCancel{50, 214, 100, 30};
constexpr int kTradeMemoW = 320, kTradeMemoH = 180;
// Death dialog.
constexpr int kDeadW = 320, kDeadH = 150;
constexpr Spot kDeadAlive{30, 50, 260, 30}, kDeadTown{30, 92, 260, 30};
// Level guide (at the right edge).
constexpr int kLevelGuideW = 340, kLevelGuideH = 470;
constexpr int kLevelGuideLeft = kScreenW - kLevelGuideW, kLevelGuideTop = 10;
constexpr Spot LevelGuideTitle(int slot) { return {16, 76 + slot * 120, 308, 22}; }
constexpr Spot LevelGuideText(int slot) { return {16, 100 + slot * 120, 308, 88}; }
constexpr Spot kLevelGuideEdit{110, 42, 80, 24}, kLevelGuideCheck{196, 42, 60, 24}, kLevelGuidePrev{16, 432, 30, 26},
    kLevelGuideNext{96, 432, 30, 26}, kLevelGuideCancel{240, 432, 84, 26};

} // namespace npc_layout

// (file name below ui, root element) of the windows.
std::vector<std::pair<std::string, fixtures::UifElement>> NpcLayouts();

// The texts these windows show (number, text).
const std::map<int, std::string>& NpcTexts();

// The quest tables, the help table, the cloak table and the cloak colours and patterns.
bool WriteNpcData(const DemoContext& ctx, std::string* error);

} // namespace demo
