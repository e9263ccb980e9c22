// The bars of play: the state bar's bars and texts, its minimap (view, arrow, markers and their drawing),
// its buff row (placement, blinking, expiry and the double click that ends a buff), the target bar and the
// command bar.
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIDBCLButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UITextures.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/hud/MiniMapGeometry.h"
#include "client/hud/PartyMember.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/npc/CUILevelGuide.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/ui/CUIManager.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using fixtures::UifElement;
using widgets::Widget;
using namespace wf::gfx;

constexpr UIRect kMap{100, 50, 228, 178}; // the minimap picture: 128 x 128 pixels

// Builds a whole tree of one widget and takes its child, so that a control can be nested by hand
// under a group as well as under a root.
UifElement Element(const Widget& w) { return widgets::WidgetTree("x", {}, {w}).children.front(); }

UifElement Progress(const std::string& id) { return Element({3, id, {0, 0, 100, 10}}); }

// The state bar with every control its load binds, the minimap group holding its picture and buttons.
UifElement StateBarLayout()
{
    UifElement root = fixtures::UifBase("statebar", {0, 0, 400, 200});
    for (const char* id : {"Progress_HP", "Progress_MSP", "Progress_ExpC", "Progress_ExpP", "Progress_HP_slow",
                           "Progress_HP_drop", "Progress_HP_lasting"})
        root.children.push_back(Progress(id));
    // The number that opens a widget is its kind: in these layouts 3 is found again as a progress
    // bar, 6 as a string and 1 as a button.
    for (const char* id : {"Text_Version", "Text_Position", "Text_HP", "Text_MSP", "Text_ExpP", "SystemTime", "string_fps"})
        root.children.push_back(Element({6, id, {0, 0, 100, 12}, 0, "face"}));
    root.children.push_back(Element({1, "btn_quest", {0, 0, 10, 10}}));
    root.children.push_back(Element({1, "btn_power", {0, 0, 10, 10}}));
    // The zoom buttons are children of the group, so the tests look them up through MiniMapGroup()
    // and not through the bar. Their rectangles use the same coordinates as the group's own and
    // are not relative to it.
    UifElement group = fixtures::UifBase("group_minimap", {100, 50, 228, 190});
    group.children.push_back(fixtures::UifImage("Img_MiniMap", {kMap.left, kMap.top, kMap.right, kMap.bottom}, 0, "map.dxt"));
    group.children.push_back(Element({1, "Btn_ZoomIn", {100, 180, 110, 190}}));
    group.children.push_back(Element({1, "Btn_ZoomOut", {120, 180, 130, 190}}));
    root.children.push_back(group);
    return root;
}

// Hands out one 32 x 32 texture made on the device for every name but those refused.
class IconTextures : public IUITextureSource {
public:
    explicit IconTextures(RenderDevice& d) : texture(d.CreateTexture(32, 32, 1, Format::A8R8G8B8)) {}
    // Null for a refused name plays the part of a texture that could not be loaded. The other
    // names share one texture, so a draw shows that a texture was used but not which name asked
    // for it.
    ITexture* Get(const std::string& name) override { return refused.count(name) ? nullptr : texture.get(); }
    // There is nothing to give back: the one texture belongs to this object and outlives the
    // single requests.
    void Put(ITexture*) override {}
    std::unique_ptr<ITexture> texture;
    std::set<std::string> refused;
};

// The bar runs against a recording device and recording hosts, so the tests read its effects from
// draws, packets and widgets. They set FrameTime and call Tick themselves, which makes the passing
// of time exact.
struct StateBarTest : ::testing::Test {
    void SetUp() override
    {
        // The device and the texture source have to be in place before the layout is loaded, as
        // its controls may ask for textures from then on.
        EngineDevice = &device;
        SetUITextureSource(&textures);
        FrameTime = 0.1f;
        ASSERT_TRUE(widgets::LoadWidgetTree(bar, StateBarLayout()));
    }
    void TearDown() override
    {
        // Both globals point at members of the fixture, so they are taken back before those
        // members are destroyed.
        SetUITextureSource(nullptr);
        EngineDevice = nullptr;
    }
    CR4UIProgress* Bar(const char* id) const { return bar.FindChildProgress(id); }
    std::string Text(const char* id) const { return bar.FindChildString(id)->GetString(); }
    static __TABLE_UPC_SKILL Skill(std::uint32_t id, int type)
    {
        __TABLE_UPC_SKILL s;
        s.dwID = id;
        TableCol::SkillName(s) = "skill " + std::to_string(id);
        // The first type column alone is filled here; the cancel rule's own test sets the second.
        TableCol::SkillType1(s) = type;
        return s;
    }
    // The skill table of the game tables, from these rows.
    void SkillTable(const std::vector<__TABLE_UPC_SKILL>& rows) { ASSERT_TRUE(fixtures::LoadRows(texts.Tables().Skills, rows)); }
    // The minimap shown over a map of 1024 x 1024 units, at zoom 2, the own character at (500, 600).
    void ShowMiniMap()
    {
        // The view and the arrow are computed in the Tick at the end, from the size, zoom and
        // position given before it, so the order of these calls matters. The group has to be shown
        // first, since loading leaves it hidden.
        bar.MiniMapGroup()->SetVisible(true);
        bar.SetMiniMapSize(1024, 1024);
        bar.SetMiniMapZoom(2.0f);
        ASSERT_TRUE(bar.UpdatePosition({500, 0, 600}, 0.0f));
        bar.Tick();
    }
    // The pointers lead into the device's own log, so they have to be used before ClearLog or
    // further drawing.
    std::vector<const RecordedDraw*> DrawsWithTexture(const ITexture* t) const
    {
        std::vector<const RecordedDraw*> out;
        for (const RecordedDraw& d : device.Draws())
            if (d.state.stages[0].texture == t)
                out.push_back(&d);
        return out;
    }

