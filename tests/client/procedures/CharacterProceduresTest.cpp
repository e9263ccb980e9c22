// Nation selection, character selection and character creation against the local test server.
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/procedures/CUICharacterCreate.h"
#include "client/procedures/CUICharacterSelect.h"
#include "client/procedures/CUINationSelectDlg.h"
#include "client/procedures/ReturnToCharacterSelect.h"
#include "platform/net/TcpListener.h"
#include "tests/client/procedures/ProcedureWorld.h"
#include "tests/support/ReconnectDriver.h"
#include "tools/demo/DemoData.h"
#include "tools/fixtures/CameraWriter.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TableRecords.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

// Each test gets its own world, with a test server and socket, and five real procedures. SetUp
// enters none of them: a test picks its scene with Enter and then lets Run drive frames and
// switches. The members are destroyed in reverse order, so world, declared first, outlives the
// procedures that use it.
struct CharacterFixture : ::testing::Test {
    void SetUp() override
    {
        // The client switches scenes through these globals. Pointing them at the fixture's members
        // lets a test recognise a switch by comparing ActiveProcedure with an address such as
        // &select.
        ProcLogIn = &login;
        ProcNationSelect = &nation;
        ProcCharacterSelect = &select;
        ProcCharacterCreate = &create;
        ProcMain = &play;
        // Connect returns 0 on success. A failed ASSERT here makes the test framework skip the
        // test body, so no test runs without a connection.
        ASSERT_EQ(world.socket.Connect(&world.pump, "127.0.0.1", world.server.GamePort()), 0);
        // A nation is set because most tests start past the nation choice. Entering the nation
        // scene puts it back to 0, and the creation test replaces it with 2.
        world.me.m_eNation = 1;
    }
    // Runs while the fixture's members still exist, so the procedures can be released before they
    // are destroyed.
    void TearDown() override { ProcedureWorld::ReleaseProcedures(); }
    // Makes the procedure active and initialised, as the frame loop does.
    void Enter(CGameProcedure& p)
    {
        // The scene that was running is released first. Entering the procedure that is already
        // active skips this and runs Init on it again.
        if (ActiveProcedure && ActiveProcedure != &p)
            ActiveProcedure->Release();
        // Both globals are set before Init, so code run by Init already sees p as the active
        // procedure.
        ActiveProcedure = PreviousProcedure = &p;
        p.Init();
    }
    // Runs frames, carrying out switches as the frame loop does.
    bool Run(const std::function<bool()>& condition)
    {
        // Holds the procedure that was last initialised. A switch made before Run is called goes
        // unnoticed, because this starts from the current ActiveProcedure; such a test has to call
        // Release and Init itself.
        CGameProcedure* running = ActiveProcedure;
        return world.RunUntil([&] {
            // The old scene is released before the new one is initialised, and the condition is
            // tested after both. So when a wait for ActiveProcedure == &select succeeds, select
            // has already been through Init and its window can be used.
            if (ActiveProcedure != running) {
                running->Release();
                ActiveProcedure->Init();
                running = ActiveProcedure;
            }
            return condition();
        });
    }

    ProcedureWorld world;
    CGameProcLogIn login;
    CGameProcNationSelect nation;
    CGameProcCharacterSelect select;
    CGameProcCharacterCreate create;
    CGameProcMain play;
};

// The default looks table with the row of Rodav race 2 only: its own body, face and hair files.
void PutFile(ProcedureWorld& world, const std::string& name, const fixtures::BinaryWriter& w)
{
    fixtures::SaveDataFile(world.dir.Path(), name, w);
}

// A body part file (textured, with the humanoid's upper-body skins) under a name.
void PutPart(ProcedureWorld& world, const std::string& name)
{
    // The parts written here share one skins file, so the tests tell them apart by file name and
    // not by shape.
    fixtures::PartDesc part;
    part.skins = "Chr\\ka_rogue_upper.r4cskins";
    fixtures::BinaryWriter w;
    fixtures::WritePart(w, part);
    PutFile(world, name, w);
}

// Returns true only if the table was both written and read back. Race 2 is the one row, so a
// lookup for another race finds nothing, and several tests use that to see what happens without
// looks.
bool LoadRace2Looks(ProcedureWorld& world)
{
    // The column codes come from the layout the client itself declares, so the written file has
    // the column types the loader expects. The cells of the row below must follow the same column
    // order.
    std::vector<std::int32_t> codes;
    for (const TableColumn& c : __TABLE_PLAYER_LOOKS::Layout().columns)
        codes.push_back(c.code);
    std::vector<fixtures::TableCell> row = {std::int64_t(2), std::string(), std::string("Chr\\ka_rogue.r4joint"),
                                            std::string("Chr\\ka_rogue.r4anim")};
    // Parts 2 and 5 are the face and the hair, the other four are body parts. The face and hair
    // cells hold a base name to which the client adds a two-digit choice: ka_face.r4cpart with
    // face 1 is loaded as ka_face01.r4cpart.
    for (int i = 0; i < 6; ++i)
        row.push_back(std::string(i == 2 ? "Item\\ka_face.r4cpart" : i == 5 ? "Item\\ka_hair.r4cpart"
                                                                         : "Item\\ka_body" + std::to_string(i) + ".r4cpart"));
    // The files the row names: a humanoid's skeleton, animations and parts under these names.
    fixtures::HumanoidFiles h;
    fixtures::WriteHumanoid(world.dir.Path(), "Chr", "ka_rogue", {}, &h);
    fixtures::BinaryWriter skeleton, anim;
    fixtures::WriteJoint(skeleton, fixtures::MakeHumanoidSkeleton({}));
    fixtures::WriteAnimTable(anim, fixtures::MakeHumanoidAnimations());
    PutFile(world, "Chr\\ka_rogue.r4joint", skeleton);
    PutFile(world, "Chr\\ka_rogue.r4anim", anim);
    for (int i = 0; i < 6; ++i)
        if (i != 2 && i != 5)
            PutPart(world, "Item\\ka_body" + std::to_string(i) + ".r4cpart");
    // Faces 00 to 03 and hairs 00 to 02 are written, the same ranges the creation window allows.
    // The base names without a number get no file.
    for (int i = 0; i < 4; ++i)
        PutPart(world, fmt::format("Item\\ka_face{:02}.r4cpart", i));
    for (int i = 0; i < 3; ++i)
        PutPart(world, fmt::format("Item\\ka_hair{:02}.r4cpart", i));
    // The load runs only if the save succeeded, since && stops at the first failure. The table is
    // saved below the world's own directory and loaded by its game-relative name.
    return fixtures::TableWriter(codes).Row(row).Save(world.dir / "Data/UPC_DefaultLooks.tbl") &&
           world.tables.DefaultLooks.LoadFromFile("Data\\UPC_DefaultLooks.tbl");
}

