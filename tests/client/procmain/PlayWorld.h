#pragma once
// The globals of play for the procedure's tests, headless and without data files: a Zones table with an
// outdoor zone 210 and the indoor zone 510 whose worlds are fakes (made through the world holder's
// factory), a texts table whose text N reads "tN", a recording device and the game engine with its
// camera, the manual engine clock, the own player, the other characters, the interface and message-box
// managers, the recording host of the characters (every payload sent, every system line, every effect),
// and a game socket connected to an in-process test server so the update runs.
#include "R4Base/base/BasePath.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/procedures/CGameProcedure.h"
#include "client/procmain/CGameProcMain.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device/RecordingDevice.h"
#include "platform/net/SocketPump.h"
#include "tests/support/EmptyWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/ZoneTableWriter.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

// A world whose ground is a function of (x, z) and whose object surface lies at a fixed height inside a
// square; it records the calls of play in order.
class FakeWorld : public EmptyWorld {
public:
    explicit FakeWorld(std::vector<std::string>& log) : m_log(log) {}
    ~FakeWorld() override { m_log.push_back("deleted"); }

    void InitZone(int zone) override { m_log.push_back("zone " + std::to_string(zone)); }
    void Tick() override { m_log.push_back("tick"); }
    float GetWidth() override { return width; }
    float GetHeight(float x, float z) override { return ground ? ground(x, z) : NO_GROUND_HEIGHT; }
    float GetShapeHeight(const __Vector3& p, __Vector3*) override { return ShapeAt(p.x, p.z); }
    float GetShapeHeightAt(float x, float z, __Vector3*) override { return ShapeAt(x, z); }
    std::uint32_t GetSkyColour() override { return 0xFF102030; }
    float GetSunAngle() override { return 0.5f; }
    void SetGameTime(int y, int mo, int d, int h, int mi) override
    {
        m_log.push_back("time " + std::to_string(y) + " " + std::to_string(mo) + " " + std::to_string(d) + " "
                        + std::to_string(h) + " " + std::to_string(mi));
    }
    void SetWeather(int kind, int amount) override
    {
        m_log.push_back("weather " + std::to_string(kind) + " " + std::to_string(amount));
    }
    void RenderSky() override { m_log.push_back("sky"); }
    void RenderTerrain() override { m_log.push_back("terrain"); }
    void RenderShapes() override { m_log.push_back("shapes"); }
    void RenderBirds() override { m_log.push_back("birds"); }
    void RenderWeather() override { m_log.push_back("weather"); }

    std::function<float(float, float)> ground = [](float, float) { return 1.0f; };
    // An object surface at shapeHeight over x and z in [shapeFrom, shapeTo].
    float shapeFrom = 0, shapeTo = -1, shapeHeight = 0;
    float noShape = NO_GROUND_HEIGHT;
    float width = 1000.0f;

private:
    float ShapeAt(float x, float z) const
    {
        return x >= shapeFrom && x <= shapeTo && z >= shapeFrom && z <= shapeTo ? shapeHeight : noShape;
    }
    std::vector<std::string>& m_log;
};

// Counts the releases of the other characters (a zone change releases them).
class CountingOtherMgr : public CPlayerOtherMgr {
public:
    void Release() override
    {
        ++releases;
        CPlayerOtherMgr::Release();
    }
    int releases = 0;
};

// Whether the test texts of this number take an argument.
inline bool Formatted(std::uint32_t id)
{
    return id == 2101 || (id >= 3007 && id <= 3014) || id == 6100 || id == 6104 || id == 7632;
}

// The manual engine clock.
inline float g_ManualClock = 1000.0f;

