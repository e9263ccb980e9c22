// The helper's settings in section "Genie" of Option.ini: the keys with their ranges, the slot lists
// ("skill:item:icon" entries between bars) and the monster list (names between bars).
#include "client/skills/CUIGenie.h"

#include "R4Base/tables/GameTables.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/skills/OptionIniPath.h"
#include "platform/base/Paths.h"
#include "platform/profile/ProfileFile.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kSection = "Genie";

// One key of the settings: a switch (min == max == 0) or a number held to [min, max].
struct SettingKey {
    const char* key;
    bool GenieSettings::*flag;
    int GenieSettings::*number;
    int min;
    int max;
};

constexpr SettingKey Flag(const char* key, bool GenieSettings::*flag) { return {key, flag, nullptr, 0, 0}; }
constexpr SettingKey Number(const char* key, int GenieSettings::*number, int min, int max)
{
    return {key, nullptr, number, min, max};
}

// In the order the keys are read and written.
constexpr SettingKey kKeys[] = {
    Flag("AttackMode", &GenieSettings::attackMode),
    Flag("BasicAttack", &GenieSettings::basicAttack),
    Number("RecoverySkillPct", &GenieSettings::recoverySkillPct, 5, 95),
    Number("AttackRange", &GenieSettings::attackRange, 5, 60),
    Number("ActivityRange", &GenieSettings::activityRange, 10, 150),
    Flag("RecoveryMode", &GenieSettings::recoveryMode),
    Flag("UseHpPotion", &GenieSettings::useHpPotion),
    Number("HpPotionPct", &GenieSettings::hpPotionPct, 5, 95),
    Flag("UseMpPotion", &GenieSettings::useMpPotion),
    Number("MpPotionPct", &GenieSettings::mpPotionPct, 5, 95),
    Flag("Rest", &GenieSettings::rest),
    Number("RestPct", &GenieSettings::restPct, 5, 95),
    Flag("SupportMode", &GenieSettings::supportMode),
    Flag("AutoLoot", &GenieSettings::autoLoot),
    Flag("ReturnToStart", &GenieSettings::returnToStart),
    Flag("StopWhenFull", &GenieSettings::stopWhenFull),
    Flag("TargetAll", &GenieSettings::targetAll),
};

// Keys older clients wrote into the section; every save removes them.
constexpr const char* kObsoleteKeys[] = {"Skills", "SpeedScroll"};

std::filesystem::path OptionFile() { return platform::WidenPath(GetOptionIniPath()); }

void WriteGenieString(const char* key, const std::string& value)
{
    // A failed write leaves the file as it was; the next change writes the whole section again.
    platform::WritePrivateProfileStringA(kSection, key, value.c_str(), OptionFile());
}

// Calls piece(text) for every piece of value between bars, the empty ones included.
template <typename Piece>
void ForEachBarPiece(std::string_view value, Piece&& piece)
{
    for (;;) {
        const std::size_t bar = value.find('|');
        piece(value.substr(0, bar));
        if (bar == std::string_view::npos)
            return;
        value.remove_prefix(bar + 1);
    }
}

// One "skill:item:icon" entry; empty without two colons (the icon may hold further colons).
GenieSlot ParseSlot(std::string_view entry)
{
    const std::size_t first = entry.find(':');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = entry.find(':', first + 1);
    if (second == std::string_view::npos)
        return {};
    GenieSlot slot;
    slot.skillId = LeadingNumber(std::string(entry.substr(0, first)));
    slot.itemId = LeadingNumber(std::string(entry.substr(first + 1, second - first - 1)));
    slot.icon = std::string(entry.substr(second + 1));
    return slot;
}

} // namespace

std::string ReadGenieString(const char* key)
{
    char buffer[4096];
    const std::size_t n =
        platform::GetPrivateProfileStringA(kSection, key, "", buffer, sizeof buffer, OptionFile());
    return std::string(buffer, n);
}

void CUIGenie::LoadSettings()
{
    const std::filesystem::path file = OptionFile();
    // A missing key takes the table's default: this object outlives a return to character selection.
    const GenieSettings defaults;
    for (const SettingKey& k : kKeys) {
        if (k.flag) {
            const int def = defaults.*k.flag ? 1 : 0;
            m_Settings.*k.flag = platform::GetPrivateProfileIntA(kSection, k.key, def, file) != 0;
        } else {
            const int value = platform::GetPrivateProfileIntA(kSection, k.key, defaults.*k.number, file);
            m_Settings.*k.number = std::clamp(value, k.min, k.max);
        }
    }

    ParseSlotList("AttackSlots", m_AttackSlots.data(), AttackSlotCount);
    ParseSlotList("HealSlots", m_HealSlots.data(), HealSlotCount);
    ParseSlotList("SupportSlots", m_SupportSlots.data(), SupportSlotCount);

    m_Monsters.clear();
    ForEachBarPiece(ReadGenieString("Monsters"), [this](std::string_view name) {
        if (!name.empty())
            m_Monsters.emplace(name);
    });
}

void CUIGenie::SaveSettings()
{
    for (const SettingKey& k : kKeys)
        WriteGenieString(k.key, std::to_string(k.flag ? int(m_Settings.*k.flag) : m_Settings.*k.number));

    WriteSlotList("AttackSlots", m_AttackSlots.data(), AttackSlotCount);
    WriteSlotList("HealSlots", m_HealSlots.data(), HealSlotCount);
    WriteSlotList("SupportSlots", m_SupportSlots.data(), SupportSlotCount);

    std::string monsters;
    for (const std::string& name : m_Monsters) {
        if (!monsters.empty())
            monsters += '|';
        monsters += name;
    }
    WriteGenieString("Monsters", monsters);

    for (const char* key : kObsoleteKeys)
        platform::WritePrivateProfileStringA(kSection, key, nullptr, OptionFile());
}

void CUIGenie::ParseSlotList(const char* key, GenieSlot* first, int count)
{
    std::fill(first, first + count, GenieSlot{});
    int index = 0;
    ForEachBarPiece(ReadGenieString(key), [&](std::string_view piece) {
        if (index < count)
            first[index] = ParseSlot(piece);
        ++index;
    });
    for (int i = 0; i < count; ++i)
        if (first[i].skillId == 0 || !Tables().Skills.Find(static_cast<std::uint32_t>(first[i].skillId)))
            first[i] = GenieSlot{};
}

void CUIGenie::WriteSlotList(const char* key, const GenieSlot* first, int count)
{
    std::string value;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            value += '|';
        const GenieSlot& slot = first[i];
        if (slot.skillId == 0)
            continue;
        value += std::to_string(static_cast<std::uint32_t>(slot.skillId)) + ':' +
                 std::to_string(static_cast<std::uint32_t>(slot.itemId)) + ':' + slot.icon;
    }
    WriteGenieString(key, value);
}
