// Feeds server packets to the procedures before play (log-in, nation selection, character selection and
// creation) and their shared base. The first byte picks the procedure, the rest is the packet. There is
// no game socket, so nothing is sent and a server change connects nowhere; the log-in procedure is not
// given the account answers and compressed packets, whose "account in use" result connects to the
// address it names.
#include "R4Base/engine/EngineGlobals.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CGameProcMain.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RecordingDevice.h"

#include <cstddef>
#include <cstdint>

namespace {

struct World {
    World()
    {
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
        for (CGameProcedure* p : {static_cast<CGameProcedure*>(&nation), static_cast<CGameProcedure*>(&select),
                                  static_cast<CGameProcedure*>(&create)})
            p->Init();
    }
    wf::gfx::RecordingDevice device{1024, 768};
    CUIManager ui;
    CUIMessageBoxManager boxes;
    CPlayerMySelf me;
    CGameProcLogIn login;
    CGameProcNationSelect nation;
    CGameProcCharacterSelect select;
    CGameProcCharacterCreate create;
    CGameProcMain play;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 1)
        return 0;
    CGameProcedure* targets[] = {&world.login, &world.nation, &world.select, &world.create, &world.play};
    CGameProcedure* target = targets[data[0] % 5];
    if (target == &world.login && size > 1 && (data[1] == 0xF3 || data[1] == 0xF4 || data[1] == 0x42))
        return 0;
    Packet packet(data + 1, size - 1);
    ActiveProcedure = target;
    target->ProcessPacket(packet);
    ActiveProcedure = nullptr;
    CGameProcedure::MessageBoxCloseAll();
    return 0;
}
