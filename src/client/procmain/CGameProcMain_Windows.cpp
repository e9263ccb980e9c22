// The windows of play: constructed with the procedure, released when play is left, deleted with it.
#include "client/procmain/CGameProcMain.h"

#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/CUINotice.h"
#include "client/clan/CUIClanBank.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIAutoLoot.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIDead.h"
#include "client/npc/CUIEvents.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUILevelGuide.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/npc/CUIWarp.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/skills/CUICmdEdit.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"

namespace {

// Takes the pointer by reference, so the procedure's own member is nulled and not a copy. Deleting
// null does nothing, so DeleteWindows can run on a half-built set, or twice, without deleting a
// window a second time.
template <typename Window>
void DeleteWindow(Window*& window)
{
    // The delete goes through the window's own type, which must be complete here, so the header of
    // each window has to be included above; with a mere forward declaration the destructor might
    // not run.
    delete window;
    window = nullptr;
}

} // namespace

// Builds all the windows or none. The members must be null on entry: a window already there would
// be overwritten and leaked, and the clean-up after a throw would delete an uninitialised pointer.
// A new window needs a line here and one in DeleteWindows, and also one in ReleaseWindows unless
// it is to keep its loaded state when play is left.
void CGameProcMain::CreateWindows()
{
    try {
        // A constructor that looks at the procedure's members finds just the windows assigned
        // above its own line; those below are still null.
        m_pUIMsgDlg = new CUIMessageWnd();
        m_pUIMsgDlg2 = new CUIMessageWnd2();
        m_pUIChatDlg = new CUIChat();
        m_pUIChatDlg2 = new CUIChat2();
        m_pUIStateBarAndMiniMap = new CUIStateBar();
        m_pUIVar = new CUIVarious();
        m_pUICmd = new CUICmd();
        m_pUITargetBar = new CUITargetBar();
        m_pUIExitMenu = new CUIExitMenu();
        m_pUIHelp = new CUIHelp();
        m_pUINotice = new CUINotice();
        m_pUIClassChange = new CUIClassChange();
        m_pUINpcEvent = new CUINPCEvent();
        m_pUIRepairTooltip = new CUIRepairTooltipDlg();
        m_pUIDroppedItemDlg = new CUIDroppedItemDlg();
        m_pUITransactionDlg = new CUITransactionDlg();
        m_pUIInventory = new CUIInventory();
        m_pUIPartyOrForce = new CUIPartyOrForce();
        m_pUISkillTreeDlg = new CUISkillTreeDlg();
        m_pUICmdListDlg = new CUICmdList();
        m_pUICmdEditDlg = new CUICmdEdit();
        m_pUIHotKeyDlg = new CUIHotKeyDlg();
        m_pUIGenie = new CUIGenie();
        m_pUIMantle = new CUIMantle();
        m_pUIDropInfo = new CUIDropInfo();
        m_pUIAutoLoot = new CUIAutoLoot();
        m_pUIPowerUpStore = new CUIPowerUpStore();
        m_pUIEvents = new CUIEvents();
        m_pUIRankings = new CUIRankings();
        m_pUIClanBank = new CUIClanBank();
        m_pUIChaoticGenerator = new CUIChaoticGenerator();
        m_pUIClanList = new CUIClanList();
        m_pUIPartyBBS = new CUIPartyBBS();
        m_pUIWareHouseDlg = new CUIWareHouseDlg();
        m_pUINpcChange = new CUINPCChangeEvent();
        m_pUIWarp = new CUIWarp();
        m_pUIInn = new CUIInn();
        m_pUICreateClanName = new CUICreateClanName();
        m_pUITradeBBS = new CUITradeSellBBS();
        m_pUITradeBBSSelector = new CUITradeBBSSelector();
        m_pUITradeBBSEdit = new CUITradeBBSEditDlg();
        m_pUIQuestMenu = new CUIQuestMenu();
        m_pUIQuestTalk = new CUIQuestTalk();
        m_pUIDead = new CUIDead();
        m_pUIUpgradeSelect = new CUIUpgradeSelect();
        m_pUIItemUpgrade = new CUIItemUpgrade();
        m_pUILevelGuide = new CUILevelGuide();
    } catch (...) {
        // A throwing new frees its own memory and leaves its member unassigned. If the CUIWarp
        // constructor throws, m_pUIMsgDlg up to m_pUINpcChange are set and get deleted, while
        // m_pUIWarp and the members after it are null and are passed over. C++ runs no destructor
        // for an object whose constructor threw, so a procedure under construction could not do
        // this clean-up later.
        DeleteWindows();
        throw;
    }
}

