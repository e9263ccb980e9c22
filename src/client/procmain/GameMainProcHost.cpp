/*
 * Connects callers that know only MainProcHost to one CGameProcMain, and hooks the interface
 * manager and the code-drawn windows up to the same procedure. Install and Remove form a pair
 * guarded by m_installed. Between them, calls read the procedure's members afresh, so a window
 * created or dropped after Install is noticed. A missing window gives false, zero or no action.
 * Message boxes, the cursor and saved settings go to static functions of CGameProcedure instead of
 * the procedure object.
 */
#include "client/procmain/GameMainProcHost.h"

#include "R4Base/shape/CR4Shape.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/items/CUIInventory.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUITradeEditDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ScreenExtent.h"
#include "client/players/CSubProcPerTrade.h"
#include "R4Base/tables/GameTables.h"
#include "client/items/IconDrop.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcedure.h"
#include "client/procedures/ReturnToCharacterSelect.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procmain/ChatCommandWords.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/CUICodeDrawn.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"

// The hooks set by Install capture this object, so they must be gone before it is. Remove does
// nothing when Install never ran or Remove was already called.
GameMainProcHost::~GameMainProcHost()
{
    Remove();
}

// Puts the adapter in place once; a second call returns early, so m_previous cannot become this
// object itself. UIManager should exist by now, because its hooks are set only here and a later
// call does not make up for it.
void GameMainProcHost::Install()
{
    if (m_installed)
        return;
    // The former host is kept for Remove. With two adapters installed one after the other, the
    // later one must be removed first, or its Remove would put the earlier one back after that one
    // had already left.
    m_previous = SetMainProcHost(this);
    if (UIManager) {
        UIManagerHooks& hooks = UIManager->Hooks();
        // Starting from an empty set drops hooks left by an earlier owner, so the ones not
        // assigned below stay unset.
        hooks = UIManagerHooks{};
        hooks.helperDrop = [this](const UIPoint& p) { return m_proc.m_pUIGenie && m_proc.m_pUIGenie->HelperDrop(p); };
        hooks.receiveIconDrop = OfferIconDrop;
        // Windows() is called when the hook runs, not now, so the cancel works on the windows that
        // exist at that moment.
        hooks.cancelIconDrop = [this] { CancelIconDropAtSource(Windows()); };
        // True in three cases: the count entry is open over a visible shop or warehouse, the count
        // entry is open over a visible trade window, or the trade is in its gold entry state.
        hooks.tradeEntryActive = [this] {
            const PlayWindows& w = Windows();
            const bool storeShown = (w.transaction && w.transaction->IsVisible()) || (w.wareHouse && w.wareHouse->IsVisible());
            // This test stands before the check for a trade, so a count entry over the shop or
            // warehouse counts even when there is no trade object.
            if (CountableItemEditDlg && CountableItemEditDlg->IsOpen() && storeShown)
                return true;
            const CSubProcPerTrade* trade = m_proc.m_pSubProcPerTrade;
            if (!trade)
                return false;
            // The count entry asks for a trade's offer as the money entry does.
            const bool tradeShown = trade->TradeWindow() && trade->TradeWindow()->IsVisible();
            return (CountableItemEditDlg && CountableItemEditDlg->IsOpen() && tradeShown) ||
                   trade->State() == PERTRADE_GOLD_ENTRY;
        };
    }
    // The code-drawn windows' launcher buttons line up beside the state bar's guide and store buttons
    // while the bar shows, and take the cells of the own nation.
    SetLauncherAnchorProvider([this](UIRect& quest, UIRect& power) {
        // The bar and its buttons are looked up on each call, so hiding the bar or replacing it
        // takes effect without a new Install.
        const CUIStateBar* bar = m_proc.m_pUIStateBarAndMiniMap;
        const CR4UIButton* q = bar && bar->IsVisible() ? bar->FindChildButton("btn_quest") : nullptr;
        const CR4UIButton* p = bar && bar->IsVisible() ? bar->FindChildButton("btn_power") : nullptr;
        // Both buttons are needed. With either one missing the answer is false and neither
        // rectangle has been written, so the caller must not rely on them.
        if (!q || !p)
            return false;
        quest = q->Region();
        power = p->Region();
        return true;
    });
    // The nation is read from OwnPlayer at each call, and is 0 while there is no own player.
    CUICodeDrawn::OwnNation = [] { return OwnPlayer ? int(OwnPlayer->m_eNation) : 0; };
    m_installed = true;
}

