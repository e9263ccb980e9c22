// The lights of play: the built-in lights, zone lights moving between the waiting list and the five
// device slots as the camera moves, and zone light files.
#include "client/procmain/CLightMgr.h"

#include "R4Base/camera/CR4Light.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/LightWriter.h"

#include <gtest/gtest.h>

namespace {

// Runs the light manager against a recording device and a camera set by hand, then reads back the
// slots, the waiting list and the device's own light state. Lights enter through Add or a zone
// light file and sit in the waiting list. Tick, called after each camera move, shifts them to and
// from the zone slots and passes the result to the device. The device and camera are globals, so
// SetUp must set both before Release and Tick run.
class LightMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineDevice = &device;
        CurrentCameraData = __CameraData::Default();
        // Release empties the waiting list and creates the built-in lights, so a test starts from
        // the state play starts from.
        lights.Release();
    }
    void TearDown() override { EngineDevice = nullptr; }
    void CameraAt(float x, float z)
    {
        // The height stays at 10 while the lights are added at height 0; the tests vary x and z
        // alone.
        CurrentCameraData.vEye = {x, 10, z};
        lights.Tick();
    }
    void AddAt(float x, float z, const char* name)
    {
        auto light = std::make_unique<CR4Light>();
        light->SetPosition(x, 0, z);
        light->SetName(name);
        lights.Add(std::move(light));
    }
    // Writes the zone slots in order as one string, with a dash for an empty slot, so one
    // comparison checks both who holds a slot and which one: "near----" is a light in slot 3 and
    // four free slots.
    std::string Slots() const
    {
        std::string out;
        for (int i = CLightMgr::kFirstZoneSlot; i < CLightMgr::kSlots; ++i)
            out += lights.Slot(i) ? lights.Slot(i)->Name() : std::string("-");
        return out;
    }
    std::string Waiting() const
    {
        std::string out;
        for (const auto& l : lights.Waiting())
            out += l->Name();
        return out;
    }

    // Declared before the manager, so it is destroyed after it.
    wf::gfx::RecordingDevice device;
    CLightMgr lights;
};

} // namespace

TEST_F(LightMgrTest, ReleaseMakesTheThreeBuiltInLights)
{
    // A waiting light is added first, to show that Release drops it as well as building the new
    // ones.
    AddAt(0, 0, "a");
    lights.Release();
    EXPECT_TRUE(lights.Waiting().empty());
    const wf::gfx::Light& sun = lights.Slot(0)->Record().Light;
    EXPECT_EQ(sun.type, wf::gfx::LightType::Directional);
    EXPECT_EQ(sun.direction, (wf::gfx::Vec3F{0, -1, 0}));
    EXPECT_EQ(sun.diffuse, (wf::gfx::ColorF{0.8f, 0.8f, 0.8f, 0}));
    EXPECT_EQ(sun.ambient, (wf::gfx::ColorF{0.56f, 0.56f, 0.56f, 0}));
    EXPECT_EQ(lights.Slot(1)->Record().Light.direction, (wf::gfx::Vec3F{0, 1, 0}));
    const __LightRecord& point = lights.Slot(2)->Record();
    EXPECT_EQ(point.Light.type, wf::gfx::LightType::Point);
    EXPECT_EQ(point.Light.range, 128.0f);
    // Equal to 8 / (128 * 128), with 128 the range above. It is a power of two, so the exact
    // comparison holds.
    EXPECT_EQ(point.Light.attenuation2, 0.00048828125f);
    EXPECT_EQ(point.nNumber, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lights.Slot(i)->Record().bOn, 1);
    EXPECT_EQ(lights.Slot(3), nullptr);

    // The checks above read the manager's records; the device is read after a Tick, which is what
    // hands the lights over.
    CameraAt(0, 0);
    EXPECT_TRUE(device.GetLightEnable(0));
    EXPECT_EQ(device.GetLight(1).direction, (wf::gfx::Vec3F{0, 1, 0}));
    EXPECT_FALSE(device.GetLightEnable(3));
}

