// Level-of-detail walks over a 10,000-triangle progressive mesh, and movement tests against 2,000- and
// 16,000-triangle collision meshes, and mouse picks on the larger. None of these may allocate per call:
// the counters below report the heap allocations made inside the timed loops.
#include "R4Base/files/FileReader.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4PMeshInstance.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "bench/support/AllocationCount.h"
#include "tools/fixtures/MeshWriter.h"

#include <benchmark/benchmark.h>

namespace {

template <typename T>
void LoadFromWriter(T& object, const fixtures::BinaryWriter& w)
{
    FileReader r;
    r.OpenMemory(w.Data().data(), w.Size());
    object.Load(r);
}

void BM_SetLODByNumVertices(benchmark::State& state)
{
    fixtures::BinaryWriter w;
    fixtures::WriteProgressiveMesh(w, fixtures::MakeFanProgressiveMesh(10000));
    CR4PMesh mesh;
    LoadFromWriter(mesh, w);
    CR4PMeshInstance inst;
    inst.Create(&mesh);
    const int full = mesh.NumVertices(), coarse = mesh.MinNumVertices();
    const int steps = 64; // one sweep: coarse to full and back in 64 requests each way
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        for (int i = 0; i <= steps; ++i)
            inst.SetLODByNumVertices(coarse + (full - coarse) * i / steps);
        for (int i = steps; i >= 0; --i)
            inst.SetLODByNumVertices(coarse + (full - coarse) * i / steps);
        benchmark::DoNotOptimize(inst.NumIndices());
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.SetItemsProcessed(state.iterations() * 2 * (steps + 1));
    inst.Release(); // the mesh is not registered: nothing is given back
}
BENCHMARK(BM_SetLODByNumVertices);

void BM_CheckCollision(benchmark::State& state)
{
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, fixtures::MakeGridCollisionMesh(40, 25, 1.0f)); // 2,000 triangles
    CR4VMesh mesh;
    LoadFromWriter(mesh, w);
    __Matrix44 world;
    MatrixTranslation(&world, 3, 0, -2);
    __Vector3 point, normal;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    float x = 0;
    for (auto _ : state) {
        // A step through the ground and a step above it, alternating over the grid.
        x = x > 40 ? 0 : x + 0.37f;
        const bool hit = mesh.CheckCollision(world, {x, 1, 10}, {x, -1, 10.5f}, &point, &normal);
        const bool miss = mesh.CheckCollision(world, {x, 2, 10}, {x, 1, 10.5f}, &point, &normal);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(miss);
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CheckCollision);

// A 16,000-triangle ground and a character's step on it: the movement misses almost all of it.
void BM_CheckCollision16k(benchmark::State& state)
{
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, fixtures::MakeGridCollisionMesh(100, 80, 1.0f)); // 16,000 triangles
    CR4VMesh mesh;
    LoadFromWriter(mesh, w);
    __Matrix44 world;
    MatrixTranslation(&world, -50, 0, -40);
    __Vector3 point, normal;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    float x = -49;
    long hits = 0;
    for (auto _ : state) {
        // A step through the ground and a step above it, walking over the whole grid.
        x = x > 49 ? -49 : x + 0.37f;
        hits += mesh.CheckCollision(world, {x, 0.5f, x * 0.7f}, {x + 0.3f, -0.5f, x * 0.7f + 0.2f}, &point, &normal);
        hits += mesh.CheckCollision(world, {x, 1.5f, x * 0.7f}, {x + 0.3f, 1.2f, x * 0.7f + 0.2f}, &point, &normal);
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.counters["blocked_share"] = static_cast<double>(hits) / static_cast<double>(2 * state.iterations());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CheckCollision16k);

// Mouse picks from above and aslant onto the same ground.
void BM_Pick16k(benchmark::State& state)
{
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, fixtures::MakeGridCollisionMesh(100, 80, 1.0f));
    CR4VMesh mesh;
    LoadFromWriter(mesh, w);
    const __Matrix44 world = __Matrix44::Identity();
    __Vector3 point, normal;
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    float x = 0;
    for (auto _ : state) {
        x = x > 99 ? 0 : x + 0.61f;
        benchmark::DoNotOptimize(mesh.Pick(world, {x, 30, 10}, {0.2f, -1, 0.8f}, &point, &normal));
    }
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
}
BENCHMARK(BM_Pick16k);

} // namespace