// Basic item rows with the columns the model reads: slot code, model number, maximum durability and
// whether the item covers the part next to its own.
struct ItemRow {
    std::uint32_t number;
    std::uint8_t slotCode;
    std::int32_t modelNumber;
    std::int16_t maxDurability;
    // Defaults to 0, so a row written with four values is an item that covers nothing.
    std::uint8_t covers = 0;
};

// Fills the basic item table from short rows and returns whether it loaded. A worn item is found
// by its base number, so 10001 uses the row of 10000, as the durability test shows.
bool LoadItems(ProcedureWorld& world, std::initializer_list<ItemRow> rows)
{
    std::vector<__TABLE_ITEM_BASIC> records;
    for (const ItemRow& item : rows) {
        __TABLE_ITEM_BASIC r;
        r.dwID = item.number;
        r.byExtIndex = 30; // no extension table
        r.iModelNumber = item.modelNumber;
        // These columns are reached through accessors that give back a reference into the record,
        // so the assignment writes the column itself.
        TableCol::ItemSlot(r) = item.slotCode;
        TableCol::ItemMaxDurability(r) = item.maxDurability;
        TableCol::ItemCovers(r) = item.covers;
        records.push_back(r);
    }
    return fixtures::LoadRows(world.tables.ItemBasic, records);
}

} // namespace

TEST_F(CharacterFixture, NationChoiceIsSentAndARefusalLetsThePlayerChooseAgain)
{
    // The answer is scripted before the button is pressed. With 0 the server refuses the nation,
    // with 1 it accepts.
    world.server.Edit([](testserver::Script& s) { s.nationResult = 0; });
    Enter(nation);
    ASSERT_NE(nation.Window()->BtnZeDorad(), nullptr);
    // SetUp stored nation 1, so 0 here shows that entering the scene clears an earlier choice.
    EXPECT_EQ(world.me.m_eNation, 0);
    nation.Window()->ReceiveMessage(nation.Window()->BtnZeDorad(), UIMSG_PRESSED);
    EXPECT_FALSE(world.ui.IsEnabled()) << "no mouse while the choice is on its way";
    // The interface is enabled again when the answer arrives, so by then the request has reached
    // the server and its packets can be inspected.
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    // The packet is the opcode 0x05 and the nation, 2 for this button. The player's nation stays 0
    // because it is stored on acceptance, not on the press.
    EXPECT_EQ(world.PacketsOf(0x05).back(), (testserver::Bytes{0x05, 0x02}));
    EXPECT_EQ(world.me.m_eNation, 0);
    EXPECT_EQ(ActiveProcedure, &nation);

    world.server.Edit([](testserver::Script& s) { s.nationResult = 1; });
    // The same window is used for the second try, which shows that a refusal leaves the scene
    // usable.
    nation.Window()->ReceiveMessage(nation.Window()->BtnRodav(), UIMSG_PRESSED);
    ASSERT_TRUE(Run([&] { return ActiveProcedure == &select; }));
    EXPECT_EQ(world.me.m_eNation, 1);
}

