// The launcher's receive path: bytes from the login server in chunks of varying size, cut into
// frames, and each payload read as the message its opcode names.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/net/CAPISocket.h"
#include "launcher/net/LauncherProtocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLauncherLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    launcher::CAPISocket socket;
    std::size_t pos = 0;
    while (pos < size) {
        // The first byte of each step is the chunk length, so the fuzzer controls the splits.
        const std::size_t chunk = std::min<std::size_t>(data[pos] + 1, size - pos - 1);
        ++pos;
        if (socket.Feed(data + pos, chunk) == launcher::CAPISocket::ReceiveResult::BadFrame)
            socket.Close();
        pos += chunk;
        while (auto pack = socket.PopPacket()) {
            if (pack->data.empty())
                continue;
            int offset = 1, version = 0;
            if (pack->data[0] == 0x01)
                launcher::ReadPacketI16(pack->data, offset, version);
            launcher::PatchList list;
            if (pack->data[0] == 0x02 && launcher::ParsePatchList(pack->data, list) == launcher::PatchListResult::Ok)
                for (const auto& name : list.names)
                    launcher::PatchVersionFromName(name, version);
        }
    }
    return 0;
}
