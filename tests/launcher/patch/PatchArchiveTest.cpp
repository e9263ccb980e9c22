/*
 * Checks that PatchArchive unpacks patch files into the game folder and writes nowhere else.
 * Archives are written by a fixture into a temporary folder, opened and extracted through the
 * Extract helper, and judged by the files found afterwards. A sentinel folder beside the game
 * folder shows whether an entry got out. The remaining tests cover name matching, replacement by
 * rename, limits, damaged files and the splitting of entry names.
 */
#include "launcher/patch/PatchArchive.h"

#include "tests/support/TempDir.h"
#include "tools/launcher_fixtures/PatchArchiveWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using fixtures::PatchArchiveEntry;
using launcher::PatchArchive;

namespace {

// Game folder "game" beside a sentinel folder "sentinel" that no archive may touch.
struct Folders {
    // Comes first because both paths below are derived from it during construction.
    TempDir dir;
    fs::path game = dir / "game";
    fs::path sentinel = dir / "sentinel";
    Folders()
    {
        dir.WriteFile("game/Server.ini", "[Server]\n");
        dir.WriteFile("sentinel/keep.txt", "keep");
    }
    // Lists files in subfolders too, so a file placed deeper is noticed. Sorting is needed because
    // directory iteration has no fixed order.
    std::vector<std::string> SentinelFiles() const
    {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(sentinel))
            names.push_back(e.path().lexically_relative(sentinel).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// False stands for a failed open as well as a refused extraction; error carries the reason. The
// archive is a local, so it is gone before the caller looks at the folder.
bool Extract(const fs::path& zipPath, const fs::path& folder, std::string& error, const launcher::ExtractLimits& limits = {})
{
    PatchArchive archive;
    if (archive.Open(zipPath, error) != PatchArchive::OpenResult::Ok)
        return false;
    return archive.ExtractAll(folder, error, limits);
}

} // namespace

TEST(PatchArchive, HostileArchivesAreRefusedWholeAndTouchNothing)
{
    const struct {
        const char* what;
        PatchArchiveEntry bad;
    } cases[] = {
        {"parent", {"../sentinel/evil.txt", "x"}},
        {"parent deeper", {"Data/../../sentinel/evil.txt", "x"}},
        {"backslash parent", {"Data\\..\\..\\sentinel\\evil.txt", "x"}},
        {"absolute", {"/tmp/evil.txt", "x"}},
        {"backslash absolute", {"\\evil.txt", "x"}},
        {"drive letter", {"C:\\evil.txt", "x"}},
        {"drive relative", {"c:evil.txt", "x"}},
        {"UNC", {"\\\\server\\share\\evil.txt", "x"}},
        {"symbolic link", {"link", "../sentinel", PatchArchiveEntry::Kind::Symlink}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh folders for each case, so a file left by one case cannot affect the next.
        Folders f;
        const fs::path zip = f.dir / "p.zip";
        // A good entry first: a refused archive must not leave it behind either.
        ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{"good.txt", "good"}, c.bad}));
        std::string error;
        EXPECT_FALSE(Extract(zip, f.game, error));
        EXPECT_FALSE(error.empty());
        // The good entry comes first in the archive, so its absence means the entries are checked
        // before the first one is put in place.
        EXPECT_FALSE(fs::exists(f.game / "good.txt"));
        EXPECT_FALSE(fs::exists(f.game / "link"));
        EXPECT_EQ(f.SentinelFiles(), std::vector<std::string>{"keep.txt"});
    }
}

TEST(PatchArchive, LinksAlreadyInTheFolderAreNotFollowed)
{
    Folders f;
    fs::create_directory_symlink(f.sentinel, f.game / "Data");
    fs::create_symlink(f.sentinel / "keep.txt", f.game / "note.txt");
    // The first name reaches the linked folder only when case is ignored, and the second would
    // overwrite the sentinel's own file through the link. Both have to fail with the text of
    // keep.txt unchanged.
    for (const char* name : {"data/evil.txt", "Data\\keep.txt"}) {
        SCOPED_TRACE(name);
        const fs::path zip = f.dir / "p.zip";
        ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{name, "evil"}}));
        std::string error;
        EXPECT_FALSE(Extract(zip, f.game, error));
        EXPECT_EQ(f.SentinelFiles(), std::vector<std::string>{"keep.txt"});
        EXPECT_EQ(f.dir.ReadFile("sentinel/keep.txt"), "keep");
    }
}

