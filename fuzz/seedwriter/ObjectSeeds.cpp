// Seeds of fuzz_object_records: a camera, a light and transforms with collision-mesh names (the one the
// target's data folder holds, a missing one, none), from the camera, light and transform writers.
#include "R4Base/camera/CR4Light.h"
#include "R4Base/camera/__CameraData.h"
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/fixtures/CameraWriter.h"
#include "tools/fixtures/TransformWriter.h"

#include <tuple>

namespace {

// The selector byte leads the seed and tells the record kinds apart: 0 camera, 1 light, 2
// transform with mesh names. It is built as a one-character string because 0 in a plain literal
// would end the text.
std::string Selected(char selector, const fixtures::BinaryWriter& w) { return std::string(1, selector) + w.Data(); }

} // namespace

void WriteObjectSeeds(const SeedFolder& out)
{
    // The three kinds of record share this moving object, so its tracks run through each of them.
    // Its second rotation key, (0, 0.7071, 0, 0.7071), is a quarter turn about y, since 0.7071 is
    // the sine and cosine of 45 degrees.
    fixtures::TransformDesc moving;
    moving.name = "object";
    moving.position = {10, 0, 0};
    moving.positionTrack.keys = {{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}};
    moving.rotationTrack = {1, 15.0f, {{0, 0, 0, 1}, {0, 0.7071f, 0, 0.7071f}}};

    fixtures::BinaryWriter camera;
    __CameraData data = __CameraData::Default();
    data.fNP = 0.5f;
    data.fFP = 300.0f;
    fixtures::WriteCamera(camera, moving, {4, 5, 6}, data, 1, 0xFF102030);
    out.Write("fuzz_object_records", "camera", Selected(0, camera));

    fixtures::BinaryWriter light;
    __LightRecord record{};
    record.Light.type = wf::gfx::LightType::Point;
    record.Light.range = 33.0f;
    record.bOn = 1;
    record.nNumber = 2;
    fixtures::WriteLight(light, moving, record);
    out.Write("fuzz_object_records", "light", Selected(1, light));

    // The climb name of the first case is the same file name in capitals.
    for (const auto& [name, mesh, climb] : {std::tuple{"collision_box", "box.r4vmesh", "BOX.R4VMESH"},
                                            std::tuple{"collision_missing", "none.r4vmesh", ""},
                                            std::tuple{"collision_none", "", ""}}) {
        // A fresh writer for each case keeps one record from following another.
        fixtures::BinaryWriter w;
        fixtures::WriteTransform(w, moving);
        fixtures::WriteMeshName(w, mesh);
        fixtures::WriteMeshName(w, climb);
        out.Write("fuzz_object_records", name, Selected(2, w));
    }
}
