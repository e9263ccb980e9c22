/*
 * Generates the demo's indoor zone, its birds, the outdoor zone's placed objects and the zone
 * table, with nearly all geometry made of boxes. WriteDemoWorld passes one Writer through the
 * three zone functions; it keeps the target folder and a single success flag, which is read only
 * at the end. BoxShape and GateShape save the meshes they need but only return the shape, so the
 * caller has to save it under its own name or place it in the objects file. Heights come from
 * OutdoorGroundHeight, so the objects follow the same ground function as the outdoor terrain.
 * Object ids link gates, door and lever to their events.
 */
#include "tools/demo/DemoWorld.h"

#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "R4Base/mesh/__Material.h"
#include "platform/base/Paths.h"
#include "tools/fixtures/BirdWriter.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/ObjectsWriter.h"
#include "tools/fixtures/PvsWriter.h"
#include "tools/fixtures/ShapeWriter.h"
#include "tools/fixtures/PictureWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>

namespace demo {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPvs = "R4Indoor\\demo_dungeon.pvs";
constexpr int kRooms = 3;
constexpr float kRoom = 20.0f;   // rooms are 20 x 20 m
constexpr float kHeight = 5.0f;  // walls are 5 m high
// Both the indoor and the outdoor gate carry this id.
constexpr std::int32_t kGateId = DemoGateEventId;

// Turns descriptions into files below one folder. A failed save is remembered instead of reported
// at once, so callers can write a whole zone without checking each step.
class Writer {
public:
    explicit Writer(const fs::path& folder) : m_folder(folder) {}

    // Into the folders already there whatever their case, so the data folder has one "Misc".
    void Save(const std::string& name, const fixtures::BinaryWriter& w)
    {
        // The save stands on the right of &=, so it runs even after an earlier failure, and one
        // failure keeps the flag false for good.
        m_ok &= w.SaveTo(platform::ResolveForCreate(m_folder / platform::WidenPath(name)));
    }
    void SaveText(const std::string& name, const std::string& text)
    {
        fixtures::BinaryWriter w;
        w.Bytes(text);
        Save(name, w);
    }
    void Texture(const std::string& name, std::uint32_t base, std::uint32_t stripe, int every)
    {
        Texture(name, fixtures::MakePatternTexture(base, stripe, every));
    }
    void Texture(const std::string& name, const fixtures::TextureDesc& desc)
    {
        fixtures::BinaryWriter w;
        w.Bytes(fixtures::WriteTexture(desc));
        Save(name, w);
    }
    void Mesh(const std::string& name, const fixtures::ProgressiveMeshDesc& m)
    {
        fixtures::BinaryWriter w;
        fixtures::WriteProgressiveMesh(w, m);
        Save(name, w);
    }
    void Collision(const std::string& name, const fixtures::CollisionMeshDesc& m)
    {
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, m);
        Save(name, w);
    }
    void Shape(const std::string& name, const fixtures::ShapeDesc& s)
    {
        fixtures::BinaryWriter w;
        fixtures::WriteShape(w, s);
        Save(name, w);
    }
    // A box shape: one textured part and a box collision mesh of the same size beside it.
    fixtures::ShapeDesc BoxShape(const std::string& stem, const __Vector3& lo, const __Vector3& hi,
                                 const std::string& texture)
    {
        // Both meshes come from the same two corners, so what is drawn and what is collided with
        // cannot drift apart.
        Mesh(stem + ".r4pmesh", fixtures::MakeBoxProgressiveMesh(lo, hi));
        Collision(stem + ".r4vmesh", fixtures::MakeBoxCollisionMesh(lo, hi));
        fixtures::ShapeDesc s;
        s.collisionMesh = stem + ".r4vmesh";
        fixtures::ShapePartDesc part;
        part.mesh = stem + ".r4pmesh";
        part.textures = {texture};
        s.parts = {part};
        return s;
    }
    bool Ok() const { return m_ok; }

private:
    fs::path m_folder;
    bool m_ok = true;
};

