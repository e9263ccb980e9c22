// The five pages of the helper's panel (attack, recovery, support, other, target) and the list of the
// monsters in view that the target page offers for the monster filter.
#include "client/skills/CUIGenie.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/skills/GeniePotions.h"
#include "client/skills/SkillIcons.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr std::uint32_t kGold = 0xFFD9B25A, kMuted = 0xFF9C9584, kLight = 0xFFEDE4D2, kRed = 0xFFE8553F;
constexpr std::uint32_t kChosen = 0xFF2E7A38, kPlain = 0xFF3B3326;
// The row stripe and the row's hit rectangle in DrawTargetPage use a literal 26, so a change here
// must reach them too.
constexpr int kTargetRowHeight = 26;

// Straight-line distance, height difference included.
float Distance(const __Vector3& a, const __Vector3& b)
{
    const __Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

// Rows are tried in table order and the first one held wins, so the order of the table is the
// order of preference. The result lives in m_szPotion and is overwritten by the next call; rows
// must not exceed the table's length.
const std::string& CUIGenie::BestPotionText(const std::uint32_t (*table)[2], int rows, bool& found)
{
    found = false;
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t itemId = table[r][0];
        const std::int32_t count = TheMainProcHost().InventoryCountOf(itemId);
        if (count < 1)
            continue;
        // The bag is counted by full id, but the name is looked up under the id with its last
        // three digits zeroed: 1234567 becomes 1234000.
        const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(itemId / 1000 * 1000);
        FormatInto(m_szPotion, "{} x{}", basic ? std::string_view(TableCol::ItemName(*basic)) : "Potion", count);
        found = true;
        return m_szPotion;
    }
    m_szPotion = "none in inventory";
    return m_szPotion;
}

void CUIGenie::ScanMonsters()
{
    // Cleared before the early return, so that a missing player manager leaves an empty list and
    // not the monsters of the last scan.
    m_View.clear();
    if (!OtherPlayerMgr)
        return;
    // Grouped by name: the map keeps byte order, the last NPC in id order gives the level.
    std::map<std::string, GenieMonsterEntry, std::less<>> byName;
    for (const auto& [id, npc] : OtherPlayerMgr->NPCs()) {
        if (!npc || !npc->IsAlive() || npc->m_pShapeExtraRef || npc->m_szName.empty())
            continue;
        // Hostility is judged from the own player's side; while there is none, every NPC is
        // skipped and the list ends up empty.
        if (!OwnPlayer || !OwnPlayer->IsHostileTo(npc.get()))
            continue;
        GenieMonsterEntry& e = byName[npc->m_szName];
        e.name = npc->m_szName;
        ++e.count;
        e.level = npc->m_iLevel;
    }
    for (auto& [name, entry] : byName)
        m_View.push_back(std::move(entry));
}

// The deadline moves only when a scan is made. It stands still while the panel is closed or on
// another page, so the first tick back on the TARGET page scans at once if a second has passed
// since the last scan.
void CUIGenie::TickPanel(float now)
{
    if (m_bOpen && m_iTab == TabTarget && now >= m_fViewRefresh) {
        m_fViewRefresh = now + 1.0f;
        ScanMonsters();
    }
}

void CUIGenie::DrawAttackPage(int ox, int oy)
{
    // The pages share one range of ids, because Click receives nothing but the id: switches use 20
    // to 29, buttons 30 to 37, sliders 100 to 105 and monster rows 5000 upwards. A new control
    // needs a number that no page uses.
    DrawToggle(20, ox, oy, m_Settings.attackMode, "Attack Mode");
    DrawToggle(21, ox + 193, oy, m_Settings.basicAttack, "Basic attack (R)");
    DrawSectionHeader("sec_atk", "Attack skills", ox, oy + 30, 326);
    DrawButton(35, ox + 334, oy + 27, 52, 18, "Clear", kPlain, false);
    DrawSlotRow(GenieSlotKind::Attack, 0, ox + 4, oy + 50);
    DrawSectionHeader("sec_heal", "Heal skills", ox, oy + 108, 326);
    DrawButton(36, ox + 334, oy + 105, 52, 18, "Clear", kPlain, false);
    DrawSlotRow(GenieSlotKind::Heal, 0, ox + 4, oy + 128);
    DrawText("atk_hint", "Drag skills here from the skill window (K). Right-click a slot to remove it.", ox, oy + 180,
             kMuted, false, 8);
    // Each slider gets the address of its setting, so SetSliderFromMouse writes a drag straight
    // into m_Settings. Steps count from the minimum: this one can be dragged to 5, 10 and so on up
    // to 95.
    DrawSlider(100, ox, oy + 200, "Use recovery skill at", &m_Settings.recoverySkillPct, 5, 95, 5, "% HP");
    DrawSlider(101, ox, oy + 234, "Attack range", &m_Settings.attackRange, 5, 60, 1, " m");
    DrawSlider(102, ox, oy + 268, "Range of activities", &m_Settings.activityRange, 10, 150, 5, " m");
}

