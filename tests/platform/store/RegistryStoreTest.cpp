/*
 * Checks a registry-like store that keeps keys as folders and values as files below a root folder.
 * Keys are opened or created by a backslash path, and values are then written and read through the
 * key with typed calls or the buffer-based QueryValue. The tests look at the folders as well, to
 * see that names stay below the root, that damaged files are noticed and that writes leave nothing
 * behind.
 */
#include "platform/store/RegistryStore.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using platform::RegistryStore;
using platform::RegStatus;
using platform::RegType;

namespace {

// Every regular file below root must stay below root (no name escapes the store).
bool AllFilesInside(const fs::path& root, const fs::path& outside)
{
    // Walks the surrounding folder, not the store, because a stray file would lie beside it. rfind
    // with position 0 only tests whether the path begins with root.
    for (const auto& e : fs::recursive_directory_iterator(outside))
        if (e.is_regular_file() && e.path().string().rfind(root.string(), 0) != 0)
            return false;
    return true;
}

} // namespace

TEST(RegistryStore, TypedValuesRoundTripAndKeysIgnoreCase)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    auto key = store.CreateKey("SOFTWARE\\Wyrmfall");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->SetDword("VERSION", 1234));
    EXPECT_TRUE(key->SetString("PATH", "C:\\Games\\W"));
    const std::uint8_t blob[] = {0, 1, 2, 0xFF, 0};
    EXPECT_TRUE(key->SetBinary("Wnd_Chat", blob, sizeof blob));

    // Opens the same key under other letter case and with a trailing backslash.
    auto again = store.OpenKey("software\\WYRMFALL\\");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->QueryDword("version"), 1234u);
    EXPECT_EQ(again->QueryString("Path"), "C:\\Games\\W");
    EXPECT_EQ(again->QueryBinary("WND_CHAT"), std::vector<std::uint8_t>(blob, blob + sizeof blob));
    // Typed reads refuse other types.
    EXPECT_FALSE(again->QueryDword("PATH"));
    EXPECT_FALSE(again->QueryString("VERSION"));
    EXPECT_FALSE(again->QueryBinary("missing"));

    // Overwrite replaces, a second value keeps the first.
    EXPECT_TRUE(key->SetDword("version", 7));
    // This key object was opened before the overwrite, so it must read the stored value afresh.
    EXPECT_EQ(again->QueryDword("VERSION"), 7u);
    EXPECT_EQ(again->QueryString("PATH"), "C:\\Games\\W");

    EXPECT_TRUE(again->DeleteValue("Version"));
    EXPECT_FALSE(again->QueryDword("VERSION"));
    // The value is gone, so deleting it again reports false.
    EXPECT_FALSE(again->DeleteValue("Version"));
}

TEST(RegistryStore, OpenDoesNotCreateButCreateMakesParents)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    EXPECT_FALSE(store.OpenKey("Software\\Wyrmfall\\acc_srv_0"));
    // One call makes all three levels; the parent is opened on its own below.
    ASSERT_TRUE(store.CreateKey("Software\\Wyrmfall\\acc_srv_0"));
    EXPECT_TRUE(store.OpenKey("Software\\Wyrmfall"));
    EXPECT_TRUE(store.OpenKey("software\\wyrmfall\\ACC_SRV_0"));
}

TEST(RegistryStore, QueryValueHasTheRegistryBufferContract)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    auto key = store.CreateKey("K");
    ASSERT_TRUE(key);
    // Eleven characters and the terminator make 12 bytes.
    const char data[12] = "hotkeydata1";
    ASSERT_TRUE(key->SetBinary("Data0", data, sizeof data));

    RegType type{};
    std::uint32_t size = 0;
    // Without a buffer the call only reports the type and the size needed.
    EXPECT_EQ(key->QueryValue("Data0", &type, nullptr, &size), RegStatus::Ok);
    EXPECT_EQ(type, RegType::Binary);
    EXPECT_EQ(size, 12u);

    char small[8] = "unused";
    size = sizeof small;
    // Eight bytes are too few for 12: the needed size is reported and the buffer stays as it was.
    EXPECT_EQ(key->QueryValue("Data0", nullptr, small, &size), RegStatus::MoreData);
    EXPECT_EQ(size, 12u);
    EXPECT_STREQ(small, "unused");

    char exact[12] = {};
    // The size is both input and output, so it has to be set to the buffer's capacity before every
    // call.
    size = sizeof exact;
    EXPECT_EQ(key->QueryValue("Data0", nullptr, exact, &size), RegStatus::Ok);
    EXPECT_EQ(std::string(exact, 12), std::string(data, 12));

    size = sizeof exact;
    EXPECT_EQ(key->QueryValue("Data1", nullptr, exact, &size), RegStatus::NotFound);
}