// The floor of the three rooms: one tile of two upward triangles per room, as a drawn mesh and as
// a collision mesh with the same vertex order, so that a room lists the same six indices in both.
void WriteDungeonFloor(Writer& out)
{
    fixtures::ProgressiveMeshDesc mesh;
    mesh.name = "dungeon_floor";
    fixtures::CollisionMeshDesc collision;
    collision.name = "dungeon_floor";
    for (int k = 0; k < kRooms; ++k) {
        // Rooms lie side by side along x: room 1 spans 20 to 40. Each has four corners of its own
        // even where it meets a neighbour, which keeps its vertex numbers at 4k to 4k + 3.
        const float x0 = kRoom * static_cast<float>(k), x1 = x0 + kRoom;
        for (const __Vector3& v : {__Vector3{x0, 0, 0}, __Vector3{x0, 0, kRoom}, __Vector3{x1, 0, kRoom}, __Vector3{x1, 0, 0}}) {
            // Dividing metres by 4 repeats the picture every 4 m, five times across a room, and
            // carries on unbroken from room to room.
            mesh.vertices.push_back({v, {0, 1, 0}, v.x / 4.0f, v.z / 4.0f});
            collision.vertices.push_back(v);
        }
        const auto b = static_cast<std::uint16_t>(4 * k);
        // With the corners in this order, both triangles face up. Room 1 gets 4, 5, 6 and 4, 6, 7,
        // which WriteIndoorZone repeats in its lists. The casts are needed because b + 1 is an
        // int, and a braced list must have one element type.
        for (std::uint16_t i : {b, std::uint16_t(b + 1), std::uint16_t(b + 2), b, std::uint16_t(b + 2), std::uint16_t(b + 3)}) {
            mesh.indices.push_back(i);
            collision.indices.push_back(i);
        }
    }
    // The minimum counts equal the full counts, so the floor has no coarser level to shrink to.
    mesh.minVertices = static_cast<std::int32_t>(mesh.vertices.size());
    mesh.minIndices = static_cast<std::int32_t>(mesh.indices.size());
    out.Mesh("R4Indoor\\dungeon_floor.r4pmesh", mesh);
    out.Collision("R4Indoor\\dungeon_floor.r4vmesh", collision);
    fixtures::ShapeDesc floor;
    floor.transform.name = "dungeon_floor";
    floor.collisionMesh = "R4Indoor\\dungeon_floor.r4vmesh";
    fixtures::ShapePartDesc part;
    part.mesh = "R4Indoor\\dungeon_floor.r4pmesh";
    part.textures = {"R4Indoor\\flagstone.dxt"};
    floor.parts = {part};
    out.Shape("R4Indoor\\dungeon_floor.r4shape", floor);
}

// A gate of two leaves turning about their outer edges; the leaf's mesh is written as folder\leaf.
fixtures::ShapeDesc GateShape(Writer& out, const std::string& folder, float width, float height,
                              const std::string& texture, const std::string& leaf = "gate_leaf")
{
    const std::string stem = folder + "\\" + leaf;
    // The leaf begins at x = 0, its turning edge, so the part's pivot is the hinge. For a width of
    // 4 the left leaf hangs at -2 and reaches to the middle.
    out.Mesh(stem + ".r4pmesh", fixtures::MakeBoxProgressiveMesh({0, 0, -0.1f}, {width / 2, height, 0.1f}));
    fixtures::ShapeDesc gate;
    fixtures::ShapePartDesc left;
    left.pivot = {-width / 2, 0, 0};
    left.mesh = stem + ".r4pmesh";
    left.textures = {texture};
    fixtures::ShapePartDesc right = left;
    right.pivot = {width / 2, 0, 0};
    gate.parts = {left, right};
    return gate;
}

fixtures::PvsPlacementDesc Placement(std::int32_t id, const std::string& file, const __Vector3& at, float turn = 0.0f)
{
    fixtures::PvsPlacementDesc p;
    p.id = id;
    p.shapePath = file;
    p.transform.position = at;
    // A quaternion about the y axis, from half the angle in radians; a turn of 0 gives 0, 0, 0, 1,
    // which is no rotation.
    p.transform.rotation = {0, std::sin(turn / 2), 0, std::cos(turn / 2)};
    return p;
}

