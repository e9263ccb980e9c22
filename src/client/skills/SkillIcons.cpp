/*
 * Builds skill entries and answers what they show. MakeEntry stores the skill's row in the entry's
 * basic pointer through a cast, and SkillOf casts it back, so the two must stay in step. StyleFor
 * turns the manager's verdict into the icon style a caller can hand to MakeEntry.
 */
#include "client/skills/SkillIcons.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/input/CGameInput.h"
#include "client/items/CR4UIWndBase.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/MainProcHost.h"

#include <fmt/format.h>

namespace skill_icons {

// Skill 101003 gives "UI\skillicon_03_1010.dxt": 101003 % 100 is 3, padded to two digits, and
// 101003 / 100 is 1010.
std::string IconFile(std::uint32_t skillId) { return fmt::format("UI\\skillicon_{:02}_{}.dxt", skillId % 100, skillId / 100); }

const __TABLE_UPC_SKILL* SkillOf(const ItemSlot* entry)
{
    // Valid only for entries that hold a skill row; the cast checks nothing, and on an ordinary
    // item's entry it would read the item row as a skill.
    return entry ? reinterpret_cast<const __TABLE_UPC_SKILL*>(entry->basic) : nullptr;
}

bool Usable(const __TABLE_UPC_SKILL* skill)
{
    const CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    return !mng || mng->IsSkillUsable(skill);
}

std::uint32_t StyleFor(const __TABLE_UPC_SKILL* skill) { return Usable(skill) ? kStyleUsable : kStyleUnusable; }

const std::string& ShownName(const __TABLE_UPC_SKILL& skill)
{
    const std::string& first = TableCol::SkillFirstName(skill);
    return first.empty() ? TableCol::SkillName(skill) : first;
}

ItemSlot* MakeEntry(const __TABLE_UPC_SKILL* skill, const std::string& iconFile, CR4UIBase* parent,
                    std::uint32_t style, const UIRect& rect)
{
    // Entry and icon are plain heap objects handed to the caller. The skill pointer is stored, not
    // copied, so the row must outlive the entry.
    auto* entry = new ItemSlot;
    entry->basic = reinterpret_cast<const __TABLE_ITEM_BASIC*>(skill);
    entry->iconFile = iconFile;
    auto* icon = new CR4UIIcon();
    icon->Init(parent);
    icon->SetTexture(iconFile);
    icon->SetUVRect({0.0f, 0.0f, 1.0f, 1.0f});
    icon->SetStyle(style);
    CR4UIWndBase::PlaceIcon(icon, rect);
    entry->icon = icon;
    return entry;
}

UIPoint Cursor() { return GameInput ? GameInput->MousePos() : UIPoint{0, 0}; }

} // namespace skill_icons