TEST_F(CharacterFixture, NationAnswersOfOddShapesAreHandled)
{
    Enter(nation);
    // The packets are an answer without a nation, one with nation 7 and a valid one. They run in
    // this order on one scene: the first two expect 0, which holds only while no nation has been
    // accepted. ProcessPacket returns true for the malformed ones as well.
    struct Case {
        testserver::Bytes bytes;
        int nation;
    } cases[] = {{{0x05}, 0}, {{0x05, 7}, 0}, {{0x05, 2}, 2}};
    for (const Case& c : cases) {
        Packet p(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(nation.ProcessPacket(p));
        EXPECT_EQ(world.me.m_eNation, c.nation);
    }
    // No frames have run since the packets, so the nation scene has not been released and its
    // window still takes the press.
    nation.Window()->ReceiveMessage(nation.Window()->BtnBack(), UIMSG_PRESSED);
    EXPECT_EQ(ActiveProcedure, &login);
}

TEST_F(CharacterFixture, ModelsWearTheirRaceLooksFaceAndHair)
{
    ASSERT_TRUE(LoadRace2Looks(world));
    world.server.Edit([](testserver::Script& s) {
        s.characters[0] = {"Alpha", 1, 101};           // a race without looks: no parts
        // The values are name, race, class, level, face, hair and zone. Gamma is therefore race 2,
        // class 104, level 33, with face 1, hair 2 and zone 11.
        s.characters[2] = {"Gamma", 2, 104, 33, 1, 2, 11};
        s.characters[2].items[1] = 5000123;            // the body armour: an item no table knows
    });
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    ASSERT_NE(select.Model(2), nullptr);
    const CR4Chr& gamma = *select.Model(2);
    // The part stays empty instead of falling back to ka_body0. The default body file is used for
    // item number 0, while 5000123 is a number without a table row.
    EXPECT_EQ(gamma.PartFile(0), ""); // an unknown item changes nothing
    // File names come back in lower case, so Item\ka_body1 from the table is expected as
    // item\ka_body1.
    EXPECT_EQ(gamma.PartFile(1), "item\\ka_body1.r4cpart");
    EXPECT_EQ(gamma.PartFile(3), "item\\ka_body3.r4cpart");
    EXPECT_EQ(gamma.PartFile(4), "item\\ka_body4.r4cpart");
    EXPECT_EQ(gamma.PartFile(2), "item\\ka_face01.r4cpart");
    EXPECT_EQ(gamma.PartFile(5), "item\\ka_hair02.r4cpart");
    ASSERT_NE(select.Model(0), nullptr);
    // Race 1 has no looks row, yet the model itself exists: the place is filled, with nothing to
    // wear.
    for (int part = 0; part < 6; ++part)
        EXPECT_EQ(select.Model(0)->PartFile(part), "") << part;
}

TEST_F(CharacterFixture, ItemsLandOnThePartTheyNameAndWearFollowsTheirDurability)
{
    ASSERT_TRUE(LoadRace2Looks(world));
    // The slot code decides where an item goes: 5 is part 0, 8 is part 3, 9 is part 4 and 0 is a
    // plug in the hand.
    ASSERT_TRUE(LoadItems(world, {{10000, 5, 100000, 100},   // upper body (part 0)
                                  {20000, 9, 200000, 200},   // worn on part 4
                                  {30000, 0, 300000, 100},   // a right-hand plug
                                  {40000, 8, 400000, 0}}));  // no maximum: never worn out
    // The names fit the model number plus 1000 times the race. For item 10000 that is 100000 + 2 ×
    // 1000 = 102000, written with eight digits as 00102000 and split into 0_0102_00_0. The plug
    // item needs no part file.
    for (const char* part : {"Item\\0_0102_00_0.r4cpart", "Item\\0_0202_00_0.r4cpart", "Item\\0_0402_00_0.r4cpart"})
        PutPart(world, part);
    for (const char* dust : {"Misc/Dust_Hard.dxt", "Misc/Dust_Soft.dxt"})
        ASSERT_TRUE(fixtures::SaveTexture(fixtures::MakeTexture(4, 4, 21, false), world.dir.Path() / dust));
    world.server.Edit([](testserver::Script& s) { s.characters[0] = {"Alpha", 2, 104}; });
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    ASSERT_NE(select.Model(0), nullptr);
    const CR4Chr& model = *select.Model(0);
    const __TABLE_PLAYER_LOOKS* looks = world.tables.DefaultLooks.Find(2);
    // Reads the wear of a part from its second texture. A part without one counts as not worn and
    // is reported as "none".
    auto wear = [&](int part) {
        const CR4Texture* t = model.Part(part)->Texture2();
        return t ? t->FileName() : std::string("none");
    };

    // One model goes through the cases in order. The part passed in is a request, wornOn is where
    // the item's slot code puts it: item 20000 is asked for on part 3 and lands on part 4. Wear is
    // durability divided by the maximum: 30 of 100 still gives the hard dust, 31 gives the soft
    // one, 140 of 200 is exactly 70 % and still soft, and 71 of 100 gives none. That last case
    // also shows that dust left by an earlier case is taken off.
    struct Case {
        int part;
        std::int32_t item, durability;
        int wornOn;
        std::string file, wear;
    } cases[] = {
        {0, 10000, 30, 0, "item\\0_0102_00_0.r4cpart", "misc\\dust_hard.dxt"}, // race 2 added for body parts
        {0, 10001, 31, 0, "item\\0_0102_00_0.r4cpart", "misc\\dust_soft.dxt"},
        {3, 20000, 140, 4, "item\\0_0202_00_0.r4cpart", "misc\\dust_soft.dxt"}, // 70 %
        {3, 40000, 1, 3, "item\\0_0402_00_0.r4cpart", "none"},
        {0, 10000, 71, 0, "item\\0_0102_00_0.r4cpart", "none"},
        {1, 0, 0, 1, "item\\ka_body1.r4cpart", "none"},
    };
    for (const Case& c : cases) {
        select.SetCharacterPart(0, looks, c.part, c.item, c.durability);
        EXPECT_EQ(model.PartFile(c.wornOn), c.file) << c.item;
        EXPECT_EQ(wear(c.wornOn), c.wear) << c.item << " at " << c.durability;
    }

    // A plug item changes no body part; the same wear keeps the texture it holds.
    select.SetCharacterPart(0, looks, 2, 20000, 10);
    const CR4Texture* hard = model.Part(4)->Texture2();
    ASSERT_NE(hard, nullptr);
    std::string before[6];
    for (int part = 0; part < 6; ++part)
        before[part] = model.PartFile(part);
    select.SetCharacterPart(0, looks, 1, 30000, 5);
    // 20 of 200 is 10 %, still in the hard range, so the part must keep the very texture it has.
    select.SetCharacterPart(0, looks, 4, 20000, 20);
    for (int part = 0; part < 6; ++part)
        EXPECT_EQ(model.PartFile(part), before[part]) << part;
    EXPECT_EQ(model.Part(4)->Texture2(), hard);
    // Part 4 is the one holder left, since part 0 gave its dust up in the cases above. A count of
    // 2 would mean that setting the same wear again took a second reference.
    EXPECT_EQ(CR4Mng<CR4Texture>::Instance().RefCount(hard), 1);

    // Leaving the scene gives the wear textures back.
    select.Release();
    // The scene was released by hand, so it must no longer count as the active procedure.
    ActiveProcedure = nullptr;
    EXPECT_EQ(CR4Mng<CR4Texture>::Instance().Find("misc\\dust_hard.dxt"), nullptr);
}

// Two characters of the same race and class wear the same trousers. They differ in upper body and
// head items, one pair with the covering mark and one without, so a difference in parts 1 and 5
// comes from that mark.
TEST_F(CharacterFixture, CoveringItemsHideTheLowerBodyAndTakeTheHairsPlace)
{
    ASSERT_TRUE(LoadRace2Looks(world));
    ASSERT_TRUE(LoadItems(world, {{10000, 5, 100000, 100, 1},   // a robe: upper body, covers the legs
                                  {11000, 5, 110000, 100},      // a shirt
                                  {20000, 6, 200000, 100},      // trousers
                                  {30000, 7, 300000, 100, 1},   // a hood: takes the hair's place
                                  {31000, 7, 310000, 100}}));   // a circlet: the hair stays
    for (const char* part : {"Item\\0_0102_00_0.r4cpart", "Item\\0_0112_00_0.r4cpart", "Item\\0_0202_00_0.r4cpart",
                             "Item\\0_0302_00_0.r4cpart", "Item\\0_0312_00_0.r4cpart"})
        PutPart(world, part);
    world.server.Edit([](testserver::Script& s) {
        s.characters[0] = {"Alpha", 2, 104, 10, 0, 1};
        s.characters[0].items[1] = 10000; // P0, the upper body
        s.characters[0].items[5] = 20000; // P1, the lower body
        s.characters[0].items[0] = 30000; // P2, the head
        s.characters[2] = {"Gamma", 2, 104, 10, 0, 1};
        s.characters[2].items[1] = 11000;
        s.characters[2].items[5] = 20000;
        s.characters[2].items[0] = 31000;
    });
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    ASSERT_NE(select.Model(0), nullptr);
    ASSERT_NE(select.Model(2), nullptr);
    const CR4Chr& robed = *select.Model(0);
    EXPECT_EQ(robed.PartFile(0), "item\\0_0102_00_0.r4cpart");
    // The trousers are worn and their file exists, but the robe leaves the lower body without a
    // part, not even the default one.
    EXPECT_EQ(robed.PartFile(1), "");
    EXPECT_EQ(robed.PartFile(5), "item\\0_0302_00_0.r4cpart");
    const CR4Chr& plain = *select.Model(2);
    EXPECT_EQ(plain.PartFile(0), "item\\0_0112_00_0.r4cpart");
    EXPECT_EQ(plain.PartFile(1), "item\\0_0202_00_0.r4cpart");
    // Hood and circlet share slot code 7. Without the covering mark the item leaves part 5 alone,
    // so hair 1 is still there and the circlet's own file is not loaded in its place.
    EXPECT_EQ(plain.PartFile(5), "item\\ka_hair01.r4cpart");
}

TEST_F(CharacterFixture, CharacterListBuildsModelsForNamedPlaces)
{
    world.server.Edit([](testserver::Script& s) {
        s.characters[0] = {"Alpha", 2, 101}; // a race-2 class outside both groups: an emptied model
        s.characters[1] = {};
        s.characters[2] = {"Gamma", 2, 104, 33, 1, 2, 11};
    });
    Enter(select);
    // The interface stays off until the character list has come, so its return is the sign that
    // the models can be checked.
    EXPECT_FALSE(world.ui.IsEnabled());
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    EXPECT_EQ(select.Place(2).name, "Gamma");
    EXPECT_EQ(select.Place(2).level, 33);
    EXPECT_EQ(select.Place(2).zone, 11);
    ASSERT_NE(select.Model(0), nullptr);
    EXPECT_TRUE(select.Model(0)->JointFile().empty());
    // A place with an empty name gets no model at all, unlike place 0, whose model exists but has
    // no skeleton. Callers must tell a null model from an emptied one.
    EXPECT_EQ(select.Model(1), nullptr);
    ASSERT_NE(select.Model(2), nullptr);
    // No looks table is loaded in this test: the skeleton and the mace follow from race 2 and
    // class 104, the priest.
    EXPECT_EQ(select.Model(2)->JointFile(), "chrselect\\upc_ka_tu_pri.r4joint");
    EXPECT_EQ(select.Model(2)->PlugFile(0), "chrselect\\wea_ka_mace.r4cplug");
}

TEST_F(CharacterFixture, TheSceneIsPreparedWhenItLoads)
{
    // Counted before Enter and compared directly after it without running frames, so the preparing
    // must happen inside Init.
    const std::uint32_t before = world.device.PreparedFrameCount();
    Enter(select);
    EXPECT_GT(world.device.PreparedFrameCount(), before);
    EXPECT_FALSE(world.device.Preparing());
    EXPECT_FALSE(world.device.GetLightEnable(4)); // the spot lit for preparing is off again
    EXPECT_EQ(world.device.PresentCount(), 0u);   // prepared frames are never presented
}

TEST_F(CharacterFixture, TurningSelectsTheSideAndIgnoresPressesWhileTurning)
{
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    CUICharacterSelect* w = select.Window();
    // Places and character slots are numbered differently. The view starts at place 1, the centre,
    // which is slot 0; place 2 is slot 1.
    w->HandleKeyDown(0xCB); // left: turn to place 2
    EXPECT_EQ(select.TurnStateValue(), CGameProcCharacterSelect::TURNING);
    EXPECT_EQ(select.TargetPlace(), 2);
    EXPECT_EQ(CharacterSlotIndex, 1);
    w->HandleKeyDown(0xCD); // right while turning: nothing
    EXPECT_EQ(select.TargetPlace(), 2);
    // The turn advances by frame time, so it needs a value above zero to end.
    FrameTime = 0.05f;
    ASSERT_TRUE(Run([&] { return select.TurnStateValue() == CGameProcCharacterSelect::STILL; }));
    EXPECT_EQ(select.CurrentPlace(), 2);
    w->HandleKeyDown(0xCB); // left on place 2: nothing
    EXPECT_EQ(select.TurnStateValue(), CGameProcCharacterSelect::STILL);
    w->HandleKeyDown(0xCD); // right on place 2: back to the centre
    EXPECT_EQ(select.TargetPlace(), 1);
    EXPECT_EQ(CharacterSlotIndex, 0);
    ASSERT_TRUE(Run([&] { return select.TurnStateValue() == CGameProcCharacterSelect::STILL; }));
    // The comparison is exact: after a turn to place 2 and back, the eye must sit on the centre
    // position and not merely near it.
    EXPECT_EQ(select.Eye(), (__Vector3{0, -0.2f, 7.4f}));
    // FrameTime is a global that outlives the test, so it is put back for the tests that follow.
    FrameTime = 0.0f;
}

TEST_F(CharacterFixture, SelectionGoesToPlayOrEndsOnARefusal)
{
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    select.CharacterSelectOrCreate();
    EXPECT_FALSE(world.ui.IsEnabled());
    // Play begins once the chosen model has played its selection animation: frames that take time and a
    // camera that sees the model.
    select.Render();
    FrameTime = 0.1f;
    ASSERT_TRUE(Run([&] { return ActiveProcedure == &play; }));
    FrameTime = 0.0f;
    // The camera is global as well and was moved by drawing the scene, so the default is restored.
    CurrentCameraData = __CameraData::Default();
    const auto sent = world.PacketsOf(0x04);
    // Many frames pass while the animation plays, yet the selection may be sent just once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(world.me.m_szName, "Alpha");
    // The zone is stored as ten times the number in the list, so 21 becomes 210. The log line
    // still shows the 21.
    EXPECT_EQ(world.me.m_iZone, 210);
    EXPECT_TRUE(world.log.Has("MsgSend_CharacterSelect - name(Alpha) zone(21)"));

    play.Release();
    // The second half repeats the selection with a refusing server. The scene stays active and the
    // interface comes back on, so the player can answer the box, whose button ends the game.
    world.server.Edit([](testserver::Script& s) { s.selectResult = 0; });
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    select.CharacterSelectOrCreate();
    ASSERT_TRUE(Run([&] { return !world.BoxText().empty(); }));
    EXPECT_EQ(world.BoxText(), demo::DemoText(6066));
    EXPECT_EQ(world.boxes.FocusedBox()->Behavior(), CUIMessageBox::BEHAVIOR_EXIT);
    EXPECT_TRUE(world.ui.IsEnabled());
    EXPECT_EQ(ActiveProcedure, &select);
}

TEST_F(CharacterFixture, SceneLightsAndTheSpotFollowTheSelectionAndTheFadeCoversTheScreen)
{
    // Engine light 0 is on at device index 0, light 1 is off; both come from the nation's light files.
    auto writeLight = [&](const char* name, std::int32_t on, std::int32_t number) {
        __LightRecord rec{};
        rec.Light.type = wf::gfx::LightType::Directional;
        rec.Light.range = 50;
        rec.bOn = on;
        rec.nNumber = number;
        fixtures::BinaryWriter w;
        fixtures::TransformDesc t;
        t.name = name;
        fixtures::WriteLight(w, t, rec);
        world.dir.WriteFile(std::string("ChrSelect/") + name, w.Data());
    };
    // The ka files belong to nation 1, which SetUp chose. The last two arguments are the on flag
    // and the device index, so light 0 is lit and light 1 is loaded but dark.
    writeLight("ka_light_0.r4light", 1, 0);
    writeLight("ka_light_1.r4light", 0, 1);
    wf::gfx::RenderDevice& d = world.device;
    d.LightEnable(7, true); // left over by whatever drew before: the scene starts from dark lights

    Enter(select);
    // Light 7 has no file in this test and still has an object, so a missing light file does not
    // leave a null entry.
    ASSERT_NE(select.EngineLight(7), nullptr);
    EXPECT_EQ(select.Spot(1).type, wf::gfx::LightType::Spot);
    EXPECT_FLOAT_EQ(select.Spot(2).position.x, 5.87f);
    EXPECT_FLOAT_EQ(select.Spot(3).phi, 0.6f);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    EXPECT_TRUE(d.GetLightEnable(0));
    EXPECT_FLOAT_EQ(d.GetLight(0).range, 50.0f);
    EXPECT_FALSE(d.GetLightEnable(1));
    EXPECT_FALSE(d.GetLightEnable(7));
    EXPECT_FALSE(d.GetLightEnable(4)); // no cursor over the place: no spot

    // The server's acceptance lights the spot over the chosen place at the nation's full cone.
    const std::uint8_t accepted[] = {0x04, 1, 21, 0x10, 0, 0x20, 0, 0x05, 0, 0};
    Packet answer(accepted, sizeof accepted);
    ASSERT_TRUE(select.ProcessPacket(answer));
    ASSERT_TRUE(select.Accepted());
    EXPECT_TRUE(d.GetLightEnable(4));
    EXPECT_FLOAT_EQ(d.GetLight(4).theta, 0.5f);
    EXPECT_FLOAT_EQ(d.GetLight(4).position.z, 7.4f);
    // Index 5 is the neighbouring spot, which must stay dark when place 1 is chosen.
    EXPECT_FALSE(d.GetLightEnable(5));
}

TEST_F(CharacterFixture, DeletingTheLastCharacterGoesToNationSelection)
{
    Enter(select);
    ASSERT_TRUE(Run([&] { return world.ui.IsEnabled(); }));
    // The arguments are the result and the number of characters left. A deletion with 7 left and a
    // refusal that reports 0 both keep the model, so a zero count means something only together
    // with success.
    for (auto bytes : {testserver::TestServer::CharacterDeleted(1, 7), testserver::TestServer::CharacterDeleted(0, 0)}) {
        Packet p(bytes.data(), bytes.size());
        EXPECT_TRUE(select.ProcessPacket(p));
        EXPECT_NE(select.Model(0), nullptr);
    }
    auto last = testserver::TestServer::CharacterDeleted(1, 0);
    Packet p(last.data(), last.size());
    select.ProcessPacket(p);
    EXPECT_EQ(select.Model(0), nullptr);
    // Only the active procedure has changed here. No frames run, so the nation scene is not
    // initialised.
    EXPECT_EQ(ActiveProcedure, &nation);
}

TEST_F(CharacterFixture, CreationChecksTheChoiceAndSendsOnePacket)
{
    world.me.m_eNation = 2;
    Enter(create);
    CUICharacterCreate* w = create.Window();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->NameEdit(), nullptr);
    // Presses a child of the window by its identifier and returns what the window answers: for
    // btn_create, true once the request is sent and false when a check stops it. An unknown
    // identifier records a failure, so a false result cannot pass for a refused check.
    auto press = [&](const std::string& id) {
        for (CR4UIBase* c : w->Children())
            if (c->ID() == id)
                return w->ReceiveMessage(c, UIMSG_PRESSED);
        ADD_FAILURE() << id;
        return false;
    };
    auto errorFor = [&](int code) { return demo::DemoText(code); };

    // The window's own checks, in their order.
    w->NameEdit()->SetString("");
    EXPECT_FALSE(press("btn_create"));
    EXPECT_EQ(world.BoxText(), errorFor(1905));
    w->NameEdit()->SetString("Hero_1");
    EXPECT_FALSE(press("btn_create"));
    EXPECT_EQ(world.BoxText(), errorFor(1908));
    press("btn_race_el_rm");
    EXPECT_EQ(world.me.m_eRace, 12);
    EXPECT_FALSE(press("btn_create"));
    EXPECT_EQ(world.BoxText(), errorFor(1904));
    press("btn_class_priest");
    EXPECT_EQ(world.me.m_eClass, 204);
    EXPECT_EQ(w->BonusPoints(), 10);
    EXPECT_FALSE(press("btn_create"));
    EXPECT_EQ(world.BoxText(), errorFor(1913));

    // Points: minus at the base value does nothing; plus spends; choosing again resets.
    const int baseInt = world.me.m_iIntelligence;
    press("btn_int_left");
    EXPECT_EQ(world.me.m_iIntelligence, baseInt);
    // Twelve presses meet ten points, so the last two must change nothing: intelligence ends at
    // base + 10 with no points left.
    for (int i = 0; i < 12; ++i)
        press("btn_int_right");
    EXPECT_EQ(world.me.m_iIntelligence, baseInt + 10);
    EXPECT_EQ(w->BonusPoints(), 0);
    press("btn_int_left");
    EXPECT_EQ(w->BonusPoints(), 1);
    // Changing the class discards the spent points and gives back the full ten. They are then
    // spent on strength, because creation is refused while points remain.
    press("btn_class_mage");
    EXPECT_EQ(w->BonusPoints(), 10);
    press("btn_class_priest");
    for (int i = 0; i < 10; ++i)
        press("btn_str_right");

    // Six presses are more than the range, so the choice must stop at the end and not wrap. With
    // four faces, wrapping would give 6 mod 4 = 2 instead of 3; with three hairs it would give 0
    // instead of 2.
    for (int i = 0; i < 6; ++i)
        press("btn_face_right");
    EXPECT_EQ(world.me.m_iFace, 3);
    for (int i = 0; i < 6; ++i)
        press("btn_hair_right");
    EXPECT_EQ(world.me.m_iHair, 2);

    // Race, class and points are in order by now, so the space in the name is the one thing left
    // to refuse. The underscore in Hero_1 is accepted.
    w->NameEdit()->SetString("Bad name");
    EXPECT_FALSE(press("btn_create"));
    EXPECT_EQ(world.BoxText(), errorFor(1906));

    // The slot that the selection scene would have chosen. It travels as the second byte of the
    // packet.
    CharacterSlotIndex = 2;
    w->NameEdit()->SetString("Hero_1");
    EXPECT_TRUE(press("btn_create"));
    ASSERT_TRUE(world.server.WaitForPackets(1));
    ASSERT_TRUE(Run([&] { return !world.PacketsOf(0x02).empty(); }));
    const auto sent = world.PacketsOf(0x02).front();
    // The name takes 6 bytes and the other fields 14. Name and leading fields fill indices 0 to 9,
    // the race is at 10, and the class follows as two bytes, low byte first: 0xCC 0x00 is 204.
    // Face and hair are at 13 and 14.
    ASSERT_EQ(sent.size(), 6u + 14u);
    EXPECT_EQ(sent[1], 2);
    EXPECT_EQ(sent[10], 12);
    EXPECT_EQ(sent[11], 0xCC);
    EXPECT_EQ(sent[12], 0x00);
    EXPECT_EQ(sent[13], 3);
    EXPECT_EQ(sent[14], 2);
    ASSERT_TRUE(Run([&] { return ActiveProcedure == &select; }));
}

