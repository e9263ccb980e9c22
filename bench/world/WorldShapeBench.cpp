// The world's hot paths on zones of 2,000 shapes: the outdoor shape gathering and update of the 16 m
// cells within far 512 (one frame), the outdoor move test, and the indoor move test and shape height.
// The counters report the heap allocations made inside the timed loops; none may happen per call.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/dungeon/CDungeonManager.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeMgr.h"
#include "R4Base/world/WorldHost.h"
#include "bench/support/AllocationCount.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/ObjectsWriter.h"
#include "tools/fixtures/PvsWriter.h"
#include "tools/fixtures/ShapeWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr int kShapes = 2000;

// A data folder with a box mesh, a box collision mesh and a two-part box shape, set as the base path.
struct BenchFolder {
    BenchFolder()
    {
        dir = fs::temp_directory_path() / ("wf_bench_world_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SetBasePath(dir.string());
        fixtures::BinaryWriter mesh;
        fixtures::WriteProgressiveMesh(mesh, fixtures::MakeBoxProgressiveMesh({-1, 0, -1}, {1, 3, 1}));
        mesh.SaveTo(dir / "box.r4pmesh");
        fixtures::BinaryWriter collision;
        fixtures::WriteCollisionMesh(collision, fixtures::MakeBoxCollisionMesh({-1, 0, -1}, {1, 3, 1}));
        collision.SaveTo(dir / "box.r4vmesh");
        shape.collisionMesh = "box.r4vmesh";
        fixtures::ShapePartDesc part;
        part.mesh = "box.r4pmesh";
        fixtures::ShapePartDesc top = part;
        top.pivot = {0, 3, 0};
        shape.parts = {part, top};
        fixtures::BinaryWriter s;
        fixtures::WriteShape(s, shape);
        s.SaveTo(dir / "R4Indoor" / "box.r4shape");
    }
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fixtures::ShapeDesc shape;
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

// The camera record of a camera at eye looking at at, far 512, 1024 x 768.
void LookAt(const __Vector3& eye, const __Vector3& at)
{
    wf::gfx::RecordingDevice device(1024, 768);
    EngineDevice = &device;
    CR4Camera camera;
    camera.SetEyePos(eye);
    camera.SetAtPos(at);
    camera.SetUpVector({0, 1, 0});
    camera.SetFOV(1.2217305f);
    camera.SetNear(0.5f);
    camera.SetFar(512.0f);
    camera.Tick(0.0f);
    camera.Apply();
    EngineDevice = nullptr;
}

// Positions of the 2,000 shapes: a jittered grid over the middle of the map.
std::vector<__Vector3> ShapePositions(float origin, float spacing, int perRow)
{
    std::vector<__Vector3> at;
    std::uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    for (int i = 0; i < kShapes; ++i)
        at.push_back({origin + spacing * static_cast<float>(i % perRow) + 4 * next(), 0,
                      origin + spacing * static_cast<float>(i / perRow) + 4 * next()});
    return at;
}

// The outdoor objects of a 1024 x 1024 m map: 2,000 shapes 16 m apart around the middle, each also
// four wall faces of static collision around it.
CR4ShapeMgr& OutdoorZone()
{
    static CR4ShapeMgr mgr;
    static bool loaded = [] {
        Folder();
        fixtures::ObjectsFileDesc desc;
        desc.width = desc.length = 1024;
        for (const __Vector3& p : ShapePositions(150, 16, 45)) {
            fixtures::ObjectsShapeDesc s;
            s.shape = Folder().shape;
            s.shape.transform.position = p;
            desc.shapes.push_back(s);
            fixtures::PlaceShapeInCells(desc, static_cast<int>(desc.shapes.size()) - 1, p.x, p.z, 3);
            const auto box = fixtures::MakeBoxCollisionMesh(p + __Vector3{-1, 0, -1}, p + __Vector3{1, 3, 1});
            for (std::uint16_t k : box.indices)
                desc.triangles.push_back(box.vertices[k]);
        }
        fixtures::PlaceTrianglesInCells(desc);
        fixtures::BinaryWriter w;
        fixtures::WriteObjects(w, desc);
        FileReader r;
        r.OpenMemory(w.Data().data(), w.Size());
        mgr.SetFileName("bench.objects");
        return mgr.LoadWithVersions(r);
    }();
    (void)loaded;
    return mgr;
}

// Moves of 1 to 5 m in all directions from points spread over the shapes' area.
struct Move {
    __Vector3 start, direction;
    float distance;
};
std::vector<Move> Moves(float lo, float hi)
{
    std::vector<Move> moves;
    for (int i = 0; i < 256; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        const float t = static_cast<float>(i) / 256.0f;
        moves.push_back({{lo + (hi - lo) * t, 1.0f, lo + (hi - lo) * std::fmod(t * 7.0f, 1.0f)},
                         {std::cos(a), 0, std::sin(a)},
                         1.0f + static_cast<float>(i % 5)});
    }
    return moves;
}

void BM_OutdoorGatherAndTick(benchmark::State& state)
{
    CR4ShapeMgr& mgr = OutdoorZone();
    LookAt({512, 30, 200}, {512, 0, 600});
    FrameTime = 0.016f;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        mgr.TickShapesInView({512, 30, 200}, 512.0f);
        benchmark::DoNotOptimize(mgr.RenderList().size());
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.counters["listed"] = static_cast<double>(mgr.RenderList().size());
    state.counters["shapes"] = static_cast<double>(mgr.Shapes().size());
}
BENCHMARK(BM_OutdoorGatherAndTick)->Unit(benchmark::kMicrosecond);

// Runs test over the moves in turn and reports the allocations and the share of moves that hit.
template <typename Test>
void RunMoves(benchmark::State& state, const std::vector<Move>& moves, Test&& test)
{
    __Vector3 hit, normal, triangle[3];
    long hits = 0;
    std::size_t i = 0;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        const Move& m = moves[i++ % moves.size()];
        hits += test(m, &hit, &normal, triangle);
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_OutdoorMoveCollision(benchmark::State& state)
{
    CR4ShapeMgr& mgr = OutdoorZone();
    LookAt({512, 30, 200}, {512, 0, 600});
    mgr.TickShapesInView({512, 30, 200}, 512.0f);
    RunMoves(state, Moves(150, 870), [&mgr](const Move& m, __Vector3* hit, __Vector3* normal, __Vector3* tri) {
        return mgr.CheckMoveCollision(m.start, m.direction, m.distance, hit, normal, tri);
    });
}
BENCHMARK(BM_OutdoorMoveCollision);

// An indoor zone of 16 rooms (4 x 4, 60 m each) holding the 2,000 shapes as whole shapes; each room
// links to itself and its neighbours.
CDungeonManager& IndoorZone()
{
    static CDungeonManager world;
    static bool loaded = [] {
        Folder();
        fixtures::PvsFileDesc desc;
        const std::vector<__Vector3> at = ShapePositions(2, 5.4f, 45);
        for (int room = 0; room < 16; ++room) {
            fixtures::PvsVolumeDesc v;
            v.id = room;
            const int rx = room % 4, rz = room / 4;
            v.transform.position = {30.0f + 60.0f * static_cast<float>(rx), 0, 30.0f + 60.0f * static_cast<float>(rz)};
            v.transform.scale = {30, 10, 30};
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    if (rx + dx >= 0 && rx + dx < 4 && rz + dz >= 0 && rz + dz < 4)
                        v.links.emplace_back((rz + dz) * 4 + rx + dx, 0);
            desc.volumes.push_back(v);
        }
        for (int i = 0; i < kShapes; ++i) {
            const __Vector3& p = at[static_cast<std::size_t>(i)];
            const int room = std::min(3, static_cast<int>(p.z / 60)) * 4 + std::min(3, static_cast<int>(p.x / 60));
            fixtures::PvsPlacementDesc s;
            s.id = 100 + i;
            s.shapePath = "box.r4shape";
            s.transform.position = p;
            desc.volumes[static_cast<std::size_t>(room)].shapes.push_back(s);
        }
        fixtures::BinaryWriter w;
        fixtures::WritePvs(w, desc);
        FileReader r;
        r.OpenMemory(w.Data().data(), w.Size());
        world.Pvs().Load(r);
        const __Vector3 middle{120, 1, 120};
        world.Pvs().FindCurrentVolume(true, &middle);
        return true;
    }();
    (void)loaded;
    return world;
}

void BM_IndoorMoveCollision(benchmark::State& state)
{
    CDungeonManager& world = IndoorZone();
    RunMoves(state, Moves(62, 178), [&world](const Move& m, __Vector3* hit, __Vector3* normal, __Vector3* tri) {
        return world.CheckShapeCollisionAlongMove(m.start, m.direction, m.distance, hit, normal, tri);
    });
}
BENCHMARK(BM_IndoorMoveCollision)->Unit(benchmark::kMicrosecond);

void BM_IndoorGetShapeHeight(benchmark::State& state)
{
    CDungeonManager& world = IndoorZone();
    const std::vector<Move> moves = Moves(62, 178);
    __Vector3 normal;
    std::size_t i = 0;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        const Move& m = moves[i++ % moves.size()];
        benchmark::DoNotOptimize(world.GetShapeHeight(m.start, &normal));
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
}
BENCHMARK(BM_IndoorGetShapeHeight)->Unit(benchmark::kMicrosecond);

} // namespace
