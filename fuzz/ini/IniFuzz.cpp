// Feeds bytes to the settings reader as the contents of a settings file, then queries it.
#include "R4Base/ini/CIniFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CIniFile ini;
    ini.Read(in);
    // A missing key stores its default, so the second query must give it back.
    const int first = ini.GetInt("Screen", "Width", 1024);
    if (ini.GetInt("SCREEN", "width", -1) != first)
        __builtin_trap();
    ini.GetInt("", "", 0);
    return 0;
}
