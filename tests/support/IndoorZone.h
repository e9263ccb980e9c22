#pragma once
// Test helper: a small indoor zone written into a WorldFiles folder. Two rooms side by side, each a
// volume 20 x 6 x 20 m; room A (id 10) spans x 0..20, room B (id 20) x 20..40, both z 0..20 and
// y -3..3. The placements of the file's list: id 1 a floor shape (collision floor 0..40 x 0..20 at
// y 0, one box part), id 2 an upper floor (y 2). Room A holds a wall shape (a box 2 m wide with
// ObjectId 7) at (15, 1, 10), links to itself (0) and to B (2), and lists the floor's triangles under
// itself; room B links to itself (1) and to A (1).
#include "R4Base/world/WorldHost.h"
#include "tests/support/WorldFiles.h"
#include "tools/fixtures/PvsWriter.h"

inline fixtures::PvsPlacementDesc Placement(std::int32_t id, const std::string& path, const __Vector3& position)
{
    fixtures::PvsPlacementDesc p;
    p.id = id;
    p.shapePath = path;
    p.transform.position = position;
    return p;
}

inline fixtures::PvsVolumeDesc Room(std::int32_t id, float x)
{
    fixtures::PvsVolumeDesc v;
    v.id = id;
    v.transform.position = {x, 0, 10};
    v.transform.scale = {10, 3, 10};
    return v;
}

class IndoorZone {
public:
    explicit IndoorZone(const WorldFiles& files) : m_files(files)
    {
        files.PutBoxMesh("R4Indoor/box.r4pmesh", {-1, -1, -1}, {1, 1, 1});
        files.PutCollisionMesh("R4Indoor/floor.r4vmesh", fixtures::MakeFloorCollisionMesh(0, 0, 40, 20, 0));
        files.PutCollisionMesh("R4Indoor/upper.r4vmesh", fixtures::MakeFloorCollisionMesh(0, 0, 40, 20, 2));
        files.PutCollisionMesh("R4Indoor/wall.r4vmesh", fixtures::MakeBoxCollisionMesh({-1, -1, -1}, {1, 1, 1}));
        PutShape("R4Indoor/floor.r4shape", "R4Indoor/floor.r4vmesh");
        PutShape("R4Indoor/upper.r4shape", "R4Indoor/upper.r4vmesh");
        PutShape("R4Indoor/wall.r4shape", "R4Indoor/wall.r4vmesh");

        desc.placements = {Placement(1, "D:\\work\\maps\\Floor.R4Shape", {0, 0, 0}),
                           Placement(2, "maps/upper.r4shape", {0, 0, 0})};
        fixtures::PvsVolumeDesc a = Room(10, 10), b = Room(20, 30);
        fixtures::PvsPlacementDesc wall = Placement(5, "wall.r4shape", {15, 1, 10});
        wall.objectId = 7;
        wall.objectKind = 3;
        a.shapes = {wall};
        a.links = {{10, 0}, {20, 2}};
        a.collisionLists = {{1, {0, 1, 2, 0, 2, 3}}};
        a.partLists = {{1, {{0, {0, 1, 2, 0, 2, 3}}}}};
        b.links = {{20, 1}, {10, 1}};
        desc.volumes = {a, b};
    }
    void PutShape(const std::string& name, const std::string& collision) const
    {
        fixtures::ShapeDesc s;
        s.collisionMesh = collision;
        fixtures::ShapePartDesc part;
        part.mesh = "R4Indoor/box.r4pmesh";
        s.parts = {part};
        m_files.PutShape(name, s);
    }
    std::string Write(const std::string& name = "dungeon.pvs") const
    {
        fixtures::BinaryWriter w;
        fixtures::WritePvs(w, desc);
        return m_files.Put(name, w);
    }

    fixtures::PvsFileDesc desc;

private:
    const WorldFiles& m_files;
};

// Puts the own player of the world host at a position of the test's for the object's life.
class OwnPlayerAt {
public:
    explicit OwnPlayerAt(__Vector3 p, int zone = 51) : position(p)
    {
        WorldHost host;
        host.ownPosition = [this] { return position; };
        host.ownZone = [zone] { return zone; };
        m_saved = SetWorldHost(host);
    }
    ~OwnPlayerAt() { SetWorldHost(m_saved); }
    __Vector3 position;

private:
    WorldHost m_saved;
};
