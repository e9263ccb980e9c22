// Clan symbols from outside: the server's clan-symbol packets (the first byte is the sub, the rest the
// packet after it) and the picture files a player puts into the game folder (first byte 0xFF, the rest
// the file), on the recording device.
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "client/net/ByteBuffer.h"
#include "client/players/ClanSymbols.h"
#include "platform/device/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The characters' default host: nothing is sent, no message window.
void Setup()
{
    static wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    EngineDeviceCaps = device.GetCaps();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size < 1)
        return 0;
    if (data[0] == 0xFF) {
        std::vector<std::uint8_t> picture;
        std::string error;
        DecodeClanSymbol(data + 1, size - 1, "fuzz.png", picture, error);
        return 0;
    }
    ByteBuffer packet;
    packet.Append(data + 1, size - 1);
    MsgRecv_ClanSymbol(data[0], packet);
    GetClanSymbolTexture(1, 1);
    // Replies name any of 65536 clans; the cache is kept small so a long run measures the parser.
    if (ClanSymbolCache().size() > 256)
        ClanSymbolCache().clear();
    return 0;
}