// Only the host goes back to its former value. The interface hooks, the anchor provider and the
// nation function are emptied, not restored to what they were before Install.
void GameMainProcHost::Remove()
{
    if (!m_installed)
        return;
    SetMainProcHost(m_previous);
    m_previous = nullptr;
    // The manager may have been destroyed before this adapter, so it is checked again here and not
    // assumed from Install.
    if (UIManager)
        UIManager->Hooks() = UIManagerHooks{};
    SetLauncherAnchorProvider({});
    CUICodeDrawn::OwnNation = {};
    m_installed = false;
}

CMagicSkillMng* GameMainProcHost::MagicSkillMng()
{
    return m_proc.m_pMagicSkillMng;
}

CSubProcPerTrade* GameMainProcHost::SubProcPerTrade() { return m_proc.m_pSubProcPerTrade; }

// Copies the procedure's window pointers into m_windows and returns a reference to it. Each call
// overwrites the same object, so a reference kept from an earlier call shows the newer pointers
// too. Entries can be null, and a kept reference is not refreshed until the next call.
const PlayWindows& GameMainProcHost::Windows() const
{
    const CGameProcMain& p = m_proc;
    // The values are matched by position alone, so this list must follow the order of the fields
    // in PlayWindows. A window added there needs its pointer at the same place here, or the later
    // entries shift.
    m_windows = PlayWindows{
        p.m_pUIMsgDlg,           p.m_pUIMsgDlg2,       p.m_pUIChatDlg,        p.m_pUIChatDlg2,
        p.m_pUIStateBarAndMiniMap, p.m_pUIVar,         p.m_pUICmd,            p.m_pUITargetBar,
        p.m_pUIExitMenu,         p.m_pUIHelp,          p.m_pUINotice,         p.m_pUIClassChange,
        p.m_pUINpcEvent,         p.m_pUIRepairTooltip, p.m_pUIDroppedItemDlg, p.m_pUITransactionDlg,
        p.m_pUIInventory,        p.m_pUIPartyOrForce,  p.m_pUISkillTreeDlg,   p.m_pUICmdListDlg,
        p.m_pUICmdEditDlg,       p.m_pUIHotKeyDlg,     p.m_pUIGenie,          p.m_pUIMantle,
        p.m_pUIDropInfo,         p.m_pUIAutoLoot,      p.m_pUIPowerUpStore,   p.m_pUIEvents,
        p.m_pUIRankings,         p.m_pUIClanBank,      p.m_pUIChaoticGenerator, p.m_pUIClanList,
        p.m_pUIPartyBBS,         p.m_pUIWareHouseDlg,  p.m_pUINpcChange,      p.m_pUIWarp,
        p.m_pUIInn,              p.m_pUICreateClanName, p.m_pUITradeBBS,      p.m_pUITradeBBSSelector,
        p.m_pUITradeBBSEdit,     p.m_pUIQuestMenu,     p.m_pUIQuestTalk,      p.m_pUIDead,
        p.m_pUIUpgradeSelect,    p.m_pUIItemUpgrade,   p.m_pUILevelGuide,
    };
    return m_windows;
}

void GameMainProcHost::MsgSend_Move(bool moving)
{
    m_proc.MsgSend_Move(moving, false);
}

