#pragma once
// What the players' code and the windows of play need of the main game procedure and of the windows it
// owns: its commands (movement, attack, posture, window toggles, target selection), its senders (chat,
// party, clan, trade board, warp), the chat-command parser, the values the windows read (combat timer,
// exit mode), the ground point under the mouse, message boxes, and rows for the windows that the players'
// code reaches (state bar and status page, party, inventory, shop, warehouse, loot, NPC menus, skill tree,
// hot-key bar, the two trade windows). The windows reach each other through Windows(). Neither the
// players' code nor the windows can reach the procedure itself (it is built on top of them), so the
// procedure puts its own host in place while play runs (SetMainProcHost); until then, and in tests that
// set nothing, the base class answers: there is no procedure, commands and windows do nothing, nothing is
// open, nobody is in the party, the inventory is empty, there is no window. Tests put recording hosts in
// place.
//
// Main thread only.
#include "R4Base/math/__Vector3.h"
#include "client/chat/ChatType.h"

#include <cstdint>
#include <memory>
#include <string>

class CMagicSkillMng;
class CPlayerBase;
class CSubProcPerTrade;
class PerTradeWindow;
class TradeGoldWindow;
struct PartyMember;
struct __TABLE_UPC_SKILL;

class CUIAutoLoot;
class CUIChaoticGenerator;
class CUIChat;
class CUIChat2;
class CUIClanBank;
class CUIClanList;
class CUIClassChange;
class CUICmd;
class CUICmdEdit;
class CUICmdList;
class CUICreateClanName;
class CUIDead;
class CUIDropInfo;
class CUIDroppedItemDlg;
class CUIEvents;
class CUIExitMenu;
class CUIGenie;
class CUIHelp;
class CUIHotKeyDlg;
class CUIInn;
class CUIInventory;
class CUIItemUpgrade;
class CUILevelGuide;
class CUIMantle;
class CUIMessageWnd;
class CUIMessageWnd2;
class CUINPCChangeEvent;
class CUINPCEvent;
class CUINotice;
class CUIPartyBBS;
class CUIPartyOrForce;
class CUIPowerUpStore;
class CUIQuestMenu;
class CUIQuestTalk;
class CUIRankings;
class CUIRepairTooltipDlg;
class CUISkillTreeDlg;
class CUIStateBar;
class CUITargetBar;
class CUITradeBBSEditDlg;
class CUITradeBBSSelector;
class CUITradeSellBBS;
class CUITransactionDlg;
class CUIUpgradeSelect;
class CUIVarious;
class CUIWareHouseDlg;
class CUIWarp;

// The windows the procedure owns, as the windows see each other (null where there is none).
struct PlayWindows {
    CUIMessageWnd* messageWnd = nullptr;
    CUIMessageWnd2* messageWnd2 = nullptr;
    CUIChat* chat = nullptr;
    CUIChat2* chat2 = nullptr;
    CUIStateBar* stateBar = nullptr;
    CUIVarious* various = nullptr;
    CUICmd* cmd = nullptr;
    CUITargetBar* targetBar = nullptr;
    CUIExitMenu* exitMenu = nullptr;
    CUIHelp* help = nullptr;
    CUINotice* notice = nullptr;
    CUIClassChange* classChange = nullptr;
    CUINPCEvent* npcEvent = nullptr;
    CUIRepairTooltipDlg* repairTooltip = nullptr;
    CUIDroppedItemDlg* droppedItem = nullptr;
    CUITransactionDlg* transaction = nullptr;
    CUIInventory* inventory = nullptr;
    CUIPartyOrForce* partyOrForce = nullptr;
    CUISkillTreeDlg* skillTree = nullptr;
    CUICmdList* cmdList = nullptr;
    CUICmdEdit* cmdEdit = nullptr;
    CUIHotKeyDlg* hotKey = nullptr;
    CUIGenie* genie = nullptr;
    CUIMantle* mantle = nullptr;
    CUIDropInfo* dropInfo = nullptr;
    CUIAutoLoot* autoLoot = nullptr;
    CUIPowerUpStore* powerUpStore = nullptr;
    CUIEvents* events = nullptr;
    CUIRankings* rankings = nullptr;
    CUIClanBank* clanBank = nullptr;
    CUIChaoticGenerator* chaoticGenerator = nullptr;
    CUIClanList* clanList = nullptr;
    CUIPartyBBS* partyBBS = nullptr;
    CUIWareHouseDlg* wareHouse = nullptr;
    CUINPCChangeEvent* npcChangeEvent = nullptr;
    CUIWarp* warp = nullptr;
    CUIInn* inn = nullptr;
    CUICreateClanName* createClanName = nullptr;
    CUITradeSellBBS* tradeSellBBS = nullptr;
    CUITradeBBSSelector* tradeBBSSelector = nullptr;
    CUITradeBBSEditDlg* tradeBBSEdit = nullptr;
    CUIQuestMenu* questMenu = nullptr;
    CUIQuestTalk* questTalk = nullptr;
    CUIDead* dead = nullptr;
    CUIUpgradeSelect* upgradeSelect = nullptr;
    CUIItemUpgrade* itemUpgrade = nullptr;
    CUILevelGuide* levelGuide = nullptr;
};

