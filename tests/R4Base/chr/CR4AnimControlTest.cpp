// The animation table: entries in file order, defaults, and refusals of counts and names the file
// cannot hold.
#include "R4Base/chr/CR4AnimControl.h"

#include "tests/R4Base/chr/ChrFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(CR4AnimControl, LoadsEveryEntryInFileOrder)
{
    // Each frame field gets its own number, so two fields read in swapped order would show up
    // below.
    __AnimEntry attack = chrtest::Entry("attack", 40, 70, 0.1f, ANIM_FLAG_BLEND_TO_START);
    attack.fFrmPerSec = 45;
    attack.fFrmPlugTraceStart = 50;
    attack.fFrmPlugTraceEnd = 60;
    attack.fFrmSound0 = 51;
    attack.fFrmSound1 = 52;
    attack.fFrmStrike0 = 55;
    attack.fFrmStrike1 = 65;
    fixtures::BinaryWriter w;
    fixtures::WriteAnimTable(w, {chrtest::Entry("stand", 0, 30), attack, chrtest::Entry("", 80, 80)});
    MeshFiles files;
    CR4AnimControl table;
    ASSERT_TRUE(table.LoadFromFile(files.Put("t.r4anim", w)));
    ASSERT_EQ(table.Count(), 3);
    const __AnimEntry* e = table.GetData(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->szName, "attack");
    EXPECT_EQ(e->fFrmStart, 40);
    EXPECT_EQ(e->fFrmEnd, 70);
    EXPECT_EQ(e->fFrmPerSec, 45);
    EXPECT_EQ(e->fFrmPlugTraceStart, 50);
    EXPECT_EQ(e->fFrmPlugTraceEnd, 60);
    EXPECT_EQ(e->fFrmSound0, 51);
    EXPECT_EQ(e->fFrmSound1, 52);
    EXPECT_EQ(e->fTimeBlend, 0.1f);
    EXPECT_EQ(e->iFlags, ANIM_FLAG_BLEND_TO_START);
    EXPECT_EQ(e->fFrmStrike0, 55);
    EXPECT_EQ(e->fFrmStrike1, 65);
    EXPECT_EQ(table.GetData(2)->szName, ""); // a zero length reads no name bytes
    EXPECT_EQ(table.GetData(2)->fFrmStart, 80);
    // Valid indices run from 0 to Count() - 1; anything outside gives null and not the nearest
    // entry.
    EXPECT_EQ(table.GetData(-1), nullptr);
    EXPECT_EQ(table.GetData(3), nullptr);

    // The int32 in front of every entry has no effect, and a negative name length reads nothing.
    fixtures::BinaryWriter odd;
    // Written by hand to control each value: a count of 1, then the ignored number in front of the
    // entry.
    odd.I32(1).I32(-12345);
    // The first two floats are the start and end frames, which is why the end is expected to be 2.
    for (float f : {1.0f, 2.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f})
        odd.F32(f);
    // The flags and the two strike frames come after the floats, and the last number is the name
    // length.
    odd.I32(0).F32(0).F32(0).I32(-7);
    ASSERT_TRUE(table.LoadFromFile(files.Put("odd.r4anim", odd)));
    ASSERT_EQ(table.Count(), 1); // loading again starts the list afresh
    EXPECT_EQ(table.GetData(0)->fFrmEnd, 2.0f);
    EXPECT_EQ(table.GetData(0)->szName, "");
}

TEST(CR4AnimControl, EmptyAndRefusedTables)
{
    MeshFiles files;
    // A count of zero or less is an empty table, not an error: the load succeeds and there is no
    // entry to fetch.
    for (int count : {0, -3}) {
        fixtures::BinaryWriter w;
        w.I32(count);
        CR4AnimControl table;
        ASSERT_TRUE(table.LoadFromFile(files.Put("empty.r4anim", w))) << count;
        EXPECT_EQ(table.Count(), 0);
        EXPECT_EQ(table.GetData(0), nullptr);
    }

    fixtures::BinaryWriter hugeCount;
    // 1 << 28 is 268435456 entries in a file of four bytes. Without a check against the file's
    // size, such a count could ask for an enormous allocation.
    hugeCount.I32(1 << 28);
    fixtures::BinaryWriter hugeName;
    fixtures::WriteAnimTable(hugeName, {chrtest::Entry("walk", 0, 10)});
    std::string bytes = hugeName.Data();
    const std::int32_t length = 0x40000000;
    // The file ends with the 4-byte length and the 4 letters of "walk", so the length starts 8
    // bytes before the end. 0x40000000 is the 1073741824 in the expected message.
    bytes.replace(bytes.size() - 4 - 4, 4, reinterpret_cast<const char*>(&length), 4); // the name length
    fixtures::BinaryWriter hugeNameBytes;
    hugeNameBytes.Bytes(bytes);
    struct Case {
        const char* name;
        const fixtures::BinaryWriter& w;
        const char* reason;
    } cases[] = {
        {"entry count", hugeCount, "count 268435456 exceeds the file"},
        {"name length", hugeNameBytes, "count 1073741824 exceeds the file"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CR4AnimControl table;
        EXPECT_FALSE(table.LoadFromFile(files.Put("bad.r4anim", c.w))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        // The entry whose name was refused is not counted either, although its numbers had been
        // read before the name.
        EXPECT_EQ(table.Count(), 0);
    }
}

} // namespace