void GameMainProcHost::CommandMove(int kind, bool report)
{
    // Only the low eight bits of kind get through: 257 would arrive as 1.
    m_proc.CommandMove(static_cast<std::uint8_t>(kind), report);
}

void GameMainProcHost::CommandEnableAttack(CPlayerBase* target) { m_proc.CommandEnableAttack(true, target); }

void GameMainProcHost::CommandDisableAttack() { m_proc.CommandDisableAttack(nullptr); }

void GameMainProcHost::CommandSitDown(bool rateLimited, bool sit, bool forced)
{
    m_proc.CommandSitDown(rateLimited, sit, forced);
}

bool GameMainProcHost::CommandToggleWalkRun() { return m_proc.CommandToggleWalkRun(); }
bool GameMainProcHost::CommandToggleAttack() { return m_proc.CommandToggleAttack(); }
std::uint8_t GameMainProcHost::CommandCameraChange() { return m_proc.CommandCameraChange(); }
void GameMainProcHost::TargetSelect(CPlayerBase* target) { m_proc.TargetSelect(target); }

const PartyMember* GameMainProcHost::PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                              CPlayerBase*& target)
{
    return m_proc.PartyOrForceConditionGet(leader, inParty, memberIndex, target);
}

// Gives a copy of the point the procedure holds at this moment; later mouse movement does not
// change it.
__Vector3 GameMainProcHost::MouseGroundPoint() const { return m_proc.m_vMouseSkillPos; }

void GameMainProcHost::CommandToggleUIChat() { m_proc.CommandToggleUIChat(); }
void GameMainProcHost::CommandToggleUIMsgWnd() { m_proc.CommandToggleUIMsgWnd(); }
bool GameMainProcHost::CommandToggleUIState() { return m_proc.CommandToggleUIState(); }
bool GameMainProcHost::CommandToggleUIInventory() { return m_proc.CommandToggleUIInventory(); }
bool GameMainProcHost::CommandToggleUISkillTree() { return m_proc.CommandToggleUISkillTree(); }
bool GameMainProcHost::CommandToggleCmdList() { return m_proc.CommandToggleCmdList(); }
bool GameMainProcHost::CommandToggleUIMiniMap() { return m_proc.CommandToggleUIMiniMap(); }

void GameMainProcHost::MsgSend_Chat(ChatType type, const std::string& text) { m_proc.MsgSend_Chat(type, text); }
void GameMainProcHost::MsgSend_ChatSelectTarget(const std::string& name) { m_proc.MsgSend_ChatSelectTarget(name); }
bool GameMainProcHost::MsgSend_PartyOrForceCreate(const std::string& name) { return m_proc.MsgSend_PartyOrForceCreate(name); }
void GameMainProcHost::MsgSend_PartyOrForceLeave() { m_proc.MsgSend_PartyOrForceLeave(); }
void GameMainProcHost::MsgSend_ClanRemove(const std::string& name) { m_proc.MsgSend_ClanRemove(name); }
void GameMainProcHost::MsgSend_ClanAppoint(const std::string& name) { m_proc.MsgSend_ClanAppoint(name); }
void GameMainProcHost::MsgSend_ClanJoinReply(std::uint8_t answer) { m_proc.MsgSend_ClanJoinReply(answer); }

void GameMainProcHost::MsgSend_PerTradeBBSReq(const std::string& name, int id)
{
    m_proc.MsgSend_PerTradeBBSReq(name, id);
}

void GameMainProcHost::ParseChatCommand(const std::string& line) { m_proc.ParseChatCommand(line); }

// Fails when there is no own player or the player has no object target. eventNumber is then left
// untouched, so callers must test the result before using it.
bool GameMainProcHost::PickedObjectEvent(std::uint16_t& eventNumber) const
{
    const CR4Shape* shape = OwnPlayer ? OwnPlayer->m_pObjectTarget : nullptr;
    if (!shape)
        return false;
    // The object id is cut to 16 bits, so an id of 65537 would give event 1.
    eventNumber = static_cast<std::uint16_t>(shape->m_iObjectId);
    return true;
}

