#pragma once
// The automatic hunting helper, drawn by code: a launcher button and a panel of settings; while running it
// hunts, heals, rests and loots through the commands of play. Its settings are the "Genie" section of
// Option.ini.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

// The helper's three slot lists.
enum class GenieSlotKind { Attack = 0, Heal = 1, Support = 2 };

// One slot of a list: empty when skillId is 0. itemId is set only for a slot filled from an inventory
// item (the item's full id); icon is the texture drawn in the slot.
struct GenieSlot {
    std::int32_t skillId = 0;
    std::int32_t itemId = 0;
    std::string icon;

    bool operator==(const GenieSlot&) const = default;
};

// The player's choices of the panel; the defaults are those of a client without the section.
struct GenieSettings {
    bool attackMode = true;
    bool basicAttack = true; // else skills only
    int recoverySkillPct = 60;
    int attackRange = 25;   // metres around the player searched for a new target
    int activityRange = 40; // metres around the start point that targets and loot must lie in
    bool recoveryMode = true;
    bool useHpPotion = true;
    int hpPotionPct = 50;
    bool useMpPotion = true;
    int mpPotionPct = 30;
    bool rest = false;
    int restPct = 30;
    bool supportMode = true;
    bool autoLoot = true;
    bool returnToStart = true;
    bool stopWhenFull = false;
    bool targetAll = true; // else only the monsters named in the list

    bool operator==(const GenieSettings&) const = default;
};

class CUIGenie : public CR4UIBase {
public:
    static constexpr int AttackSlotCount = 6;
    static constexpr int HealSlotCount = 6;
    static constexpr int SupportSlotCount = 12;

    CUIGenie();
    ~CUIGenie() override;

    // The helper's step of a frame of play (called by the frame update, not by the UI manager).
    void GenieTick();
    // Reads the whole "Genie" section: a missing file, section or key gives the default, numbers are
    // clamped to their ranges, and a slot naming a skill the skill table lacks loads empty.
    void LoadSettings();
    // Writes the whole section, one key per write, and deletes the keys older clients kept there.
    void SaveSettings();
    void ParseSlotList(const char* key, GenieSlot* first, int count);
    void WriteSlotList(const char* key, const GenieSlot* first, int count);

    GenieSettings& Settings() { return m_Settings; }
    const GenieSettings& Settings() const { return m_Settings; }
    std::array<GenieSlot, AttackSlotCount>& AttackSlots() { return m_AttackSlots; }
    std::array<GenieSlot, HealSlotCount>& HealSlots() { return m_HealSlots; }
    std::array<GenieSlot, SupportSlotCount>& SupportSlots() { return m_SupportSlots; }
    // Names of the monsters hunted when targetAll is off, unique and in byte order.
    std::set<std::string>& Monsters() { return m_Monsters; }

    bool IsOpen() const { return m_bOpen; }
    bool IsRunning() const { return m_bRunning; }

private:
    GenieSettings m_Settings;
    std::array<GenieSlot, AttackSlotCount> m_AttackSlots;
    std::array<GenieSlot, HealSlotCount> m_HealSlots;
    std::array<GenieSlot, SupportSlotCount> m_SupportSlots;
    std::set<std::string> m_Monsters;

    bool m_bOpen = false;
    bool m_bRunning = false;
};

// The value of key in section "Genie" of Option.ini (empty when missing), cut at 4095 bytes.
std::string ReadGenieString(const char* key);
