// Hostile bytes through the character loaders. The first byte picks the file kind; the rest is written
// as that file into a scratch data folder, beside a small valid character, and loaded by name the way
// the game loads it. Whatever loads is then used as the game uses it: posed, animated on both layers,
// skinned, traced, picked and drawn on the recording device, so an index or count the loader let
// through would be caught reading out of bounds.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/HumanoidWriter.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The scratch folder with the valid character the fuzzed file is combined with.
struct Scratch {
    Scratch()
    {
        dir = fs::temp_directory_path() / ("fuzz_characters_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SetBasePath(dir.string());
        fixtures::HumanoidLook look;
        look.sides = 4;
        look.rings = 1;
        fixtures::WriteHumanoid(dir, "c", "h", look, &files);
        // A part that names the fuzzed skins.
        fixtures::PartDesc part;
        part.skins = "f.r4cskins";
        fixtures::BinaryWriter w;
        fixtures::WritePart(w, part);
        w.SaveTo(dir / "fp.r4cpart");
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        CurrentCameraData = __CameraData::Default();
        CurrentCameraData.vEye = {0, 1, -6};
        CurrentCameraData.fFOV = 1.0f;
        CurrentCameraData.fFP = 100.0f;
        CurrentCameraData.vp = {0, 0, 800, 600, 0, 1};
        FrameTime = 0.05f;
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fixtures::HumanoidFiles files;
    wf::gfx::RecordingDevice device;
};

Scratch& Files()
{
    static Scratch scratch;
    return scratch;
}

void Put(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Files().dir / name, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Every animation on both layers, ticked, posed, skinned, traced, picked and drawn.
void Exercise(CR4Chr& chr)
{
    Scratch& s = Files();
    s.device.ClearLog();
    s.device.BeginScene();
    const int anims = chr.AnimControl() ? std::min(chr.AnimControl()->Count(), 12) : 3;
    for (int i = -1; i <= anims; ++i) {
        chr.SetAnimation(i, i % 2 == 0, i % 3 == 0 ? FRAME_ADVANCE : 0.1f, i % 4 == 0 ? 0.1f : 0.0f, i % 5 == 0);
        chr.SetUpperAnimation(anims - i, 0.05f);
        for (int t = 0; t < 3; ++t)
            chr.Tick(FRAME_ADVANCE);
        chr.Tick(float(i));
        chr.FindMinMax();
        chr.Render();
    }
    chr.PickMesh(400, 300, nullptr);
    __Vector3 hit;
    chr.SetChrLOD(0);
    chr.PickMesh(400, 300, &hit);
    CR4AlphaPrimitiveManager::Render();
    s.device.EndScene();
}

// The valid character with the given pieces replaced by the fuzzed ones.
void Character(const std::string& joint, const std::string& anim, const std::string& part, const std::string& plug)
{
    const fixtures::HumanoidFiles& f = Files().files;
    CR4Chr chr;
    chr.SetJoint(joint.empty() ? f.joint : joint);
    chr.SetAnimControl(anim.empty() ? f.anim : anim);
    chr.m_nJointRangeStart = {16, 1};
    chr.m_nJointRangeEnd = {23, 15};
    chr.AllocParts(2);
    chr.SetPart(0, f.parts[0]);
    chr.SetPart(1, part.empty() ? f.parts[1] : part);
    chr.AllocPlugs(2);
    chr.SetPlug(0, f.sword);
    chr.SetPlug(1, plug.empty() ? f.shield : plug);
    Exercise(chr);
}

void Cloak()
{
    CR4CPlug_Cloak cloak;
    if (!cloak.LoadFromFile("f.r4cplug"))
        return;
    cloak.m_Cloak.Build(cloak.Mesh(), cloak.Texture());
    for (int mode = 0; mode < 4; ++mode)
        cloak.m_Cloak.Tick(0, 0.0f, mode);
    Files().device.BeginScene();
    cloak.Render(__Matrix44::Identity(), __Matrix44::Identity());
    Files().device.EndScene();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Files();
    const std::uint8_t kind = data[0] % 7;
    ++data;
    --size;
    switch (kind) {
    case 0:
        Put("f.r4joint", data, size);
        Character("f.r4joint", "", "", "");
        break;
    case 1:
        Put("f.r4anim", data, size);
        Character("", "f.r4anim", "", "");
        break;
    case 2:
        Put("f.r4cpart", data, size);
        Character("", "", "f.r4cpart", "");
        break;
    case 3:
        Put("f.r4cskins", data, size);
        Character("", "", "fp.r4cpart", "");
        break;
    case 4:
        Put("f.r4cplug", data, size);
        Character("", "", "", "f.r4cplug");
        break;
    case 5:
        Put("f.r4cplug", data, size);
        Cloak();
        break;
    default: {
        Put("f.r4chr", data, size);
        CR4Chr chr;
        if (chr.LoadFromFile("f.r4chr"))
            Exercise(chr);
        break;
    }
    }
    return 0;
}
