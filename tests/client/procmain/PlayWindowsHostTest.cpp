// What play hands to its windows: a new zone's map size, picture and the zoom of the own class to the
// minimap, and, through the procedure's host, the skill manager's buff icons and status texts.
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/CR4UIImage.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/hud/CUIStateBar.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/skills/CUIGenie.h"
#include "client/ui/CodeDrawnRects.h"
#include "tests/client/procmain/PlayWorld.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

namespace {

class PlayWindowsHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcMain = &proc;
        fixtures::UifElement bar = fixtures::UifBase("statebar", {0, 0, 200, 200});
        fixtures::UifElement group = fixtures::UifBase("Group_MiniMap", {0, 0, 128, 128});
        group.children.push_back(fixtures::UifImage("Img_MiniMap", {0, 0, 128, 128}));
        bar.children.push_back(group);
        bar.children.push_back(fixtures::UifButton("btn_quest", {268, 206, 352, 230}));
        bar.children.push_back(fixtures::UifButton("btn_power", {356, 206, 440, 230}));
        ASSERT_TRUE(widgets::LoadWidgetTree(*proc.m_pUIStateBarAndMiniMap, bar));
        proc.Host()->Install();
    }
    void TearDown() override { proc.Host()->Remove(); }

    PlayWorld world;
    CGameProcMain proc;
};

TEST_F(PlayWindowsHost, AZoneGivesTheMiniMapItsSizePictureAndTheZoomOfTheOwnClass)
{
    for (const auto& [classCode, zoom] : std::vector<std::pair<int, float>>{{102, 3.0f}, {101, 6.0f}}) {
        CGameProcMain::s_iLastZone = -1;
        world.me.m_eClass = std::uint8_t(classCode);
        world.worlds.clear();
        ASSERT_TRUE(proc.InitZone(210, {10, 0, 10}));
        CUIStateBar& bar = *proc.m_pUIStateBarAndMiniMap;
        EXPECT_EQ(bar.MapWidth(), 1000.0f);
        EXPECT_EQ(bar.MapHeight(), 1000.0f);
        EXPECT_EQ(bar.MiniMapImage()->TextureName(), "map210.dxt");
        EXPECT_EQ(bar.MiniMapZoom(), zoom) << classCode;
    }
}

TEST_F(PlayWindowsHost, BuffsRefreshTheStatePageAndTheStateBarsIcons)
{
    MainProcHost& host = TheMainProcHost();
    ASSERT_EQ(&host, proc.Host());
    host.UpdateStatus(StatusText::Attack, 120, 15);
    host.UpdateStatus(StatusText::RegistPoison, 9, -2);
    host.UpdateHP(80, 700);
    CUIState* page = proc.m_pUIVar->StatePage();
    EXPECT_EQ(page->Value("Text_AP"), (std::pair<std::int64_t, std::int64_t>{120, 15}));
    EXPECT_EQ(page->Value("Text_RegistPoison"), (std::pair<std::int64_t, std::int64_t>{9, -2}));
    EXPECT_EQ(page->Value("Text_HP"), (std::pair<std::int64_t, std::int64_t>{80, 700}));

    __TABLE_UPC_SKILL skill;
    skill.dwID = 101;
    host.StateBarAddMagic(skill, 30.0f); // no texture source: the icon is not kept
    host.StateBarDelMagic(skill);
    EXPECT_TRUE(proc.m_pUIStateBarAndMiniMap->Buffs().empty());
}

TEST_F(PlayWindowsHost, TheLauncherButtonsLineUpBesideTheStateBarsGuideAndStoreWhileItShows)
{
    proc.m_pUIStateBarAndMiniMap->SetVisible(true);
    const UIRect third = GetLauncherButtonRect(2);
    EXPECT_EQ(third.left, 356 + 2 * 88);
    EXPECT_EQ(third.top, 206);
    EXPECT_EQ(third.Width(), 84);
    EXPECT_EQ(third.Height(), 24);
    proc.m_pUIStateBarAndMiniMap->SetVisible(false);
    EXPECT_EQ(GetLauncherButtonRect(2).top, 150) << "the default place without the bar";
    proc.m_pUIStateBarAndMiniMap->SetVisible(true);
    proc.Host()->Remove();
    EXPECT_EQ(GetLauncherButtonRect(2).left, 10) << "nothing left behind by play";
}

TEST_F(PlayWindowsHost, TheInterfaceOffersAnItemReleasedFromTheInventoryToTheHelpersSlotsFirst)
{
    CUIGenie& genie = *proc.m_pUIGenie;
    genie.SetVisible(true);
    genie.SetPanelOpen(true);
    world.device.BeginScene();
    genie.Render();
    world.device.EndScene();
    ASSERT_FALSE(genie.SlotRects().empty());
    const UIRect attack = genie.SlotRects().front().rect;
    ItemSlot potion;
    SelectedIconInfo = {{WndKindInventory, 1, 0}, &potion};
    // Over an attack slot the helper decides (it refuses items there) and no window gets the item.
    EXPECT_FALSE(UIManager->DispatchIconDrop({attack.left + 2, attack.top + 2}));
    ASSERT_FALSE(proc.m_pUIMsgDlg->Messages().empty());
    EXPECT_EQ(proc.m_pUIMsgDlg->Messages().back().text, "[Wf Helper] Items can only be placed into the Support slots.");
    SelectedIconInfo = {};
}

// The count entry asks for the trade's offer as the money entry does: while it is open and the trade
// window shows, only the entry gets the mouse, so no other drop or button can start while it asks.
TEST_F(PlayWindowsHost, TheCountEntryOfATradeTakesTheMouseAlone)
{
    CSubProcPerTrade& trade = *proc.m_pSubProcPerTrade;
    trade.InitUI();
    CCountableItemEditDlg count;
    CountableItemEditDlg = &count;
    const auto& active = UIManager->Hooks().tradeEntryActive;
    ASSERT_TRUE(active);
    count.Open(WndKindPerTrade, CCountableItemEditDlg::kContextTradeOffer, false, false);
    EXPECT_FALSE(active()) << "no trade window shown";
    trade.EnterTrading();
    EXPECT_TRUE(active());
    count.Close();
    EXPECT_FALSE(active());
    trade.CancelTrade(2);
    CountableItemEditDlg = nullptr;
}

} // namespace