// The indoor zone's surfaces, painted: worn flagstones in mortar, courses of red brick, oak planks with
// their grain.
fixtures::Picture Flagstones()
{
    fixtures::Picture p(64, 64, 0xFF6A6258u);
    p.Shade([](int x, int y) {
        // Stones are 32 pixels wide and the second row is shifted by half a stone: at y = 40 the
        // upright joint starts at x = 16 instead of 0. Two rows fill the 64 pixels, so the pattern
        // meets itself at every edge when tiled.
        const int sx = (x + (y / 32) * 16) % 32, sy = y % 32; // two rows of stones, offset
        const bool mortar = sx < 2 || sy < 2;
        const float stone = 0.85f + 0.3f * fixtures::TileFractal(float(x) / 8, float(y) / 8, 8, 301, 3);
        return mortar ? 0.55f : stone;
    });
    return p;
}

fixtures::Picture Bricks()
{
    fixtures::Picture p(64, 64, 0xFF8A4030u);
    p.Shade([](int x, int y) {
        // Bricks are 16 by 8 pixels, and odd rows are shifted by half a brick. At x = 8, y = 12
        // the row is 1 and bx is 0, a joint; at x = 8, y = 4 it is the middle of a brick. The
        // eight rows are an even number, so the bond continues across the tile's edge.
        const int row = y / 8, bx = (x + (row % 2) * 8) % 16, by = y % 8;
        if (bx == 0 || by == 0)
            return 1.45f; // pale mortar
        // Adding row * 16 moves each row to another stretch of the noise, so that the rows do not
        // all look alike; the second, finer noise roughens single pixels.
        return 0.8f + 0.35f * fixtures::TileNoise(float(x + row * 16) / 8, float(row), 8, 311) +
               0.1f * fixtures::TileNoise(float(x), float(y), 64, 312);
    });
    return p;
}

fixtures::Picture Oak()
{
    fixtures::Picture p(64, 64, 0xFF6A4424u);
    p.Shade([](int x, int y) {
        // The noise moves eight times faster along x than along y, which draws it out into streaks
        // along the planks. The seams at every 16 pixels make four planks.
        const float grain = fixtures::TileNoise(float(x) / 4, float(y) / 32, 16, 321);
        const bool seam = x % 16 == 0;
        return seam ? 0.5f : 0.75f + 0.45f * grain;
    });
    return p;
}

