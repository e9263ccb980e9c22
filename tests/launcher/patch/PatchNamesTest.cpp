/*
 * Checks how patch URLs are assembled, which file names pass as patches and which host strings
 * count as HTTP. The functions are called with literal strings and a port number, so the tests
 * need no server and no files.
 */
#include "launcher/patch/PatchNames.h"

#include <gtest/gtest.h>

using namespace launcher;

TEST(PatchNames, HttpUrlJoinsBaseFolderAndName)
{
    // Surplus slashes shrink to one, and an empty folder adds none. Characters with a meaning in
    // URLs are escaped in the name: unescaped, '#' would start a fragment and '?' a query, so
    // "a#b?.zip" becomes "a%23b%3F.zip".
    const struct {
        const char* host;
        const char* folder;
        const char* name;
        const char* url;
    } cases[] = {
        {"http://h.example/base/", "files/", "patch0002.zip", "http://h.example/base/files/patch0002.zip"},
        {"http://h.example/base/", "", "patch0002.zip", "http://h.example/base/patch0002.zip"},
        {"https://h.example//", "/", "patch0002.zip", "https://h.example/patch0002.zip"},
        {"http://h.example", "/a/b//", "p 1.zip", "http://h.example/a/b/p%201.zip"},
        {"http://h.example", "x", "a#b?.zip", "http://h.example/x/a%23b%3F.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildHttpUrl(c.host, c.folder, c.name), c.url) << c.host << " + " << c.folder << " + " << c.name;
    EXPECT_EQ(BuildFtpUrl("ftp.example", 2121, "patch/", "patch1.zip"), "ftp://ftp.example:2121/patch/patch1.zip");
}

TEST(PatchNames, OnlyPlainZipNamesAreAccepted)
{
    for (const char* ok : {"patch0002.zip", "PATCH2.ZIP", "a b.zip"})
        EXPECT_TRUE(IsAcceptablePatchName(ok)) << ok;
    // Covers path separators of both kinds, a drive prefix, leading dots, a control character and
    // a second extension after ".zip".
    for (const char* bad : {"", ".zip", "Server.ini", "Option.ini", "Wyrmfall", "Launcher", "../x.zip", "a/b.zip",
                            "a\\b.zip", "C:x.zip", ".hidden.zip", "patch.zip.exe", "pa\ntch.zip"})
        EXPECT_FALSE(IsAcceptablePatchName(bad)) << bad;
}

TEST(PatchNames, HttpHostTestIgnoresCase)
{
    EXPECT_TRUE(IsHttpHost("HTTP://x"));
    EXPECT_TRUE(IsHttpHost("hTTps://x"));
    EXPECT_FALSE(IsHttpHost("ftp.example"));
    EXPECT_FALSE(IsHttpHost("http:/x"));
}
