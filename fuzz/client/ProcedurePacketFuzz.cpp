// Feeds server packets to the procedures (log-in, nation selection, character selection and creation, and
// play) and their shared base, every opcode included (account answers, compressed packets, bundles). The
// first byte picks the procedure, the rest is the packet. Play runs in the demo's outdoor zone. The procedures run on the demo data, so their windows
// are loaded from the demo layouts and the answers reach them. The demo folder is the working directory
// while the world is made and while a packet is handled, as the game's folder is the game's, and only
// then: libFuzzer's own paths stay as they were given. There is no game socket, so nothing is
// sent; the program has no network (support/NoNetwork.cpp), so the "account in use" answer's connection
// and a server change connect nowhere.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/UIFont.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/world/CR4WorldManager.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "fuzz/support/InFolder.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoOutdoorZone.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct World {
    World()
    {
        InFolder in(dir.Path());
        // Settings the procedures store go below the scratch folder, never into the user's.
        setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
        std::string error;
        if (!demo::WriteDemoData(dir.Path(), {}, &error))
            std::abort();
        SetGameTables(&tables);
        LoadGameTables(tables, 0x0409);
        SetUIFontFactory([](const std::string& f, int h, std::uint32_t fl) { return std::make_unique<FixedFont>(f, h, fl); });
        device.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
        EngineDevice = &device;
        UIManager = &ui;
        MessageBoxManager = &boxes;
        OwnPlayer = &me;
        ProcLogIn = &login;
        ProcNationSelect = &nation;
        ProcCharacterSelect = &select;
        ProcCharacterCreate = &create;
        ProcMain = &play;
        CGameProcedure::WaitWhilePumping = [](int) {};
        for (CGameProcedure* p : {static_cast<CGameProcedure*>(&login), static_cast<CGameProcedure*>(&nation),
                                  static_cast<CGameProcedure*>(&select), static_cast<CGameProcedure*>(&create)})
            p->Init();
        WorldManager = &worlds;
        OtherPlayerMgr = &others;
        me.m_iID = 7;
        me.m_eNation = 1;
        if (!play.InitZone(demo::OutdoorZone, {demo::OutdoorStartX, 0, demo::OutdoorStartZ}))
            std::abort();
    }
    TempDir dir;
    GameTables tables;
    wf::gfx::RecordingDevice device{1024, 768};
    CUIManager ui;
    CUIMessageBoxManager boxes;
    CPlayerMySelf me;
    CR4WorldManager worlds;
    CPlayerOtherMgr others;
    CGameProcLogIn login;
    CGameProcNationSelect nation;
    CGameProcCharacterSelect select;
    CGameProcCharacterCreate create;
    CGameProcMain play;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLogWriter::SetCaptureSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 1)
        return 0;
    CGameProcedure* targets[] = {&world.login, &world.nation, &world.select, &world.create, &world.play};
    CGameProcedure* target = targets[data[0] % 5];
    InFolder in(world.dir.Path());
    Packet packet(data + 1, size - 1);
    ActiveProcedure = target;
    target->ProcessPacket(packet);
    ActiveProcedure = nullptr;
    CGameProcedure::MessageBoxCloseAll();
    return 0;
}