    // Members are destroyed in reverse order: the bar, declared last, goes first, while the fonts,
    // textures and device it uses still exist. The textures are made from the device and must stay
    // below it.
    FixedFont::Install fonts;
    RecordingDevice device{1024, 768};
    IconTextures textures{device};
    NumberedTextsTable texts;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIStateBar bar;
};

// --- bars and texts ---

TEST_F(StateBarTest, LoadSetsTheVersionAndHidesTheTrailBarsClockAndMiniMap)
{
    EXPECT_EQ(Text("Text_Version"), "Ver. 1.298");
    for (const char* id : {"Progress_HP_slow", "Progress_HP_drop", "Progress_HP_lasting"}) {
        EXPECT_FALSE(Bar(id)->IsVisible()) << id;
        // A maximum of 100 lets the bars take percentages directly as their values.
        EXPECT_EQ(Bar(id)->Max(), 100) << id;
    }
    EXPECT_EQ(Bar("Progress_ExpC")->Max(), 100);
    EXPECT_FALSE(bar.FindChildString("SystemTime")->IsVisible());
    ASSERT_NE(bar.MiniMapGroup(), nullptr) << "the group is found whatever its type";
    EXPECT_FALSE(bar.MiniMapGroup()->IsVisible());
    EXPECT_NE(bar.MiniMapImage(), nullptr);
}

// expP is the whole percentage of the level and expC the progress through its current tenth. For
// 12340 of 100000 a tenth is 10000 and 2340 of it is done, so expC is 23 while expP is 12. Both
// are cut down to whole numbers, whereas the text is rounded to two decimals.
struct ExpCase {
    std::int64_t current, maximum;
    int expC, expP;
    const char* text;
};

TEST_F(StateBarTest, ExperienceShowsTheTenthTheWholeAndTheTextIn64Bits)
{
    // For 5000000000 of 9000000000 a tenth is 900000000, which leaves 500000000 in the current
    // one, or 55 percent. In the last case 99.999 percent is cut to 99 for the bars but rounded to
    // 100.00 in the text.
    const ExpCase cases[] = {
        {12340, 100000, 23, 12, "12.34 %"},
        {7, 10, 0, 70, "70.00 %"},                     // a maximum of 10 or less has no tenths
        {5000000000LL, 9000000000LL, 55, 55, "55.56 %"}, // beyond 32 bits
        // A lying level packet: the bar shows full above 100 % and empty below 0, the text the true percent.
        {2147483647, 1, 0, 100, "214748364700.00 %"},
        {-2147483648LL, 1, 0, 0, "-214748364800.00 %"},
        {99999, 100000, 99, 99, "100.00 %"},
    };
    for (const ExpCase& c : cases) {
        bar.UpdateExp(c.current, c.maximum, true);
        EXPECT_EQ(Bar("Progress_ExpC")->Target(), c.expC) << c.current;
        EXPECT_EQ(Bar("Progress_ExpP")->Target(), c.expP) << c.current;
        EXPECT_EQ(Text("Text_ExpP"), c.text) << c.current;
        // With true as the last argument the value jumps to its target. With false, as below, the
        // bar waits for its delay and then moves at its speed.
        EXPECT_EQ(Bar("Progress_ExpP")->Value(), float(c.expP)) << "at once";
    }
    bar.UpdateExp(50000, 100000, false);
    EXPECT_EQ(Bar("Progress_ExpC")->Delay(), 0.7f);
    EXPECT_EQ(Bar("Progress_ExpC")->Speed(), 50.0f);
    EXPECT_EQ(Bar("Progress_ExpP")->Delay(), 0.3f);
    // Neither call may divide by its maximum. The text and the stored pair stay those of the last
    // valid call, 50000 of 100000.
    bar.UpdateExp(1, 0, true);
    bar.UpdateExp(1, -5, true);
    EXPECT_EQ(Text("Text_ExpP"), "50.00 %") << "a maximum of 0 or less changes nothing";
    EXPECT_EQ(bar.Exp().maximum, 100000);
}

TEST_F(StateBarTest, HPAndMPBarsAndTexts)
{
    // A maximum of 0 has no percentage, and the text stays empty instead of reading 0 / 0.
    bar.UpdateHP(0, 0, true);
    EXPECT_EQ(Text("Text_HP"), "");
    bar.UpdateHP(50, 200, true);
    EXPECT_EQ(Bar("Progress_HP")->Value(), 25.0f);
    EXPECT_EQ(Text("Text_HP"), "50 / 200");
    // The text shows the new numbers at once, although the bar itself waits 0.3 before it moves.
    // Both values are beyond 32 bits.
    bar.UpdateHP(3000000000LL, 6000000000LL, false);
    EXPECT_EQ(Bar("Progress_HP")->Target(), 50);
    EXPECT_EQ(Bar("Progress_HP")->Delay(), 0.3f);
    EXPECT_EQ(Text("Text_HP"), "3000000000 / 6000000000");
    bar.UpdateMSP(30, 120, true);
    EXPECT_EQ(Text("Text_MSP"), "30 / 120");

    // Without its bar the MP text is not written either.
    CUIStateBar bare;
    ASSERT_TRUE(widgets::LoadWidgetTree(bare, widgets::WidgetTree("b", {0, 0, 50, 50}, {{6, "Text_MSP", {0, 0, 40, 12}, 0, "f"}})));
    bare.UpdateMSP(30, 120, true);
    EXPECT_EQ(bare.FindChildString("Text_MSP")->GetString(), "");
}

