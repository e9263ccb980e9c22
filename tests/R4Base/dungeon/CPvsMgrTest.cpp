/*
 * Writes small zone files, loads them with CPvsMgr and checks what the loader makes of them: shape
 * placements, volumes whose links have become pointers, index lists rid of bad entries, and the
 * volume that holds a given point. A test changes the zone description first, then writes it, then
 * loads, because a change made after the write would not reach the file. Damaged copies are made
 * by altering the written bytes. The last test builds its own description, since it needs boxes
 * that overlap and links that leave out their own volume.
 */
#include "R4Base/dungeon/CPvsMgr.h"

#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/dungeon/tagShapeInfo.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "tests/support/IndoorZone.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class PvsTest : public ::testing::Test {
protected:
    WorldDeviceScope scope;
    WorldFiles files;
    // Built from files, so it has to be declared after it: members are constructed in the order of
    // declaration and destroyed in reverse.
    IndoorZone zone{files};
};

TEST_F(PvsTest, LoadsPlacementsVolumesAndResolvesLinks)
{
    zone.desc.volumes[0].links.emplace_back(99, 0); // no such volume: dropped
    zone.desc.volumes[0].unused = {{1, 2}, {3, 4}};
    CPvsMgr pvs;
    ASSERT_TRUE(pvs.LoadFromFile(zone.Write()));

    ASSERT_EQ(pvs.Placements().size(), 2u);
    const tagShapeInfo& floor = *pvs.Placements()[0];
    EXPECT_EQ(floor.m_iID, 1);
    EXPECT_EQ(floor.m_szShapeFile, "R4Indoor\\Floor.R4Shape"); // drive and folders dropped
    ASSERT_NE(floor.m_pShape, nullptr);
    EXPECT_EQ(dynamic_cast<CR4ShapeExtra*>(floor.m_pShape), nullptr);
    EXPECT_EQ(pvs.FindPlacement(2), pvs.Placements()[1].get());
    EXPECT_EQ(pvs.FindPlacement(3), nullptr);

    ASSERT_EQ(pvs.Volumes().size(), 2u);
    const CPortalVolume& a = *pvs.Volumes()[0];
    const CPortalVolume& b = *pvs.Volumes()[1];
    EXPECT_EQ(a.m_iID, 10);
    EXPECT_EQ(a.m_pOwner, &pvs);
    // The entry for volume 99 is gone, and the others keep their file order, the volume's link to
    // itself first.
    ASSERT_EQ(a.m_Links.size(), 2u);
    EXPECT_EQ(a.m_Links[0].volume, &a);
    EXPECT_EQ(a.m_Links[1].volume, &b);
    EXPECT_EQ(a.m_Links[1].value, 2);
    // The ids read from the file are cleared once they have been turned into pointers.
    EXPECT_TRUE(a.m_LinkIds.empty());
    // A whole shape with object values is a turning shape from its own manager.
    ASSERT_EQ(a.m_Shapes.size(), 1u);
    EXPECT_NE(dynamic_cast<CR4ShapeExtra*>(a.m_Shapes[0]->m_pShape), nullptr);
    EXPECT_EQ(a.m_Shapes[0]->m_iObjectId, 7);
    EXPECT_EQ(a.m_Shapes[0]->Position(), (__Vector3{15, 1, 10}));

    // The manager empties both shape managers when it goes.
    pvs.Release();
    // The shape managers are shared singletons, so a shape left behind here would also be seen by
    // later tests.
    EXPECT_EQ(CR4Mng<CR4Shape>::Instance().Size(), 0u);
    EXPECT_EQ(CR4Mng<CR4ShapeExtra>::Instance().Size(), 0u);
}