void CUIGenie::DrawRecoveryPage(int ox, int oy)
{
    DrawToggle(22, ox, oy, m_Settings.recoveryMode, "Recovery Mode");
    DrawSectionHeader("sec_hp", "HP potion", ox, oy + 32, kSliderTrackWidth);
    DrawToggle(23, ox, oy + 54, m_Settings.useHpPotion, "Use HP potion");
    bool found = false;
    // hp and mp both refer to m_szPotion. The HP text must be drawn before the second
    // BestPotionText call, or it would show the MP potion; found is likewise reset by each call.
    const std::string& hp = BestPotionText(kGenieHpPotions, 18, found);
    DrawText("hp_best", hp, ox + 203, oy + 57, found ? 0xFF4CE070 : kRed, false, 9);
    DrawSlider(103, ox, oy + 82, "Drink HP potion below", &m_Settings.hpPotionPct, 5, 95, 5, " %");
    DrawSectionHeader("sec_mp", "MP potion", ox, oy + 124, kSliderTrackWidth);
    DrawToggle(24, ox, oy + 146, m_Settings.useMpPotion, "Use MP potion");
    const std::string& mp = BestPotionText(kGenieMpPotions, 15, found);
    DrawText("mp_best", mp, ox + 203, oy + 149, found ? 0xFF63B4FF : kRed, false, 9);
    DrawSlider(104, ox, oy + 174, "Drink MP potion below", &m_Settings.mpPotionPct, 5, 95, 5, " %");
    DrawSectionHeader("sec_rest", "Rest", ox, oy + 216, kSliderTrackWidth);
    DrawToggle(25, ox, oy + 238, m_Settings.rest, "Sit down to recover when no monster is around");
    DrawSlider(105, ox, oy + 266, "Rest when HP or MP below", &m_Settings.restPct, 5, 95, 5, " %");
}

void CUIGenie::DrawSupportPage(int ox, int oy)
{
    DrawToggle(26, ox, oy, m_Settings.supportMode, "Support Mode");
    DrawSectionHeader("sec_sup", "Buffs, scrolls and items", ox, oy + 32, 326);
    DrawButton(37, ox + 334, oy + 29, 52, 18, "Clear", kPlain, false);
    DrawSlotRow(GenieSlotKind::Support, 0, ox + 4, oy + 54);
    // The second argument is the row's first slot, so 0 and 6 spread the twelve Support slots over
    // two rows.
    DrawSlotRow(GenieSlotKind::Support, 6, ox + 4, oy + 107);
    static constexpr const char* kHints[4][2] = {
        {"sup_hint1", "Drag buff skills from the skill window (K) or usable items"},
        {"sup_hint2", "(scrolls, potions...) from the inventory into the slots."},
        {"sup_hint3", "Buffs are recast a few seconds before they expire."},
        {"sup_hint4", "Right-click a slot to remove it."},
    };
    for (int i = 0; i < 4; ++i)
        DrawText(kHints[i][0], kHints[i][1], ox, oy + 165 + 16 * i, kMuted, false, 9);
    if (!m_bRunning)
        return;
    DrawSectionHeader("sec_sup_next", "Next casts", ox, oy + 241, kSliderTrackWidth);
    int line = 0;
    // Shows the first three filled slots in slot order, not the three due soonest. With slots 2,
    // 5, 6 and 9 filled, the lines read 2, 5 and 6; line advances only for filled slots, so empty
    // ones leave no gap.
    for (int i = 0; i < SupportSlotCount && line < 3; ++i) {
        const GenieSlot& slot = m_SupportSlots[std::size_t(i)];
        if (slot.skillId == 0)
            continue;
        const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(std::uint32_t(slot.skillId));
        // The name, the whole line and the text key are needed together, hence three separate
        // buffers. A skill absent from the table is listed as "?".
        FitTextInto(m_szText, skill ? std::string_view(skill_icons::ShownName(*skill)) : "?", 30);
        FormatInto(m_szValue, "{}. {}  -  {}s", i + 1, m_szText, SupportRecastSecondsLeft(i));
        DrawText(FormatInto(m_szKey, "sup_next{}", line), m_szValue, ox + 4, oy + 263 + 16 * line, kLight, false, 9);
        ++line;
    }
}

void CUIGenie::DrawOtherPage(int ox, int oy)
{
    DrawSectionHeader("sec_loot", "Loot", ox, oy, kSliderTrackWidth);
    DrawToggle(27, ox, oy + 22, m_Settings.autoLoot, "Auto loot (items and Talm)");
    DrawSectionHeader("sec_move", "Movement", ox, oy + 58, kSliderTrackWidth);
    DrawToggle(28, ox, oy + 80, m_Settings.returnToStart, "Return to the start point when idle");
    DrawSectionHeader("sec_stop", "Stop conditions", ox, oy + 116, kSliderTrackWidth);
    DrawToggle(29, ox, oy + 138, m_Settings.stopWhenFull, "Stop when the inventory is full");
    DrawText("stop_info", "Wf Helper also stops when your character dies.", ox + 4, oy + 164, kMuted, false, 9);
    DrawSectionHeader("sec_info", "Info", ox, oy + 194, kSliderTrackWidth);
    DrawText("info_slots", FormatInto(m_szValue, "Free inventory slots: {}", CountFreeBagSlots()), ox + 4, oy + 216, kLight,
             false, 9);
    // The start point is set by Start, so the distance is shown only during a run and while the
    // own player exists.
    if (m_bRunning && OwnPlayer)
        DrawText("info_anchor",
                 FormatInto(m_szValue, "Distance to start point: {:.0f} m", Distance(OwnPlayer->Position(), m_vStart)),
                 ox + 4, oy + 234, kLight, false, 9);
}

