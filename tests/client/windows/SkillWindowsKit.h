#pragma once
// What the skill tree and hot-key bar tests share: the skill kit (tables, own player, skill manager), a
// recording procedure that knows the two windows and keeps the character's settings in a store in a
// temporary folder, both windows loaded from small layouts, and the cursor. Header-only.
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/skills/SkillIcons.h"
#include "client/input/CGameInput.h"
#include "client/entries/CR4UIIcon.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "platform/store/RegistryStore.h"
#include "tests/client/players/SkillTestKit.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetTree.h"

#include <cstring>
#include <string>
#include <vector>

// The recording procedure with the skill windows and the character's settings in a temporary folder.
class SkillWindowsHost : public RecordingMainProcHost {
public:
    SkillWindowsHost() : m_store(m_dir.Path()) {}
    bool RegPutSetting(const std::string& name, const void* data, std::uint32_t size) override
    {
        auto key = m_store.CreateKey(kKey);
        return key && key->SetBinary(name, data, size);
    }
    bool RegGetSetting(const std::string& name, void* buffer, std::uint32_t size) const override
    {
        auto key = m_store.OpenKey(kKey);
        std::uint32_t capacity = size;
        return key && key->QueryValue(name, nullptr, buffer, &capacity) == platform::RegStatus::Ok;
    }
    // Little-endian int32 values of a stored value; empty when it is absent.
    std::vector<std::int32_t> Stored(const std::string& name) const
    {
        std::uint8_t bytes[64] = {};
        auto key = m_store.OpenKey(kKey);
        std::uint32_t size = sizeof bytes;
        if (!key || key->QueryValue(name, nullptr, bytes, &size) != platform::RegStatus::Ok)
            return {};
        std::vector<std::int32_t> out(size / 4);
        std::memcpy(out.data(), bytes, out.size() * 4);
        return out;
    }
    void Store(const std::string& name, std::vector<std::int32_t> values)
    {
        RegPutSetting(name, values.data(), std::uint32_t(values.size() * 4));
    }

private:
    static constexpr const char* kKey = "Software\\Wyrmfall\\acc_srv_0";
    TempDir m_dir;
    platform::RegistryStore m_store;
};

struct SkillWindowsKit {
    // The hot-key bar's slot i at (100 + 40 i, 700), 32 x 32; the skill tree's slot i at (710, 50 + 40 i).
    static UIRect BarSlot(int i) { return {100 + 40 * i, 700, 132 + 40 * i, 732}; }
    static UIRect TreeSlot(int i) { return {710, 50 + 40 * i, 742, 82 + 40 * i}; }
    static UIPoint Centre(const UIRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    SkillWindowsKit()
    {
        host.windows.skillTree = &tree;
        host.windows.hotKey = &bar;
        GameInput = &input;
        skills.kit.own.m_eClass = 105;
        skills.kit.own.m_eNation = 1;
        skills.kit.own.m_iLevel = 10;

        std::vector<widgets::Widget> t;
        for (int i = 0; i < 6; ++i) {
            const UIRect r = TreeSlot(i);
            t.push_back({9, std::to_string(i), {r.left, r.top, r.right, r.bottom}, AreaTypeSkillTree});
            t.push_back({6, "string_list_" + std::to_string(i), {760, r.top, 900, r.bottom}});
        }
        for (const char* id : {"string_skillpoint", "string_page", "string_info", "string_skill_mp", "string_skill_point",
                               "string_skill_item0", "string_skill_item1", "string_skill_item2"})
            t.push_back({6, id, {900, 300, 990, 320}});
        for (int i = 0; i < 8; ++i) {
            t.push_back({6, "string_" + std::to_string(i), {900, 320, 990, 340}});
            t.push_back({1, "btn_" + std::to_string(i), {950 - 10 * i, 350, 958 - 10 * i, 358}});
        }
        for (const char* id : {"btn_public", "btn_master", "btn_left", "btn_right", "btn_close"})
            t.push_back({1, id, {700, 20, 720, 40}});
        for (const char* word : {"berserker", "hunter", "sorcerer", "shaman"})
            for (int d = 0; d < 4; ++d)
                t.push_back({1, std::string("btn_") + word + char('0' + d), {720 + 20 * d, 20, 740 + 20 * d, 40}});
        Load(tree, "skilltree", {700, 10, 1000, 400}, t);
        tree.InitIconWnd(WndKindSkillTree);

        std::vector<widgets::Widget> b;
        for (int i = 0; i < 8; ++i) {
            const UIRect r = BarSlot(i);
            b.push_back({9, std::to_string(i), {r.left, r.top, r.right, r.bottom}, AreaTypeHotKey});
            b.push_back({6, std::to_string(i), {r.left, r.bottom, r.right, r.bottom + 8}});
            b.push_back({6, std::to_string(i + 10), {r.left, r.top - 10, r.right, r.top}});
        }
        b.push_back({1, "btn_up", {420, 700, 440, 716}});
        b.push_back({1, "btn_down", {420, 716, 440, 732}});
        Load(bar, "hotkey", {90, 690, 450, 745}, b);
        bar.InitIconWnd(WndKindHotKey);
    }
    ~SkillWindowsKit()
    {
        GameInput = nullptr;
        g_SkillIconDrag = {};
        SelectedIconInfo = {};
    }

    static void Load(CR4UIBase& window, const std::string& id, fixtures::UifRect region,
                     const std::vector<widgets::Widget>& list)
    {
        EXPECT_TRUE(widgets::LoadWidgetTree(window, widgets::WidgetTree(id, region, list)));
    }

    // A class skill of the own class: tree kind (0 by level, 5..8 by tree points) and required value.
    __TABLE_UPC_SKILL& AddSkill(std::uint32_t id, int treeKind = 0, int required = 1)
    {
        skills.skills.push_back(SkillKit::Skill(id, 0, 1));
        __TABLE_UPC_SKILL& s = skills.skills.back();
        TableCol::SkillNeedClass(s) = int(id / 1000) * 10 + treeKind;
        TableCol::SkillRequiredValue(s) = required;
        return s;
    }
    // Loads the tables and the manager, then builds the tree as the own-character information does.
    void Build()
    {
        skills.Manager();
        host.skills = skills.mng.get();
        tree.InitIconUpdate();
    }

    void MoveTo(const UIPoint& p)
    {
        input.SetMousePos(p);
    }
    // The messages the windows printed.
    std::vector<std::string> Messages() const { return skills.Messages(); }
    int IconChildren(const CR4UIBase& w) const
    {
        int n = 0;
        for (const CR4UIBase* c : w.Children())
            n += c->UIType() == UI_TYPE_ICON;
        return n;
    }

    SkillKit skills;
    SkillWindowsHost host;
    CGameInput input;
    CUISkillTreeDlg tree;
    CUIHotKeyDlg bar;
};