// The answers are handed over one after the other without closing the box between them, so the
// second text must replace the first as the one shown. An error keeps the player in creation.
TEST_F(CharacterFixture, ServerCreationErrorsShowTheirText)
{
    struct Case {
        std::uint8_t code;
        int text;
    } cases[] = {{3, 1912}, {11, 1915}};
    Enter(create);
    for (const Case& c : cases) {
        testserver::Bytes answer{0x02, c.code};
        Packet p(answer.data(), answer.size());
        EXPECT_TRUE(create.ProcessPacket(p));
        EXPECT_EQ(world.BoxText(), demo::DemoText(c.text));
        EXPECT_EQ(ActiveProcedure, &create);
    }
}

TEST_F(CharacterFixture, RaceButtonsOfferOnlyTheirClasses)
{
    Enter(create);
    CUICharacterCreate* w = create.Window();
    w->ReceiveMessage(w->RaceButton(1), UIMSG_PRESSED); // Rodav race 2: rogue and priest
    // In the order of the class buttons. Where a class is not offered its button is hidden and an
    // image stands in its place, so button and image are never visible together.
    const bool visible[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->ClassButton(i)->IsVisible(), visible[i]) << i;
        EXPECT_EQ(w->ClassImage(i)->IsVisible(), !visible[i]) << i;
    }
}