// The texts of the status page that a buff refreshes, each shown as a base value and a bonus.
enum class StatusText {
    Attack,
    Guard,
    Strength,
    Stamina,
    Dexterity,
    Intelligence,
    MagicAttack,
    RegistFire,
    RegistIce,
    RegistLight,
    RegistMagic,
    RegistCurse,
    RegistPoison,
};

class MainProcHost {
public:
    virtual ~MainProcHost() = default;

    // Whether the main game procedure exists (its commands do nothing otherwise).
    virtual bool Exists() const { return false; }
    // The procedure's skill manager; null without the procedure.
    virtual CMagicSkillMng* MagicSkillMng() { return nullptr; }
    // The procedure's player trade (its state is non-zero while a trade runs); null without the procedure.
    virtual CSubProcPerTrade* SubProcPerTrade() { return nullptr; }
    // The procedure's windows; all null without the procedure.
    virtual const PlayWindows& Windows() const;

    // --- commands of the main game procedure ---
    // Move kind 0 stop, 1 forward, 2 backward; with report the move is reported to the server. Refused while
    // the own player is dying or dead; a stop also ends auto-move.
    virtual void CommandMove(int kind, bool report) {}
    // The move report alone: moving true reports a move 1.5 s ahead, false a stop (which also ends the own
    // player's walk to a point or character).
    virtual void MsgSend_Move(bool moving) {}
    // Turns the own player to the target and starts continuous attack on it.
    virtual void CommandEnableAttack(CPlayerBase* target) {}
    // Ends continuous attack (the own action back to stand).
    virtual void CommandDisableAttack() {}
    // A sitting own player stands up (and the server is told); nothing when it already stands.
    virtual void CommandStandUp() {}
    // Sit (true) or stand (false); nothing when already so; rate-limited calls at most once per 3 s; a
    // sit is refused while moving or casting. forced is passed on to the action change.
    virtual void CommandSitDown(bool rateLimited, bool sit, bool forced) {}
    // Walk or run; the run flag afterwards.
    virtual bool CommandToggleWalkRun() { return false; }
    // Continuous attack on the target on or off; the attack flag afterwards.
    virtual bool CommandToggleAttack() { return false; }
    // The next camera view; the new view mode.
    virtual std::uint8_t CommandCameraChange() { return 0; }
    // The target character (null clears the target): target bar, HP request.
    virtual void TargetSelect(CPlayerBase* target) {}
    // The party conditions: whether the own player leads the party, whether it is in one, the index of
    // the current target in the member list (-1 when absent) and the target; the target's member record
    // or null.
    virtual const PartyMember* PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                        CPlayerBase*& target)
    {
        leader = inParty = false;
        memberIndex = -1;
        target = nullptr;
        return nullptr;
    }

    // --- window toggles ---
    // Chat and message windows against their folded-away windows.
    virtual void CommandToggleUIChat() {}
    virtual void CommandToggleUIMsgWnd() {}
    // Character information window: true when it was hidden before the call.
    virtual bool CommandToggleUIState() { return false; }
    // Inventory: true only when it opened.
    virtual bool CommandToggleUIInventory() { return false; }
    // Skill tree and command list (refused while a trade runs): true when it was hidden before the call.
    virtual bool CommandToggleUISkillTree() { return false; }
    virtual bool CommandToggleCmdList() { return false; }
    // The state bar's minimap: its new visibility (false without a minimap).
    virtual bool CommandToggleUIMiniMap() { return false; }

    // --- requests of play ---
    // A chat line of that type (1 to 127 bytes; clan lines only in a clan).
    virtual void MsgSend_Chat(ChatType type, const std::string& text) {}
    // Chooses the private-chat partner (name 1 to 20 bytes).
    virtual void MsgSend_ChatSelectTarget(const std::string& name) {}
    // Invites the named character into the party; false, sending nothing, for a name not 1 to 20 bytes
    // long or when the own player is in a party it does not lead.
    virtual bool MsgSend_PartyOrForceCreate(const std::string& name) { return false; }
    // Removes the selected member, disbands the party or leaves it.
    virtual void MsgSend_PartyOrForceLeave() {}
    // The clan chief's removal and appointment of a member.
    virtual void MsgSend_ClanRemove(const std::string& name) {}
    virtual void MsgSend_ClanAppoint(const std::string& name) {}
    // The answer to the last clan invitation (1 accept, 0 decline).
    virtual void MsgSend_ClanJoinReply(std::uint8_t answer) {}
    // The event number of the world object the own player picked; false without one.
    virtual bool PickedObjectEvent(std::uint16_t& eventNumber) const { return false; }
    // A trade with a trade-board poster.
    virtual void MsgSend_PerTradeBBSReq(const std::string& name, int id) {}
    // The warp list's selected destination, when the own gold pays for it.
    virtual void MsgSend_WarpListSelect() {}
    // Opens a loot bundle (the loot window remembers its id first).
    virtual void MsgSend_ItemBundleOpen(std::uint32_t bundleId) {}
    // Runs a chat command line beginning with "/", as if typed in the chat window.
    virtual void ParseChatCommand(const std::string& line) {}
    // Chat-command word 0..70 (empty outside play or out of range).
    virtual std::string ChatCommandWord(int index) const { return {}; }
    // The account name typed at log-in and the chosen game server's name (empty outside play).
    virtual std::string AccountName() const { return {}; }
    virtual std::string GameServerName() const { return {}; }
    // Leaves play for the character selection (reconnecting to the same game server).
    virtual void ReturnToCharacterSelect() {}
    // Whether that return would begin now (not while another reconnect runs).
    virtual bool CanReturnToCharacterSelect() const { return false; }

    // --- values of the procedure the windows read and set ---
    // Seconds since the last attack that involved the own character; -1 out of combat.
    virtual float CombatTimer() const { return -1.0f; }
    // What the exit countdown ends in: 0 none, 1 back to the character selection, 2 quit.
    virtual std::uint8_t ExitMode() const { return 0; }
    virtual void SetExitMode(std::uint8_t mode) {}
    // The zone music gives way to the battle music.
    virtual void PlayBGM_Battle() {}
    // The ground point under the mouse: the centre of the skill area marker and ring.
    virtual __Vector3 MouseGroundPoint() const { return {0, 0, 0}; }

    // --- cursor ---
    // One of the game's seven cursors by its number (7 repair, 6 waiting); lock remembers the current one
    // first. RestoreGameCursor goes back to the remembered one.
    virtual void SetGameCursor(int cursor, bool lock) {}
    virtual void RestoreGameCursor() {}

    // --- message boxes, keyed by their text ---
    // Shows the box (button style 4 Yes and No, 6 Cancel; behaviour code) and gives its key.
    virtual std::string MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                                       int behaviour)
    {
        return text;
    }
    virtual void MessageBoxClose(const std::string& key) {}

    // --- state bar and status page ---
    // The skill's buff icon for that many seconds; and its removal.
    virtual void StateBarAddMagic(const __TABLE_UPC_SKILL& skill, float seconds) {}
    virtual void StateBarDelMagic(const __TABLE_UPC_SKILL& skill) {}
    virtual void UpdateHP(int current, int maximum) {}
    virtual void UpdateStatus(StatusText text, int base, int bonus) {}
    // Every text and value of the status page again from the own character (class, race, nation, level,
    // values, the stat images of its class).
    virtual void RefreshStatePage() {}

    // --- party window ---
    // The id of the member selected in the party window; false when no valid member is selected.
    virtual bool PartySelectedMember(std::int32_t& id) const { return false; }
    // Whether the party list holds a member with this id.
    virtual bool PartyHasMember(std::int32_t id) const { return false; }

    // --- item windows ---
    // The count of the first bag entry with this full item number (its durability for items counted in
    // their durability); 0 when the bag holds none.
    virtual std::int32_t InventoryCountOf(std::uint32_t itemId) const { return 0; }
    virtual bool InventoryVisible() const { return false; }
    // Starts closing the inventory.
    virtual void InventoryClose() {}
    // The inventory shows the own gold again.
    virtual void InventoryGoldUpdate() {}
    // The NPC shop and the warehouse: open, and closed with their bag entries going back to the inventory.
    virtual bool NpcShopOpen() const { return false; }
    virtual void NpcShopClose() {}
    virtual bool WareHouseOpen() const { return false; }
    virtual void WareHouseClose() {}
    // Hides the loot window and forgets its bundle.
    virtual void LootWindowClose() {}
    // Hides the quest menu, quest talk, NPC menu, trade-board selector and trade board.
    virtual void HideNpcMenus() {}

    // --- the trade's own windows (created for the trade, which owns them) ---
    // The trade window and the gold entry window, loaded from the layouts of the own nation's row of the UIs
    // table, placed and hidden, with their back pointer to the trade; null without the main procedure.
    virtual std::unique_ptr<PerTradeWindow> MakePerTradeWindow(CSubProcPerTrade& trade);
    virtual std::unique_ptr<TradeGoldWindow> MakeTradeGoldWindow(CSubProcPerTrade& trade);

    // --- skill tree and hot-key bar ---
    virtual bool SkillTreeVisible() const { return false; }
    virtual void SkillTreeClose() {}
    // The skill tree and the hot-key bar, each when it exists, check again which skill icons can be used.
    virtual void UpdateSkillDisableChecks() {}

    // --- the character's own settings (the values below the character's key of the settings store) ---
    // Writes a binary value, making the key when absent; reads one into the buffer (false when the key or
    // the value is absent or does not fit).
    virtual bool RegPutSetting(const std::string& name, const void* data, std::uint32_t size) { return false; }
    virtual bool RegGetSetting(const std::string& name, void* buffer, std::uint32_t size) const { return false; }
};

// The host in place: the procedure's, a test's, or the base one.
MainProcHost& TheMainProcHost();
// Puts host in place (null: the base one again); returns the previous one set, or null.
MainProcHost* SetMainProcHost(MainProcHost* host);
