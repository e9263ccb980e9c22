// A patch list as the login server sends it, and what the launcher derives from its names: the
// version, whether the name is taken, its URLs, and (as archive entry names) their components.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/net/LauncherProtocol.h"
#include "launcher/patch/PatchArchive.h"
#include "launcher/patch/PatchNames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLauncherLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> payload{0x02};
    payload.insert(payload.end(), data, data + size);
    launcher::PatchList list;
    if (launcher::ParsePatchList(payload, list) != launcher::PatchListResult::Ok)
        return 0;
    for (const auto& name : list.names) {
        launcher::PatchVersionFromName(name, 0);
        if (launcher::IsAcceptablePatchName(name)) {
            launcher::BuildHttpUrl(list.host, list.folder, name);
            launcher::BuildFtpUrl(list.host, 21, list.folder, name);
        }
        bool directory = false;
        launcher::PatchArchive::SplitEntryName(name, directory);
    }
    return 0;
}
