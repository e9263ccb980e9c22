#pragma once
// The head-up display of play as the demo's layouts make it, filled as in a busy moment of a game: the state
// bar with its bars, the minimap of the demo zone with 300 markers and 20 buff icons, the chat window with
// 255 messages, the message window, the command and target bars, and the character window open on its state
// page. It writes the demo's interface files (texts, pictures, layouts) and buff icon pictures of its own
// into a folder, makes that folder the base path and puts the engine's fonts and textures and the texts in
// place; the caller makes the device (EngineDevice) first. For the HUD's render test and its benchmark.
// Header-only.
#include "R4Base/base/BasePath.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/EngineUIResources.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/ui/CUIManager.h"
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/fixtures/PictureWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

class DemoHud {
public:
    static constexpr int kMarkers = 300, kBuffs = 20, kChatMessages = 255, kSystemLines = 40;
    static constexpr float kMapSize = 2048.0f;

    explicit DemoHud(const std::filesystem::path& folder)
    {
        const demo::DemoContext ctx{folder, demo::DemoOptions{}};
        m_written = demo::WriteTextsAndTables(ctx, &error) && demo::WriteInterfaceArt(ctx, &error)
                    && demo::WriteLayouts(ctx, &error) && demo::WriteHudArt(ctx, &error) && WriteBuffIcons(folder);
        m_savedBase = BasePath;
        SetBasePath(folder.string());
        m_previousTables = SetGameTables(&m_tables);
        if (m_written)
            m_written = m_tables.Texts.LoadFromFile(BasePath + "Data\\Texts_us.tbl");
        InstallEngineUIResources();
        m_previousManager = UIManager;
        UIManager = &manager;
        if (m_written)
            Build();
    }
    ~DemoHud()
    {
        UIManager = m_previousManager;
        SetUIFontFactory({});
        SetUITextureSource(nullptr);
        SetGameTables(m_previousTables);
        BasePath = m_savedBase;
    }
    DemoHud(const DemoHud&) = delete;
    DemoHud& operator=(const DemoHud&) = delete;

    // Whether every file was written and every window found its layout (error says what failed).
    bool Ready() const { return m_written && m_loaded; }

    // One frame's update: the minimap's markers and the own place as play writes them, then the windows.
    void Tick()
    {
        ++m_frame;
        stateBar.ClearMiniMapMarkers();
        for (int i = 0; i < kMarkers; ++i) {
            const float a = float(i) * 0.7f + float(m_frame) * 0.01f, r = 40.0f + float(i % 37) * 6.0f;
            const std::uint32_t colour = i % 3 == 0 ? 0xFF800000 : i % 3 == 1 ? 0xFF00A0FF : 0xFFFFFF00;
            stateBar.AddMiniMapMarker(i, {kOwnX + r * std::cos(a), 0.0f, kOwnZ + r * std::sin(a)}, colour, i % 3 == 2);
        }
        stateBar.UpdatePosition({kOwnX, 0.0f, kOwnZ}, float(m_frame) * 0.02f);
        manager.Tick();
    }
    void Render() { manager.Render(); }

    // Screen rectangles of what the render shows.
    static UIRect HPBar() { return {44, 4, 254, 22}; }
    static UIRect MiniMap() { return {279, 8, 429, 158}; }
    UIRect Buffs() const
    {
        const int w = EngineDevice ? int(EngineDevice->GetViewport().width) : 1024;
        return {w - 32 * kBuffs, 0, w - 100, 32}; // the frame-rate text stands at the right end
    }
    static UIRect ChatLines() { return {10, 528, 394, 688}; }
    static UIRect SystemLines() { return {610, 552, 994, 712}; }
    static UIRect CommandBar() { return {65, 730, 959, 766}; }
    static UIRect TargetBar() { return {470, 40, 770, 86}; }
    static UIRect CharacterWindow() { return {0, 116, 320, 476}; }

    std::string error;
    CUIManager manager;
    CUIStateBar stateBar;
    CUICmd cmd;
    CUITargetBar targetBar;
    CUIChat chat;
    CUIMessageWnd messages;
    CUIVarious various;

private:
    static constexpr float kOwnX = 815.0f, kOwnZ = 432.0f;

    static std::uint32_t BuffSkill(int i) { return std::uint32_t(101001 + i * 1000 + i); }