void WriteIndoorZone(Writer& out)
{
    out.Texture("R4Indoor\\flagstone.dxt", fixtures::PictureTexture(Flagstones(), true));
    out.Texture("R4Indoor\\brick.dxt", fixtures::PictureTexture(Bricks(), true));
    out.Texture("R4Indoor\\oak.dxt", fixtures::PictureTexture(Oak(), true));
    WriteDungeonFloor(out);
    const float half = kRoom / 2;
    out.Shape("R4Indoor\\wall_long.r4shape",
              out.BoxShape("R4Indoor\\wall_long", {-half, 0, -0.25f}, {half, kHeight, 0.25f}, "R4Indoor\\brick.dxt"));
    out.Shape("R4Indoor\\wall_short.r4shape",
              out.BoxShape("R4Indoor\\wall_short", {-0.25f, 0, -half}, {0.25f, kHeight, half}, "R4Indoor\\brick.dxt"));
    out.Shape("R4Indoor\\pillar.r4shape",
              out.BoxShape("R4Indoor\\pillar", {-0.6f, 0, -0.6f}, {0.6f, kHeight, 0.6f}, "R4Indoor\\flagstone.dxt"));
    out.Shape("R4Indoor\\gate.r4shape", GateShape(out, "R4Indoor", 4.0f, 3.5f, "R4Indoor\\oak.dxt"));

    fixtures::PvsFileDesc pvs;
    pvs.title = "demo dungeon";
    // One floor serves all three rooms, so it is placed once for the whole zone, and each room
    // lists its own share of the triangles below.
    pvs.placements = {Placement(1, "dungeon\\dungeon_floor.r4shape", {0, 0, 0})};
    for (int k = 0; k < kRooms; ++k) {
        const float x = kRoom * static_cast<float>(k) + half;
        fixtures::PvsVolumeDesc room;
        // Rooms are numbered 10, 20 and 30, and the links below use these numbers.
        room.id = 10 * (k + 1);
        room.transform.position = {x, 2.5f, half};
        // The scale holds half sizes, as half of the room's width shows. In height the volume runs
        // from -1 to 6, a metre beyond the floor and the wall tops.
        room.transform.scale = {half, 3.5f, half};
        // The walls are 0.5 thick about their middle, so moving them out by 0.25 puts the inner
        // face exactly on the room's edge. The ids step by 10 per room (100, 110, 120), which
        // leaves room for the extra pieces 102, 112, 113 and 122.
        room.shapes = {Placement(100 + 10 * k, "wall_long.r4shape", {x, 0, kRoom + 0.25f}),
                       Placement(101 + 10 * k, "wall_long.r4shape", {x, 0, -0.25f})};
        // Only the two outer rooms get an end wall; between rooms the way stays open.
        if (k == 0)
            room.shapes.push_back(Placement(102, "wall_short.r4shape", {-0.25f, 0, half}));
        if (k == kRooms - 1)
            room.shapes.push_back(Placement(122, "wall_short.r4shape", {kRoom * kRooms + 0.25f, 0, half}));
        if (k == 1) {
            room.shapes.push_back(Placement(112, "pillar.r4shape", {x, 0, half}));
            // The gate's place is a constant in the header, shared with the server, and does not
            // follow kRoom. Changing the room size alone stops the build here.
            static_assert(IndoorGateX == kRoom * 2 && IndoorGateZ == kRoom / 2, "the test server's indoor gate");
            fixtures::PvsPlacementDesc gate = Placement(113, "gate.r4shape", {IndoorGateX, 0, IndoorGateZ}, 0.0f);
            gate.objectId = kGateId;
            room.shapes.push_back(gate);
        }
        // A room is linked to itself and its direct neighbours: the first to 10 and 20, the middle
        // one to all three, the last to 20 and 30.
        for (int linked = 0; linked < kRooms; ++linked)
            if (std::abs(linked - k) <= 1)
                room.links.emplace_back(10 * (linked + 1), 0);
        if (k == 0)
            room.links.emplace_back(30, 2); // the far room is seen through the open rooms but not walked
        // The same six numbers as in WriteDungeonFloor, so the order of its vertices must not
        // change on its own. The leading 1 is the floor's placement id, and the 0 its only part.
        const std::int32_t b = 4 * k;
        room.collisionLists = {{1, {b, b + 1, b + 2, b, b + 2, b + 3}}};
        room.partLists = {{1, {{0, {b, b + 1, b + 2, b, b + 2, b + 3}}}}};
        pvs.volumes.push_back(room);
    }
    fixtures::BinaryWriter w;
    fixtures::WritePvs(w, pvs);
    out.Save(kPvs, w);
}

void WriteBirds(Writer& out)
{
    out.Texture("misc\\bird\\crow.dxt", 0xFF202024, 0xFF404048, 8);
    fixtures::ShapeDesc crow;
    crow.transform.name = "crow";
    out.Mesh("misc\\bird\\crow_body.r4pmesh", fixtures::MakeBoxProgressiveMesh({-0.12f, -0.1f, -0.35f}, {0.12f, 0.1f, 0.35f}));
    out.Mesh("misc\\bird\\crow_wings.r4pmesh", fixtures::MakeBoxProgressiveMesh({-0.6f, -0.01f, -0.12f}, {0.6f, 0.01f, 0.12f}));
    fixtures::ShapePartDesc body;
    body.mesh = "misc\\bird\\crow_body.r4pmesh";
    body.textures = {"misc\\bird\\crow.dxt"};
    // Copied for the texture; the sway flag is set after the copy, so the body stays stiff.
    fixtures::ShapePartDesc wings = body;
    wings.mesh = "misc\\bird\\crow_wings.r4pmesh";
    wings.material.nRenderFlags = MTL_SWAY;
    crow.parts = {body, wings};
    out.Shape("misc\\bird\\crow.r4shape", crow);

    // Three birds circling over the starting place and the hills beside it.
    const float offsets[][2] = {{0, 0}, {120, 60}, {-90, 140}};
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const float x = OutdoorStartX + offsets[i][0], z = OutdoorStartZ + offsets[i][1];
        fixtures::BirdDesc bird;
        bird.shape = "misc\\bird\\crow.r4shape";
        // Each bird has its own height above the ground at its centre (35, 40 and 45), and its own
        // radius and speed, so the three circles differ visibly.
        bird.pivot = {x, OutdoorGroundHeight(x, z) + 35.0f + 5.0f * static_cast<float>(i), z};
        bird.radius = 30.0f + 10.0f * static_cast<float>(i);
        bird.radiusY = 4.0f;
        bird.speed = 8.0f + static_cast<float>(i);
        names.push_back(fmt::format("misc\\bird\\crow{:02}.txt", i + 1));
        out.SaveText(names.back(), fixtures::BirdFileText(bird));
    }
    // The list comes after the loop because it names every bird file written there.
    out.SaveText(OutdoorBirdList, fixtures::BirdListText(names));
}

