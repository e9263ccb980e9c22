#pragma once
// What the character tests share: a humanoid written into a working folder with the looks row that names
// it (race 1), the game's tables in memory, a recording host with a world of planes, the recording device
// with a camera 10 units in front of the origin, an own player and the manager of the other characters.
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/EmptyWorld.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/EffectWriter.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TextureWriter.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Ground on the plane y = slopeX x + slopeZ z + base, and a placed shape's surface at shapeHeight.
class PlaneWorld : public EmptyWorld {
public:
    float GetHeight(float x, float z) override { return slopeX * x + slopeZ * z + base; }
    void GetNormal(float, float, __Vector3& normal) override
    {
        normal = {-slopeX, 1.0f, -slopeZ};
        Vec3Normalize(&normal);
    }
    float GetShapeHeight(const __Vector3&, __Vector3*) override { return shapeHeight; }

    float slopeX = 0.0f, slopeZ = 0.0f, base = 0.0f;
    float shapeHeight = NO_GROUND_HEIGHT;
};

// Sound-table numbers of the kit's looks row.
enum KitSound { kFootstep = 11, kLooksAttack = 12, kStruck = 13, kDying0 = 14, kDying1 = 15, kIdle = 16 };

class PlayerKit {
public:
    static constexpr int kRace = 1;

    PlayerKit()
    {
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        device.BeginScene();
        m_frameTime = FrameTime;
        FrameTime = 0.1f;
        fixtures::WriteHumanoid(dir.Path(), "Chr", "hero", {}, &files);
        looks.dwID = kRace;
        TableCol::LooksJointFile(looks) = files.joint;
        TableCol::LooksAnimFile(looks) = files.anim;
        for (int i = 0; i < 6; ++i)
            TableCol::LooksPartFile(looks, i) = files.parts[std::size_t(i)];
        TableCol::LooksRightHandJoint(looks) = fixtures::humanoid::R_HAND;
        TableCol::LooksLeftHandJoint(looks) = fixtures::humanoid::L_HAND;
        TableCol::LooksShieldJoint(looks) = fixtures::humanoid::L_FOREARM;
        TableCol::LooksFootstepSound(looks) = kFootstep;
        TableCol::LooksAttackSound(looks) = kLooksAttack;
        TableCol::LooksStruckSound(looks) = kStruck;
        TableCol::LooksDyingSound(looks, 0) = kDying0;
        TableCol::LooksDyingSound(looks, 1) = kDying1;
        TableCol::LooksIdleSound(looks) = kIdle;
        EXPECT_TRUE(fixtures::LoadRows(tables.DefaultLooks, {looks}));
        m_previousTables = SetGameTables(&tables);
        host.world = &world;

        camera.SetEyePos({0, 1, -10});
        camera.SetAtPos({0, 1, 0});
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.1f);
        camera.SetFar(1000.0f);
        camera.Tick();
        camera.Apply();

        own.SetIDAndName(1, "me", 0xFFFFFFFF);
        own.m_eNation = 1;
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
    }
    ~PlayerKit()
    {
        others.Release();
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        SetGameTables(m_previousTables);
        CurrentCameraData = __CameraData::Default();
        FrameTime = m_frameTime;
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }
    PlayerKit(const PlayerKit&) = delete;
    PlayerKit& operator=(const PlayerKit&) = delete;

    // A character of the kit's race built from the looks row, with its six default parts, standing on the
    // ground at the position, facing +z. The model is ticked once, so it has its level of detail and box.
    template <typename T>
    void Dress(T& c, const __Vector3& position)
    {
        c.m_eRace = kRace;
        c.m_eNation = 1;
        c.SetPosition(position);
        c.m_fGroundHeight = position.y;
        c.InitChr(tables.DefaultLooks.Find(kRace));
        for (int part = 0; part < 6; ++part)
            c.SetPart(part, "", nullptr, nullptr);
        c.Model().SetAnimation(0, false, 0.0f, 0.0f, true);
        c.Model().Tick();
        c.Model().FindMinMax();
    }
    CPlayerOther* AddUser(int id, const __Vector3& position)
    {
        auto user = std::make_unique<CPlayerOther>();
        user->m_eKind = CHR_KIND_USER;
        user->SetIDAndName(id, "user", 0xFFFFFFFF);
        Dress(*user, position);
        return others.AddUser(std::move(user));
    }
    CPlayerNPC* AddNPC(int id, const __Vector3& position)
    {
        auto npc = std::make_unique<CPlayerNPC>();
        npc->SetIDAndName(id, "npc", 0xFFFFFFFF);
        Dress(*npc, position);
        npc->m_eNation = 0;
        return others.AddNPC(std::move(npc));
    }

    // A data name as the engine stores it: lower case.
    static std::string Lower(std::string name)
    {
        for (char& ch : name)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        return name;
    }
    // Data files by their data names (backslashes, any case as written).
    static std::filesystem::path DataPath(std::string name)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }
    void Copy(const std::string& from, const std::string& to) const { dir.WriteFile(DataPath(to).string(), dir.ReadFile(DataPath(from).string())); }
    void PutTexture(const std::string& name) const
    {
        EXPECT_TRUE(fixtures::SaveTexture(fixtures::MakeTexture(4, 4, 21, false), dir.Path() / DataPath(name)));
    }
    // An effect-table row and a bundle file for effect fx; returns the file's name.
    std::string PutEffect(int fx)
    {
        const std::string file = "fx\\e" + std::to_string(fx) + ".fxb";
        fixtures::FxBundleDesc desc;
        fixtures::FxSlotDesc slot;
        slot.part = fixtures::FxBillboardDesc{};
        desc.slots = {slot};
        fixtures::BinaryWriter w;
        fixtures::WriteFxBundle(w, desc);
        fixtures::SaveDataFile(dir.Path(), file, w);
        __TABLE_FX row;
        row.dwID = std::uint32_t(fx);
        row.szCol2 = file;
        row.iSoundID = -1;
        m_effects.push_back(row);
        EXPECT_TRUE(fixtures::LoadRows(tables.Effects, m_effects));
        return file;
    }

    TempDir dir{true};
    wf::gfx::RecordingDevice device{800, 600};
    fixtures::HumanoidFiles files;
    __TABLE_PLAYER_LOOKS looks;
    GameTables tables;
    PlaneWorld world;
    RecordingPlayerHost host;
    CR4Camera camera;
    CPlayerMySelf own;
    CPlayerOtherMgr others;

private:
    std::vector<__TABLE_FX> m_effects;
    GameTables* m_previousTables = nullptr;
    float m_frameTime = 0.0f;
};