    // Icons of the buff skills, each its own colour with a light frame.
    bool WriteBuffIcons(const std::filesystem::path& folder)
    {
        for (int i = 0; i < kBuffs; ++i) {
            fixtures::Picture icon(32, 32, fixtures::MixArgb(0xFF3060C0, 0xFFC06030, float(i) / kBuffs));
            icon.Frame(2, 0xFFE0E0E0);
            std::string name = CUIStateBar::BuffIconFile(BuffSkill(i));
            // Below the layouts' "ui" folder: names are found whatever their letter case.
            std::replace(name.begin(), name.end(), '\\', '/');
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (!fixtures::SaveTexture(fixtures::PictureTexture(icon), folder / name))
                return Failed("buff icon " + name);
        }
        return true;
    }

    bool Failed(const std::string& what)
    {
        error = "cannot load " + what;
        return false;
    }

    bool Load(CR4UIBase& window, const std::string& file)
    {
        window.Init(&manager);
        return window.LoadFromFile("ui\\" + file) || Failed(file);
    }

    void Build()
    {
        m_loaded = Load(stateBar, "demo_statebar.uif") && Load(cmd, "demo_cmd.uif") && Load(targetBar, "demo_targetbar.uif")
                   && Load(chat, "demo_chat.uif") && Load(messages, "demo_msgwnd.uif") && Load(various, "demo_various.uif")
                   && (various.StatePage()->LoadFromFile("ui\\demo_state.uif") || Failed("demo_state.uif"))
                   && (various.QuestPage()->LoadFromFile("ui\\demo_quest.uif") || Failed("demo_quest.uif"));
        if (!m_loaded)
            return;
        // The bars and texts of a character in the middle of a fight.
        stateBar.MiniMapGroup()->SetVisible(true);
        stateBar.SetMiniMapSize(kMapSize, kMapSize);
        stateBar.SetMiniMapZoom(3.0f);
        stateBar.UpdateHP(1834, 2410, true);
        stateBar.UpdateMSP(512, 980, true);
        stateBar.UpdateExp(123456789, 200000000, true);
        for (int i = 0; i < kBuffs; ++i) {
            __TABLE_UPC_SKILL skill;
            skill.dwID = BuffSkill(i);
            skill.szCol2 = "Blessing " + std::to_string(i);
            stateBar.AddMagic(skill, 600.0f);
        }
        targetBar.SetTargetName("Stone Giant Warlord", 0xFFFF4040);
        targetBar.SetTargetHP(62, true);
        const std::uint32_t colours[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF80C0FF, 0xFFFF8080, 0xFF80FF80};
        for (int i = 0; i < kChatMessages; ++i)
            chat.AddChatMsg(ChatNormal,
                            fmt::format("Player{}: message {} of the busy market square{}", i % 17, i,
                                        i % 4 == 0 ? ", and a longer tail that wraps onto a second line" : ""),
                            colours[i % 5]);
        for (int i = 0; i < kSystemLines; ++i)
            messages.AddMsg(fmt::format("You gained {} experience points.", 100 + i * 7), 0xFFFFFF00);
        CUIState& state = *various.StatePage();
        state.NameText()->SetString("Aldwin");
        state.LevelText()->SetString("42");
        state.ClassText()->SetString("Warrior");
        state.RaceText()->SetString("Stone Giant");
        state.NationText()->SetString("Rodav");
        state.UpdateHP(1834, 2410);
        state.UpdateMSP(512, 980);
        state.UpdateExp(123456789, 200000000);
        state.UpdateRealmPoint(12000, 340);
        state.UpdateAttackPoint(310, 25);
        state.UpdateGuardPoint(220, 0);
        state.UpdateWeight(1234, 3000);
        state.UpdateBonusPoint(3);
        state.UpdateStrength(120, 10);
        state.UpdateStamina(90, 0);
        state.UpdateDexterity(70, -5);
        state.UpdateIntelligence(50, 0);
        state.UpdateMagicAttack(60, 0);
        for (auto update : {&CUIState::UpdateRegistFire, &CUIState::UpdateRegistIce, &CUIState::UpdateRegistLight,
                            &CUIState::UpdateRegistMagic, &CUIState::UpdateRegistCurse, &CUIState::UpdateRegistPoison})
            (state.*update)(30, 5);
        // The character window slid in as the open command does.
        various.Open();
        FrameTime = 1.0f / 30.0f;
        for (int i = 0; i < 100 && various.Opening(); ++i)
            various.Tick();
    }

    GameTables m_tables;
    GameTables* m_previousTables = nullptr;
    CUIManager* m_previousManager = nullptr;
    std::string m_savedBase;
    bool m_written = false, m_loaded = false;
    int m_frame = 0;
};
