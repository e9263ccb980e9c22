// wf-fx-seeds <folder>: small valid files of every effect format that fuzz_fx_loaders reads, each
// prefixed with the byte that selects its loader: bundles of each part kind at old and new versions, an
// effect mesh object, an effect progressive mesh and an effect plug.
#include "tools/fixtures/EffectWriter.h"
#include "tools/fixtures/MeshWriter.h"

#include <cstdio>
#include <filesystem>

namespace {

// Puts the one selecting byte before the finished body. The body is built in a writer of its own,
// so the format writers need not know about the prefix.
bool Save(const std::filesystem::path& folder, const std::string& name, std::uint8_t kind,
          const fixtures::BinaryWriter& body)
{
    fixtures::BinaryWriter w;
    w.U8(kind).Bytes(body.Data());
    return w.SaveTo(folder / name);
}

// Wraps a part in a filled optional, since a bundle's slots may also be empty; the start time is 0
// unless given.
std::optional<fixtures::FxSlotDesc> Slot(const fixtures::FxSlotDesc::Part& part, float start = 0.0f)
{
    fixtures::FxSlotDesc s{part};
    s.start = start;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace fixtures;
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-fx-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    bool ok = true;

    FxParticleDesc particles;
    particles.header.life = 0.5f;
    particles.header.fadeOut = 0.2f;
    particles.count = 12;
    particles.burst = 3;
    particles.spread = 30.0f;
    particles.colours.assign(100, 0x80FFFFFF);
    FxBillboardDesc billboard;
    billboard.header.life = 0.5f;
    billboard.quads = 2;
    billboard.verticalOnly = true;
    billboard.header.onGround = true;
    FxBottomBoardDesc ground;
    ground.header.life = 0.5f;
    ground.sizeSpeedX = -1.0f;
    FxMeshPartDesc mesh;
    mesh.header.life = 0.5f;
    mesh.shapeName = "missing.fxshape";
    mesh.scroll = 1;

    FxBundleDesc current;
    current.life = 1.0f;
    current.scaleToTarget = true;
    // The order matters: the versions of the old bundle are set further down by slot number and
    // type.
    current.slots = {Slot(particles), Slot(billboard, 0.1f), Slot(ground), Slot(mesh)};
    BinaryWriter w;
    WriteFxBundle(w, current);
    // The save is on the right of &=, so the remaining files are still tried after a failure.
    ok &= Save(folder, "bundle-v2", 0, w);

    // Copied once the slots are filled, so both bundles hold the same parts and differ only in
    // their version numbers.
    FxBundleDesc old = current;
    old.version = 0;
    // All four part types have a header, so one generic visitor can set its version whichever type
    // a slot holds. The arrow needs a filled slot, which Slot guarantees.
    for (auto& slot : old.slots)
        std::visit([](auto& part) { part.header.headerVersion = 1; }, slot->part);
    // The data versions are set apart because the particles get 3 and the other kinds 0. Each
    // std::get must name the type really held in that slot, or it throws; reordering the slots
    // above means changing these lines too.
    std::get<FxParticleDesc>(old.slots[0]->part).header.dataVersion = 3;
    std::get<FxBillboardDesc>(old.slots[1]->part).header.dataVersion = 0;
    std::get<FxBottomBoardDesc>(old.slots[2]->part).header.dataVersion = 0;
    std::get<FxMeshPartDesc>(old.slots[3]->part).header.dataVersion = 0;
    BinaryWriter w0;
    WriteFxBundle(w0, old);
    ok &= Save(folder, "bundle-v0", 0, w0);

    FxShapeDesc shape;
    shape.transform.name = "shape";
    FxShapePartDesc part;
    part.meshName = "part.fxpmesh";
    part.textures = {"a0000.dxt", "", "a0001.dxt"};
    shape.parts = {part, part};
    BinaryWriter ws;
    WriteFxShape(ws, shape);
    ok &= Save(folder, "shape", 1, ws);

    BinaryWriter wm;
    WriteProgressiveMesh(wm, MakeFanProgressiveMesh(8));
    ok &= Save(folder, "pmesh", 2, wm);

    FxPlugDesc plug{"plug", {{"a", "fx/glow.fxb", 1, {0, 1, 0}, {0, 0, 1}}, {"b", "", -1, {}, {1, 0, 0}}}};
    BinaryWriter wp;
    WriteFxPlug(wp, plug);
    ok &= Save(folder, "plug", 3, wp);

    // One message covers all five files, so it names the folder and not the file that failed.
    if (!ok) {
        std::fprintf(stderr, "wf-fx-seeds: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
