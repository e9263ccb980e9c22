#include "tools/demo/DemoSkillWindows.h"

#include "tools/demo/DemoCommandTexts.h"
#include "tools/demo/DemoLayoutKit.h"
#include "tools/demo/DemoPlayers.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "platform/base/CodePage.h"
#include "tools/fixtures/TableRecords.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace demo {
namespace fs = std::filesystem;
using namespace layout_kit;

namespace {

constexpr int kSmall = 13;
// The skill windows' area types: the skill tree's slots and the hot-key bar's.
constexpr int kTreeArea = 7, kBarArea = 8;
constexpr int kTreeSkillBase = 50; // tree t's skill: class * 1000 + 50 + t

// Buff categories of the demo's skills: each skill of a class raises something else, so they can all
// be on at once.
enum : int { kMaxHP = 1, kDefence = 2, kAttack = 4, kAttackSpeed = 5, kMoveSpeed = 6, kStats = 7, kResistances = 8 };

struct DemoSkillKind {
    const char* name;
    const char* description;
    int category;
    int mp;
    int requiredValue;
};
constexpr DemoSkillKind kLevelSkills[3] = {
    {"Guard", "Defence +20 for 30 seconds.", kDefence, 0, 1},
    {"Rally", "Maximum HP +50 for 30 seconds.", kMaxHP, 5, 3},
    {"Focus", "Attack +10% for 30 seconds.", kAttack, 10, 6},
};
// Trees 5..8.
constexpr DemoSkillKind kTreeSkills[4] = {
    {"Quick Hands", "Attack speed +10% for 30 seconds.", kAttackSpeed, 10, 1},
    {"Swift Step", "Moving speed +20% for 30 seconds.", kMoveSpeed, 10, 1},
    {"Inner Fire", "Every stat +5 for 30 seconds.", kStats, 15, 1},
    {"Warding", "Every resistance +10 for 30 seconds.", kResistances, 20, 1},
};

// Every class of both nations: the four base classes, then their first jobs and master classes.
std::vector<int> DemoClasses()
{
    std::vector<int> out;
    for (int nation = 1; nation <= 2; ++nation)
        for (int n = 1; n <= 12; ++n)
            out.push_back(nation * 100 + n);
    return out;
}

bool FirstJobOrMaster(int classCode) { return classCode % 100 >= 5; }
bool Master(int classCode) { return FirstJobOrMaster(classCode) && classCode % 2 == 0; }

__TABLE_UPC_SKILL SkillRow(std::uint32_t id, int classCode, int tree, const DemoSkillKind& kind)
{
    __TABLE_UPC_SKILL s;
    s.dwID = id;
    TableCol::SkillName(s) = kind.name;
    TableCol::SkillDescription(s) = kind.description;
    TableCol::SkillReleaseAnimation(s) = -1;
    TableCol::SkillTargetKind(s) = 1; // the caster itself
    TableCol::SkillRequiredValue(s) = kind.requiredValue;
    TableCol::SkillNeedClass(s) = classCode * 10 + tree;
    TableCol::SkillMPCost(s) = kind.mp;
    TableCol::SkillHPCost(s) = 10000; // no HP needed
    TableCol::SkillNeedWeapon(s) = 9;  // no weapon needed
    TableCol::SkillCooldown(s) = 50;   // 5 s
    TableCol::SkillType1(s) = 4;       // a buff
    return s;
}

// The buff a demo skill gives: its kind is the skill's place (level skill 0..2, tree skill 5..8).
__TABLE_UPC_SKILL_TYPE_4 BuffRow(std::uint32_t id, const DemoSkillKind& kind)
{
    __TABLE_UPC_SKILL_TYPE_4 b;
    b.dwID = id;
    TableCol::BuffCategory(b) = kind.category;
    TableCol::BuffDuration(b) = 30;
    switch (kind.category) {
    case kMaxHP: TableCol::BuffMaxHP(b) = 50; break;
    case kDefence: TableCol::BuffDefence(b) = 20; break;
    case kAttack: TableCol::BuffAttackPercent(b) = 110; break;
    case kAttackSpeed: TableCol::BuffAttackSpeedPercent(b) = 110; break;
    case kMoveSpeed: TableCol::BuffMoveSpeedPercent(b) = 120; break;
    case kStats:
        for (int i = 0; i < 5; ++i)
            TableCol::BuffStat(b, i) = 5;
        break;
    default:
        for (int i = 0; i < 6; ++i)
            TableCol::BuffResistance(b, i) = 10;
        break;
    }
    return b;
}

// Calls f(id, class, tree kind, kind) for every demo skill.
template <typename F>
void ForEachDemoSkill(F&& f)
{
    for (int classCode : DemoClasses()) {
        for (int i = 0; i < 3; ++i)
            f(DemoLevelSkill(classCode, i), classCode, 0, kLevelSkills[i]);
        if (!FirstJobOrMaster(classCode))
            continue;
        for (int tree = 5; tree <= (Master(classCode) ? 8 : 7); ++tree)
            f(DemoTreeSkill(classCode, tree), classCode, tree, kTreeSkills[tree - 5]);
    }
}

// A skill icon: a tile in the colour of its tree (level skills blue-grey) with an emblem of its buff.
fixtures::Picture SkillIcon(int tree, int category)
{
    static constexpr std::uint32_t kTreeColours[5] = {0xFF4C6488u, 0xFFA04838u, 0xFF3C8850u, 0xFF7050A0u, 0xFFB08830u};
    const std::uint32_t base = kTreeColours[tree == 0 ? 0 : tree - 4];
    fixtures::Picture p(kSkillIcon, kSkillIcon, base);
    p.VerticalGradient(0, kSkillIcon, fixtures::ScaleArgb(base, 1.3f), fixtures::ScaleArgb(base, 0.6f));
    const std::uint32_t light = 0xFFF0E8C8u;
    switch (category) {
    case kDefence: p.Ellipse(16, 16, 9, 11, light, 0.1f); p.Ellipse(16, 16, 5, 7, base, 0.1f); break;
    case kMaxHP: p.FillRect(13, 6, 19, 26, light); p.FillRect(6, 13, 26, 19, light); break;
    case kAttack: p.FillRect(15, 4, 17, 24, light); p.FillRect(10, 22, 22, 24, light); break;
    case kAttackSpeed: p.FillRect(6, 8, 26, 11, light); p.FillRect(10, 15, 26, 18, light); p.FillRect(14, 22, 26, 25, light); break;
    case kMoveSpeed: p.FillRect(6, 20, 20, 26, light); p.FillRect(14, 8, 20, 22, light); break;
    case kStats: p.Ellipse(16, 16, 10, 10, light, 0.3f); break;
    default: p.FillRect(8, 6, 24, 10, light); p.FillRect(8, 6, 12, 26, light); p.FillRect(20, 6, 24, 26, light); break;
    }
    p.Frame(1, 0xFF101418u);
    return p;
}

fixtures::Picture LockedIcon()
{
    fixtures::Picture p(kSkillIcon, kSkillIcon, 0xFF303238u);
    p.Ellipse(16, 12, 6, 6, 0xFF8A8C94u, 0.1f);
    p.Ellipse(16, 12, 3, 3, 0xFF303238u, 0.1f);
    p.FillRect(10, 15, 22, 27, 0xFF8A8C94u);
    p.Frame(1, 0xFF101418u);
    return p;
}

UifElement SkillTreeLayout()
{
    const int w = kSkillTreeWidth, h = kSkillTreeHeight;
    std::vector<UifElement> c;
    c.push_back(Button("btn_close", R(w - 32, 6, 24, 24), "x", 14));
    // The tabs: common, the three trees of the class line (each line's tabs in the same places, only the
    // own line's shown) and master. The first nation's lines have a fourth tab, never shown.
    c.push_back(Button("btn_public", R(10, 42, 66, 24), "Common", 11));
    static constexpr const char* kLines[8] = {"berserker", "hunter", "sorcerer", "shaman",
                                              "blade",     "ranger", "mage",     "cleric"};
    for (int line = 0; line < 8; ++line)
        for (int d = 0; d < (line < 4 ? 4 : 3); ++d) {
            static constexpr const char* kLabels[4] = {"Tree I", "Tree II", "Tree III", "Tree IV"};
            c.push_back(Button(std::string("btn_") + kLines[line] + char('0' + d), R(80 + 64 * std::min(d, 2), 42, 62, 24),
                               kLabels[d], 11));
        }
    c.push_back(Button("btn_master", R(272, 42, 58, 24), "Master", kSmall));
    // One page: six slots with the skills' names beside them.
    for (int i = 0; i < 6; ++i) {
        const int y = kSkillTreeSlotY + kSkillTreeSlotStep * i;
        c.push_back(Image("slot_back_" + std::to_string(i), R(kSkillTreeSlotX - 2, y - 2, kSkillIcon + 4, kSkillIcon + 4), "edit"));
        c.push_back(Area(std::to_string(i), R(kSkillTreeSlotX, y, kSkillIcon, kSkillIcon), kTreeArea));
        c.push_back(Text("string_list_" + std::to_string(i), R(kSkillTreeSlotX + 42, y, 260, kSkillIcon), ""));
    }
    c.push_back(Button("btn_left", R(14, 318, 28, 22), "<", kSmall));
    c.push_back(Text("string_page", R(46, 318, 40, 22), "1", kSmall, kWhite, kCentred));
    c.push_back(Button("btn_right", R(90, 318, 28, 22), ">", kSmall));
    c.push_back(Text("skill_free_label", R(140, 318, 120, 22), "Free points", kSmall, kGold));
    c.push_back(Text("string_skillpoint", R(266, 318, 40, 22), "0", kSmall, kGold));
    // The eight trees' points, each with a button that spends a free point on it.
    static constexpr const char* kTreeLabels[8] = {"Base 1", "Base 2", "Base 3", "Base 4", "Speed", "Step", "Fire", "Ward"};
    for (int t = 0; t < 8; ++t) {
        const int x = kTreeButtonX - 56 + kTreeButtonStepX * (t % 4), y = kTreeButtonY + kTreeButtonStepY * (t / 4);
        c.push_back(Text("skill_tree_label_" + std::to_string(t), R(x - 8, y, 46, 20), kTreeLabels[t], 11, kGrey));
        c.push_back(Text("string_" + std::to_string(t), R(x + 38, y, 18, 20), "0", kSmall));
        c.push_back(Button("btn_" + std::to_string(t), R(x + 56, y + 1, 18, 18), "+", kSmall));
    }
    // What the skill under the mouse is.
    c.push_back(Text("string_info", R(14, 402, w - 28, 16), "", 11));
    c.push_back(Text("string_skill_mp", R(14, 420, 150, 16), "", 11, kGrey));
    c.push_back(Text("string_skill_point", R(170, 420, 156, 16), "", 11, kGrey));
    c.push_back(Text("string_skill_item0", R(14, 438, 150, 16), "", 11, kGrey));
    c.push_back(Text("string_skill_item1", R(170, 438, 156, 16), "", 11, kGrey));
    c.push_back(Text("string_skill_item2", R(14, 456, w - 28, 16), "", 11, kGrey));
    return Panel("skilltree", R(0, 0, w, h), std::move(c), "Skills");
}

UifElement HotKeyLayout()
{
    std::vector<UifElement> c;
    for (int i = 0; i < 8; ++i) {
        const int x = kHotKeySlotX + kHotKeySlotStep * i;
        c.push_back(Image("slot_back_" + std::to_string(i), R(x - 2, kHotKeySlotY - 2, kSkillIcon + 4, kSkillIcon + 4), "edit"));
        c.push_back(Text("key_" + std::to_string(i), R(x + 2, kHotKeySlotY, 10, 12), std::to_string(i + 1), 10, kGrey));
        c.push_back(Area(std::to_string(i), R(x, kHotKeySlotY, kSkillIcon, kSkillIcon), kBarArea));
        // The count of what the skill consumes, and the name of the skill under the mouse.
        c.push_back(Text(std::to_string(i), R(x, kHotKeySlotY + 20, kSkillIcon, 12), "", 10));
        c.push_back(Text(std::to_string(i + 10), R(std::max(2, x - 20), 1, 72, 13), "", 11, kGold, kCentred));
    }
    c.push_back(Button("btn_up", R(kHotKeyWidth - 42, 8, 34, 20), "^", kSmall));
    c.push_back(Button("btn_down", R(kHotKeyWidth - 42, 30, 34, 20), "v", kSmall));
    return Panel("hotkey", R(0, 0, kHotKeyWidth, kHotKeyHeight), std::move(c));
}

// The categories on the left, the chosen category's commands on the right.
UifElement CmdListLayout()
{
    const int w = 320, h = 420;
    return Panel("cmdlist", R(0, 0, w, h),
                 {List("list_curtailment", R(12, 44, 110, 320)), List("list_content", R(130, 44, 178, 320)),
                  Button("btn_cancel", R(110, 378, 100, 30), "Close", kSmall)},
                 "Commands");
}

// The command that needs its argument typed, the line to type it into, OK and Cancel.
UifElement CmdEditLayout()
{
    const int w = 320, h = 140;
    return Panel("cmdedit", R(0, 0, w, h),
                 {Text("Text_cmd", R(16, 42, w - 32, 20), "", kSmall, kGold), Edit("edit_cmd", R(16, 66, w - 32, 26), false),
                  Button("btn_ok", R(60, 102, 90, 28), "OK", kSmall), Button("btn_cancel", R(170, 102, 90, 28), "Cancel", kSmall)},
                 "Command");
}

} // namespace

