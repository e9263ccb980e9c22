#pragma once
// Test helper: the small skeleton, animation table and skinned part the character tests share, written
// by our own writers into a temporary data folder.
//
// Skeleton "test.r4joint" (depth-first): 0 root at the origin; 1 "arm" at (0, 1, 0) whose position moves
// to (2, 1, 0) and whose rotation turns to 90 degrees about z over frames 0..10 (30 keys per second);
// 2 "hand" at (0, 1, 0) below the arm; 3 "leg" at (1, 0, 0) whose position track runs at 15 keys per
// second (x = key index, keys 0..5).
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/TextureWriter.h"
#include "tests/R4Base/mesh/MeshFiles.h"
#include "tools/fixtures/CharacterWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace chrtest {

// The recording device as the engine's device (with its capabilities, so textures load), inside a scene.
class ChrDevice {
public:
    ChrDevice()
    {
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        device.BeginScene();
    }
    ~ChrDevice()
    {
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }
    wf::gfx::RecordingDevice device;
};

// A 4 x 4 A8R8G8B8 texture file.
inline void PutTexture(const MeshFiles& files, const std::string& name)
{
    fixtures::BinaryWriter w;
    w.Bytes(fixtures::WriteTexture(fixtures::MakeTexture(4, 4, 21, false)));
    files.Put(name, w);
}

inline fixtures::KeyTrackDesc VectorTrack(float rate, const std::vector<__Vector3>& keys)
{
    fixtures::KeyTrackDesc t;
    t.type = 0;
    t.rate = rate;
    for (const __Vector3& k : keys)
        t.keys.push_back({k.x, k.y, k.z, 0});
    return t;
}

inline fixtures::KeyTrackDesc RotationZTrack(float rate, int keys, float totalAngle)
{
    fixtures::KeyTrackDesc t;
    t.type = 1;
    t.rate = rate;
    for (int i = 0; i < keys; ++i) {
        __Quaternion q;
        QuaternionRotationAxis(&q, 0, 0, 1, totalAngle * float(i) / float(keys - 1));
        t.keys.push_back({q.x, q.y, q.z, q.w});
    }
    return t;
}

inline fixtures::JointDesc Joint(const std::string& name, __Vector3 pos, std::vector<fixtures::JointDesc> children = {})
{
    fixtures::JointDesc j;
    j.transform.name = name;
    j.transform.position = pos;
    j.children = std::move(children);
    return j;
}

inline fixtures::JointDesc TestSkeleton()
{
    fixtures::JointDesc arm = Joint("arm", {0, 1, 0}, {Joint("hand", {0, 1, 0})});
    std::vector<__Vector3> armPath;
    for (int i = 0; i <= 10; ++i)
        armPath.push_back({0.2f * float(i), 1, 0});
    arm.transform.positionTrack = VectorTrack(30, armPath);
    arm.transform.rotationTrack = RotationZTrack(30, 11, R4_PI / 2);
    fixtures::JointDesc leg = Joint("leg", {1, 0, 0});
    leg.transform.positionTrack = VectorTrack(15, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    return Joint("root", {0, 0, 0}, {arm, leg});
}

inline __AnimEntry Entry(const std::string& name, float start, float end, float blend = 0.25f, int flags = 0)
{
    __AnimEntry e;
    e.szName = name;
    e.fFrmStart = start;
    e.fFrmEnd = end;
    e.fTimeBlend = blend;
    e.iFlags = flags;
    return e;
}

// A triangle facing -z skinned to the root and the arm: vertex 0 (0, 0, 0) to the root alone, vertex 1
// (0, 2, 0) to the arm alone, vertex 2 (1, 1.5, 0) a quarter to the root and three quarters to the arm.
inline fixtures::SkinLodDesc TestSkin()
{
    fixtures::SkinLodDesc s;
    s.mesh.name = "skin";
    s.mesh.vertices = {{{0, 0, 0}, {0, 0, -1}}, {{0, 2, 0}, {0, 0, -1}}, {{1, 1.5f, 0}, {0, 0, -1}}};
    s.mesh.faces = {0, 1, 2};
    s.skin = {{{0, 0, 0}, {0}, {}}, {{0, 2, 0}, {1}, {}}, {{1, 1.5f, 0}, {0, 1}, {0.25f, 0.75f}}};
    return s;
}

// Writes "test.r4joint", "test.r4anim" (the given entries), "test.r4cskins" (TestSkin at all four
// levels) and "test.r4cpart" naming the skins.
inline void WriteTestCharacter(const MeshFiles& files, const std::vector<__AnimEntry>& entries)
{
    fixtures::BinaryWriter joint, anim, skins, part;
    fixtures::WriteJoint(joint, TestSkeleton());
    files.Put("test.r4joint", joint);
    fixtures::WriteAnimTable(anim, entries);
    files.Put("test.r4anim", anim);
    fixtures::WritePartSkins(skins, "skins", {TestSkin(), TestSkin(), TestSkin(), TestSkin()});
    files.Put("test.r4cskins", skins);
    fixtures::PartDesc p;
    p.name = "body";
    p.skins = "test.r4cskins";
    fixtures::WritePart(part, p);
    files.Put("test.r4cpart", part);
}

} // namespace chrtest