TEST_F(StateBarTest, PositionAndFrameRateTextsChangeOnlyWhenTheirValueDoes)
{
    ASSERT_TRUE(bar.UpdatePosition({12.34f, 5.0f, 56.78f}, 0.0f));
    // The text holds X and Z with one decimal; the height is left out.
    EXPECT_EQ(Text("Text_Position"), "12.3, 56.8");
    // The cast holds because FixedFont::Install supplies the fonts of this test. Its counter tells
    // a new layout from a skipped one, which the string alone could not.
    auto* font = static_cast<FixedFont*>(bar.FindChildString("Text_Position")->Font());
    const int laidOut = font->setTextCount;
    // 12.31 and 56.81 round to the same 12.3 and 56.8, and neither the height nor the yaw appears
    // in the text, so the string is equal and the font is left alone.
    bar.UpdatePosition({12.31f, 9.0f, 56.81f}, 1.0f);
    EXPECT_EQ(font->setTextCount, laidOut) << "the same text is not laid out again";

    CUIStateBar none;
    EXPECT_FALSE(none.UpdatePosition({1, 2, 3}, 0.0f)) << "without a position text nothing is kept";

    FramesPerSecond = 59.94f;
    bar.SetVisible(true);
    int changes = 0;
    std::string last = Text("string_fps");
    // The rate differs on each tick, so the bar's own tick counter is what limits the changes: 200
    // ticks hold three or four steps of 61, depending on where the counter stood at the start.
    for (int i = 0; i < 200; ++i) {
        FramesPerSecond = float(i);
        bar.Tick();
        if (Text("string_fps") != last) {
            ++changes;
            last = Text("string_fps");
        }
    }
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 4) << "the text changes every 61 ticks";
}

// --- minimap ---

TEST(MiniMapGeometry, TheViewStaysOnTheMapNearItsEdges)
{
    // At zoom 2 the view spans 512 of the 1024 units, so its centre must keep 256 from each side:
    // 10 is moved to 256 and 1000 to 768. Positions off the map, such as -50 and 2000, are held in
    // the same way.
    struct Case {
        float x, z, centreX, centreZ;
    } cases[] = {{500, 600, 500, 600}, {10, 10, 256, 256}, {1000, 1000, 768, 768}, {-50, 2000, 256, 768}};
    for (const Case& c : cases) {
        const MiniMapView v = ComputeMiniMapView(kMap, 2.0f, 1024, 1024, c.x, c.z);
        EXPECT_FLOAT_EQ(v.centreX, c.centreX) << c.x;
        EXPECT_FLOAT_EQ(v.centreZ, c.centreZ) << c.z;
        EXPECT_GE(v.uvLeft, -1e-6f);
        EXPECT_LE(v.uvRight, 1.0f + 1e-6f);
        EXPECT_GE(v.uvTop, -1e-6f);
        EXPECT_LE(v.uvBottom, 1.0f + 1e-6f);
        EXPECT_FLOAT_EQ(v.uvRight - v.uvLeft, 0.5f) << "zoom 2 shows half the map";
    }
    const MiniMapView v = ComputeMiniMapView(kMap, 2.0f, 1024, 1024, 500, 600);
    // Texture v grows downward while Z grows to the north, hence the subtraction from 1. Here the
    // top edge is 1 - (0.5859 + 0.25), about 0.164.
    EXPECT_FLOAT_EQ(v.uvTop, 1.0f - (600.0f / 1024 + 0.25f)) << "north is up";
}

TEST(MiniMapGeometry, TheArrowPointsAlongTheYawAndMarkersLandOnThePicture)
{
    const MiniMapView v = ComputeMiniMapView(kMap, 2.0f, 1024, 1024, 500, 600);
    // The tip lies a thirtieth of the picture's width from the character, about 4.27 pixels.
    const float s = 128.0f / 30.0f;
    // The character stands at the centre of the view, so the arrow turns about the middle of kMap:
    // (164, 114).
    auto a = MiniMapArrow(kMap, v, 500, 600, 0.0f);
    EXPECT_FLOAT_EQ(a[0].x, 164.0f);
    EXPECT_FLOAT_EQ(a[0].y, 114.0f - s) << "yaw 0 points up";
    EXPECT_EQ(a[0].color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(a[0].z, 0.9f);
    a = MiniMapArrow(kMap, v, 500, 600, float(M_PI / 2));
    EXPECT_NEAR(a[0].x, 164.0f + s, 1e-4f) << "a quarter turn points right";
    EXPECT_NEAR(a[0].y, 114.0f, 1e-4f);
    // The view is still centred on 500, so the arrow leaves the middle. 128 pixels for 512 units
    // make 40 units 10 pixels.
    a = MiniMapArrow(kMap, v, 540, 600, 0.0f);
    EXPECT_FLOAT_EQ(a[0].x, 174.0f) << "40 units east at a quarter pixel a unit";

    int x = 0, y = 0;
    // 40 units east are 10 pixels to the right of 164, and 20 units south are 5 pixels below 114.
    EXPECT_TRUE(MiniMapMarkerPixel(kMap, v, 540, 580, x, y));
    EXPECT_EQ(x, 174);
    EXPECT_EQ(y, 119) << "south is down";
    EXPECT_FALSE(MiniMapMarkerPixel(kMap, v, 0, 0, x, y)) << "off the picture";
    // 244 is 256 units west of the centre, exactly half the view, so the marker lands on 164 - 64
    // = 100, which still counts as on the picture.
    EXPECT_TRUE(MiniMapMarkerPixel(kMap, v, 244, 600, x, y)) << "the left edge is inside";
    EXPECT_EQ(x, 100);
}

TEST_F(StateBarTest, ZoomButtonsStayWithinOneToSix)
{
    bar.SetMiniMapZoom(2.0f);
    // Zooming in multiplies by 1.1 and zooming out by 0.9, so the two do not cancel: 2.0 becomes
    // 2.2 and then 1.98.
    bar.ReceiveMessage(bar.MiniMapGroup()->FindChildButton("Btn_ZoomIn"), UIMSG_PRESSED);
    EXPECT_FLOAT_EQ(bar.MiniMapZoom(), 2.2f);
    bar.ReceiveMessage(bar.MiniMapGroup()->FindChildButton("Btn_ZoomOut"), UIMSG_PRESSED);
    EXPECT_FLOAT_EQ(bar.MiniMapZoom(), 1.98f);
    bar.SetMiniMapZoom(1.0f);
    float last = bar.MiniMapZoom();
    // Steps of 1.1 from 1.0 pass 6 at the nineteenth press. The remaining presses check that the
    // zoom stays at its limit and that the message still counts as handled.
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(bar.ReceiveMessage(bar.MiniMapGroup()->FindChildButton("Btn_ZoomIn"), UIMSG_PRESSED));
        EXPECT_GE(bar.MiniMapZoom(), last);
        last = bar.MiniMapZoom();
    }
        EXPECT_EQ(bar.MiniMapZoom(), 6.0f);
    // From 6.0, steps of 0.9 pass 1 at the eighteenth press, and the rest must not go lower.
    for (int i = 0; i < 30; ++i)
        bar.ReceiveMessage(bar.MiniMapGroup()->FindChildButton("Btn_ZoomOut"), UIMSG_PRESSED);
    EXPECT_EQ(bar.MiniMapZoom(), 1.0f);
    // A press that comes from a control other than the bar's buttons is reported as not handled.
    EXPECT_FALSE(bar.ReceiveMessage(bar.FindChildProgress("Progress_HP"), UIMSG_PRESSED));
}

