// A dragged entry dropped in play: the UI manager offers it to the front-most icon window under the
// cursor through the hooks the procedure's adapter installs; a refusal ends the drop there; a drop on no
// icon window goes back to the inventory, NPC shop or warehouse it came from.
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIInventory.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/ui/CUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An icon window of the manager's stack over a rectangle that answers drops as told and records them.
class DropTarget : public CR4UIWndBase {
public:
    DropTarget(std::string name, UIRect region, bool takes, std::vector<std::string>& log)
        : m_name(std::move(name)), m_region(region), m_takes(takes), m_log(log)
    {
    }
    // Joins the manager as the window set-up makes an icon window: the region, UI type 12.
    void Join(CR4UIBase* manager)
    {
        Init(manager);
        SetRect(m_region);
        m_eType = UI_TYPE_ICON_WND;
    }
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override
    {
        m_log.push_back(m_name + (entry == SelectedIconInfo.entry ? " entry" : " other") + " at " +
                        std::to_string(point.x) + "," + std::to_string(point.y));
        return m_takes;
    }
    void CancelIconDrop() override { m_log.push_back(m_name + " cancel"); }

private:
    std::string m_name;
    UIRect m_region;
    bool m_takes;
    std::vector<std::string>& m_log;
};

struct IconDrop : ::testing::Test {
    void SetUp() override
    {
        UIManager = &manager;
        play.Host()->Install();
        SelectedIconInfo = {{WndKindInventory, IconAreaBag, 3}, &entry};
    }
    void TearDown() override
    {
        play.Host()->Remove();
        UIManager = nullptr;
        SelectedIconInfo = {};
    }
    // Puts a target at the front of the stack.
    DropTarget& Front(std::string name, UIRect region, bool takes)
    {
        targets.push_back(std::make_unique<DropTarget>(std::move(name), region, takes, log));
        targets.back()->Join(&manager);
        return *targets.back();
    }

    CUIManager manager;
    CGameProcMain play;
    ItemSlot entry;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<DropTarget>> targets;
};

TEST_F(IconDrop, TheFrontMostIconWindowUnderTheCursorDecidesAndNoOneBehindItIsAsked)
{
    Front("back", {0, 0, 300, 300}, true);
    Front("middle", {0, 0, 100, 100}, false);
    Front("front", {200, 200, 300, 300}, true);

    EXPECT_FALSE(manager.DispatchIconDrop({50, 50})) << "the middle window refuses";
    EXPECT_EQ(log, (std::vector<std::string>{"middle entry at 50,50"}));

    log.clear();
    EXPECT_TRUE(manager.DispatchIconDrop({150, 150})) << "outside the two in front: the one behind takes it";
    EXPECT_EQ(log, (std::vector<std::string>{"back entry at 150,150"}));

    log.clear();
    targets[2]->SetVisibleQuiet(false);
    EXPECT_TRUE(manager.DispatchIconDrop({250, 250}));
    EXPECT_EQ(log, (std::vector<std::string>{"back entry at 250,250"})) << "a hidden window takes nothing";
}

TEST_F(IconDrop, ADropOnNoIconWindowGoesBackOnlyToTheInventoryShopOrWarehouse)
{
    CUIInventory& inventory = *play.m_pUIInventory;
    auto* icon = new CR4UIIcon();
    icon->Init(&inventory);
    icon->SetStyle(UISTYLE_ICON_HIGHLIGHT);
    inventory.SetState(UI_STATE_ICON_MOVING);

    EXPECT_FALSE(manager.DispatchIconDrop({50, 50}));
    EXPECT_EQ(inventory.State(), UI_STATE_COMMON_NONE) << "the inventory's own drag ends";
    EXPECT_EQ(icon->Style(), 0u);

    // From the loot window or the trade nobody is told: they put their icon back themselves.
    for (std::uint8_t kind : {WndKindLoot, WndKindPerTrade, WndKindSkillTree}) {
        inventory.SetState(UI_STATE_ICON_MOVING);
        SelectedIconInfo.pos.wndKind = kind;
        EXPECT_FALSE(manager.DispatchIconDrop({50, 50}));
        EXPECT_EQ(inventory.State(), UI_STATE_ICON_MOVING) << int(kind);
    }

    // Without the adapter the manager has no hooks: nothing is offered, nothing cancelled.
    play.Host()->Remove();
    Front("any", {0, 0, 300, 300}, true);
    EXPECT_FALSE(manager.DispatchIconDrop({50, 50}));
    EXPECT_TRUE(log.empty());
}

} // namespace