TEST_F(CharacterFixture, ChoosingARaceDressesThePreviewInItsLooksAndFaceButtonsChangeTheFace)
{
    ASSERT_TRUE(LoadRace2Looks(world));
    Enter(create);
    CUICharacterCreate* w = create.Window();
    // Set after Enter, because opening the scene resets face and hair to 0. Face 1 and hair 0
    // differ, so a mix-up of the two would show in the file names.
    world.me.m_iFace = 1;
    world.me.m_iHair = 0;
    w->ReceiveMessage(w->RaceButton(1), UIMSG_PRESSED);
    const CR4Chr& preview = world.me.PreviewModel();
    // The player keeps a pointer to the table's own row, so the looks table has to stay loaded
    // while it is in use.
    EXPECT_EQ(world.me.Looks(), world.tables.DefaultLooks.Find(2));
    EXPECT_EQ(preview.JointFile(), "chr\\ka_rogue.r4joint");
    EXPECT_EQ(preview.PartFile(0), "item\\ka_body0.r4cpart");
    EXPECT_EQ(preview.PartFile(4), "item\\ka_body4.r4cpart");
    EXPECT_EQ(preview.PartFile(2), "item\\ka_face01.r4cpart");
    EXPECT_EQ(preview.PartFile(5), "item\\ka_hair00.r4cpart");
    EXPECT_EQ(preview.Animation(), 0);

    // Button 1 is the step to the right: face 1 becomes 2, and the preview loads the new part at
    // once.
    w->ReceiveMessage(w->FaceButton(1), UIMSG_PRESSED);
    EXPECT_EQ(preview.PartFile(2), "item\\ka_face02.r4cpart");
    w->ReceiveMessage(w->HairButton(1), UIMSG_PRESSED);
    EXPECT_EQ(preview.PartFile(5), "item\\ka_hair01.r4cpart");

    // A race without a looks row leaves the preview as it was.
    w->ReceiveMessage(w->RaceButton(0), UIMSG_PRESSED);
    EXPECT_EQ(world.me.Looks(), world.tables.DefaultLooks.Find(2));
    EXPECT_EQ(preview.PartFile(2), "item\\ka_face02.r4cpart");
}