TEST_F(StateBarTest, TheTickShowsThePartOfTheMapAroundTheOwnCharacter)
{
    ShowMiniMap();
    const UIFRect& uv = bar.MiniMapImage()->UVRect();
    // Zoom 2 shows half the map, which is a quarter of the texture to each side of 500 / 1024.
    EXPECT_FLOAT_EQ(uv.left, 500.0f / 1024 - 0.25f);
    EXPECT_FLOAT_EQ(uv.right, 500.0f / 1024 + 0.25f);
    EXPECT_FLOAT_EQ(bar.Arrow()[0].x, 164.0f);
    // A new rectangle alone would not change what is drawn if the old vertices were kept, so the
    // smallest u of the quad is checked as well.
    const std::vector<UITexVertex> quad = bar.MiniMapImage()->Vertices();
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_FLOAT_EQ(std::min({quad[0].u, quad[1].u, quad[2].u, quad[3].u}), uv.left) << "the vertices were rebuilt";

    // A map size of 0 leaves the view alone.
    bar.SetMiniMapSize(0, 1024);
    // With a usable size the centre would move to 256 for this position. It stays at 500, because
    // a view cannot be computed from a map without width.
    bar.UpdatePosition({10, 0, 10}, 0.0f);
    bar.Tick();
    EXPECT_FLOAT_EQ(bar.View().centreX, 500.0f);
}