std::uint32_t DemoLevelSkill(int classCode, int index) { return std::uint32_t(classCode * 1000 + 1 + index); }
std::uint32_t DemoTreeSkill(int classCode, int tree) { return std::uint32_t(classCode * 1000 + kTreeSkillBase + tree); }

std::vector<__TABLE_UPC_SKILL> DemoSkills()
{
    std::vector<__TABLE_UPC_SKILL> out;
    ForEachDemoSkill([&](std::uint32_t id, int classCode, int tree, const DemoSkillKind& kind) {
        out.push_back(SkillRow(id, classCode, tree, kind));
    });
    return out;
}

std::vector<__TABLE_UPC_SKILL_TYPE_4> DemoSkillBuffs()
{
    std::vector<__TABLE_UPC_SKILL_TYPE_4> out;
    ForEachDemoSkill([&](std::uint32_t id, int, int, const DemoSkillKind& kind) { out.push_back(BuffRow(id, kind)); });
    return out;
}

std::vector<std::pair<std::string, fixtures::UifElement>> SkillLayouts()
{
    return {{kSkillTreeLayout, SkillTreeLayout()},
            {kHotKeyLayout, HotKeyLayout()},
            {kCmdListLayout, CmdListLayout()},
            {kCmdEditLayout, CmdEditLayout()}};
}

