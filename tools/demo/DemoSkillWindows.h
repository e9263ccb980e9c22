#pragma once
// The demo's skills: a few self buffs for every class of both nations (skills unlocked by level for all,
// and one skill in each tree of a class line for the first-job and master classes), their icons drawn in
// code, the layouts of the skill tree, the hot-key bar, the command list and the command entry, and the
// texts these windows show.
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/UifWriter.h"

#include "R4Base/tables/GameTableRecords.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr const char* kSkillTreeLayout = "demo_skilltree.uif";
inline constexpr const char* kHotKeyLayout = "demo_hotkey.uif";
inline constexpr const char* kCmdListLayout = "demo_cmdlist.uif";
inline constexpr const char* kCmdEditLayout = "demo_cmdedit.uif";

// The skill tree's size and its first slot (relative to its corner): the window stands at the right edge,
// 10 pixels down, once it has slid in.
inline constexpr int kSkillTreeWidth = 340, kSkillTreeHeight = 480;
inline constexpr int kSkillTreeSlotX = 14, kSkillTreeSlotY = 74, kSkillTreeSlotStep = 40;
// The hot-key bar's size and its first slot; the bar stands below the state bar.
inline constexpr int kHotKeyWidth = 400, kHotKeyHeight = 56;
inline constexpr int kHotKeySlotX = 8, kHotKeySlotY = 16, kHotKeySlotStep = 44;
// The tree counters' "+" buttons: tree t (1..8) at column (t - 1) % 4, row (t - 1) / 4.
inline constexpr int kTreeButtonX = 66, kTreeButtonY = 348, kTreeButtonStepX = 80, kTreeButtonStepY = 26;
inline constexpr int kSkillIcon = 32;

// The skill of a class unlocked at a level (index 0..2), and the skill of one of its trees (5..8).
std::uint32_t DemoLevelSkill(int classCode, int index);
std::uint32_t DemoTreeSkill(int classCode, int tree);

// Every demo skill row, and the buff row of each (every demo skill is a buff on the own character).
std::vector<__TABLE_UPC_SKILL> DemoSkills();
std::vector<__TABLE_UPC_SKILL_TYPE_4> DemoSkillBuffs();

// (file name below ui, root element) of the skill tree, the hot-key bar, the command list and the command
// entry, written with the other
// layouts (after the plain panels of the same names).
std::vector<std::pair<std::string, fixtures::UifElement>> SkillLayouts();

// The texts of the skill windows and the skill manager (number, text).
const std::map<int, std::string>& SkillTexts();

// Writes the skill tables (both languages' skill table and the skill-kind tables) and an
// icon for every demo skill and for a locked skill.
bool WriteSkillWindows(const DemoContext& ctx, std::string* error);

} // namespace demo