TEST_F(StateBarTest, MarkersAndArrowAreOneListOfTrianglesInTheirOrderWithTheStatesPutBack)
{
    ShowMiniMap();
    // The last argument picks the layer: false puts the marker under the arrow, true above it. The
    // shapes share one list drawn with the depth test off, so the order of the triangles alone
    // decides what covers what.
    bar.AddMiniMapMarker(1, {540, 0, 580}, 0xFF800000, false);
    bar.AddMiniMapMarker(2, {0, 0, 0}, 0xFF800000, false); // off the picture
    bar.AddMiniMapMarker(3, {500, 0, 640}, 0xFFFFFF00, true);
    // Depth test, fog and blending are turned on because the minimap draws with them off. In this
    // way both the change for the draw and the return to the caller's values can be seen.
    device.SetRenderState(RenderState::ZEnable, ZBuffer::On);
    device.SetRenderState(RenderState::FogEnable, 1);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, Blend::One);
    device.SetRenderState(RenderState::DestBlend, Blend::Zero);
    device.ClearLog();
    device.BeginScene();
    bar.SetVisible(true);
    bar.Render();
    device.EndScene();
    // The vertex format without texture coordinates sets the minimap's list apart from textured
    // draws. If several draws match, the loop keeps the last.
    const RecordedDraw* minimap = nullptr;
    for (const RecordedDraw& d : device.Draws())
        if (d.type == PrimitiveType::TriangleList && d.fvf == (Fvf::XyzRhw | Fvf::Diffuse))
            minimap = &d;
    ASSERT_NE(minimap, nullptr);
    // Marker 2 adds nothing. A square takes 6 vertices, so markers 1 and 3 take 12 each and the
    // arrow 6, which makes 30.
    ASSERT_EQ(minimap->VertexCount(), 12u + 6u + 12u) << "two squares a marker on the picture, the arrow's two triangles";
    // The lower marker: its black square around (174, 119), then its colour inside.
    EXPECT_EQ(minimap->Diffuse(0), 0xFF000000u);
    // The marker's pixel is (174, 119). The black square begins 2 pixels before it and the
    // coloured one 1 pixel before it, which leaves a black border one pixel wide.
    EXPECT_FLOAT_EQ(minimap->Position(0).x, 172.0f);
    EXPECT_FLOAT_EQ(minimap->Position(0).y, 117.0f);
    EXPECT_EQ(minimap->Diffuse(6), 0xFF800000u);
    EXPECT_FLOAT_EQ(minimap->Position(6).x, 173.0f);
    EXPECT_EQ(minimap->Diffuse(12), 0xFF00FF00u) << "then the arrow";
    // Vertices 12 to 17 are the arrow and 18 to 23 the black square of the upper marker, so its
    // colour starts at 24.
    EXPECT_EQ(minimap->Diffuse(24), 0xFFFFFF00u) << "then the upper marker";
    // These values were recorded with the draw. The device itself is asked further down, once
    // Render has returned.
    EXPECT_EQ(minimap->state.Get(RenderState::ZEnable), ZBuffer::Off);
    EXPECT_EQ(minimap->state.Get(RenderState::FogEnable), 0u);
    EXPECT_EQ(minimap->state.Get(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(minimap->state.stages[0].texture, nullptr);
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), ZBuffer::On);
    EXPECT_EQ(device.GetRenderState(RenderState::FogEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(device.GetRenderState(RenderState::DestBlend), Blend::Zero);
    EXPECT_TRUE(device.Misuses().empty());
}

TEST_F(StateBarTest, TheQuestButtonTogglesTheLevelGuideAndThePowerButtonTheStore)
{
    CUILevelGuide guide;
    CUIPowerUpStore store;
    guide.SetVisible(false);
    store.SetVisible(false);
    // No store is registered with the host yet: the press is handled all the same, but no packet
    // goes out.
    EXPECT_TRUE(bar.ReceiveMessage(bar.FindChildButton("btn_power"), UIMSG_PRESSED)) << "true without a store";
    EXPECT_TRUE(players.sent.empty());
    host.windows.levelGuide = &guide;
    host.windows.powerUpStore = &store;
    EXPECT_TRUE(bar.ReceiveMessage(bar.FindChildButton("btn_quest"), UIMSG_PRESSED));
    EXPECT_TRUE(guide.IsVisible());
    bar.ReceiveMessage(bar.FindChildButton("btn_quest"), UIMSG_PRESSED);
    EXPECT_FALSE(guide.IsVisible());

    // A leftover from an earlier visit, set so that the reset to -1 on opening can be seen.
    store.ConfirmIndex = 3;
    EXPECT_TRUE(bar.ReceiveMessage(bar.FindChildButton("btn_power"), UIMSG_PRESSED));
    EXPECT_TRUE(store.IsVisible());
    EXPECT_EQ(store.ConfirmIndex, -1);
    // The window opens before an answer has come, so it starts out busy and with a waiting text.
    EXPECT_TRUE(store.Busy);
    EXPECT_EQ(store.Status, "Connecting to the Power Up Store...");
    EXPECT_EQ(store.StatusColor, 0xFF9C9584u);
    bar.ReceiveMessage(bar.FindChildButton("btn_power"), UIMSG_PRESSED);
    EXPECT_FALSE(store.IsVisible());
    // Two packets for the two presses made with a store: the second byte is 0x01 on opening and
    // 0x02 on closing.
    EXPECT_EQ(players.sent, (std::vector<std::vector<std::uint8_t>>{{0x6A, 0x01}, {0x6A, 0x02}}));
}

// --- buffs ---

TEST_F(StateBarTest, BuffIconsGrowLeftwardAndARemovalClosesTheGap)
{
    // The row starts at the right edge of the viewport, which is 1024 wide here: the first icon
    // covers 992 to 1024, the second 960 to 992, and so on to the left.
    const int w = int(device.GetViewport().width);
    const __TABLE_UPC_SKILL a = Skill(107725, 4), b = Skill(107730, 4), c = Skill(210, 4), untextured = Skill(990, 4);
    // The name is refused as the bar itself builds it, so the test does not have to repeat the
    // naming rule.
    textures.refused.insert(CUIStateBar::BuffIconFile(untextured.dwID));
    bar.AddMagic(a, 60);
    bar.AddMagic(b, 60);
    bar.AddMagic(untextured, 60);
    bar.AddMagic(c, 60);
    ASSERT_EQ(bar.Buffs().size(), 3u) << "an icon without its texture is not kept";
    // The id is split in two for the name: 210 % 100 is 10 and 210 / 100 is 2.
    EXPECT_EQ(CUIStateBar::BuffIconFile(c.dwID), "UI\\skillicon_10_2.dxt");
    // c was added after the untextured buff and still takes the third place, so a refused icon
    // leaves no gap in the row.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.Buffs()[std::size_t(i)].icon->Region(), (UIRect{w - 32 * (i + 1), 0, w - 32 * i, 32}));
        EXPECT_EQ(bar.Buffs()[std::size_t(i)].icon->Parent(), &bar);
    }
    EXPECT_EQ(bar.Buffs()[0].icon->Tooltip(), "skill 107725");
    bar.DelMagic(b);
    ASSERT_EQ(bar.Buffs().size(), 2u);
    EXPECT_EQ(bar.Buffs()[0].icon->Region().left, w - 32) << "the first stays";
    EXPECT_EQ(bar.Buffs()[1].skillId, c.dwID);
    EXPECT_EQ(bar.Buffs()[1].icon->Region().left, w - 64) << "the third moves one width right";
    // Removing a buff that was not kept changes nothing.
    bar.DelMagic(untextured);
    EXPECT_EQ(bar.Buffs().size(), 2u);
    // Release drops more than the buffs: the picture's pointer becomes null and the zoom goes to
    // 6, its upper limit.
    bar.Release();
    EXPECT_TRUE(bar.Buffs().empty());
    EXPECT_EQ(bar.MiniMapZoom(), 6.0f);
    EXPECT_EQ(bar.MiniMapImage(), nullptr);
}

TEST_F(StateBarTest, BuffsBlinkInTheirLastTenSecondsAndExpireOneATick)
{
    // Rows 1 and 2 exist and row 3 does not, so the third buff's expiry has to work from the id
    // kept with the buff and not from the table.
    SkillTable({Skill(1, 4), Skill(2, 4)});
    bar.SetVisible(true);
    bar.AddMagic(Skill(1, 4), 9.8f);
    bar.AddMagic(Skill(2, 4), 10.6f);
    bar.AddMagic(Skill(3, 4), 0.05f); // its row is gone from the skill table
    FrameTime = 0.1f;
    bar.Tick();
    // Below 10 seconds the fraction of the remaining time decides: at 0.7 the icon is hidden and
    // at 0.3 it is shown, which makes it blink once a second. At 10.5 seconds the fraction does
    // not count yet.
    EXPECT_FALSE(bar.Buffs()[0].icon->IsVisible()) << "9.7 s left: fraction 0.7";
    EXPECT_TRUE(bar.Buffs()[1].icon->IsVisible()) << "10.5 s left";
    FrameTime = 0.4f;
    bar.Tick();
    EXPECT_TRUE(bar.Buffs()[0].icon->IsVisible()) << "9.3 s left: fraction 0.3, the hidden icon shows again";
    ASSERT_EQ(bar.Buffs().size(), 2u) << "the expired buff without a skill row went by its id";

    // Adding a skill that is already in the row makes another entry instead of renewing the first,
    // so four buffs are held here. Both new ones run out in the same tick, but one is removed: 4 -
    // 1 = 3.
    bar.AddMagic(Skill(1, 4), 0.1f);
    bar.AddMagic(Skill(2, 4), 0.1f);
    FrameTime = 1.0f;
    bar.Tick();
    EXPECT_EQ(bar.Buffs().size(), 3u) << "one removal a tick";
}

