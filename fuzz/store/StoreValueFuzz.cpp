// Bytes as one value file of the per-user settings store, queried every way the programs query a value:
// type and size only, into buffers too small and large enough, and through the typed reads. A query
// never writes past the room it was given, and what it reports agrees with what the typed reads give.
#include "platform/store/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempDir scratch;
    static const platform::RegistryStore store(scratch / "store");
    static const auto key = store.CreateKey("Software\\Wyrmfall\\account_server_0");
    if (!key)
        __builtin_trap();
    // The file a value named "Value" lives in (names are lower-cased, with the value prefix).
    scratch.WriteFile((key->Folder() / "v_value").lexically_relative(scratch.Path()).string(),
                      std::string(reinterpret_cast<const char*>(data), size));

    platform::RegType type{};
    std::uint32_t reported = 0;
    if (key->QueryValue("Value", &type, nullptr, &reported) != platform::RegStatus::Ok)
        return 0;
    if (reported > platform::RegMaxValueBytes)
        __builtin_trap();
    for (const std::uint32_t room : {0u, 3u, 4u, reported}) {
        std::vector<std::uint8_t> buffer(room + 1, 0xA5); // one guard byte behind the room given
        std::uint32_t got = room;
        const platform::RegStatus status = key->QueryValue("VALUE", nullptr, buffer.data(), &got);
        if (buffer[room] != 0xA5 || got != reported ||
            status != (reported > room ? platform::RegStatus::MoreData : platform::RegStatus::Ok))
            __builtin_trap();
    }
    const auto raw = key->QueryRaw("value");
    if (!raw || raw->first != type || raw->second.size() != reported)
        __builtin_trap();
    const auto dword = key->QueryDword("value");
    if (dword.has_value() != (type == platform::RegType::Dword && reported == 4))
        __builtin_trap();
    key->QueryString("value");
    key->QueryBinary("value");
    return 0;
}