void WriteOutdoorObjects(Writer& out)
{
    out.Texture("Object\\bark.dxt", 0xFF4A3020, 0xFF3A2418, 4);
    out.Texture("Object\\leaves.dxt", 0xFF2E6A2A, 0xFF3E8A36, 6);
    out.Texture("Object\\granite.dxt", 0xFF808078, 0xFF6A6A64, 8);
    out.Texture("Object\\oak.dxt", 0xFF5A3A1A, 0xFF7A5A2A, 6);
    out.Mesh("Object\\tree_trunk.r4pmesh", fixtures::MakeBoxProgressiveMesh({-0.3f, 0, -0.3f}, {0.3f, 4, 0.3f}));
    out.Mesh("Object\\tree_crown.r4pmesh", fixtures::MakeBoxProgressiveMesh({-2, 0, -2}, {2, 3, 2}));
    out.Collision("Object\\tree_trunk.r4vmesh", fixtures::MakeBoxCollisionMesh({-0.3f, 0, -0.3f}, {0.3f, 4, 0.3f}));
    fixtures::ShapeDesc tree;
    // Only the trunk collides; the crown is drawn but does not block.
    tree.collisionMesh = "Object\\tree_trunk.r4vmesh";
    fixtures::ShapePartDesc trunk;
    trunk.mesh = "Object\\tree_trunk.r4pmesh";
    trunk.textures = {"Object\\bark.dxt"};
    fixtures::ShapePartDesc crown = trunk;
    // The crown starts at 3.5 while the trunk reaches 4, so they overlap by half a metre and no
    // gap shows between them when the crown sways.
    crown.pivot = {0, 3.5f, 0};
    crown.mesh = "Object\\tree_crown.r4pmesh";
    crown.textures = {"Object\\leaves.dxt"};
    crown.material.nRenderFlags = MTL_SWAY;
    tree.parts = {trunk, crown};
    out.Shape("Object\\tree.r4shape", tree);
    const fixtures::ShapeDesc rock = out.BoxShape("Object\\rock", {-1.5f, 0, -1.2f}, {1.5f, 1.8f, 1.2f}, "Object\\granite.dxt");
    out.Shape("Object\\rock.r4shape", rock);
    fixtures::ShapeDesc gate = GateShape(out, "Object", 6.0f, 4.0f, "Object\\oak.dxt");
    out.Shape("Object\\gate.r4shape", gate);

    // Trees and rocks on a jittered grid around the starting place, out of the water; the rocks' faces
    // are also static collision triangles.
    fixtures::ObjectsFileDesc objects;
    objects.name = "zone21";
    objects.width = objects.length = 2048;
    // A fixed seed gives the same trees and rocks on every run. The unsigned multiplication below
    // may overflow, which simply wraps.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Uses 15 of the upper bits, since the low bits of such a generator repeat quickly; the
        // result lies from 0 to 1, both included.
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    // Must be the same box as the rock shape above, or characters would collide with something
    // other than what they see.
    const fixtures::CollisionMeshDesc rockFaces = fixtures::MakeBoxCollisionMesh({-1.5f, 0, -1.2f}, {1.5f, 1.8f, 1.2f});
    // The shape is appended first because the cells refer to it by its index, which is then size -
    // 1.
    const auto place = [&objects](const fixtures::ObjectsShapeDesc& s, float radius) {
        objects.shapes.push_back(s);
        fixtures::PlaceShapeInCells(objects, static_cast<int>(objects.shapes.size()) - 1, s.shape.transform.position.x,
                                    s.shape.transform.position.z, radius);
    };
    for (float z = OutdoorStartZ - 240; z <= OutdoorStartZ + 240; z += 24) {
        for (float x = OutdoorStartX - 240; x <= OutdoorStartX + 240; x += 24) {
            // Moves of up to 8 on a grid of 24 keep neighbouring spots at least 16 apart. All
            // three random numbers are drawn before the test that may skip the spot, so clearing
            // one spot does not change any of the others.
            const float px = x + 8 * next(), pz = z + 8 * next();
            const bool isRock = next() < 0.25f;
            const float dx = px - OutdoorStartX, dz = pz - OutdoorStartZ;
            if (dx * dx + dz * dz < 30.0f * 30.0f || OutdoorIsWater(px, pz))
                continue; // keep the starting place and the water clear
            fixtures::ObjectsShapeDesc s;
            // A copy of the whole shape, so the position set next belongs to this object alone.
            s.shape = isRock ? rock : tree;
            // Sunk a little, so that the slope never shows a gap under the object.
            s.shape.transform.position = {px, OutdoorGroundHeight(px, pz) - 0.3f, pz};
            // The shape is placed without turning or scaling, so adding its position is enough to
            // bring each corner into the world. Trees add no such triangles.
            if (isRock)
                for (std::uint16_t i : rockFaces.indices)
                    objects.triangles.push_back(rockFaces.vertices[i] + s.shape.transform.position);
            // The radius has to reach the cells the object touches: a rock's corner lies about
            // 1.92 from its middle, within 2.
            place(s, isRock ? 2.0f : 2.5f);
        }
    }
    fixtures::ObjectsShapeDesc gateObject;
    gateObject.typeBits = 0x1000;
    gateObject.shape = gate;
    const float gx = OutdoorStartX + DemoGateDX, gz = OutdoorStartZ + DemoGateDZ;
    gateObject.shape.transform.position = {gx, OutdoorGroundHeight(gx, gz), gz};
    gateObject.shape.objectId = kGateId;
    place(gateObject, 4);

    // A door and a lever that events move: shown once the server's object NPCs stand for them.
    out.Mesh("Object\\lever.r4pmesh", fixtures::MakeBoxProgressiveMesh({-0.08f, 0, -0.08f}, {0.08f, 1.2f, 0.08f}));
    fixtures::ShapeDesc lever;
    fixtures::ShapePartDesc handle;
    handle.mesh = "Object\\lever.r4pmesh";
    handle.textures = {"Object\\oak.dxt"};
    lever.parts = {handle};
    // The id ties the object to its event and the kind says how it is moved; both are set on a
    // copy, so the passed shape can be reused.
    const auto eventObject = [&](const fixtures::ShapeDesc& shape, std::int32_t id, std::int32_t kind, float dx, float dz) {
        fixtures::ObjectsShapeDesc o;
        o.typeBits = 0x1000;
        o.shape = shape;
        const float x = OutdoorStartX + dx, z = OutdoorStartZ + dz;
        o.shape.transform.position = {x, OutdoorGroundHeight(x, z), z};
        o.shape.objectId = id;
        o.shape.objectKind = kind;
        place(o, 2);
    };
    // The leaf needs its own name: the large gate's leaf is in the same folder, and under the
    // default name this smaller one would overwrite it.
    eventObject(GateShape(out, "Object", 3.0f, 2.5f, "Object\\oak.dxt", "door_leaf"), DemoDoorEventId, 1, DemoDoorDX, DemoDoorDZ);
    eventObject(lever, DemoLeverEventId, 3, DemoLeverDX, DemoLeverDZ);
    // Has to follow the last triangle added, because it sorts the collected triangles into their
    // cells; the objects were entered one by one by place.
    fixtures::PlaceTrianglesInCells(objects);
    fixtures::BinaryWriter w;
    fixtures::WriteObjects(w, objects);
    out.Save(OutdoorObjectsFile, w);
}

} // namespace

std::vector<fixtures::ZoneRowDesc> DemoZoneRows()
{
    fixtures::ZoneRowDesc indoor;
    indoor.zone = DemoIndoorZone;
    indoor.terrain = kPvs;
    return {OutdoorZoneRow(), indoor};
}

bool WriteDemoWorld(const fs::path& folder, std::string* error)
{
    Writer out(folder);
    WriteIndoorZone(out);
    WriteBirds(out);
    WriteOutdoorObjects(out);
    // The table is saved even if a file above failed; Fail runs only when one of the two results
    // is false.
    const bool tableOk = fixtures::MakeZoneTable(DemoZoneRows()).Save(folder / "Data" / "Zones.tbl");
    return (out.Ok() && tableOk) || Fail(error, "the demo world");
}

} // namespace demo