void CUIGenie::DrawTargetPage(int ox, int oy, int height)
{
    // Of the height, 80 pixels lie above the list and 22 are kept below it for the hint. A height
    // of 400 leaves 298, which is 11 whole rows; at least one row is drawn however small the
    // height.
    const int rows = std::max((height - 102) / kTargetRowHeight, 1);
    DrawSectionHeader("sec_target_mode", "Target mode", ox, oy, kSliderTrackWidth);
    // Both buttons take their colour from the one flag targetAll, so exactly one of them looks
    // chosen.
    DrawButton(30, ox, oy + 22, 189, 26, "All monsters", m_Settings.targetAll ? kChosen : kPlain, true);
    DrawButton(31, ox + 197, oy + 22, 189, 26, "Selected only", m_Settings.targetAll ? kPlain : kChosen, true);
    DrawSectionHeader("sec_target_list", "Monsters in view", ox, oy + 58, 326);
    DrawButton(32, ox + 334, oy + 55, 52, 18, "Clear", kPlain, false);

    const int listY = oy + 80, listH = kTargetRowHeight * rows;
    FillRectSolid(ox, listY, 360, listH, 0x50000000);
    DrawRectOutline(ox, listY, 360, listH, 0xFF3A3226);
    DrawButton(33, ox + 364, listY, 22, 22, "^", kPlain, true);
    DrawButton(34, ox + 364, listY + listH - 22, 22, 22, "v", kPlain, true);

    const int entries = int(m_View.size());
    // Clamped on every draw because a rescan can shorten the list. With 11 rows, 15 entries allow
    // a scroll of up to 4; if only 12 remain, a scroll of 4 falls back to 1, and with 11 or fewer
    // to 0.
    m_iMonsterScroll = std::clamp(m_iMonsterScroll, 0, std::max(entries - rows, 0));
    if (entries == 0)
        DrawText("mon_empty", "No monsters in view.", ox + 8, oy + 87, kMuted, false, 9);
    for (int r = 0; r < rows; ++r) {
        const int e = m_iMonsterScroll + r;
        if (e >= entries)
            break;
        const GenieMonsterEntry& m = m_View[std::size_t(e)];
        const int y = listY + kTargetRowHeight * r;
        // Looked up by the full name, not the shortened one drawn, so a choice survives rescans
        // and the monster leaving view.
        const bool chosen = m_Monsters.count(m.name) > 0;
        if (r % 2 == 1)
            FillRectSolid(ox + 1, y, 358, 26, 0x18FFFFFF);
        FillRectSolid(ox + 6, y + 5, 16, 16, 0xFF000000);
        if (chosen) {
            FillRectGradient(ox + 7, y + 6, 14, 14, 0xFF48C058, 0xFF1E7028);
            FillRectSolid(ox + 11, y + 10, 6, 6, 0xFFEFFFEF);
        } else {
            FillRectGradient(ox + 7, y + 6, 14, 14, 0xFF2E2922, 0xFF1A1712);
        }
        // The id carries the entry's index in m_View, not the row on screen: with the list
        // scrolled by 4, the third row registers 5006. The tick box and the whole row share it, so
        // either selects the same entry.
        AddHitRect(5000 + e, ox + 6, y + 5, 16, 16);
        AddHitRect(5000 + e, ox, y, 360, 26);
        DrawText(FormatInto(m_szKey, "mon{}", r), FitTextInto(m_szText, m.name, 30), ox + 30, y + 6,
                 chosen || m_Settings.targetAll ? kLight : kMuted, chosen, 9);
        FormatInto(m_szValue, "Lv.{}   x{}", m.level, m.count);
        FormatInto(m_szKey, "moninfo{}", r);
        // Measured first so that the text can end 8 pixels inside the right edge of the 360-pixel
        // list, whatever its length.
        const auto [w, h] = MeasureText(m_szKey, m_szValue, false, 9);
        (void)h;
        DrawText(m_szKey, m_szValue, ox + 352 - w, y + 6, kMuted, false, 9);
    }
    // The number in the second hint is the size of the whole filter, so it also counts chosen
    // names that are not in view at the moment.
    if (m_Settings.targetAll)
        DrawText("mon_hint", "Attacking every monster in range.", ox, oy + listH + 86, kMuted, false, 9);
    else
        DrawText("mon_hint",
                 FormatInto(m_szValue, "Attacking only the {} selected monster type(s).", m_Monsters.size()), ox,
                 oy + listH + 86, kGold, false, 9);
}