const std::map<int, std::string>& SkillTexts()
{
    static const std::map<int, std::string> texts = {
        {3004, "Not enough MP."},
        {4002, "The skill failed."},
        {4003, "Your class cannot use that skill."},
        {4005, "That skill needs another weapon."},
        {4006, "Not enough HP."},
        {4007, "You lack the item that skill needs."},
        {4008, "Not enough MP."},
        {4009, "{} is out of reach."},
        {4101, "A base class has no trees to spend points on."},
        {4102, "You have no free skill points."},
        {4103, "That tree takes no points."},
        {4401, "A tree cannot have more points than your level."},
        {4402, "{} is used."},
        {4303, "Any weapon"},
        {4320, "No MP needed"},
        {4321, "Also needs {}"},
        {4322, ""},
        {4323, "MP {}"},
        {4324, "From level {}"},
        {4325, "From {} tree points"},
        {4328, "No weapon needed"},
        {4329, "Needs {}"},
        {4330, "No item needed"},
        // The command list's categories and their tooltips.
        {7800, "Chat"}, {7801, "Trade"}, {7802, "Party"}, {7803, "Clan"}, {7804, "Friends"}, {7805, "Arena"},
        {7806, "King"}, {7807, "Game master"},
        {7900, "Chatting and gestures"}, {7901, "Trading with players"}, {7902, "Parties"}, {7903, "Your clan"},
        {7904, "Friends and blocked players"}, {7905, "Duels and the arena"}, {7906, "The king's commands"},
        {7907, "Game master commands"},
    };
    static const std::map<int, std::string> withHelp = [] {
        // Each command word's help, a hundred numbers above the word.
        std::map<int, std::string> all = texts;
        for (const auto& [number, word] : CommandTexts())
            if (number >= 8000 && number < 9500 && number / 100 % 2 == 0)
                all.emplace(number + 100, "Runs /{}: choose it or type it in the chat line.");
        return all;
    }();
    return withHelp;
}

