#pragma once
// What the tests of playing by hand share: the world kit (characters that the mouse can pick, the recording
// host of sends and system lines, the procedure with its windows, message boxes, texts "tN"), a world
// whose ground and object picks are scripted, the game engine on the kit's camera, the interface manager,
// and the input read from a keyboard and a mouse the test presses, one frame at a time.
#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/CUINotice.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUITargetBar.h"
#include "client/input/CGameInput.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/world/CR4WorldManager.h"
#include "platform/window/DikCodes.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/MouseState.h"
#include "tests/client/procmain/WorldKit.h"
#include "tools/fixtures/ZoneTableWriter.h"

#include <optional>

// A plane world whose picks the test scripts: the ground point under any screen point, the object under
// it, and a shape in the way of an area skill's line of sight.
class ScriptedWorld : public PlaneWorld {
public:
    bool IsInMap(float x, float z) override { return x >= -1000 && x <= 1000 && z >= -1000 && z <= 1000; }
    float GetWidth() override { return 2000.0f; }
    bool PickGround(int x, int y, __Vector3& hit) override
    {
        picks.push_back({x, y});
        if (!ground)
            return false;
        hit = *ground;
        return true;
    }
    CR4Shape* PickShape(int, int, bool, __Vector3* hit) override
    {
        if (shape && hit)
            *hit = shape->Position();
        return shape;
    }
    bool CheckShapeCollisionAlongMove(const __Vector3&, const __Vector3&, float, __Vector3* hit, __Vector3*,
                                      __Vector3*) override
    {
        if (!blocker)
            return false;
        if (hit)
            *hit = *blocker;
        return true;
    }

    std::optional<__Vector3> ground;
    CR4Shape* shape = nullptr;
    std::optional<__Vector3> blocker;
    std::vector<UIPoint> picks;
};

class HandsKit : public WorldKit {
public:
    HandsKit()
    {
        const std::string zones = fixtures::MakeZoneTable({{.zone = 210, .terrain = "zone.gtd"}}).Stored();
        EXPECT_TRUE(tables.Zones.LoadFromStoredBytes(zones.data(), zones.size(), "zones"));
        CR4WorldManager::SetWorldFactory([this](int, bool) {
            scripted = new ScriptedWorld();
            return scripted;
        });
        EXPECT_TRUE(worldManager.InitWorld(210));
        WorldManager = &worldManager;
        host.world = scripted;
        engine.SetCurrentCamera(&camera);
        GameEngine = &engine;
        UIManager = &ui;
        keyboard.SetFocus(true);
        input.Init(&keyboard, &mouse);
        input.SetClientSize(800, 600);
        mouse.x = 400; // away from the screen's edges, which turn the view
        mouse.y = 300;
        GameInput = &input;
        WindowActive = true;
        UIKeyDownConsumed = UIKeyUpConsumed = false;
        proc.m_iZoneReady = 1;
        proc.Host()->Install(); // the own player and the windows reach play through it, as in play
        clock = 1000.0f;
        SetTimeSecondsSource([] { return clock; });
        CGameProcMain::s_Timers = {};
        own.m_iAuthority = 1;
        own.m_iHP = own.m_iHPMax = 100;
        Dress(own, {0, 0, 0});
        // Windows start hidden, as the window set-up leaves them.
        const CGameProcMain& p = proc;
        CR4UIBase* const windows[] = {
            p.m_pUIChatDlg,        p.m_pUIChatDlg2,   p.m_pUIMsgDlg,
            p.m_pUIMsgDlg2,        p.m_pUIVar,        p.m_pUITargetBar,
            p.m_pUIHelp,           p.m_pUINpcEvent,   p.m_pUIDroppedItemDlg,
            p.m_pUITransactionDlg, p.m_pUIInventory,  p.m_pUISkillTreeDlg,
            p.m_pUICmdListDlg,     p.m_pUIInn,        p.m_pUICreateClanName,
            p.m_pUIWareHouseDlg,   p.m_pUIQuestMenu,  p.m_pUIQuestTalk,
            p.m_pUINotice,         p.m_pUIPartyOrForce, p.m_pUIExitMenu,
            p.m_pUIMantle,
        };
        for (CR4UIBase* window : windows)
            window->CR4UIBase::SetVisibleQuiet(false);
    }
    ~HandsKit()
    {
        proc.Host()->Remove();
        CR4WorldManager::SetWorldFactory(nullptr);
        WorldManager = nullptr;
        GameEngine = nullptr;
        UIManager = nullptr;
        GameInput = nullptr;
        WindowActive = false;
        UIKeyDownConsumed = UIKeyUpConsumed = false;
        CGameProcMain::WarpCursor = nullptr;
        SetTimeSecondsSource(nullptr);
    }

    // One frame of input: the keys held down now (those down before and not listed are let go), then the
    // local input of play with the mouse flags.
    void Frame(const std::vector<int>& down, std::uint32_t mouseFlags = 0)
    {
        for (int key = 1; key < 256; ++key) {
            const bool wanted = std::find(down.begin(), down.end(), key) != down.end();
            if (wanted != keyboard.IsDown(std::uint8_t(key)))
                keyboard.OnKey(std::uint8_t(key), wanted);
        }
        input.Update(m_nowMs += 100);
        proc.ProcessLocalInput(mouseFlags);
    }
    // The cursor at a point for the next frames.
    void MoveCursor(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        input.UpdateMouse(m_nowMs);
    }

    // The screen point of a character's middle, with the kit's camera.
    static UIPoint ScreenOf(const CPlayerBase& c)
    {
        const __CameraData& cam = CurrentCameraData;
        const ScreenPoint p =
            WorldToScreen(c.BoxCenterWorld(), cam.mtxView, cam.mtxProjection, int(cam.vp.Width), int(cam.vp.Height));
        return {int(p.x), int(p.y)};
    }

    // The payloads sent so far, every opcode.
    const std::vector<testserver::Bytes>& Sent() const { return host.sent; }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const auto& [line, colour] : host.messages)
            out.push_back(line);
        return out;
    }

    // The engine clock the procedure reads.
    static inline float clock = 1000.0f;

    CR4WorldManager worldManager;
    ScriptedWorld* scripted = nullptr;
    CGameEng engine;
    CUIManager ui;
    platform::KeyboardState keyboard;
    platform::MouseState mouse;
    CGameInput input;

private:
    std::uint32_t m_nowMs = 10000;
};