TEST_F(LightMgrTest, FiveLightsNearTheCameraTakeTheSlotsAndTheOthersWait)
{
    // Six lights on one spot compete for five slots, so the order of adding decides: f, the last
    // of them, has to wait.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        AddAt(10, 10, name);
    AddAt(500, 500, "g");
    CameraAt(0, 0);
    EXPECT_EQ(Slots(), "abcde");
    EXPECT_EQ(Waiting(), "fg");
    EXPECT_EQ(lights.Slot(5)->Record().nNumber, 5);
    EXPECT_TRUE(device.GetLightEnable(7));
    EXPECT_EQ(device.GetLight(7).position, (wf::gfx::Vec3F{10, 0, 10}));

    // The camera moves away: the five leave their slots for the end of the list, behind f and g; g is
    // now near and takes the first slot.
    CameraAt(450, 450);
    EXPECT_EQ(Slots(), "g----");
    EXPECT_EQ(Waiting(), "fabcde");
    EXPECT_FALSE(device.GetLightEnable(4));
}

// Pins both comparisons at a distance of exactly 100: a waiting light must be nearer than that to
// enter, and one in a slot must be farther than that to leave.
TEST_F(LightMgrTest, ALightOnTheEdgeOfTheSquareNeitherEntersNorLeaves)
{
    AddAt(100, 0, "edge");
    CameraAt(0, 0);
    EXPECT_EQ(Slots(), "-----");
    AddAt(50, 0, "near");
    CameraAt(0, 0);
    EXPECT_EQ(Slots(), "near----");
    CameraAt(-50, 0); // now exactly 100 away
    EXPECT_EQ(Slots(), "near----");
}

TEST_F(LightMgrTest, ZoneLightFilesAreReadUpToTheirFirstBadLight)
{
    struct Case {
        const char* name;
        int lights;
        std::optional<std::int32_t> count;
        // Dropping 2 bytes from a file without lights leaves the count itself incomplete; dropping
        // 20 from three lights spoils the third and keeps the two before it.
        std::size_t cut; // bytes dropped from the end
        int added;
        const char* logged;
    };
    const Case cases[] = {
        {"three", 3, std::nullopt, 0, 3, nullptr},
        {"none", 0, std::nullopt, 0, 0, nullptr},
        {"a count the bytes cannot hold", 2, 1000000, 0, 0, "announces 1000000 lights"},
        {"a negative count", 2, -1, 0, 0, "announces -1 lights"},
        {"the last cut short", 3, std::nullopt, 20, 2, "light 2 at offset"},
        {"no count", 0, std::nullopt, 2, 0, "has no light count"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left waiting; otherwise the size check below would add up
        // over the cases.
        lights.Release();
        std::vector<fixtures::LightDesc> descs;
        for (int i = 0; i < c.lights; ++i) {
            descs.push_back(fixtures::PointLightAt({float(i), 0, 0}));
            // Named, so the records are longer than the smallest one a count is checked against.
            descs.back().transform.name = "lamp number " + std::to_string(i) + " of the square";
        }
        fixtures::BinaryWriter w;
        // Without a count of its own the case gets the true number of lights. A count that is
        // negative or too large rejects the whole file, so the two good lights behind it are not
        // added either.
        fixtures::WriteZoneLights(w, descs, c.count);
        std::string bytes(w.Data().begin(), w.Data().end());
        bytes.resize(bytes.size() - c.cut);
        FileReader file;
        ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
        LogCapture log;
        EXPECT_EQ(lights.LoadZoneLights(file), c.added) << c.name;
        EXPECT_EQ(int(lights.Waiting().size()), c.added) << c.name;
        // A case without an expected text must leave the log empty, so a needless warning on a
        // good file fails too.
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
    lights.Release();
    fixtures::BinaryWriter w;
    fixtures::WriteZoneLights(w, {fixtures::PointLightAt({3, 4, 5})});
    FileReader file;
    ASSERT_TRUE(file.OpenMemory(w.Data().data(), w.Data().size()));
    lights.LoadZoneLights(file);
    ASSERT_EQ(lights.Waiting().size(), 1u);
    EXPECT_EQ(lights.Waiting().front()->Position(), (__Vector3{3, 4, 5}));
    EXPECT_EQ(lights.Waiting().front()->Record().Light.range, 20.0f);
}
