/*
 * Checks how file-backed objects turn names into paths and how their load and save calls report
 * results. Names are lower-cased and stripped of the global base path when set, and joined to it
 * again when a file is opened. Loading runs through the object's own Load, and an exception thrown
 * there ends as a log line and a false result. Because the base path is shared by the whole
 * process, each test that changes it holds a guard, and file tests point it at a temporary
 * directory.
 */
#include "R4Base/base/BasePath.h"
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/files/FileReader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/BinaryWriter.h"
#include "platform/base/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The base path is kept in two globals, one lower-cased and one as given. Both are saved and put
// back together, also when an ASSERT leaves the test early, so no later test sees a changed path.
struct BasePathGuard {
    std::string saved = BasePath;
    std::string savedAsGiven = BasePathAsGiven;
    ~BasePathGuard()
    {
        BasePath = saved;
        BasePathAsGiven = savedAsGiven;
    }
};

// A file-backed object whose Load can be told to fail, to watch the protocol around it.
class Probe : public CR4BaseFileAccess {
public:
    bool failSave = false;
    bool Save(File& file) override
    {
        // The record is written before the result is decided, so a failing save still leaves a
        // complete file behind.
        CR4BaseFileAccess::Save(file);
        return !failSave;
    }
};

} // namespace

TEST(BasePath, SetBasePathCases)
{
    BasePathGuard guard;
    struct Case {
        const char* in;
        const char* lower;
        const char* asGiven;
    };
    // A backslash is added when the path doesn't end in one, even after forward slashes. An empty
    // path and the single character "C" get none.
    const Case cases[] = {{"C:\\Game", "c:\\game\\", "C:\\Game\\"},
                          {"c:\\game\\", "c:\\game\\", "c:\\game\\"},
                          {"C", "c", "C"},
                          {"", "", ""},
                          {"/Home/X", "/home/x\\", "/Home/X\\"}};
    for (const Case& c : cases) {
        SetBasePath(c.in);
        EXPECT_EQ(BasePath, c.lower) << c.in;
        EXPECT_EQ(BasePathAsGiven, c.asGiven) << c.in;
    }
}

TEST(CR4BaseFileAccess, SetFileNameStripsTheBasePath)
{
    BasePathGuard guard;
    SetBasePath("c:\\game\\");
    CR4BaseFileAccess o;
    // The match ignores case, because the name is lower-cased as well, and the part after the base
    // path is what remains.
    o.SetFileName("C:\\Game\\UI\\Cursor.uif");
    EXPECT_EQ(o.FileName(), "ui\\cursor.uif");
    o.SetFileName("Data\\X.dxt");
    EXPECT_EQ(o.FileName(), "data\\x.dxt");
    o.SetFileName("A.b");
    EXPECT_EQ(o.FileName(), "a.b");
    // The base path is cut by its length wherever it occurs.
    o.SetFileName("zz\\c:\\game\\q.txt");
    EXPECT_EQ(o.FileName(), std::string("zz\\c:\\game\\q.txt").substr(8));
}

TEST(CR4BaseFileAccess, FullPathKeepsAbsoluteNames)
{
    BasePathGuard guard;
    SetBasePath("c:\\game\\");
    CR4BaseFileAccess o;
    // A drive letter, a leading double backslash, a double slash inside the name or a leading
    // slash marks a name as complete. The last, plain relative name gets the base path in front.
    const std::pair<const char*, const char*> cases[] = {{"d:\\x.uif", "d:\\x.uif"},
                                                         {"\\\\srv\\x.uif", "\\\\srv\\x.uif"},
                                                         {"a//b.uif", "a//b.uif"},
                                                         {"/abs/x.uif", "/abs/x.uif"},
                                                         {"ui\\x.uif", "c:\\game\\ui\\x.uif"}};
    for (const auto& [name, full] : cases) {
        o.SetFileName(name);
        EXPECT_EQ(o.FullPath(), full) << name;
    }
}

// Length and bytes are set separately, so a record can claim more than it holds.
struct NameCase {
    std::int32_t length;
    std::string bytes;
    bool ok;
    const char* error; // null when no exception
};

