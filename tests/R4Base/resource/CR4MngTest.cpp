/*
 * Exercises CR4Mng with a small counting resource: Get shares one reference-counted object per
 * file name, Add registers objects made in code, and Delete and DeleteAll give them back. The
 * fixture points the global BasePath at a temporary directory holding one resource file, so Get
 * reads real files there. The tests judge the manager from outside, through pointer equality,
 * RefCount, Size and captured log lines. The number of live Res objects tells them whether a load
 * or a delete really created or destroyed something.
 */
#include "R4Base/resource/CR4Mng.h"

#include "R4Base/base/BasePath.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/BinaryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A resource whose file is just the object-name record; counts its live objects and remembers the
// level of detail it was loaded with.
class Res : public CR4BaseFileAccess {
public:
    // Shared by all tests of the process, so they compare it with a value read beforehand instead
    // of with zero.
    static inline int alive = 0;
    // Stays -1 until Load runs, which keeps a real level of 0 apart from an object that was never
    // loaded.
    int lodAtLoad = -1;
    Res() { ++alive; }
    ~Res() override { --alive; }
    bool Load(File& file) override
    {
        // Read before the base class loads, so it records the level the manager had set by the
        // time it called Load.
        lodAtLoad = LOD();
        return CR4BaseFileAccess::Load(file);
    }
};

class CR4MngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBase = BasePath;
        SetBasePath(dir.Path().string());
        Write("item\\sword.res", "sword");
    }
    void TearDown() override
    {
        // Frees what a test left registered, such as a Get that was never given back.
        mng.DeleteAll();
        BasePath = savedBase;
    }
    void Write(const std::string& rel, const std::string& name)
    {
        fixtures::BinaryWriter w;
        w.NameRecord(name);
        std::string path = rel;
        // Resource names use backslashes, which are not separators on every platform, so the path
        // on disk is built with forward slashes.
        std::replace(path.begin(), path.end(), '\\', '/');
        ASSERT_TRUE(w.SaveTo(dir.Path() / path));
    }
    static std::unique_ptr<Res> Named(const std::string& fileName)
    {
        auto r = std::make_unique<Res>();
        r->SetFileName(fileName);
        return r;
    }
    // Registers r and hands its ownership to the manager.
    Res* Register(std::unique_ptr<Res> r)
    {
        // Ownership moves only when Add accepts the object. After -1 the unique_ptr still owns it
        // and frees it; after a valid index it must let go, or the object would be deleted twice.
        const int result = mng.Add(r.get());
        EXPECT_GE(result, 0);
        return result >= 0 ? r.release() : nullptr;
    }

    TempDir dir;
    std::string savedBase;
    CR4Mng<Res> mng;
};

TEST_F(CR4MngTest, GetSharesOneObjectAcrossCaseAndLastDeleteFreesIt)
{
    const int before = Res::alive;
    Res* a = mng.Get("Item\\SWORD.res");
    Res* b = mng.Get("item\\sword.res");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Name(), "sword");
    EXPECT_EQ(mng.RefCount(a), 2);
    EXPECT_EQ(mng.Find("item\\sword.res"), a);

    // Delete takes the address of the holder so that it can null it. The first call lowers the
    // count from 2 to 1 and the object lives on; the second brings it to 0 and frees it.
    mng.Delete(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(mng.RefCount(b), 1);
    EXPECT_EQ(Res::alive, before + 1);
    mng.Delete(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(Res::alive, before);
    EXPECT_EQ(mng.Size(), 0u);
    EXPECT_EQ(mng.Find("item\\sword.res"), nullptr);
}

TEST_F(CR4MngTest, FailedAndEmptyGetsRegisterNothing)
{
    LogCapture log;
    EXPECT_EQ(mng.Get(""), nullptr);
    EXPECT_EQ(log.Count(), 0u);

    const int before = Res::alive;
    EXPECT_EQ(mng.Get("missing.res"), nullptr);
    EXPECT_EQ(Res::alive, before);
    EXPECT_EQ(mng.Size(), 0u);
    // Nothing was remembered of the failure: once the file exists the next Get loads it.
    Write("missing.res", "late");
    Res* late = mng.Get("missing.res");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Name(), "late");
}