TEST(RegistryStore, HostileNamesStayInsideTheStore)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    // Names a player or a server could choose, as account, server or value names.
    const std::string names[] = {"..", ".", "../../etc", "/abs/path", "a/b", std::string("x\0y", 3), "%2E%2E", "~", "CON", "\xB0\xA1\xB3\xAA"};
    for (const std::string& name : names) {
        // The name is used twice within one path element, so ".." gives the key ".._.._0" opened
        // below.
        auto key = store.CreateKey("Software\\Wyrmfall\\" + name + "_" + name + "_0");
        ASSERT_TRUE(key) << name;
        EXPECT_TRUE(key->SetString(name, name)) << name;
        EXPECT_EQ(key->QueryString(name), name) << name;
    }
    EXPECT_TRUE(AllFilesInside(dir / "store", dir.Path()));
    // Names that differ (". ." vs "%2E%2E") did not collide.
    auto a = store.OpenKey("Software\\Wyrmfall\\.._.._0");
    auto b = store.OpenKey("Software\\Wyrmfall\\%2E%2E_%2E%2E_0");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->Folder(), b->Folder());
    EXPECT_EQ(b->QueryString("%2E%2E"), "%2E%2E");
    // Each key holds only the value stored under its own name.
    EXPECT_FALSE(b->QueryString(".."));
}

TEST(RegistryStore, RefusesOverlongNamesAndDamagedFiles)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    // An overlong name is refused, for keys here and for values below.
    EXPECT_FALSE(store.CreateKey(std::string(200, '.')));
    auto key = store.CreateKey("K");
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->SetDword(std::string(200, '/'), 1));

    ASSERT_TRUE(key->SetDword("Count", 3));
    // Cut the value file short: it reads as a failure, not as data.
    for (const auto& e : fs::directory_iterator(key->Folder()))
        fs::resize_file(e.path(), fs::file_size(e.path()) - 1);
    std::uint32_t value = 0, size = 4;
    // Failed differs from NotFound, so a caller can tell a damaged value from a missing one;
    // QueryDword returns nothing for either.
    EXPECT_EQ(key->QueryValue("Count", nullptr, &value, &size), RegStatus::Failed);
    EXPECT_FALSE(key->QueryDword("Count"));
}

TEST(RegistryStore, WritesLeaveNoTemporaryFilesAndReadersSeeWholeValues)
{
    TempDir dir;
    RegistryStore store(dir / "store");
    auto key = store.CreateKey("K");
    ASSERT_TRUE(key);
    // The sizes, 16 and 65536 bytes, are far apart, so a value read halfway through a write would
    // show a size that is neither.
    const std::string small(16, 'a'), large(64 * 1024, 'b');
    // Stored before the thread starts, so that the reader finds a value from its first pass on.
    ASSERT_TRUE(key->SetBinary("v", small.data(), small.size()));
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i)
            key->SetBinary("v", (i % 2 ? small : large).data(), (i % 2 ? small : large).size());
    });
    for (int i = 0; i < 200; ++i) {
        auto v = key->QueryBinary("v");
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->size() == small.size() || v->size() == large.size());
    }
    writer.join();
    // Counted after the join, when no write is under way: one value means exactly one file.
    int files = 0;
    for (const auto& e : fs::directory_iterator(key->Folder())) {
        ++files;
        EXPECT_EQ(e.path().filename().string().rfind(".tmp", 0), std::string::npos);
    }
    EXPECT_EQ(files, 1);
}

TEST(RegistryStore, CurrentUserFollowsXdgConfigHome)
{
    TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied, because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(RegistryStore::CurrentUser().Root(), dir / "Wyrmfall");
    // A relative setting is not used as it stands: the root is still absolute and ends in the same
    // folder name.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(RegistryStore::CurrentUser().Root().filename(), "Wyrmfall");
    EXPECT_TRUE(RegistryStore::CurrentUser().Root().is_absolute());
    // Restores the environment for later tests, keeping apart a variable that was set and one that
    // was absent.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
