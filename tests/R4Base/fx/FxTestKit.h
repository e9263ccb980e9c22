/*
 * Replaces the engine's global state for the length of a test and answers the effects' questions
 * about the game from plain fields. A test creates an FxScene, which installs its fake host, fixes
 * frame time, random seed and camera, and undoes this when it ends. The test then fills the host's
 * characters and switches, puts files into the folder and ticks effects, which reach the host
 * through the global pointer. Effects are best declared after the scene, so that they are gone
 * before it is taken down.
 */
#pragma once
// Test helpers for the effects: a data folder with the recording device and a camera, fake characters
// and a fake effect host that records what the effects ask of the game.
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "platform/base/Paths.h"
#include "tests/R4Base/mesh/MeshFiles.h"
#include "tools/fixtures/EffectWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A character whose answers are independent fields: moving position does not move the box, the
// shape centre or the joints, so a test sets each one it relies on.
class FakeCharacter : public FXCharacter {
public:
    int id = 0;
    int action = 0;
    __Vector3 position{0, 0, 0};
    bool hasShape = false;
    __Vector3 shapeCentre{0, 0, 0};
    __Vector3 boxMin{-0.5f, 0, -0.5f}, boxMax{0.5f, 2, 0.5f};
    std::map<int, __Vector3> joints;
    __Vector3 forward{0, 0, 1};
    float height = 2.0f, radius = 0.5f;
    const CR4VMesh* mesh = nullptr;
    __Matrix44 matrix = __Matrix44::Identity();
    std::set<int> hostileTo;

    int Id() const override { return id; }
    int ActionState() const override { return action; }
    __Vector3 Position() const override { return position; }
    // Without a shape the caller's vector stays untouched and the result is false, which lets a
    // test see what the effect falls back on.
    bool ShapeCentre(__Vector3& c) const override
    {
        if (hasShape)
            c = shapeCentre;
        return hasShape;
    }
    __Vector3 BoxMinWorld() const override { return boxMin; }
    __Vector3 BoxMaxWorld() const override { return boxMax; }
    // Joints are missing unless listed; for a missing one p keeps its old value.
    bool JointPosition(int joint, __Vector3& p) const override
    {
        auto it = joints.find(joint);
        if (it == joints.end())
            return false;
        p = it->second;
        return true;
    }
    __Vector3 ForwardDirection() const override { return forward; }
    float Height() const override { return height; }
    float Radius() const override { return radius; }
    const CR4VMesh* CollisionMesh() const override { return mesh; }
    __Matrix44 CollisionMatrix() const override { return matrix; }
    // Hostility goes one way and by id: listing B in A's set does not make B hostile to A.
    bool IsHostileTo(const FXCharacter& other) const override { return hostileTo.count(other.Id()) != 0; }
};

// Lookups are served from the maps, while packets, sounds and ground queries are recorded for the
// test to check.
class FakeFXHost : public FXHost {
public:
    int ownId = -1;
    std::unique_ptr<FakeCharacter> own;
    std::map<int, std::unique_ptr<FakeCharacter>> users, npcs;
    std::map<int, int> skills;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::pair<int, __Vector3>> sounds;
    float soundDistance = 48.0f;
    // Flat ground at height 0 unless a test puts in its own function of x and z.
    std::function<float(float, float)> ground = [](float, float) { return 0.0f; };
    int groundQueries = 0;
    // Both hit tests ignore the path they are given and report the same hitPoint when their switch
    // is on.
    bool groundHit = false, shapeHit = false;
    __Vector3 hitPoint{0, 0, 0};

    // The own character is kept apart from users, so User(id) does not find it unless MakeUser was
    // called with that id too.
    FakeCharacter& MakeOwn(int id)
    {
        ownId = id;
        own = std::make_unique<FakeCharacter>();
        own->id = id;
        return *own;
    }
    FakeCharacter& MakeUser(int id) { return Make(users, id); }
    FakeCharacter& MakeNpc(int id) { return Make(npcs, id); }

