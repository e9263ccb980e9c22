/*
 * Checks that names written with backslashes or in another letter case find the files as they are
 * spelled on disk. The tests make files below a temporary folder, ask with differently cased names
 * and compare the answers; a part that matches nothing comes back as it was asked.
 */
#include "platform/base/Paths.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

TEST(Paths, WidenMapsBackslashes)
{
    EXPECT_EQ(WidenPath("Data\\UI\\x.uif").string(), "Data/UI/x.uif");
}

TEST(Paths, ResolvesEachComponentWithoutRegardToCase)
{
    TempDir dir;
    dir.WriteFile("Data/UI/Cursor.UIF", "x");
    EXPECT_EQ(ResolveExisting(dir.Path() / "data/ui/cursor.uif"), dir.Path() / "Data/UI/Cursor.UIF");
    EXPECT_EQ(ResolveExisting(dir.Path() / "DATA/Ui/CURSOR.uif"), dir.Path() / "Data/UI/Cursor.UIF");
    // A missing component leaves the rest as given, so opening fails as it should.
    EXPECT_EQ(ResolveExisting(dir.Path() / "data/nothing/cursor.uif"), dir.Path() / "Data/nothing/cursor.uif");
}

TEST(Paths, FindsFilesMadeAfterTheFolderWasListed)
{
    TempDir dir;
    dir.WriteFile("Sub/A.txt", "a");
    EXPECT_EQ(ResolveExisting(dir.Path() / "sub/a.txt"), dir.Path() / "Sub/A.txt");
    // The lookup above may have listed Sub already, so a listing kept from it must not hide B.txt.
    dir.WriteFile("Sub/B.txt", "b");
    EXPECT_EQ(ResolveExisting(dir.Path() / "sub/b.TXT"), dir.Path() / "Sub/B.txt");
}

TEST(Paths, CreateMatchesFoldersAndKeepsTheNewLeaf)
{
    TempDir dir;
    fs::create_directories(dir.Path() / "Screens");
    EXPECT_EQ(ResolveForCreate(dir.Path() / "screens/New.wfs"), dir.Path() / "Screens/New.wfs");
}

TEST(Paths, RelativeNamesResolveBelowTheWorkingDirectory)
{
    TempDir dir(true);
    dir.WriteFile("Data/Texts_us.tbl", "x");
    EXPECT_EQ(ResolveExisting("data/texts_US.TBL"), fs::path("Data/Texts_us.tbl"));
}

TEST(Paths, NormalisedAssetName)
{
    EXPECT_EQ(NormaliseAssetName("UI\\Cursor.UIF"), "ui/cursor.uif");
    // The byte 0x41 after 0x81 stays, though alone it is an A and would become 0x61; only the
    // leading A is lowered.
    EXPECT_EQ(NormaliseAssetName("A\x81\x41.dxt"), "a\x81\x41.dxt");
}
