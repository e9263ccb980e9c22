/*
 * Stands in for the main procedure so that code under test can run without it: commands append a
 * short string to one shared list, and queries answer from public fields. Calls whose arguments
 * matter also, or instead, fill a typed list of their own, so only what reaches the shared list
 * can be checked for order against other calls. Some commands change the field a later query
 * reads, as closing the shop does, while others leave only their record. A test sets the fields
 * first, runs the code, then reads the lists.
 */
#pragma once
// A MainProcHost that records what the own player, the skill manager, the trade and the windows ask of
// the main game procedure and its windows, in order (`calls`) and in detail, and answers from fields the
// test sets: the ground point, the party, the bag's counts, which windows are open, the windows
// themselves (`windows`), the combat timer and the command words. Its trade windows are recording fakes
// kept for the test to look at. It puts itself in place for its life. Header-only.
#include "R4Base/tables/GameTableRecords.h"
#include "client/players/MainProcHost.h"
#include "tests/support/RecordingTradeWindows.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class RecordingMainProcHost : public MainProcHost {
public:
    struct Box {
        std::string text, title;
        int style, behaviour;
    };
    // The defaulted equality compares all three fields, so a test can compare a whole list of
    // updates at once.
    struct Status {
        StatusText text;
        int base, bonus;
        bool operator==(const Status&) const = default;
    };

    // The setter hands back the host it replaces, which the destructor puts back. Nested hosts
    // must therefore go in reverse order of their making.
    RecordingMainProcHost() { m_previous = SetMainProcHost(this); }
    ~RecordingMainProcHost() override { SetMainProcHost(m_previous); }
    RecordingMainProcHost(const RecordingMainProcHost&) = delete;
    RecordingMainProcHost& operator=(const RecordingMainProcHost&) = delete;

    bool Exists() const override { return exists; }
    CMagicSkillMng* MagicSkillMng() override { return skills; }
    CSubProcPerTrade* SubProcPerTrade() override { return trade; }
    const PlayWindows& Windows() const override { return windows; }

    // The arguments become part of the string: kind 2 with report set gives "move 2 report",
    // without it "move 2".
    void CommandMove(int kind, bool report) override { calls.push_back("move " + std::to_string(kind) + (report ? " report" : "")); }
    void MsgSend_Move(bool moving) override { calls.push_back(moving ? "report move" : "report stop"); }
    // The player passed in is not recorded, only that the call was made.
    void CommandEnableAttack(CPlayerBase*) override { calls.push_back("enable attack"); }
    void CommandDisableAttack() override { calls.push_back("disable attack"); }
    void CommandStandUp() override { calls.push_back("stand up"); }
    void CommandSitDown(bool rateLimited, bool sit, bool forced) override
    {
        // The sit flag picks the first word and the other two add suffixes in a fixed order, so
        // limited, not sitting and forced gives "stand limited forced".
        calls.push_back(std::string(sit ? "sit" : "stand") + (rateLimited ? " limited" : "") + (forced ? " forced" : ""));
    }
    bool CommandToggleWalkRun() override
    {
        calls.push_back("toggle run");
        // Flips the field and returns the new value, so the first call on a fresh host returns
        // true.
        return run = !run;
    }
    bool CommandToggleAttack() override
    {
        calls.push_back("toggle attack");
        return attack = !attack;
    }
    std::uint8_t CommandCameraChange() override
    {
        calls.push_back("camera");
        // Steps through 0, 1, 2, 3 and back to 0: from 3, (3 + 1) % 4 is 0. The sum is an int,
        // hence the cast back.
        viewMode = std::uint8_t((viewMode + 1) % 4);
        return viewMode;
    }
    void TargetSelect(CPlayerBase* target) override
    {
        // Each selection adds one entry to both lists, so the nth "target" in calls belongs to the
        // nth pointer here. A null target is kept like any other.
        targets.push_back(target);
        calls.push_back("target");
    }
    const PartyMember* PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                CPlayerBase*& target) override
    {
        leader = partyLeader;
        // Membership follows from the party set alone. A test that sets partyMember or partyTarget
        // must also fill party, or the caller is told it is in no party.
        inParty = !party.empty();
        memberIndex = targetMemberIndex;
        target = partyTarget;
        return partyMember;
    }

    void CommandToggleUIChat() override { calls.push_back("toggle chat"); }
    void CommandToggleUIMsgWnd() override { calls.push_back("toggle message window"); }
    // The window toggles that return a state go through Toggle, while the chat and message window
    // ones above only leave their record.
    bool CommandToggleUIState() override { return Toggle("toggle character window"); }
    bool CommandToggleUIInventory() override { return Toggle("toggle inventory"); }
    bool CommandToggleUISkillTree() override { return Toggle("toggle skill tree"); }
    bool CommandToggleCmdList() override { return Toggle("toggle command list"); }
    bool CommandToggleUIMiniMap() override { return Toggle("toggle minimap"); }

    void MsgSend_Chat(ChatType type, const std::string& text) override
    {
        // The type and text are found only here; calls gets the bare word "chat" to mark the
        // position.
        chats.emplace_back(type, text);
        calls.push_back("chat");
    }
    void MsgSend_ChatSelectTarget(const std::string& name) override { calls.push_back("whisper " + name); }
    bool MsgSend_PartyOrForceCreate(const std::string& name) override
    {
        calls.push_back("invite " + name);
        return inviteAnswer;
    }
    void MsgSend_PartyOrForceLeave() override { calls.push_back("leave party"); }
    void MsgSend_ClanRemove(const std::string& name) override { calls.push_back("clan remove " + name); }
    void MsgSend_ClanAppoint(const std::string& name) override { calls.push_back("clan appoint " + name); }
    void MsgSend_PerTradeBBSReq(const std::string& name, int id) override
    {
        calls.push_back("board trade " + name + " " + std::to_string(id));
    }
    void MsgSend_WarpListSelect() override { calls.push_back("warp"); }
    void MsgSend_ItemBundleOpen(std::uint32_t bundleId) override
    {
        calls.push_back("open bundle " + std::to_string(bundleId));
    }
    void ParseChatCommand(const std::string& line) override { calls.push_back("command " + line); }
    std::string ChatCommandWord(int index) const override
    {
        const auto it = commandWords.find(index);
        // An index the test has not set gives an empty word.
        return it == commandWords.end() ? std::string() : it->second;
    }
    void ReturnToCharacterSelect() override { calls.push_back("character select"); }
    bool CanReturnToCharacterSelect() const override { return canReturn; }
    bool canReturn = true;
    std::string AccountName() const override { return account; }
    std::string GameServerName() const override { return server; }

    float CombatTimer() const override { return combatTimer; }
    std::uint8_t ExitMode() const override { return exitMode; }
    // Changes the field that ExitMode reads and adds nothing to calls.
    void SetExitMode(std::uint8_t mode) override { exitMode = mode; }
    void PlayBGM_Battle() override { calls.push_back("battle music"); }
    __Vector3 MouseGroundPoint() const override { return groundPoint; }

    void SetGameCursor(int cursor, bool lock) override
    {
        calls.push_back("cursor " + std::to_string(cursor) + (lock ? " lock" : ""));
    }
    void RestoreGameCursor() override { calls.push_back("restore cursor"); }

    std::string MessageBoxPost(const std::string& text, const std::string& title, int style, int behaviour) override
    {
        boxes.push_back({text, title, style, behaviour});
        calls.push_back("box");
        // The text doubles as the box's key, so a later close by that key puts the same text in
        // closedBoxes. Two boxes with equal text share a key.
        return text;
    }
    void MessageBoxClose(const std::string& key) override { closedBoxes.push_back(key); }

    void StateBarAddMagic(const __TABLE_UPC_SKILL& skill, float seconds) override
    {
        icons.emplace_back(std::int32_t(skill.dwID), seconds);
    }
    // Removals go to a list of their own and leave icons untouched, so icons holds everything ever
    // added, not what is showing now.
    void StateBarDelMagic(const __TABLE_UPC_SKILL& skill) override { removedIcons.push_back(std::int32_t(skill.dwID)); }
    void UpdateHP(int current, int maximum) override { hp.emplace_back(current, maximum); }
    void UpdateStatus(StatusText text, int base, int bonus) override { status.push_back({text, base, bonus}); }
    void RefreshStatePage() override { calls.push_back("refresh state page"); }

    bool PartySelectedMember(std::int32_t& id) const override
    {
        // A negative number means nobody is selected, and id is then left as the caller had it.
        // Zero counts as a selected member.
        if (selectedMember < 0)
            return false;
        id = selectedMember;
        return true;
    }
    bool PartyHasMember(std::int32_t id) const override { return party.count(id) > 0; }

    std::int32_t InventoryCountOf(std::uint32_t itemId) const override
    {
        const auto it = bagCounts.find(itemId);
        // An item missing from the map counts as 0, and the lookup adds no entry.
        return it == bagCounts.end() ? 0 : it->second;
    }
    bool InventoryVisible() const override { return inventoryVisible; }
    // Only recorded: inventoryVisible keeps the value the test gave it, unlike the shop, warehouse
    // and skill tree flags, which their close calls clear.
    void InventoryClose() override { calls.push_back("close inventory"); }
    void InventoryGoldUpdate() override { calls.push_back("inventory gold"); }
    bool NpcShopOpen() const override { return shopOpen; }
    void NpcShopClose() override
    {
        // Cleared so that a later NpcShopOpen answers false, as the caller would expect after
        // closing.
        shopOpen = false;
        calls.push_back("close shop");
    }
    bool WareHouseOpen() const override { return wareHouseOpen; }
    void WareHouseClose() override
    {
        wareHouseOpen = false;
        calls.push_back("close warehouse");
    }
    void LootWindowClose() override { calls.push_back("close loot"); }
    void HideNpcMenus() override { calls.push_back("hide npc menus"); }

    std::unique_ptr<PerTradeWindow> MakePerTradeWindow(CSubProcPerTrade&) override
    {
        auto w = std::make_unique<RecordingPerTradeWindow>();
        // The caller owns the window and this is a plain pointer to it, valid only until the
        // caller destroys it. Making another window replaces the pointer.
        tradeWindow = w.get();
        return w;
    }
    std::unique_ptr<TradeGoldWindow> MakeTradeGoldWindow(CSubProcPerTrade&) override
    {
        auto w = std::make_unique<RecordingTradeGoldWindow>();
        goldWindow = w.get();
        return w;
    }

    bool SkillTreeVisible() const override { return skillTreeVisible; }
    void SkillTreeClose() override
    {
        skillTreeVisible = false;
        calls.push_back("close skill tree");
    }
    void UpdateSkillDisableChecks() override { calls.push_back("skill checks"); }

    // A window toggle: recorded, and the flag of that name flipped; true when it was off before.
    bool Toggle(const std::string& call)
    {
        calls.push_back(call);
        // The lookup creates a false entry on first use, so the first toggle returns true and the
        // second false. These flags are apart from inventoryVisible and skillTreeVisible, which
        // the toggles do not change.
        bool& shown = toggled[call];
        shown = !shown;
        return shown;
    }

    // How often a call was recorded.
    int Count(const std::string& call) const
    {
        int n = 0;
        // Only whole strings match: "sit" does not count "sit limited". Each comparison adds 0 or
        // 1.
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    bool exists = true;
    CMagicSkillMng* skills = nullptr;
    CSubProcPerTrade* trade = nullptr;
    PlayWindows windows;
    bool run = false, attack = false;
    std::uint8_t viewMode = 0;
    bool partyLeader = false;
    int targetMemberIndex = -1;
    CPlayerBase* partyTarget = nullptr;
    const PartyMember* partyMember = nullptr; // the record of the targeted member
    bool inviteAnswer = true;
    std::map<int, std::string> commandWords;
    std::string account, server;
    float combatTimer = -1.0f;
    std::uint8_t exitMode = 0;
    // Keyed by the recorded string, such as "toggle inventory"; a test may set an entry beforehand
    // to start with that window open.
    std::map<std::string, bool> toggled;
    __Vector3 groundPoint{0, 0, 0};
    std::int32_t selectedMember = -1;
    std::set<std::int32_t> party;
    std::map<std::uint32_t, std::int32_t> bagCounts;
    bool inventoryVisible = false, shopOpen = false, wareHouseOpen = false, skillTreeVisible = false;

    std::vector<std::string> calls;
    std::vector<CPlayerBase*> targets;
    std::vector<std::pair<ChatType, std::string>> chats;
    std::vector<Box> boxes;
    std::vector<std::string> closedBoxes;
    std::vector<std::pair<std::int32_t, float>> icons;
    std::vector<std::int32_t> removedIcons;
    std::vector<std::pair<int, int>> hp;
    std::vector<Status> status;
    RecordingPerTradeWindow* tradeWindow = nullptr;
    RecordingTradeGoldWindow* goldWindow = nullptr;

private:
    MainProcHost* m_previous = nullptr;
};
