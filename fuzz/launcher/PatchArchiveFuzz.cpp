// A downloaded patch archive, opened and installed as the launcher installs it, into a game folder that
// already holds files, a folder and a link to a folder outside it. The limits are small so a run stays
// quick. Nothing may be written outside the game folder.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/patch/PatchArchive.h"
#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The scratch folder holds the archive, the game folder and the folder outside, nothing else.
bool OnlyWhatWasThere(const fs::path& scratch)
{
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it(scratch, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != "patch1300.zip" && name != "game" && name != "outside")
            return false;
        ++n;
    }
    return n == 3;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLauncherLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempDir scratch;
    const fs::path archive = scratch / "patch1300.zip";
    const fs::path game = scratch / "game";
    const fs::path outside = scratch / "outside";
    std::error_code ec;
    fs::remove_all(game, ec);
    fs::remove_all(outside, ec);
    fs::create_directories(game / "Data", ec);
    fs::create_directories(outside, ec);
    scratch.WriteFile("game/Data/Item_Org_us.tbl", "old table");
    scratch.WriteFile("game/Server.ini", "[Server]\r\nCount=1\r\n");
    fs::create_directory_symlink(outside, game / "Linked", ec);
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    launcher::PatchArchive zip;
    std::string error;
    if (zip.Open(archive, error) == launcher::PatchArchive::OpenResult::Ok) {
        zip.EntryCount();
        launcher::ExtractLimits limits;
        limits.maxEntryBytes = 1u << 20;
        limits.maxTotalBytes = 4u << 20;
        limits.maxEntries = 512;
        limits.ratioFloor = 1u << 16;
        zip.ExtractAll(game, error, limits);
        zip.Close();
    }
    if (!fs::is_empty(outside, ec) || !OnlyWhatWasThere(scratch.Path()))
        __builtin_trap(); // written outside the game folder
    return 0;
}
