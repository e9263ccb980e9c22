#pragma once
// What the skill tree and the hot-key bar share about skill entries: an entry keeps its skill's row in the
// place of the basic item row; its icon is a skill icon texture; whether the own character may use a skill
// now decides the icon's dark tint.
#include "R4Base/ui/UITypes.h"

#include <cstdint>
#include <string>

class CR4UIBase;
class CR4UIIcon;
struct ItemSlot;
struct __TABLE_UPC_SKILL;

namespace skill_icons {

// Style of a skill icon the own character can use now; the dark tint is added while it cannot.
constexpr std::uint32_t kStyleUsable = 0x20;
constexpr std::uint32_t kStyleUnusable = 0x4020;
// Ids from here up are item skills (cast by using an item); they never appear in the skill tree.
constexpr std::uint32_t kFirstItemSkill = 450000;

// "UI\skillicon_<id mod 100, two digits>_<id / 100>.dxt"; the locked skill's picture.
std::string IconFile(std::uint32_t skillId);
inline const char* const kLockedIconFile = "UI\\skillicon_enigma.dxt";

const __TABLE_UPC_SKILL* SkillOf(const ItemSlot* entry);
// Whether the skill manager lets the own character use the skill now (true without a manager).
bool Usable(const __TABLE_UPC_SKILL* skill);
std::uint32_t StyleFor(const __TABLE_UPC_SKILL* skill);
// The first name, or the name when the first one is empty.
const std::string& ShownName(const __TABLE_UPC_SKILL& skill);

// A new entry for the skill with a new icon under parent: the texture, full texture coordinates, the
// style, placed on rect.
ItemSlot* MakeEntry(const __TABLE_UPC_SKILL* skill, const std::string& iconFile, CR4UIBase* parent,
                    std::uint32_t style, const UIRect& rect);

// The cursor of this frame ((0, 0) without input).
UIPoint Cursor();

} // namespace skill_icons