void GameMainProcHost::CommandStandUp()
{
    // Standing up is the sit command with sit false; it is not rate limited and it is forced.
    m_proc.CommandSitDown(false, false, true);
}

void GameMainProcHost::PlayBGM_Battle()
{
    m_proc.PlayBGM_Battle();
}

std::string GameMainProcHost::ChatCommandWord(int index) const
{
    // An index outside 0 to 70 gives an empty string instead of reading past the array. The word
    // is a copy, so a later FillChatCommandWords does not alter what the caller holds.
    return index >= 0 && index < kChatCommandWordCount ? ChatCommandWords[std::size_t(index)] : std::string();
}

// The leading :: is needed: without it the name would find this member first and the call would
// recurse without end.
void GameMainProcHost::ReturnToCharacterSelect() { ::ReturnToCharacterSelect(); }

bool GameMainProcHost::CanReturnToCharacterSelect() const { return ::CanReturnToCharacterSelect(); }

float GameMainProcHost::CombatTimer() const { return m_proc.m_fCombatTimer; }

std::uint8_t GameMainProcHost::ExitMode() const { return m_proc.m_iExitMode; }

// Writes straight to the procedure's field, which ExitMode reads back. The value is not checked
// and no copy is kept here.
void GameMainProcHost::SetExitMode(std::uint8_t mode) { m_proc.m_iExitMode = mode; }

void GameMainProcHost::StateBarAddMagic(const __TABLE_UPC_SKILL& skill, float seconds)
{
    if (CUIStateBar* bar = m_proc.m_pUIStateBarAndMiniMap)
        bar->AddMagic(skill, seconds);
}

void GameMainProcHost::StateBarDelMagic(const __TABLE_UPC_SKILL& skill)
{
    if (CUIStateBar* bar = m_proc.m_pUIStateBarAndMiniMap)
        bar->DelMagic(skill);
}

void GameMainProcHost::UpdateHP(int current, int maximum)
{
    // A buff that changes the maximum HP refreshes the HP text of the state page.
    if (CUIState* page = m_proc.m_pUIVar ? m_proc.m_pUIVar->StatePage() : nullptr)
        page->UpdateHP(current, maximum);
}

void GameMainProcHost::UpdateStatus(StatusText text, int base, int bonus)
{
    // The state page is reached through m_pUIVar, so either step can be missing. Both cases end as
    // a null page and the update is dropped.
    CUIState* page = m_proc.m_pUIVar ? m_proc.m_pUIVar->StatePage() : nullptr;
    if (!page)
        return;
    // Each text has its own update function, and base and bonus are handed on separately, not
    // summed. There is no default case: a new StatusText value changes nothing on the page until
    // it gets a row here.
    switch (text) {
    case StatusText::Attack: page->UpdateAttackPoint(base, bonus); break;
    case StatusText::Guard: page->UpdateGuardPoint(base, bonus); break;
    case StatusText::Strength: page->UpdateStrength(base, bonus); break;
    case StatusText::Stamina: page->UpdateStamina(base, bonus); break;
    case StatusText::Dexterity: page->UpdateDexterity(base, bonus); break;
    case StatusText::Intelligence: page->UpdateIntelligence(base, bonus); break;
    case StatusText::MagicAttack: page->UpdateMagicAttack(base, bonus); break;
    case StatusText::RegistFire: page->UpdateRegistFire(base, bonus); break;
    case StatusText::RegistIce: page->UpdateRegistIce(base, bonus); break;
    case StatusText::RegistLight: page->UpdateRegistLight(base, bonus); break;
    case StatusText::RegistMagic: page->UpdateRegistMagic(base, bonus); break;
    case StatusText::RegistCurse: page->UpdateRegistCurse(base, bonus); break;
    case StatusText::RegistPoison: page->UpdateRegistPoison(base, bonus); break;
    }
}