TEST_F(CharacterFixture, ThePreviewFollowsTheOwnPlayerAndReopeningCreationStartsAfresh)
{
    ASSERT_TRUE(LoadRace2Looks(world));
    Enter(create);
    CUICharacterCreate* w = create.Window();
    // The model belongs to the player and not to the scene, so this reference stays good across
    // the release and the second Init below.
    const CR4Chr& preview = world.me.PreviewModel();
    w->ReceiveMessage(w->RaceButton(1), UIMSG_PRESSED);
    w->ReceiveMessage(w->ClassButton(3), UIMSG_PRESSED);
    w->ReceiveMessage(w->FaceButton(1), UIMSG_PRESSED);
    ASSERT_EQ(world.me.m_eClass, 104);
    ASSERT_GT(world.me.m_iStrength, 0);
    // The animation has not yet run through once, so the frame comparison below is not disturbed
    // by a jump back to the start.
    ASSERT_EQ(preview.PlayCount(), 0);

    // Drawing shows the model; the procedure's frame places it at the own player and advances it.
    const auto frame = [&] { return preview.AnimLayer(CR4Chr::LAYER_MAIN).fFrmCur; };
    const float start = frame();
    create.Render();
    EXPECT_EQ(frame(), start);
    world.me.SetPosition({3, 4, 5});
    CurrentCameraData.fFP = 100; // a camera that sees the preview
    // A tenth of a second moves the animation by 3 frames, which is 30 frames a second. Render,
    // called before, leaves the frame where it was.
    FrameTime = 0.1f;
    create.Tick();
    FrameTime = 0.0f;
    CurrentCameraData = __CameraData::Default();
    EXPECT_EQ(preview.Position(), (__Vector3{3, 4, 5}));
    EXPECT_NEAR(frame(), start + 3.0f, 1e-4f);

    // Cancel and come back: nothing of the last choice shows.
    w->ReceiveMessage(w->FaceButton(1), UIMSG_PRESSED);
    create.Release();
    EXPECT_TRUE(preview.JointFile().empty());
    // Releasing empties the model but keeps its six part and four plug places, so the next race
    // chosen has places to fill.
    EXPECT_EQ(preview.PartCount(), 6);
    EXPECT_EQ(preview.PlugCount(), 4);
    create.Init();
    // The window is fetched again, because the old pointer belongs to the scene before its
    // release.
    w = create.Window();
    // 255 stands for nothing chosen, for race and class alike.
    EXPECT_EQ(world.me.m_eRace, 255);
    EXPECT_EQ(world.me.m_eClass, 255);
    EXPECT_EQ(world.me.m_iFace, 0);
    EXPECT_EQ(world.me.m_iStrength, 0);
    EXPECT_EQ(preview.PartCount(), 6);
    for (int part = 0; part < 6; ++part)
        EXPECT_EQ(preview.PartFile(part), "") << part;
    EXPECT_EQ(w->StatText(0)->GetString(), "0");
}

