// The demo's target marker as play loads it: the shape the UIs table names loads without a line in the log,
// its first part hangs above the target's head and its second is the ground quad of four vertices that play
// drapes over the ground.
#include "R4Base/base/BasePath.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/shape/CR4SPart.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTables.h"
#include "platform/base/CodePage.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(DemoTargetMarker, TheShapeTheUIsTableNamesLoadsWithAPointerAboveAndAGroundQuad)
{
    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.Path(), {}, &error)) << error;
    const std::string savedBase = BasePath;
    SetBasePath(dir.Path().string());
    // Its pictures become textures: a device is needed (headless).
    wf::gfx::GlDeviceConfig cfg;
    cfg.width = cfg.height = 64;
    cfg.hidden = true;
    const auto device = wf::gfx::GlDevice::Create(cfg, &error);
    ASSERT_NE(device, nullptr) << "no OpenGL device: " << error;
    EngineDevice = device.get();
    struct Back {
        std::string base;
        ~Back()
        {
            BasePath = base;
            EngineDevice = nullptr;
        }
    } back{savedBase};

    GameTables tables;
    LoadGameTables(tables, platform::LangIdEnglishUS);
    for (const std::uint32_t nation : {1u, 2u}) {
        SCOPED_TRACE(nation);
        ASSERT_NE(tables.UIs.Find(nation), nullptr);
        // Column n holds layout string n - 1.
        const std::string name = tables.UIs.Find(nation)->Column(15);
        ASSERT_FALSE(name.empty()) << "a target marker is named";

        LogCapture log;
        CR4Shape marker;
        ASSERT_TRUE(marker.LoadFromFile(name));
        EXPECT_EQ(log.Count(), 0u) << log.Lines().front();
        ASSERT_EQ(marker.PartCount(), 2);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(marker.Part(i) && marker.Part(i)->Mesh()) << "part " << i;

        // Play scales y by 1.3 times the target's height: the pointer stays above the head (below y 1), clear of
        // the body (above 1 / 1.3).
        const CR4PMesh& pointer = *marker.Part(0)->Mesh();
        ASSERT_GT(pointer.NumVertices(), 0);
        for (int v = 0; v < pointer.NumVertices(); ++v) {
            EXPECT_GT(pointer.Vertices()[v].v.y, 1.0f / 1.3f);
            EXPECT_LE(pointer.Vertices()[v].v.y, 1.0f);
        }
        // The ring: four vertices in the ground plane around the target, centred on it.
        const CR4PMesh& ring = *marker.Part(1)->Mesh();
        ASSERT_EQ(ring.NumVertices(), 4);
        float sumX = 0, sumZ = 0;
        for (int v = 0; v < 4; ++v) {
            const __Vector3& p = ring.Vertices()[v].v;
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_GE(std::min(std::abs(p.x), std::abs(p.z)), 0.5f) << "the ring reaches past the target's sides";
            sumX += p.x;
            sumZ += p.z;
        }
        EXPECT_EQ(sumX, 0.0f);
        EXPECT_EQ(sumZ, 0.0f);
    }
}