TEST_F(PvsTest, IndicesOutOfRangeAreDroppedAtLoad)
{
    auto& a = zone.desc.volumes[0];
    // Read in triples: (0, 1, 2) and (0, 2, 3) stay, (0, 9, 3) and (-1, 0, 1) go whole because one
    // index is out of range, and the lone 5 does not make up a triangle.
    a.collisionLists = {{1, {0, 1, 2, 0, 9, 3, -1, 0, 1, 0, 2, 3, 5}}, {77, {0, 1, 2}}};
    a.partLists = {{1, {{0, {0, 1, 2, 8, 1, 2, 3, 4, 5}}, {3, {0, 1, 2}}}}, {66, {{0, {0, 1, 2}}}}};
    CPvsMgr pvs;
    ASSERT_TRUE(pvs.LoadFromFile(zone.Write()));
    const CPortalVolume& v = *pvs.Volumes()[0];
    ASSERT_EQ(v.m_CollisionLists.size(), 1u); // the list of a missing placement goes too
    EXPECT_EQ(v.m_CollisionLists[0].indices, (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(v.m_PartLists.size(), 1u);
    ASSERT_EQ(v.m_PartLists[0].entries.size(), 1u); // part 3 does not exist
    EXPECT_EQ(v.m_PartLists[0].entries[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PvsTest, BrokenFilesAreRefusedAndOtherVersionsAreEmpty)
{
    {
        zone.desc.version = 2;
        CPvsMgr pvs;
        // Another version is no error: the load returns true, so true alone does not mean that
        // there are volumes.
        EXPECT_TRUE(pvs.LoadFromFile(zone.Write()));
        EXPECT_TRUE(pvs.Volumes().empty());
        // The damaged copies below come from this same description, and they must be refused for
        // the damage, not passed over as another version.
        zone.desc.version = 1;
    }
    fixtures::BinaryWriter w;
    fixtures::WritePvs(w, zone.desc);
    struct Case {
        const char* what;
        std::size_t cut;
        // A nonzero value overwrites 4 bytes at offset cut, here 4 + 4 + 3 + 12 = 23, and claims
        // 524288 placements. Zero chooses truncation instead, which takes off the last 7 bytes.
        std::int32_t lie;
    } cases[] = {{"placement count", 4 + 4 + 3 + 12, 1 << 19}, {"cut short", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = w.Data();
        if (c.lie)
            std::memcpy(bytes.data() + c.cut, &c.lie, 4);
        else
            bytes.resize(bytes.size() - 7);
        fixtures::BinaryWriter broken;
        broken.Bytes(bytes);
        files.Put("broken.pvs", broken);
        LogCapture log;
        CPvsMgr pvs;
        EXPECT_FALSE(pvs.LoadFromFile("broken.pvs"));
        EXPECT_TRUE(pvs.Volumes().empty());
        EXPECT_TRUE(log.Contains("Failed to read file")) << (log.Count() ? log.Lines()[0] : "");
    }
}

TEST_F(PvsTest, TheCurrentVolumeHoldsThePointLiftedByTheOffset)
{
    fixtures::PvsFileDesc desc;
    fixtures::PvsVolumeDesc v = Room(1, 50);
    v.transform.position = {50, 0, 50};
    v.transform.scale = {10, 3, 10};
    v.links = {{1, 0}};
    fixtures::PvsVolumeDesc twin = v; // the same box, later in the file
    twin.id = 2;
    fixtures::PvsVolumeDesc blind = Room(3, 90); // not in its own links
    blind.links = {{1, 5}};
    desc.volumes = {v, twin, blind};
    fixtures::BinaryWriter w;
    fixtures::WritePvs(w, desc);
    files.Put("boxes.pvs", w);
    CPvsMgr pvs;
    ASSERT_TRUE(pvs.LoadFromFile("boxes.pvs"));

    // The first two points differ in height alone: 2.3 plus the lift still fits into the box, 2.5
    // plus the lift does not.
    const __Vector3 in{55, 2.3f, 45}, out{55, 2.5f, 45}, blindPoint{90, 0, 10};
    pvs.FindCurrentVolume(true, &in);
    EXPECT_EQ(pvs.CurrentVolume(), pvs.Volumes()[0].get());
    EXPECT_EQ(pvs.Volumes()[0]->m_bVisible, 1);
    EXPECT_EQ(pvs.Volumes()[1]->m_bVisible, 0);
    pvs.FindCurrentVolume(true, &out);
    EXPECT_EQ(pvs.CurrentVolume(), nullptr);
    // A search that finds no volume also clears the visibility left by the search before it.
    EXPECT_EQ(pvs.Volumes()[0]->m_bVisible, 0);
    pvs.FindCurrentVolume(true, &blindPoint);
    EXPECT_EQ(pvs.CurrentVolume(), pvs.Volumes()[2].get());
    // Visibility comes from the links of the current volume, not from being current: volume 3
    // lists just volume 1, so it stays hidden while volume 1 shows.
    EXPECT_EQ(pvs.Volumes()[2]->m_bVisible, 0);
    EXPECT_EQ(pvs.Volumes()[0]->m_bVisible, 1);

    OwnPlayerAt own({55, 0, 55});
    // With false and no point, the search takes the position of the own player, which stands
    // inside the first box.
    pvs.FindCurrentVolume(false, nullptr);
    EXPECT_EQ(pvs.CurrentVolume(), pvs.Volumes()[0].get());
}

} // namespace