std::string GameMainProcHost::MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                                             int behaviour)
{
    return CGameProcedure::MessageBoxPost(text, title, buttonStyle, behaviour);
}

void GameMainProcHost::MessageBoxClose(const std::string& key)
{
    CGameProcedure::MessageBoxClose(key);
}

void GameMainProcHost::SetGameCursor(int cursor, bool lock) { CGameProcedure::SetGameCursor(cursor, lock); }

void GameMainProcHost::RestoreGameCursor() { CGameProcedure::RestoreGameCursor(); }

std::int32_t GameMainProcHost::InventoryCountOf(std::uint32_t itemId) const
{
    // Without an inventory window the count is 0, which a caller cannot tell from owning none of
    // the item.
    return m_proc.m_pUIInventory ? m_proc.m_pUIInventory->GetCountInInvByID(itemId) : 0;
}

bool GameMainProcHost::InventoryVisible() const
{
    return m_proc.m_pUIInventory && m_proc.m_pUIInventory->IsVisible();
}

void GameMainProcHost::InventoryClose()
{
    if (m_proc.m_pUIInventory)
        m_proc.m_pUIInventory->Close(false);
}

void GameMainProcHost::InventoryGoldUpdate()
{
    if (m_proc.m_pUIInventory)
        m_proc.m_pUIInventory->GoldUpdate();
}

void GameMainProcHost::HideNpcMenus()
{
    // The casts give the list one element type, since the windows are of different classes. They
    // need the full class definitions, hence the includes for these windows. A null pointer stays
    // null through the cast, so the check in the loop covers windows that do not exist, and hidden
    // ones are left alone.
    for (CR4UIBase* window : {static_cast<CR4UIBase*>(m_proc.m_pUIQuestMenu), static_cast<CR4UIBase*>(m_proc.m_pUIQuestTalk),
                              static_cast<CR4UIBase*>(m_proc.m_pUINpcEvent),
                              static_cast<CR4UIBase*>(m_proc.m_pUITradeBBSSelector),
                              static_cast<CR4UIBase*>(m_proc.m_pUITradeBBS)})
        if (window && window->IsVisible())
            window->SetVisible(false);
}

void GameMainProcHost::RefreshStatePage() { m_proc.RefreshStatePage(false); }

bool GameMainProcHost::PartySelectedMember(std::int32_t& id) const
{
    // Without a party window the second half is not evaluated, so id keeps the caller's value and
    // only a true result makes it usable.
    return m_proc.m_pUIPartyOrForce && m_proc.m_pUIPartyOrForce->SelectedMemberId(id);
}

bool GameMainProcHost::PartyHasMember(std::int32_t id) const
{
    return m_proc.m_pUIPartyOrForce && m_proc.m_pUIPartyOrForce->HasMember(id);
}

std::string GameMainProcHost::AccountName() const { return AccountID; }

std::string GameMainProcHost::GameServerName() const { return ServerName; }

void GameMainProcHost::MsgSend_WarpListSelect() { m_proc.MsgSend_WarpListSelect(); }

void GameMainProcHost::MsgSend_ItemBundleOpen(std::uint32_t bundleId) { m_proc.MsgSend_ItemBundleOpen(bundleId); }

bool GameMainProcHost::NpcShopOpen() const
{
    return m_proc.m_pUITransactionDlg && m_proc.m_pUITransactionDlg->IsVisible();
}

void GameMainProcHost::NpcShopClose()
{
    // The shop is left through its own function instead of just being hidden. This happens for a
    // hidden shop as well; a caller that means only an open one asks NpcShopOpen first.
    if (CUITransactionDlg* shop = m_proc.m_pUITransactionDlg)
        shop->LeaveTransactionState();
}

bool GameMainProcHost::WareHouseOpen() const { return m_proc.m_pUIWareHouseDlg && m_proc.m_pUIWareHouseDlg->IsVisible(); }