bool WriteSkillWindows(const DemoContext& ctx, std::string* error)
{
    std::error_code ec;
    fs::create_directories(ctx.folder / "ui", ec);
    fs::create_directories(ctx.folder / "Data", ec);

    // The class skills, then the skill the hunting helper's potion casts (no class, no weapon, the potion
    // used up by it; none of the skill kinds, so it only tells the server).
    std::vector<__TABLE_UPC_SKILL> rows = DemoSkills();
    for (const auto& [skill, name] : {std::pair{kDemoHelperPotionSkill, "Red potion"}, std::pair{kDemoPotionSkill, "Healing draught"}}) {
        __TABLE_UPC_SKILL potion;
        potion.dwID = std::uint32_t(skill);
        TableCol::SkillName(potion) = name;
        TableCol::SkillTargetKind(potion) = 1;
        TableCol::SkillHPCost(potion) = 10000;
        TableCol::SkillNeedWeapon(potion) = 9;
        TableCol::SkillNeedItem(potion) = DemoPotionOfSkill(skill);
        rows.push_back(potion);
    }
    const fixtures::TableWriter skills = fixtures::WriterOf(rows);
    for (const int langId : {platform::LangIdEnglishUS, platform::LangIdChineseTraditional}) {
        const std::string file = std::string("skill_magic_main") + TableSuffix(langId);
        if (!skills.Save(ctx.folder / "Data" / file))
            return Fail(error, file);
    }
    // The skill manager's tables: every demo skill is a buff; the other kinds have no rows.
    const auto saveKind = [&](const fixtures::TableWriter& w, int kind) {
        const std::string file = fmt::format("Skill_Magic_{}.tbl", kind);
        return w.Save(ctx.folder / "Data" / file) || Fail(error, file);
    };
    if (!saveKind(fixtures::WriterOf(std::vector<__TABLE_UPC_SKILL_TYPE_1>{}), 1) ||
        !saveKind(fixtures::WriterOf(std::vector<__TABLE_UPC_SKILL_TYPE_2>{}), 2) ||
        !saveKind(fixtures::WriterOf(std::vector<__TABLE_UPC_SKILL_TYPE_3>{}), 3) ||
        !saveKind(fixtures::WriterOf(DemoSkillBuffs()), 4) ||
        !saveKind(fixtures::WriterOf(std::vector<__TABLE_UPC_SKILL_TYPE_7>{}), 7))
        return false;

    // The icons under the names the windows build from the skill numbers ("UI\\..." is found in "ui").
    const auto saveIcon = [&](std::string name, const fixtures::Picture& picture) {
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.compare(0, 3, "UI/") == 0)
            name.replace(0, 3, "ui/");
        return fixtures::SaveTexture(fixtures::PictureTexture(picture), ctx.folder / name) || Fail(error, name);
    };
    if (!saveIcon("UI\\skillicon_enigma.dxt", LockedIcon()))
        return false;
    bool ok = true;
    ForEachDemoSkill([&](std::uint32_t id, int, int tree, const DemoSkillKind& kind) {
        ok = ok && saveIcon(fmt::format("UI\\skillicon_{:02}_{}.dxt", id % 100, id / 100), SkillIcon(tree, kind.category));
    });
    return ok;
}

} // namespace demo