class PlayWorld {
public:
    PlayWorld()
    {
        fixtures::TableWriter texts({6, 7});
        for (std::uint32_t id : {1101u, 1102u, 2101u, 2202u, 3007u, 3008u, 3009u, 3010u, 3011u, 3012u, 3013u, 3014u,
                                 3701u, 5034u, 6066u, 6100u, 6104u, 7632u})
            texts.Row({std::int64_t{id}, id == 2202 ? std::string("Sans")
                                         : Formatted(id) ? "t" + std::to_string(id) + " {}"
                                                         : "t" + std::to_string(id)});
        for (std::uint32_t id = 5001; id <= 5033; ++id)
            texts.Row({std::int64_t{id}, "tip" + std::to_string(id)});
        const std::string storedTexts = texts.Stored();
        EXPECT_TRUE(tables.Texts.LoadFromStoredBytes(storedTexts.data(), storedTexts.size(), "texts"));
        fixtures::ZoneRowDesc outdoor{.zone = 210, .terrain = "outdoor.gtd"};
        outdoor.lights = "zone210.glt";
        outdoor.miniMap = "map210.dxt";
        outdoor.hostileUsersShown = 1;
        const fixtures::ZoneRowDesc indoor{.zone = 510, .terrain = "indoor.pvs"};
        const std::string storedZones = fixtures::MakeZoneTable({outdoor, indoor}).Stored();
        EXPECT_TRUE(tables.Zones.LoadFromStoredBytes(storedZones.data(), storedZones.size(), "zones"));
        previousTables = SetGameTables(&tables);

        savedBase = BasePath;
        SetBasePath(dir.Path().string());
        CR4WorldManager::SetWorldFactory([this](int, bool) {
            auto* world = new FakeWorld(worldLog);
            worlds.push_back(world);
            if (makeWorld)
                makeWorld(*world);
            return world;
        });

        EngineDevice = &device;
        device.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
        GameEngine = &engine;
        FrameTime = 0.05f;
        g_ManualClock = 1000.0f;
        SetTimeSecondsSource([] { return g_ManualClock; });

        OwnPlayer = &me;
        OtherPlayerMgr = &others;
        WorldManager = &worldManager;
        UIManager = &ui;
        MessageBoxManager = &boxes;
        server.Start(0, 0);
        GameSocket = &socket;
        GameSocketPump = &pump;
        EXPECT_EQ(socket.Connect(&pump, "127.0.0.1", server.GamePort()), 0);
        CGameProcedure::WaitWhilePumping = [](int) {};
        CGameProcMain::s_iLastZone = -1;
        CGameProcMain::s_Timers = {};
        me.m_iID = 7;
        me.m_eNation = 1;
        me.m_iLevel = 20;
        me.m_iZone = 210;
    }
    ~PlayWorld()
    {
        ActiveProcedure = PreviousProcedure = nullptr;
        ProcMain = nullptr;
        ProcCharacterSelect = nullptr;
        CR4WorldManager::SetWorldFactory(nullptr);
        socket.Release();
        GameSocket = nullptr;
        GameSocketPump = nullptr;
        MessageBoxManager = nullptr;
        UIManager = nullptr;
        WorldManager = nullptr;
        OtherPlayerMgr = nullptr;
        OwnPlayer = nullptr;
        GameEngine = nullptr;
        EngineDevice = nullptr;
        SetTimeSecondsSource(nullptr);
        FrameTime = 0.0f;
        BasePath = savedBase;
        SetGameTables(previousTables);
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    FakeWorld* World() const { return static_cast<FakeWorld*>(worldManager.World()); }
    // The payloads sent with the opcode, in order.
    std::vector<std::vector<std::uint8_t>> Sent(std::uint8_t opcode) const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& p : host.sent)
            if (!p.empty() && p[0] == opcode)
                out.push_back(p);
        return out;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& m : host.messages)
            out.push_back(m.first);
        return out;
    }

    TempDir dir;
    GameTables tables;
    GameTables* previousTables = nullptr;
    std::string savedBase;
    std::vector<std::string> worldLog;
    std::vector<FakeWorld*> worlds;
    std::function<void(FakeWorld&)> makeWorld;
    wf::gfx::RecordingDevice device{1024, 768};
    CGameEng engine;
    CPlayerMySelf me;
    CountingOtherMgr others;
    CR4WorldManager worldManager;
    CUIManager ui;
    CUIMessageBoxManager boxes;
    testserver::TestServer server;
    platform::SocketPump pump;
    CAPISocket socket;
    RecordingPlayerHost host;
    LogCapture log;
};