TEST(CR4BaseFileAccess, NameRecordLengths)
{
    // 256 is the longest name accepted. A length outside 0 to 256 throws, while a valid length
    // with too few bytes behind it makes Load return false.
    const NameCase cases[] = {
        {0, "", true, nullptr},
        {256, std::string(256, 'n'), true, nullptr},
        {257, std::string(257, 'n'), false, "CR4BaseFileAccess: invalid length"},
        {-1, "", false, "CR4BaseFileAccess: invalid length"},
        {5, "abc", false, nullptr}, // shorter than its length
    };
    for (const auto& c : cases) {
        fixtures::BinaryWriter w;
        w.I32(c.length).Bytes(c.bytes);
        FileReader r;
        ASSERT_TRUE(r.OpenMemory(w.Data().data(), w.Size()));
        CR4BaseFileAccess o;
        // A name set beforehand shows that a record of length 0 leaves the old name in place
        // instead of clearing it.
        o.SetName("before");
        if (c.error) {
            try {
                o.Load(r);
                ADD_FAILURE() << "no exception for length " << c.length;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
            continue;
        }
        EXPECT_EQ(o.Load(r), c.ok) << c.length;
        if (c.length == 0) {
            EXPECT_EQ(o.Name(), "before");
        }
        if (c.length == 256) {
            EXPECT_EQ(o.Name(), c.bytes);
        }
    }
}

TEST(CR4BaseFileAccess, LoadFromFileFailures)
{
    BasePathGuard guard;
    TempDir dir;
    SetBasePath(dir.Path().string());
    LogCapture log;
    CR4BaseFileAccess o;
    // No file name has been set on the object, so there is nothing to open.
    EXPECT_FALSE(o.LoadFromFile());
    EXPECT_TRUE(log.Has("Can't open file (read)"));

    EXPECT_FALSE(o.LoadFromFile("missing.r4"));
    EXPECT_TRUE(log.Has(BasePath + "missing.r4 - Can't open file (read)"));

    // Two bytes: the name record starts but the length is short -> length 0x2020, invalid.
    // A record that starts at the end of the data: EOF.
    fixtures::BinaryWriter eof;
    eof.I32(3).Bytes("abc");
    // Saved with capitals and loaded in lower case with a backslash, so the lookup must find the
    // file despite both differences.
    ASSERT_TRUE(eof.SaveTo(dir / "Data/Eof.R4"));
    // The file holds one record of 7 bytes. The first Load uses it up and the second finds no
    // length to read, which throws.
    class TwoRecords : public CR4BaseFileAccess {
    public:
        bool Load(File& f) override { return CR4BaseFileAccess::Load(f) && CR4BaseFileAccess::Load(f); }
    } two;
    EXPECT_FALSE(two.LoadFromFile("data\\eof.r4"));
    EXPECT_TRUE(log.Has(BasePath + "data\\eof.r4 - Failed to read file (CR4BaseFileAccess: failed to load length, EOF)"));
    // The first record was read without error, yet a failed load leaves both the file name and the
    // name empty.
    EXPECT_EQ(two.FileName(), "");
    EXPECT_EQ(two.Name(), "");
}

TEST(CR4BaseFileAccess, SaveAndLoadRoundTripAndSaveReportsCreation)
{
    BasePathGuard guard;
    TempDir dir;
    SetBasePath(dir.Path().string());
    Probe p;
    p.SetName(std::string(300, 'x')); // written in full, refused on load
    p.failSave = true;
    // SaveToFile reports whether the file could be created, so it gives true although Save
    // returned false.
    EXPECT_TRUE(p.SaveToFile("long.r4"));
    Probe q;
    LogCapture log;
    EXPECT_FALSE(q.LoadFromFile("long.r4"));
    EXPECT_TRUE(log.Contains("CR4BaseFileAccess: invalid length"));

    p.SetName("Sword");
    EXPECT_TRUE(p.SaveToFile("sword.r4"));
    EXPECT_TRUE(q.LoadFromFile("SWORD.R4"));
    EXPECT_EQ(q.Name(), "Sword");
    EXPECT_EQ(q.Type(), 3u);
    EXPECT_EQ(q.FormatVersion(), 1298u);

    // Headless message boxes collect in shared state, so they are cleared to make the count below
    // this test's own.
    platform::ClearHeadlessMessageBoxes();
    Probe unnamed;
    unnamed.SetName("N");
    EXPECT_FALSE(unnamed.SaveToFile());
    auto boxes = platform::HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Without a file name the message starts with the object's own name, "N".
    EXPECT_EQ(boxes[0].text, "N Can't open file (write) - NULL String");
    EXPECT_EQ(boxes[0].title, "File Open Error");
}

TEST(CR4BaseFileAccess, VersionedLoadTriesEachVersionFromTheSameCursor)
{
    class Versioned : public CR4BaseFileAccess {
    public:
        std::vector<std::pair<std::uint32_t, std::int64_t>> tries;
        bool LoadWithVersions(File& f) override { return LoadWithVersionList(f, "CR4UIBase"); }
        bool Load(File& f) override
        {
            // Records the version and the cursor before anything is read, so the test can see
            // where each attempt began.
            tries.emplace_back(m_iFileFormatVersion, f.Tell());
            std::int32_t v = 0;
            f.Read(&v, 4);
            // Thrown after 4 bytes have been read, so the next version works if the cursor has
            // been put back first.
            if (m_iFileFormatVersion == 1264)
                throw std::runtime_error("bad field");
            return v == 1098;
        }
    };
    BasePathGuard guard;
    TempDir dir;
    SetBasePath(dir.Path().string());
    fixtures::BinaryWriter w;
    w.I32(1098);
    ASSERT_TRUE(w.SaveTo(dir / "a.uif"));
    LogCapture log;
    Versioned v;
    EXPECT_TRUE(v.LoadFromFile("a.uif"));
    EXPECT_EQ(v.FormatVersion(), 1098u);
    // Version 1264 throws and 1098 succeeds, which ends the search; the second attempt started at
    // offset 0 again.
    ASSERT_EQ(v.tries.size(), 2u);
    EXPECT_EQ(v.tries[1].second, 0);
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load a.uif for format version 1264 (bad field)."));

    fixtures::BinaryWriter bad;
    // The value 7 suits no version, so each attempt fails and the load ends with the "unsupported"
    // line. The reason in brackets is the exception's text, or "Load() failed" when Load just
    // returned false.
    bad.I32(7);
    ASSERT_TRUE(bad.SaveTo(dir / "b.uif"));
    Versioned b;
    EXPECT_FALSE(b.LoadFromFile("b.uif"));
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load b.uif for format version 1098 (Load() failed)."));
    EXPECT_TRUE(log.Has("CR4UIBase: Failed to load b.uif - unsupported."));
}