TEST_F(StateBarTest, BuffIconsAreDrawnAgainOverAShownMiniMap)
{
    bar.MiniMapImage()->SetTexture(""); // only the icons draw with the texture
    bar.SetVisible(true);
    bar.AddMagic(Skill(1, 4), 60);
    device.BeginScene();
    bar.Render();
    EXPECT_EQ(DrawsWithTexture(textures.texture.get()).size(), 1u);
    ShowMiniMap();
    // Cleared so that the count below holds the second frame alone.
    device.ClearLog();
    bar.Render();
    // The icon is drawn once with the bar's children and once more after the minimap, which could
    // otherwise cover it.
    EXPECT_EQ(DrawsWithTexture(textures.texture.get()).size(), 2u);
    device.EndScene();
}

// One row of the table for the cancel rule. A null function makes the test pass a null record,
// which is not the same as a record with untouched columns: a buff without its row may be ended,
// while one of category 2 with nothing set may not.
struct CancelCase {
    const char* name;
    int type;
    std::function<void(__TABLE_UPC_SKILL_TYPE_3&)> magic; // null: no row
    std::function<void(__TABLE_UPC_SKILL_TYPE_4&)> buff;  // null: no row
    CUIStateBar::CancelKind kind;
};

TEST(BuffCancelRule, HealingOverTimeAndHelpfulBuffsMayBeEnded)
{
    using K = CUIStateBar::CancelKind;
    // Returns a function that sets the category and then the column under test. Both are captured
    // by value, since the result outlives this call.
    const auto category = [](int c, auto set) {
        return [c, set](__TABLE_UPC_SKILL_TYPE_4& b) {
            TableCol::BuffCategory(b) = c;
            set(b);
        };
    };
    const auto none = [](auto&) {};
    // A missing row counts as one that may be ended. Otherwise the sign decides for amounts, and
    // 100 is the neutral percentage: an attack of 100 is refused, an attack speed of 101 accepted.
    // Category 3 needs no column, and category 9 is refused even with more HP. For magic the
    // offset shifts the outcome: +1 takes a heal out of the accepted result, and -100 brings magic
    // without amounts set into it.
    const CancelCase cases[] = {
        {"magic without its row", 3, nullptr, nullptr, K::DirectMagic},
        {"heal over time", 3, [](auto& m) { TableCol::MagicFirstAmount(m) = 50; }, nullptr, K::DirectMagic},
        {"heal over time from the second amount", 3, [](auto& m) { TableCol::MagicAmountOverTime(m) = 5; }, nullptr, K::DirectMagic},
        {"damage over time", 3, [](auto& m) { TableCol::MagicFirstAmount(m) = -50; }, nullptr, K::Never},
        {"heal shifted off its key", 3, [](auto& m) { TableCol::MagicFirstAmount(m) = 50; TableCol::MagicOverTimeOffset(m) = 1; }, nullptr, K::Never},
        {"damage shifted onto the heal key", 3, [](auto& m) { TableCol::MagicOverTimeOffset(m) = -100; }, nullptr, K::DirectMagic},
        {"buff without its row", 4, nullptr, nullptr, K::Buff},
        {"more HP", 4, nullptr, category(1, [](auto& b) { TableCol::BuffMaxHP(b) = 10; }), K::Buff},
        {"less HP", 4, nullptr, category(1, [](auto& b) { TableCol::BuffMaxHP(b) = -10; }), K::Never},
        {"more defence", 4, nullptr, category(2, [](auto& b) { TableCol::BuffDefence(b) = 1; }), K::Buff},
        {"less defence", 4, nullptr, category(2, none), K::Never},
        {"category 3", 4, nullptr, category(3, none), K::Buff},
        {"faster attack", 4, nullptr, category(4, [](auto& b) { TableCol::BuffAttackPercent(b) = 110; }), K::Buff},
        {"weaker attack", 4, nullptr, category(4, [](auto& b) { TableCol::BuffAttackPercent(b) = 100; }), K::Never},
        {"attack speed", 4, nullptr, category(5, [](auto& b) { TableCol::BuffAttackSpeedPercent(b) = 101; }), K::Buff},
        {"slower", 4, nullptr, category(6, [](auto& b) { TableCol::BuffMoveSpeedPercent(b) = 90; }), K::Never},
        {"faster", 4, nullptr, category(6, [](auto& b) { TableCol::BuffMoveSpeedPercent(b) = 120; }), K::Buff},
        {"a stat", 4, nullptr, category(7, [](auto& b) { TableCol::BuffStat(b, 4) = 3; }), K::Buff},
        {"stats lowered", 4, nullptr, category(7, [](auto& b) { TableCol::BuffStat(b, 0) = -3; }), K::Never},
        {"a resistance", 4, nullptr, category(8, [](auto& b) { TableCol::BuffResistance(b, 5) = 3; }), K::Buff},
        {"unknown category", 4, nullptr, category(9, [](auto& b) { TableCol::BuffMaxHP(b) = 10; }), K::Never},
        {"melee", 1, nullptr, nullptr, K::Never},
    };
    for (const CancelCase& c : cases) {
        // New records for each case keep a column set by one case from reaching the next.
        __TABLE_UPC_SKILL skill;
        TableCol::SkillType2(skill) = c.type; // either of the two type columns counts
        __TABLE_UPC_SKILL_TYPE_3 magic;
        __TABLE_UPC_SKILL_TYPE_4 buff;
        if (c.magic)
            c.magic(magic);
        if (c.buff)
            c.buff(buff);
        EXPECT_EQ(CUIStateBar::BuffCancelRule(skill, c.magic ? &magic : nullptr, c.buff ? &buff : nullptr), c.kind) << c.name;
    }
}