TEST_F(CharacterFixture, ABoxPostedAfterTheReturnBeganOutlivesTheSwitch)
{
    Enter(play);
    // Drives the wait and the reconnection that follow a return from play, which the tests then
    // end with Finish.
    ReconnectDriver reconnect;
    // The two boxes differ in when they are posted. The one from before the return is closed by
    // the switch, the one from after it has to survive and take the focus.
    CGameProcedure::MessageBoxPost("leaving play", "", 0, 0);
    ReturnToCharacterSelect();
    CGameProcedure::MessageBoxPost("the reason", "", 0, 0);
    EXPECT_FALSE(CanReturnToCharacterSelect()) << "so the exit menu promises no second return";
    ReturnToCharacterSelect(); // a second return while the first runs changes nothing
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_TRUE(CanReturnToCharacterSelect());
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_FALSE(world.boxes.Find("leaving play")->IsVisible()) << "the switch closes what was open before";
    EXPECT_TRUE(world.boxes.Find("the reason")->IsVisible());
    EXPECT_EQ(world.boxes.FocusedBox(), world.boxes.Find("the reason"));
    // The selection scene clears this flag when it logs in, but here it is never initialised. The
    // flag is global and would otherwise reach the next test.
    ReLogInPending = false;
}

TEST_F(CharacterFixture, AFailedReconnectionShowsTheNoticeAndGoesToTheLogIn)
{
    // A second listener takes the place of the test server. Port 0 lets the system pick a free
    // port, and the client, now connected there, will try that same port again.
    platform::TcpListener gone;
    ASSERT_EQ(gone.Listen(0), 0);
    ASSERT_EQ(world.socket.Connect(&world.pump, "127.0.0.1", gone.Port()), 0);
    Enter(play);
    ReconnectDriver reconnect;
    ReturnToCharacterSelect();
    // Closed after the return has begun and before the wait is over, so the first connection
    // exists but the new attempt finds nobody listening.
    gone.Close();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &login);
    // With no connection there is nothing to log in to again, so the pending mark is dropped and
    // the log-in scene starts normally.
    EXPECT_FALSE(ReLogInPending);
    EXPECT_TRUE(DisconnectNoticeEnabled);
    EXPECT_FALSE(world.socket.IsConnected());
    EXPECT_EQ(world.BoxText(), GetText(1601));
    // Guards the comparison above: if the text were missing, an empty box text would equal it and
    // the check would prove nothing.
    EXPECT_NE(GetText(1601), "");
}

