// Seeds of the settings parsers: Server.ini files as both programs read them (fuzz_profile), and value
// files of the per-user store written by the store itself (fuzz_store_values).
#include "fuzz/seedwriter/SeedFolder.h"
#include "platform/store/RegistryStore.h"
#include "tools/fixtures/IniWriter.h"

#include <stdexcept>

void WriteSettingsSeeds(const SeedFolder& out)
{
    fixtures::IniWriter server;
    server.Section("Server").Set("Count", 2).Set("IP0", "127.0.0.1").Set("IP1", " login.example ");
    server.Section("Join").Set("Registration site", "\"https://example.org/join\"");
    server.Section("Launcher").Set("Version", 1299).Set("Site", "https://example.org").Set("Discord", "https://d.example");
    server.Set("LoginPort", 15100).Set("FtpPassword", "pebbleqz").Set("PatchPublicKey", std::string(64, 'a'));
    server.Set("ConnectTimeoutMs", 50).Set("StallTimeoutSeconds", "30s");
    out.Write("fuzz_profile", "server.ini", server.Text());

    fixtures::IniWriter odd;
    odd.Line("; remark").Line("[server]").Line("count = 300").Line("ip0").Line("IP1=\"a\"b\"").Line("[Launcher");
    odd.Line("Version=-12px").Line("[Launcher]").Line("version=7").Line("[Server]").Line("Count=1");
    out.Write("fuzz_profile", "odd.ini", odd.Text());

    const platform::RegistryStore store(out.Scratch() / "store");
    const auto key = store.CreateKey("Software\\Wyrmfall\\account_server_0");
    if (!key || !key->SetString("Value", "C:\\Games\\Wyrmfall") || !key->SetDword("VALUE", 1300))
        throw std::runtime_error("cannot write a store value");
    // Each write replaces the one file the value lives in; it is copied after each.
    const auto file = key->Folder() / "v_value";
    out.Write("fuzz_store_values", "dword", SeedFolder::ReadFile(file));
    key->SetString("Value", "C:\\Games\\Wyrmfall");
    out.Write("fuzz_store_values", "string", SeedFolder::ReadFile(file));
    const std::uint8_t position[16] = {1, 0, 0, 0, 200, 0, 0, 0, 0x40, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    key->SetBinary("Value", position, sizeof position);
    out.Write("fuzz_store_values", "binary", SeedFolder::ReadFile(file));
    key->SetValue("Value", platform::RegType(7), "\0", 1);
    out.Write("fuzz_store_values", "other_type", SeedFolder::ReadFile(file));
}