TEST_F(StateBarTest, ADoubleClickOnABuffAsksTheServerToEndIt)
{
    CPlayerMySelf own;
    own.m_iID = 0x1234;
    OwnPlayer = &own;
    SkillTable({Skill(107725, 3), Skill(500101, 4), Skill(33, 1)});
    bar.AddMagic(Skill(107725, 3), 60);
    bar.AddMagic(Skill(500101, 4), 60);
    bar.AddMagic(Skill(33, 1), 60);
    bar.AddMagic(Skill(44, 4), 60); // not in the skill table
    // The region is read at the moment of the click. The point lies one pixel inside the icon's
    // top left corner and goes through the bar's own mouse handling, so finding the icon is tested
    // too.
    const auto click = [&](std::size_t i) {
        const UIRect r = bar.Buffs()[i].icon->Region();
        return bar.HandleMouse(MOUSE_LBDBLCLK, {r.left + 1, r.top + 1}, {r.left + 1, r.top + 1});
    };
    EXPECT_TRUE(click(0) & UI_MOUSEPROC_DONESOMETHING);
    ASSERT_EQ(players.sent.size(), 1u);
    // The skill id 107725 is 0x0001A4CD and is sent low byte first as CD A4 01 00. The own id
    // 0x1234 follows twice as 34 12, then twelve zero bytes, 22 bytes together.
    const std::vector<std::uint8_t> expected = {0x31, 0x06, 0xCD, 0xA4, 0x01, 0x00, 0x34, 0x12, 0x34, 0x12, 0, 0,
                                                0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(players.sent[0], expected);
    // The time is set to 0 and the icon stays in the list until the next tick, so the indices of
    // the other buffs still hold for the clicks below.
    EXPECT_EQ(bar.Buffs()[0].seconds, 0.0f) << "direct magic goes with the next tick";
    // No answer comes in this test, so the buff stays and the second double click is sent like the
    // first: 1 + 2 = 3 packets.
    click(1);
    click(1);
    EXPECT_EQ(players.sent.size(), 3u) << "a buff stays until the server ends it: each double click asks again";
    EXPECT_EQ(bar.Buffs()[1].seconds, 60.0f);
    click(2);
    click(3);
    EXPECT_EQ(players.sent.size(), 3u) << "melee, and a skill the table does not know, cannot be ended";
    // The player is a local, so the global must not keep its address after the test.
    OwnPlayer = nullptr;
}

// --- target bar ---

TEST(TargetBar, NameInTheGameFontAndHPBarSkippedWithoutTheirControls)
{
    FixedFont::Install fonts;
    // Text 2202 gives the name's font face, which replaces the face of the layout; the height of
    // 14 is kept from the layout.
    NumberedTextsTable texts(2202, 2202);
    CUITargetBar bar;
    ASSERT_TRUE(widgets::LoadWidgetTree(bar, widgets::WidgetTree("t", {0, 0, 200, 40},
                                                                 {{3, "pro_target", {0, 20, 200, 30}},
                                                                  {6, "text_target", {0, 0, 200, 18}, 0, "face", 14},
                                                                  {3, "Progress_HP_drop", {0, 0, 1, 1}}})));
    ASSERT_NE(bar.NameText(), nullptr);
    EXPECT_EQ(bar.NameText()->Font()->Face(), "text 2202");
    EXPECT_EQ(bar.NameText()->Font()->Height(), 14);
    EXPECT_FALSE(bar.FindChildProgress("Progress_HP_drop")->IsVisible());
    bar.SetTargetName("Orc", 0xFFFF4040);
    EXPECT_EQ(bar.NameText()->GetString(), "Orc");
    EXPECT_EQ(bar.NameText()->Color(), 0xFFFF4040u);
    // With false the bar waits and then runs to 40; with true, below, it stands at 70 at once.
    bar.SetTargetHP(40, false);
    EXPECT_EQ(bar.HPBar()->Target(), 40);
    EXPECT_EQ(bar.HPBar()->Delay(), 0.5f);
    EXPECT_EQ(bar.HPBar()->Speed(), 50.0f);
    bar.SetTargetHP(70, true);
    EXPECT_EQ(bar.HPBar()->Value(), 70.0f);
    // A time other than 0 means that a request has already been made. Release has to forget it, or
    // the next request would be held back.
    bar.LastHPRequestTime = 12.0f;
    bar.Release();
    EXPECT_EQ(bar.LastHPRequestTime, 0.0f) << "the next request goes out at once";

    CUITargetBar bare;
    // A layout without controls: both setters have to do without the text and the bar, and the
    // name is kept all the same.
    ASSERT_TRUE(widgets::LoadWidgetTree(bare, widgets::WidgetTree("t", {0, 0, 10, 10}, {})));
    bare.SetTargetName("Orc", 0xFFFFFFFF);
    bare.SetTargetHP(10, true);
    EXPECT_EQ(bare.TargetName(), "Orc");
}

// --- command bar ---

struct CommandBar : ::testing::Test {
    void SetUp() override
    {
        // The buttons lie side by side, ten pixels wide each. The tests find them by id, so their
        // places do not matter.
        std::vector<Widget> buttons;
        int x = 0;
        for (const char* id : {"btn_control", "btn_walk", "btn_run", "btn_attack", "btn_stand", "btn_sit", "btn_character",
                               "btn_inventory", "btn_option", "btn_camera", "btn_invite", "btn_disband", "btn_skill",
                               "btn_exit", "btn_map"}) {
            buttons.push_back({1, id, {x, 0, x + 10, 10}});
            x += 10;
        }
        UifElement root = fixtures::UifBase("cmd", {0, 0, 200, 10});
        for (const Widget& w : buttons)
            root.children.push_back(Element(w));
        ASSERT_TRUE(widgets::LoadWidgetTree(cmd, root));
        // The exit menu starts hidden because the effect of btn_exit is read from its visibility
        // and not from a recorded call.
        host.windows.exitMenu = &exitMenu;
        exitMenu.SetVisible(false);
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
        own.m_iID = 1;
        own.m_eNation = 1;
    }
    void TearDown() override
    {
        // Both globals point at members of the fixture and must not outlive them.
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
    }
    // Tells whether the message was handled. That is true even when the command itself is held
    // back, so the tests read the effect from the host.
    bool Press(const char* id) { return cmd.ReceiveMessage(cmd.FindChildButton(id), UIMSG_PRESSED); }

    // Gives texts of the form "text 3402" for this range of ids, which covers the box texts of the
    // party test.
    NumberedTextsTable texts{3400, 3405};
    RecordingMainProcHost host;
    CUICmd cmd;
    CUIExitMenu exitMenu;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
};

TEST_F(CommandBar, EachButtonRunsItsCommandAndNothingWhileTheShopIsOpen)
{
    EXPECT_FALSE(cmd.FindChildButton("btn_stand")->IsVisible());
    // Walk and run are two buttons for one toggle. The exit, invite and disband buttons are not in
    // the table, as their effects are not one fixed call.
    const std::pair<const char*, const char*> cases[] = {
        {"btn_walk", "toggle run"},       {"btn_run", "toggle run"},        {"btn_attack", "toggle attack"},
        {"btn_stand", "stand limited"},    {"btn_sit", "sit limited"},       {"btn_character", "toggle character window"},
        {"btn_inventory", "toggle inventory"}, {"btn_option", "toggle command list"}, {"btn_camera", "camera"},
        {"btn_skill", "toggle skill tree"}, {"btn_map", "toggle minimap"}};
    for (const auto& [id, call] : cases) {
        // Cleared for each button, so that comparing the whole list also catches a second call.
        host.calls.clear();
        EXPECT_TRUE(Press(id));
        EXPECT_EQ(host.calls, std::vector<std::string>{call}) << id;
    }
    host.calls.clear();
    EXPECT_TRUE(Press("btn_control"));
    // A message other than a press is taken without running the command.
    EXPECT_TRUE(cmd.ReceiveMessage(cmd.FindChildButton("btn_walk"), UIMSG_SCROLL_MOVED));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(Press("btn_exit"));
    EXPECT_TRUE(exitMenu.IsVisible());

    host.shopOpen = true;
    // The menu was opened a few lines above. It is hidden again so that a press getting through
    // would show.
    exitMenu.SetVisible(false);
    // The presses are still reported as handled while the shop is open; the commands alone are
    // held back.
    for (const auto& [id, call] : cases)
        EXPECT_TRUE(Press(id));
    Press("btn_exit");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(exitMenu.IsVisible());
}

TEST_F(CommandBar, InvitesOnlyALivingFriendlyUser)
{
    // The manager takes ownership of the user, and the pointer it returns is used to fill in the
    // remaining fields.
    const auto add = [&](std::int32_t id, const char* name) {
        auto user = std::make_unique<CPlayerOther>();
        user->m_iID = id;
        user->m_szName = name;
        return others.AddUser(std::move(user));
    };
    CPlayerOther* friendly = add(10, "friend");
    CPlayerOther* enemy = add(11, "enemy");
    CPlayerOther* dead = add(12, "dead");
    ASSERT_TRUE(friendly && enemy && dead);
    friendly->m_eNation = 1;
    enemy->m_eNation = 2;
    dead->m_eNation = 1;
    dead->m_eState = PSA_DEAD;
    own.m_byZoneRule = 1;
    // An enemy, a dead friend, an id that nobody has and no target. The calls are not cleared in
    // between, so one check afterwards covers the four presses.
    for (int target : {11, 12, 99, -1}) {
        own.m_iIDTarget = target;
        Press("btn_invite");
    }
    EXPECT_TRUE(host.calls.empty());
    own.m_iIDTarget = 10;
    Press("btn_invite");
    EXPECT_EQ(host.calls, std::vector<std::string>{"invite friend"});
}

TEST_F(CommandBar, LeavingThePartyAsksFirstWithTheTextOfTheCase)
{
    CPlayerOther member;
    member.m_szName = "Bob";
    // The record carries the same name as the living member, so both ways of finding the name lead
    // to the same text.
    PartyMember record;
    record.name = "Bob";
    // A leader with index 1 targeted is asked about that member by name, while index 0 or -1 gives
    // text 3401. Someone who does not lead gets 3403 even with a target, and without a party no
    // box opens.
    struct Case {
        bool leader;
        std::set<std::int32_t> party;
        int index;
        bool alive; // the targeted member is among the living characters
        const char* text; // none: no box
    } cases[] = {{true, {1, 2}, 1, true, "text 3402Bob"},
                 {true, {1, 2}, 1, false, "text 3402Bob"}, // dead or gone: the name of its record
                 {true, {1, 2}, 0, true, "text 3401"},
                 {true, {1, 2}, -1, true, "text 3401"},
                 {false, {1, 2}, 1, true, "text 3403"},
                 {false, {}, -1, true, nullptr}};
    for (const Case& c : cases) {
        // Boxes pile up in the host, so they are cleared to count those of this press alone.
        host.boxes.clear();
        host.partyLeader = c.leader;
        host.party = c.party;
        host.targetMemberIndex = c.index;
        host.partyTarget = c.alive ? &member : nullptr;
        // Index 0 comes with a record too and still gives text 3401, so it is the index that
        // decides and not the presence of a record.
        host.partyMember = c.index >= 0 ? &record : nullptr;
        Press("btn_disband");
        if (!c.text) {
            EXPECT_TRUE(host.boxes.empty());
            continue;
        }
        // Stops the test if no box was opened, since boxes[0] is read next.
        ASSERT_EQ(host.boxes.size(), 1u) << c.text;
        EXPECT_EQ(host.boxes[0].text, c.text);
        EXPECT_EQ(host.boxes[0].title, "");
        EXPECT_EQ(host.boxes[0].style, 4);
        EXPECT_EQ(host.boxes[0].behaviour, 6);
    }
}

} // namespace