TEST(PatchArchive, NamesMapOntoExistingFilesIgnoringCaseAndBackslashes)
{
    Folders f;
    f.dir.WriteFile("game/Data/Item.TBL", "old");
    const fs::path zip = f.dir / "p.zip";
    // The first entry must land in the existing Data/Item.TBL. The directory entry creates New
    // inside Data, and the last entry, spelled in lower case with backslashes, must find that new
    // folder instead of making a second one.
    ASSERT_TRUE(fixtures::WritePatchArchive(
        zip, {{"DATA\\item.tbl", "new"}, {"data/New/", "", PatchArchiveEntry::Kind::Directory}, {"data\\new\\a.txt", "a"}}));
    std::string error;
    ASSERT_TRUE(Extract(zip, f.game, error)) << error;
    EXPECT_EQ(f.dir.ReadFile("game/Data/Item.TBL"), "new");
    EXPECT_EQ(f.dir.ReadFile("game/Data/New/a.txt"), "a");
    EXPECT_FALSE(fs::exists(f.game / "DATA"));
    // Nothing of the temporary files stays.
    std::size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(f.game))
        files += e.is_regular_file();
    // Server.ini, Data/Item.TBL and Data/New/a.txt.
    EXPECT_EQ(files, 3u);
}

TEST(PatchArchive, FilesAreReplacedByRenameKeepingOrTakingTheirMode)
{
    Folders f;
    f.dir.WriteFile("game/Wyrmfall", "old program");
    fs::permissions(f.game / "Wyrmfall", fs::perms(0755));
    struct stat before{};
    ASSERT_EQ(stat((f.game / "Wyrmfall").c_str(), &before), 0);
    const fs::path zip = f.dir / "p.zip";
    // The first entry names no mode, so the file it replaces has to pass on its 0755. The second
    // is a new file and takes 0755 from the archive.
    ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{"Wyrmfall", "new program"}, {"tool", "#!/bin/sh\n", {}, 0755}}));
    std::string error;
    ASSERT_TRUE(Extract(zip, f.game, error)) << error;
    struct stat after{}, tool{};
    ASSERT_EQ(stat((f.game / "Wyrmfall").c_str(), &after), 0);
    ASSERT_EQ(stat((f.game / "tool").c_str(), &tool), 0);
    // A file written in place keeps its inode. A new file renamed over the old one is created
    // while the old one still exists, so the two numbers differ.
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place, not renamed over";
    EXPECT_EQ(after.st_mode & 0777, 0755u);
    EXPECT_EQ(tool.st_mode & 0777, 0755u);
    EXPECT_EQ(f.dir.ReadFile("game/Wyrmfall"), "new program");
}

TEST(PatchArchive, SizeAndRatioLimitsStopBombs)
{
    Folders f;
    const fs::path zip = f.dir / "bomb.zip";
    // 8 << 20 is 8388608 zero bytes, which compress to very little. The default limits have to
    // refuse them.
    ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{"zeros.bin", std::string(8 << 20, '\0')}}));
    std::string error;
    EXPECT_FALSE(Extract(zip, f.game, error));
    EXPECT_FALSE(fs::exists(f.game / "zeros.bin"));
    launcher::ExtractLimits small;
    // Just this limit is lowered; 11 bytes against 10 is the smallest excess.
    small.maxEntryBytes = 10;
    ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{"a.txt", std::string(11, 'a')}}));
    EXPECT_FALSE(Extract(zip, f.game, error, small));
    EXPECT_FALSE(fs::exists(f.game / "a.txt"));
}

TEST(PatchArchive, TruncatedOrForeignFilesDoNotOpen)
{
    Folders f;
    const fs::path zip = f.dir / "p.zip";
    ASSERT_TRUE(fixtures::WritePatchArchive(zip, {{"a.txt", std::string(5000, 'a')}}));
    const std::string bytes = f.dir.ReadFile("p.zip");
    // A zip file keeps its directory of entries at the end, so the first half has lost it.
    f.dir.WriteFile("cut.zip", bytes.substr(0, bytes.size() / 2));
    f.dir.WriteFile("text.zip", "this is not an archive");
    for (const char* name : {"cut.zip", "text.zip", "missing.zip"}) {
        PatchArchive archive;
        std::string error;
        EXPECT_NE(archive.Open(f.dir / name, error), PatchArchive::OpenResult::Ok) << name;
        EXPECT_FALSE(archive.IsOpen());
        // Closing an archive that did not open counts as success.
        EXPECT_TRUE(archive.Close());
    }
}

TEST(PatchArchive, EntryNamesSplitIntoSafeComponents)
{
    bool dir = false;
    // Both kinds of slash separate, and the empty part between two slashes is dropped. The flag
    // tells whether the name ended in a separator and so means a folder.
    EXPECT_EQ(PatchArchive::SplitEntryName("a\\b//c", dir), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(dir);
    EXPECT_EQ(PatchArchive::SplitEntryName("a/./b/", dir), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(dir);
    // An empty result is the refusal. Names with nothing left after dropping "." fall under it, as
    // do parent steps, absolute paths, drive letters and control characters.
    for (const char* bad : {"", "/", "./", "..", "a/..", "/a", "\\a", "C:/a", "a\x01"})
        EXPECT_TRUE(PatchArchive::SplitEntryName(bad, dir).empty()) << bad;
}
