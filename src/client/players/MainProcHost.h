#pragma once
// What the own player, the skill manager and the player trade need of the main game procedure and of the
// windows it owns: its movement, attack and sitting commands and battle music, the ground point under the
// mouse, message boxes, the state bar and status page, the party window, the item windows a trade closes
// or reads, the skill tree and hot-key bar, and the two trade windows. The players module cannot reach
// the procedure itself (it is built on top of it), so the procedure puts its own host in place while play
// runs (SetMainProcHost); until then, and in tests that set nothing, the base class answers: there is no
// procedure, commands and windows do nothing, nothing is open, nobody is in the party, the inventory is
// empty. Tests put recording hosts in place.
//
// Main thread only.
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <memory>
#include <string>

class CMagicSkillMng;
class CPlayerBase;
class CSubProcPerTrade;
class PerTradeWindow;
class TradeGoldWindow;
struct __TABLE_UPC_SKILL;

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
    // The zone music gives way to the battle music.
    virtual void PlayBGM_Battle() {}
    // The ground point under the mouse: the centre of the skill area marker and ring.
    virtual __Vector3 MouseGroundPoint() const { return {0, 0, 0}; }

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
};

// The host in place: the procedure's, a test's, or the base one.
MainProcHost& TheMainProcHost();
// Puts host in place (null: the base one again); returns the previous one set, or null.
MainProcHost* SetMainProcHost(MainProcHost* host);