TEST_F(CR4MngTest, LevelOfDetailOnlyReachesANewObject)
{
    Res* first = mng.Get("item\\sword.res", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lodAtLoad, 0);
    Res* second = mng.Get("item\\sword.res", 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->LOD(), 0);
}

TEST_F(CR4MngTest, NameWithBasePathLoadsAgainButSharesTheRegisteredObject)
{
    Res* first = mng.Get("item\\sword.res");
    ASSERT_NE(first, nullptr);
    const int before = Res::alive;
    LogCapture log;
    // The lookup does not match this longer name, so a second object is loaded; registering it
    // then collides with the stored name and the first object is returned with its count raised to
    // 2.
    Res* again = mng.Get(BasePath + "item\\sword.res");
    EXPECT_EQ(again, first);
    EXPECT_EQ(mng.RefCount(first), 2);
    EXPECT_EQ(Res::alive, before); // the second load was deleted
    EXPECT_TRUE(log.Has("CR4Mng::Add - duplicated object's file name."));
}

TEST_F(CR4MngTest, AddCountsRegistrationsAndRefusesWithItsLines)
{
    auto a = Named("a.res");
    EXPECT_EQ(mng.Add(a.get()), 0);
    Res* registered = a.release();
    auto b = Named("b.res");
    EXPECT_EQ(mng.Add(b.get()), 1);
    b.release();

    auto unnamed = Named("");
    auto sameName = Named("a.res");
    const struct {
        Res* object;
        const char* line;
    } refusals[] = {
        {nullptr, "CR4Mng::Add - Null object pointer"},
        {unnamed.get(), "CR4Mng::Add - Null object file name"},
        {registered, "CR4Mng::Add - Duplicated object pointer"},
        {sameName.get(), "CR4Mng::Add - duplicated object's file name."},
    };
    for (const auto& r : refusals) {
        LogCapture log;
        EXPECT_EQ(mng.Add(r.object), -1) << r.line;
        EXPECT_TRUE(log.Has(r.line)) << r.line;
        EXPECT_EQ(mng.Size(), 2u);
        EXPECT_EQ(mng.RefCount(registered), 1);
        // This object bears a registered name but has a count of 0, so RefCount goes by pointer
        // and not by name.
        EXPECT_EQ(mng.RefCount(sameName.get()), 0);
    }
}

TEST_F(CR4MngTest, DeleteOfObjectsTheManagerDoesNotHold)
{
    Res* registered = Register(Named("a.res"));
    ASSERT_NE(registered, nullptr);

    auto stranger = Named("unknown.res");
    Res* holder = stranger.get();
    mng.Delete(&holder);
    EXPECT_EQ(holder, stranger.get()); // not known by name: left as it was

    auto impostor = Named("a.res");
    holder = impostor.get();
    // The unique_ptr still owns the impostor, so the manager must not free it although its name is
    // registered.
    mng.Delete(&holder);
    EXPECT_EQ(holder, nullptr);          // holder cleared...
    EXPECT_EQ(mng.RefCount(registered), 1); // ...and the registered object untouched
    EXPECT_EQ(mng.Find("a.res"), registered);

    mng.Delete(nullptr);
    Res* empty = nullptr;
    mng.Delete(&empty);
    EXPECT_EQ(mng.Size(), 1u);
}

TEST_F(CR4MngTest, DeleteAllFreesSharedObjectsAndLaterDeletesAreHarmless)
{
    const int before = Res::alive;
    Res* a = mng.Get("item\\sword.res");
    Res* b = mng.Get("item\\sword.res");
    Res* c = Register(Named("made.in.code"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    // Two Gets share one object and the registered one is the second, hence two more and not
    // three.
    EXPECT_EQ(Res::alive, before + 2);

    mng.DeleteAll();
    EXPECT_EQ(Res::alive, before);
    EXPECT_EQ(mng.Size(), 0u);
    // The holders now dangle; giving them back must not read the freed objects (the address
    // sanitizer build checks this): they are left as they are.
    Res* const staleA = a;
    mng.Delete(&a);
    mng.Delete(&c);
    EXPECT_EQ(a, staleA);
    EXPECT_NE(c, nullptr);
    Res* fresh = mng.Get("item\\sword.res");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(mng.RefCount(fresh), 1);
    (void)b;
}

} // namespace