void GameMainProcHost::WareHouseClose()
{
    // As with the shop, the leave function runs whether or not the warehouse is visible;
    // WareHouseOpen tells the two apart.
    if (CUIWareHouseDlg* ware = m_proc.m_pUIWareHouseDlg)
        ware->LeaveWareHouseState();
}

void GameMainProcHost::LootWindowClose()
{
    if (CUIDroppedItemDlg* loot = m_proc.m_pUIDroppedItemDlg)
        loot->Close();
}


// Builds the trade window for the trade that asks for it, and the caller owns the result. It comes
// back hidden, at the right edge of the screen and 10 pixels from the top.
std::unique_ptr<PerTradeWindow> GameMainProcHost::MakePerTradeWindow(CSubProcPerTrade& trade)
{
    auto window = std::make_unique<CUIPerTradeDlg>(&trade);
    window->Init(UIManager);
    const std::string file = NationLayout(kTradeWindowLayout);
    // An empty layout name skips loading, and the window is still built and returned.
    if (!file.empty())
        window->LoadFromFile(file);
    const UIPoint screen = ScreenExtent();
    // The width is read after the layout is loaded, because the position depends on it: on a
    // screen 1024 wide, a window of 340 goes to x 684.
    window->SetPos(screen.x - window->Region().Width(), 10);
    window->SetVisibleQuiet(false);
    window->InitIconWnd(WndKindPerTrade);
    window->SetState(UI_STATE_COMMON_NONE);
    return window;
}

// Builds the gold entry window in the same order as the trade window, but centred and with the
// always-on-top style. The caller owns it, and it too comes back hidden.
std::unique_ptr<TradeGoldWindow> GameMainProcHost::MakeTradeGoldWindow(CSubProcPerTrade& trade)
{
    auto window = std::make_unique<CUITradeEditDlg>(&trade);
    window->Init(UIManager);
    const std::string file = NationLayout(kTradeGoldLayout);
    if (!file.empty())
        window->LoadFromFile(file);
    window->SetStyle(UISTYLE_ALWAYSTOP);
    const UIPoint screen = ScreenExtent();
    // Half of the free space goes on each side: a window of 300 by 200 on a screen of 1024 by 768
    // lands at 362, 284. Loading comes first so that the size is known.
    window->SetPos((screen.x - window->Region().Width()) / 2, (screen.y - window->Region().Height()) / 2);
    window->SetVisibleQuiet(false);
    window->SetState(UI_STATE_COMMON_NONE);
    window->InitControls();
    return window;
}

bool GameMainProcHost::SkillTreeVisible() const { return m_proc.m_pUISkillTreeDlg && m_proc.m_pUISkillTreeDlg->IsVisible(); }

void GameMainProcHost::SkillTreeClose()
{
    if (m_proc.m_pUISkillTreeDlg)
        m_proc.m_pUISkillTreeDlg->Close();
}

// The skill tree and the hot-key bar are checked separately, so one of them missing does not keep
// the other from being updated.
void GameMainProcHost::UpdateSkillDisableChecks()
{
    if (m_proc.m_pUISkillTreeDlg)
        m_proc.m_pUISkillTreeDlg->UpdateDisableCheck();
    if (m_proc.m_pUIHotKeyDlg)
        m_proc.m_pUIHotKeyDlg->UpdateDisableCheck();
}

// The data travels as an address and a byte count without its type, so size must match what data
// points to.
bool GameMainProcHost::RegPutSetting(const std::string& name, const void* data, std::uint32_t size)
{
    return CGameProcedure::RegPutSetting(name, data, size);
}

// The buffer belongs to the caller and must have room for size bytes. The result is passed on
// unchanged and should be tested before the buffer is used.
bool GameMainProcHost::RegGetSetting(const std::string& name, void* buffer, std::uint32_t size) const
{
    return CGameProcedure::RegGetSetting(name, buffer, size);
}