    int OwnId() const override { return ownId; }
    FXCharacter* Own() override { return own.get(); }
    FXCharacter* Npc(int id) override { return Find(npcs, id); }
    FXCharacter* User(int id) override { return Find(users, id); }
    FXCharacter* NpcAfter(int id) override { return After(npcs, id); }
    FXCharacter* UserAfter(int id) override { return After(users, id); }
    // An unknown serial gives 0, and looking it up with find adds no entry to the map.
    int SkillIdOfFlyingSerial(int serial) override
    {
        auto it = skills.find(serial);
        return it == skills.end() ? 0 : it->second;
    }
    // The bytes are copied, so the record stays valid when the caller reuses its buffer.
    void SendToServer(const std::uint8_t* data, int length) override { sent.emplace_back(data, data + length); }
    float GroundHeight(float x, float z) override
    {
        ++groundQueries;
        return ground(x, z);
    }
    bool GroundHit(const __Vector3&, const __Vector3&, float, __Vector3& hit) override
    {
        if (groundHit)
            hit = hitPoint;
        return groundHit;
    }
    bool ShapeHitAlongMove(const __Vector3&, const __Vector3&, float, __Vector3& hit) override
    {
        if (shapeHit)
            hit = hitPoint;
        return shapeHit;
    }
    void PlayOneShot(int soundId, const __Vector3& position) override { sounds.emplace_back(soundId, position); }
    float SoundDistance() const override { return soundDistance; }

private:
    using Map = std::map<int, std::unique_ptr<FakeCharacter>>;
    // Making an id again replaces the character, and references to the earlier one become invalid.
    static FakeCharacter& Make(Map& map, int id)
    {
        auto& c = map[id];
        c = std::make_unique<FakeCharacter>();
        c->id = id;
        return *c;
    }
    static FXCharacter* Find(Map& map, int id)
    {
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second.get();
    }
    // Finds the next higher id, whether or not id itself exists: with 2, 5 and 9, both 2 and 3
    // lead to 5, and 9 leads to null. Repeated calls thus walk the map in rising order even if the
    // current character has been removed.
    static FXCharacter* After(Map& map, int id)
    {
        auto it = map.upper_bound(id);
        return it == map.end() ? nullptr : it->second.get();
    }
};

// A data folder as the base path, the recording device in a scene, a camera at eye looking at `at`, a
// fake host in place, frame time 1/30 s and a seeded random sequence.
class FxScene {
public:
    FxScene()
    {
        // The former host and frame time are kept for the destructor. The host member is already
        // built here, since members come before the constructor body.
        previous = SetEffectHost(&host);
        savedFrameTime = FrameTime;
        FrameTime = 1.0f / 30.0f;
        // A fixed seed makes effects that use random numbers behave the same in every run.
        R4SeedRand(7);
        LookFrom({0, 0, -10}, {0, 0, 0});
    }
    ~FxScene()
    {
        // Comes first, while the device and the host are still in place; the members are destroyed
        // only after this body.
        DropQueuedPrimitives();
        SetEffectHost(previous);
        FrameTime = savedFrameTime;
        // The camera data goes back to its default, not to a saved value as the host and the frame
        // time do.
        CurrentCameraData = __CameraData::Default();
    }

    void LookFrom(const __Vector3& eye, const __Vector3& at)
    {
        camera.SetEyePos(eye);
        camera.SetAtPos(at);
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.5f);
        camera.SetFar(500.0f);
        // Follows the setters, so that the data applied belongs to the new view.
        camera.Tick(0.0f);
        camera.Apply();
    }

    // Empties the frame's alpha queue without drawing (its records may point into effects gone by now).
    static void DropQueuedPrimitives()
    {
        wf::gfx::RenderDevice* device = EngineDevice;
        // The device is taken away just for the call to Render and put back at once, since later
        // code still needs it.
        EngineDevice = nullptr;
        CR4AlphaPrimitiveManager::Render();
        EngineDevice = device;
    }

    // Writes a texture frame "<base><i as 4 digits>.dxt" for i below count.
    void PutTextures(const std::string& base, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Gives four digits for i below 100: base "t" and count 2 write t0000.dxt and
            // t0001.dxt.
            const std::string name = base + (i < 10 ? "000" : "00") + std::to_string(i) + ".dxt";
            fixtures::BinaryWriter w;
            w.Bytes(fixtures::WriteTexture(fixtures::MakeTexture(4, 4, 21, false)));
            files.Put(name, w);
        }
    }

    std::string PutBundle(const std::string& name, const fixtures::FxBundleDesc& desc)
    {
        fixtures::BinaryWriter w;
        fixtures::WriteFxBundle(w, desc);
        return files.Put(name, w);
    }

    // Ticks n frames (of FrameTime each) of a bundle.
    static void Run(CR4FXBundle& bundle, int frames)
    {
        for (int i = 0; i < frames; ++i)
            bundle.Tick();
    }

    MeshFiles files;
    DeviceScope scope;
    FakeFXHost host;
    CR4Camera camera;

private:
    FXHost* previous = nullptr;
    float savedFrameTime = 0.0f;
};

// The bytes of a file below the base path.
inline std::string ReadBytes(const std::string& name)
{
    FileReader reader;
    // A file that cannot be opened gives an empty string, the same result as an empty file.
    if (!reader.Open(platform::WidenPath(BasePath + name)))
        return {};
    std::string bytes(static_cast<std::size_t>(reader.Size()), '\0');
    reader.Read(bytes.data(), reader.Size());
    return bytes;
}

// One slot of a bundle description.
inline std::optional<fixtures::FxSlotDesc> Slot(const fixtures::FxSlotDesc::Part& part, float start = 0.0f)
{
    // The returned optional always holds a slot, ready for a bundle's slot list.
    fixtures::FxSlotDesc s{part};
    s.start = start;
    return s;
}
