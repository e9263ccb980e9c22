// Bytes as Server.ini, read as both programs read it: the log-in server list and the registration site
// (client), the server list, links, settings and patch version (launcher), the section and key lists
// into buffers of several sizes, and one key rewritten in place and read back.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/app/LauncherSettings.h"
#include "platform/profile/ProfileFile.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every name of a zero-terminated list ending in a second zero, as the list calls fill it.
std::vector<std::string> Names(const std::vector<char>& buffer, std::size_t length)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < length;) {
        const std::size_t end = std::find(buffer.begin() + at, buffer.begin() + length, '\0') - buffer.begin();
        names.emplace_back(buffer.data() + at, end - at);
        at = end + 1;
    }
    return names;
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
    const auto ini = scratch / "Server.ini";
    scratch.WriteFile("Server.ini", std::string(reinterpret_cast<const char*>(data), size));

    const int count = platform::GetPrivateProfileIntA("Server", "Count", 0, ini);
    for (int i = 0; i < std::min(count, 256); ++i)
        platform::GetPrivateProfileString("Server", fmt::format("IP{}", i), "", ini);
    platform::GetPrivateProfileString("Join", "Registration site", "", ini);
    platform::GetPrivateProfileString("Launcher", "Site", "", ini);
    launcher::LauncherSettings::Read(ini);

    for (const std::size_t room : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(9), std::size_t(4096)}) {
        std::vector<char> buffer(room + 1, '\x7f'); // one guard byte behind the room given
        const std::size_t n = platform::GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), room, ini);
        if ((room > 0 && n >= room) || buffer[room] != '\x7f')
            __builtin_trap(); // written past the room given
        if (room == 4096)
            for (const std::string& section : Names(buffer, n)) {
                std::vector<char> keys(257, '\x7f');
                platform::GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(), 256, ini);
                if (keys[256] != '\x7f')
                    __builtin_trap();
            }
    }

    // The launcher records the installed version in place; it must read back whatever else the file holds.
    if (platform::WritePrivateProfileStringA("Launcher", "Version", "1301", ini) &&
        platform::GetPrivateProfileIntA("Launcher", "Version", 0, ini) != 1301)
        __builtin_trap();
    return 0;
}