// Calls Release on the listed windows through their common base but deletes none: the objects and
// the procedure's pointers stay valid, so the same windows can be loaded again.
void CGameProcMain::ReleaseWindows()
{
    // The inventory, NPC shop, loot window, trade board with its choice and editor, quest menu, quest
    // dialogue and death dialog keep their loaded state until the next window set-up loads them again.
    CR4UIBase* const released[] = {
        m_pUIChatDlg,
        m_pUIChatDlg2,
        m_pUIMsgDlg,
        m_pUIMsgDlg2,
        m_pUICmd,
        m_pUIVar,
        m_pUIStateBarAndMiniMap,
        m_pUITargetBar,
        m_pUIExitMenu,
        m_pUIHelp,
        m_pUINotice,
        m_pUIClassChange,
        m_pUINpcEvent,
        m_pUIRepairTooltip,
        m_pUIPartyOrForce,
        m_pUISkillTreeDlg,
        m_pUICmdListDlg,
        m_pUICmdEditDlg,
        m_pUIHotKeyDlg,
        m_pUIGenie,
        m_pUIMantle,
        m_pUIDropInfo,
        m_pUIAutoLoot,
        m_pUIPowerUpStore,
        m_pUIEvents,
        m_pUIRankings,
        m_pUIClanBank,
        m_pUIChaoticGenerator,
        m_pUIClanList,
        m_pUIPartyBBS,
        m_pUIWareHouseDlg,
        m_pUINpcChange,
        m_pUIWarp,
        m_pUIInn,
        m_pUICreateClanName,
        m_pUIUpgradeSelect,
        m_pUIItemUpgrade,
        m_pUILevelGuide,
    };
    // The null test lets this run before CreateWindows or after DeleteWindows.
    for (CR4UIBase* window : released)
        if (window)
            window->Release();
    // An item request still waiting when play is left will get no reply that a window could take.
    PendingIconMove = {};
    // Cleared together with the pending move, so the next stay in play does not begin by waiting
    // for a reply meant for the last one.
    g_WaitingForServer = false;
}

// Deletes in the order of creation, not the reverse: when a window's destructor runs, the windows
// created before it are gone and their members null, while the later ones still exist.
void CGameProcMain::DeleteWindows()
{
    DeleteWindow(m_pUIMsgDlg);
    DeleteWindow(m_pUIMsgDlg2);
    DeleteWindow(m_pUIChatDlg);
    DeleteWindow(m_pUIChatDlg2);
    DeleteWindow(m_pUIStateBarAndMiniMap);
    DeleteWindow(m_pUIVar);
    DeleteWindow(m_pUICmd);
    DeleteWindow(m_pUITargetBar);
    DeleteWindow(m_pUIExitMenu);
    DeleteWindow(m_pUIHelp);
    DeleteWindow(m_pUINotice);
    DeleteWindow(m_pUIClassChange);
    DeleteWindow(m_pUINpcEvent);
    DeleteWindow(m_pUIRepairTooltip);
    // This window and the two after it are not in the list of ReleaseWindows, so they can still
    // hold their loaded state here and their destructors have to free it.
    DeleteWindow(m_pUIDroppedItemDlg);
    DeleteWindow(m_pUITransactionDlg);
    DeleteWindow(m_pUIInventory);
    DeleteWindow(m_pUIPartyOrForce);
    DeleteWindow(m_pUISkillTreeDlg);
    DeleteWindow(m_pUICmdListDlg);
    DeleteWindow(m_pUICmdEditDlg);
    DeleteWindow(m_pUIHotKeyDlg);
    DeleteWindow(m_pUIGenie);
    DeleteWindow(m_pUIMantle);
    DeleteWindow(m_pUIDropInfo);
    DeleteWindow(m_pUIAutoLoot);
    DeleteWindow(m_pUIPowerUpStore);
    DeleteWindow(m_pUIEvents);
    DeleteWindow(m_pUIRankings);
    DeleteWindow(m_pUIClanBank);
    DeleteWindow(m_pUIChaoticGenerator);
    DeleteWindow(m_pUIClanList);
    DeleteWindow(m_pUIPartyBBS);
    DeleteWindow(m_pUIWareHouseDlg);
    DeleteWindow(m_pUINpcChange);
    DeleteWindow(m_pUIWarp);
    DeleteWindow(m_pUIInn);
    DeleteWindow(m_pUICreateClanName);
    // The same holds from here to m_pUIDead: these six were not released when play was left.
    DeleteWindow(m_pUITradeBBS);
    DeleteWindow(m_pUITradeBBSSelector);
    DeleteWindow(m_pUITradeBBSEdit);
    DeleteWindow(m_pUIQuestMenu);
    DeleteWindow(m_pUIQuestTalk);
    DeleteWindow(m_pUIDead);
    DeleteWindow(m_pUIUpgradeSelect);
    DeleteWindow(m_pUIItemUpgrade);
    DeleteWindow(m_pUILevelGuide);
    // The count entry the window set-up made goes with the procedure that made it.
    DeleteWindow(CountableItemEditDlg);
}