TEST_F(CharacterFixture, ReturningFromPlayReconnectsAndLogsInAgain)
{
    // The second log-in happens without the player typing, so it takes the account and password
    // from these globals.
    AccountID = "tester";
    AccountPassword = "pw";
    Enter(play);
    ReconnectDriver reconnect;
    ReturnToCharacterSelect();
    // The client closes this connection itself, so the notice is switched off during the return.
    // It must be on again afterwards, or a real loss of connection would go unreported.
    EXPECT_FALSE(DisconnectNoticeEnabled) << "closing the connection shows no notice";
    EXPECT_FALSE(world.socket.IsConnected());
    reconnect.Advance(3.9);
    EXPECT_EQ(ActiveProcedure, &play) << "play goes on for the 4 s of the wait";
    ASSERT_TRUE(reconnect.Finish());
    // Tells the selection scene to log in before it asks for the character list.
    EXPECT_TRUE(ReLogInPending);
    EXPECT_TRUE(DisconnectNoticeEnabled);
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_TRUE(world.socket.IsConnected());
    play.Release(); // what the next frame does
    // Finish has already switched the active procedure, so Run would not see a change and would
    // not initialise the scene.
    select.Init();
    // The list request is the last of the three packets, so waiting for it makes sure that the
    // others have arrived.
    ASSERT_TRUE(Run([&] { return world.PacketsOf(0x0C).size() == 1; }));
    // The character select asked for the version first, then logged in, then asked for the list.
    std::vector<std::uint8_t> order;
    for (const auto& r : world.server.ReceivedPackets())
        order.push_back(r.payload.at(0));
    // The whole record is compared, so an extra packet or a repeated log-in fails the test too.
    // The first byte of each payload is its opcode: 0x2B for the version, 0x01 for the log-in,
    // 0x0C for the list.
    EXPECT_EQ(order, (std::vector<std::uint8_t>{0x2B, 0x01, 0x0C}));
    EXPECT_FALSE(ReLogInPending);
}
