#pragma once
// The procedure of play's answers to what the players, the skill manager, the trade and the interface
// manager ask of play (MainProcHost and the interface manager's hooks). The procedure does not derive
// from MainProcHost: both have message-box operations of the same names. Install puts this adapter in
// place (the procedure's Init does); Remove puts back what was there (its Release does). Each row
// forwards to the procedure or to the window that answers it; rows whose window is absent answer as the
// base class does.
//
// While installed it also gives the interface manager its icon-drop hooks (the icon window under the
// cursor takes the drop; the source window takes a drop on no window back).
//
// Main thread only.
#include "client/players/MainProcHost.h"

class CGameProcMain;

class GameMainProcHost : public MainProcHost {
public:
    explicit GameMainProcHost(CGameProcMain& proc) : m_proc(proc) {}
    ~GameMainProcHost() override;

    void Install();
    void Remove();
    bool Installed() const { return m_installed; }

    bool Exists() const override { return true; }
    CMagicSkillMng* MagicSkillMng() override;
    CSubProcPerTrade* SubProcPerTrade() override;
    const PlayWindows& Windows() const override;

    // --- commands of the main game procedure ---
    void CommandMove(int kind, bool report) override;
    void MsgSend_Move(bool moving) override;
    void CommandEnableAttack(CPlayerBase* target) override;
    void CommandDisableAttack() override;
    void CommandStandUp() override;
    void CommandSitDown(bool rateLimited, bool sit, bool forced) override;
    bool CommandToggleWalkRun() override;
    bool CommandToggleAttack() override;
    std::uint8_t CommandCameraChange() override;
    void TargetSelect(CPlayerBase* target) override;
    const PartyMember* PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                CPlayerBase*& target) override;
    void PlayBGM_Battle() override;
    __Vector3 MouseGroundPoint() const override;

    // --- window toggles ---
    void CommandToggleUIChat() override;
    void CommandToggleUIMsgWnd() override;
    bool CommandToggleUIState() override;
    bool CommandToggleUIInventory() override;
    bool CommandToggleUISkillTree() override;
    bool CommandToggleCmdList() override;
    bool CommandToggleUIMiniMap() override;

    // --- requests of play ---
    void MsgSend_Chat(ChatType type, const std::string& text) override;
    void MsgSend_ChatSelectTarget(const std::string& name) override;
    bool MsgSend_PartyOrForceCreate(const std::string& name) override;
    void MsgSend_PartyOrForceLeave() override;
    void MsgSend_ClanRemove(const std::string& name) override;
    void MsgSend_ClanAppoint(const std::string& name) override;
    void MsgSend_ClanJoinReply(std::uint8_t answer) override;
    void MsgSend_PerTradeBBSReq(const std::string& name, int id) override;
    void ParseChatCommand(const std::string& line) override;
    // The picked world object's event number (the object event a confirmation box sends).
    bool PickedObjectEvent(std::uint16_t& eventNumber) const override;

    // --- what the windows read and set of play ---
    std::string ChatCommandWord(int index) const override;
    std::string AccountName() const override;
    std::string GameServerName() const override;
    void ReturnToCharacterSelect() override;
    bool CanReturnToCharacterSelect() const override;
    float CombatTimer() const override;
    std::uint8_t ExitMode() const override;
    void SetExitMode(std::uint8_t mode) override;

    // --- state bar and status page ---
    void StateBarAddMagic(const __TABLE_UPC_SKILL& skill, float seconds) override;
    void StateBarDelMagic(const __TABLE_UPC_SKILL& skill) override;
    void UpdateHP(int current, int maximum) override;
    void UpdateStatus(StatusText text, int base, int bonus) override;
    void RefreshStatePage() override;

    // --- party window ---
    bool PartySelectedMember(std::int32_t& id) const override;
    bool PartyHasMember(std::int32_t id) const override;

    // --- cursor ---
    void SetGameCursor(int cursor, bool lock) override;
    void RestoreGameCursor() override;

    // --- requests of play ---
    void MsgSend_WarpListSelect() override;
    void MsgSend_ItemBundleOpen(std::uint32_t bundleId) override;

    // --- message boxes ---
    std::string MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                               int behaviour) override;
    void MessageBoxClose(const std::string& key) override;

    // --- item windows ---
    std::int32_t InventoryCountOf(std::uint32_t itemId) const override;
    bool InventoryVisible() const override;
    void InventoryClose() override;
    void InventoryGoldUpdate() override;
    void HideNpcMenus() override;
    bool NpcShopOpen() const override;
    void NpcShopClose() override;
    bool WareHouseOpen() const override;
    void WareHouseClose() override;
    void LootWindowClose() override;

    // --- the trade's own windows ---
    std::unique_ptr<PerTradeWindow> MakePerTradeWindow(CSubProcPerTrade& trade) override;
    std::unique_ptr<TradeGoldWindow> MakeTradeGoldWindow(CSubProcPerTrade& trade) override;

    // --- skill tree and hot-key bar, the character's settings ---
    bool SkillTreeVisible() const override;
    void SkillTreeClose() override;
    void UpdateSkillDisableChecks() override;
    bool RegPutSetting(const std::string& name, const void* data, std::uint32_t size) override;
    bool RegGetSetting(const std::string& name, void* buffer, std::uint32_t size) const override;

private:
    CGameProcMain& m_proc;
    // The procedure's window members as Windows() last gave them.
    mutable PlayWindows m_windows;
    bool m_installed = false;
    MainProcHost* m_previous = nullptr;
};
