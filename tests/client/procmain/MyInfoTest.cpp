// The own character's record and the changes of its values: what the record rebuilds and dresses, the
// state page it fills, the item names that carry the own name, the run and camera modes kept per
// character, and the ability, weight, level, stat point and gold packets.
#include "R4Base/eng/CGameEng.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIStateBar.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/UIChildById.h"
#include "platform/store/RegistryStore.h"
#include "tests/client/procmain/WorldKit.h"
#include "tests/support/WidgetTree.h"

#include <utility>

namespace world = testserver::world;
using namespace worldkit;

namespace {

// The base record that the tests alter. HP 250 of 300 and MP 80 of 100 lie below their maxima on
// purpose of the checks: a value that is raised, lowered to a new maximum or left alone can be
// told apart.
world::MyInfoDesc Me()
{
    world::MyInfoDesc m;
    m.id = 7;
    m.name = "Wren";
    m.race = PlayerKit::kRace;
    m.x10 = 100;
    m.z10 = 200;
    m.y10 = 5;
    m.level = 12;
    m.hpMax = 300;
    m.hp = 250;
    m.mpMax = 100;
    m.mp = 80;
    return m;
}

// The procedure with a character window whose state page has its texts and stat images, and a state bar.
class OwnKit : public WorldKit {
public:
    OwnKit()
    {
        using widgets::Widget;
        // The second number is how many arguments the text takes: 3101 shows as "t3101", while
        // 6088 with an amount of 50 shows as "t6088 50".
        PutTexts({{3101, 0}, {3102, 0}, {3103, 0}, {6088, 1}, {6089, 1}, {6099, 1}});
        EXPECT_TRUE(widgets::LoadWidgetTree(
            *proc.m_pUIVar->StatePage(), widgets::WidgetTree("state", {0, 0, 300, 400},
                                                      {Widget{6, "Text_ID"}, Widget{6, "Text_Level"},
                                                       Widget{6, "Text_Class"}, Widget{6, "Text_Race"},
                                                       Widget{6, "Text_Nation"}, Widget{4, "img_str"},
                                                       Widget{4, "img_sta"}, Widget{4, "img_dex"},
                                                       Widget{4, "img_int"}, Widget{4, "img_map"}})));
        GameEngine = &engine;
        // A known starting mode, since the record can derive the new camera mode from the current
        // one.
        engine.SetViewMode(1);
        const platform::RegistryStore store = platform::RegistryStore::CurrentUser();
        // These settings are kept outside the process. A value left by an earlier test or run
        // would decide the modes, so both are removed before a test writes its own.
        if (auto key = store.OpenKey(CGameProcedure::GetRegistryKeyPath())) {
            key->DeleteValue("UserRun");
            key->DeleteValue("CameraMode");
        }
    }
    // The engine is a member and dies with the kit, so the global pointer must not be left on it.
    ~OwnKit() { GameEngine = nullptr; }
    CUIState& Page() const { return *proc.m_pUIVar->StatePage(); }
    const CUIStateBar& Bar() const { return *proc.m_pUIStateBarAndMiniMap; }
    // The widget is used without a null check, so the id has to be one of those in the tree built
    // above; the same holds for Shown.
    std::string Text(const char* id) const { return Page().FindChildString(id)->GetString(); }
    bool Shown(const char* id) const { return UIChildById(&Page(), id)->IsVisible(); }

    CGameEng engine;
};

} // namespace

TEST(MyInfo, TheRecordRebuildsTheOwnCharacter)
{
    OwnKit kit;
    // The record's description sets no zone, so the value is put in beforehand to see that
    // rebuilding the character keeps it.
    kit.own.m_iZone = 210;
    kit.AddUser(100, {0, 0, 0});
    kit.AddNPC(10001, {0, 0, 0});
    // Set to 0 so that the 1 found later can come from nothing but the record.
    kit.proc.m_iZoneReady = 0;
    world::MyInfoDesc m = Me();
    m.nation = 2;
    // Wider than the class that is kept: 0x0166 ends up as 0x66, its low byte.
    m.classCode = 0x0166;
    m.statPoints = 4;
    m.expNeeded = 5000;
    m.exp = 1200;
    m.realmPoints = 30;
    m.realmPoints2 = 4;
    m.clanId = 9;
    m.clanName = "Larks";
    m.clanDuty = 1;
    m.clanKind = 2;
    m.cloak = 12;
    m.weightMax = 900;
    m.weight = 300;
    // The five stats and the five bonuses use different numbers throughout, so a value read from
    // the wrong place shows. The second stat, 21, has to become the stamina and the fifth bonus,
    // 5, the magic power's.
    m.stats = {20, 21, 22, 23, 24};
    m.statBonuses = {1, 2, 3, 4, 5};
    m.attack = 40;
    m.defence = 41;
    // Six different values again; the last, 11, is the one checked, as a shift by one in the list
    // would show there.
    m.resistances = {6, 7, 8, 9, 10, 11};
    m.gold = 5000;
    m.authority = 0;
    m.rankPlace1 = 5;
    m.rankPlace2 = 6;
    ASSERT_TRUE(kit.Feed(world::MyInfoAll(m)));

    const CPlayerMySelf& me = kit.own;
    EXPECT_EQ(me.m_iID, 7);
    EXPECT_EQ(me.m_szName, "Wren");
    EXPECT_EQ(me.m_crName, 0xFF64D2FFu);
    EXPECT_EQ(me.m_iZone, 210) << "the zone survives the record";
    EXPECT_EQ(me.m_eNation, 2);
    EXPECT_EQ(me.m_eClass, 0x66);
    EXPECT_EQ(me.m_iLevel, 12);
    // The level is kept a second time beside the experience, and the record sets both.
    EXPECT_EQ(me.m_iLevelAtExp, 12);
    EXPECT_EQ(me.m_iBonusPointRemain, 4);
    EXPECT_EQ(me.m_iExpNext, 5000);
    EXPECT_EQ(me.m_iExp, 1200);
    EXPECT_EQ(me.m_iRealmPoint, 30u);
    EXPECT_EQ(me.m_iRealmPointMonthly, 4u);
    EXPECT_EQ(me.m_iClanID, 9);
    EXPECT_EQ(me.m_szClanName, "Larks");
    EXPECT_EQ(me.m_byClanBar, 1);
    EXPECT_EQ(me.m_byClanKind, 2);
    EXPECT_EQ(me.m_iCloakCode, 12);
    EXPECT_EQ(me.m_iHPMax, 300);
    EXPECT_EQ(me.m_iHP, 250);
    EXPECT_EQ(me.m_iMSP, 80);
    EXPECT_EQ(me.m_iWeight, 300);
    EXPECT_EQ(me.m_iWeightMax, 900);
    EXPECT_EQ(me.m_iStamina, 21);
    EXPECT_EQ(me.m_iMagicPower_Delta, 5);
    EXPECT_EQ(me.m_iAttack, 40);
    EXPECT_EQ(me.m_iGuard, 41);
    EXPECT_EQ(me.m_iRegistPoison, 11);
    EXPECT_EQ(me.m_iGold, 5000);
    EXPECT_EQ(me.m_iAuthority, 0);
    EXPECT_EQ(me.m_iRank1, 5);
    EXPECT_EQ(me.m_iRank2, 6);
    EXPECT_TRUE(kit.others.Users().empty()) << "everybody else goes";
    EXPECT_TRUE(kit.others.NPCs().empty());
    EXPECT_EQ(kit.proc.m_iZoneReady, 1);
    // The record has to reach the windows too, not just the character: the state bar and the state
    // page are read separately.
    EXPECT_EQ(kit.Bar().HP().current, 250);
    EXPECT_EQ(kit.Bar().Exp().maximum, 5000);
    EXPECT_EQ(kit.Page().Value("Text_HP"), (std::pair<std::int64_t, std::int64_t>{250, 300}));
    EXPECT_EQ(kit.Text("Text_ID"), "Wren");
    EXPECT_EQ(kit.Text("Text_Level"), "12");
    // Nation 2 is shown through text 3101 and not as a number.
    EXPECT_EQ(kit.Text("Text_Nation"), "t3101");
}

TEST(MyInfo, TheCloakFollowsClanAndRank)
{
    struct Case {
        std::int16_t clanId, cloak;
        std::uint8_t rank;
        std::int32_t code, special;
    };
    // Cloak 12 without a clan is not worn and gives -1; with clan 5 it is worn as 12. Rank 1
    // without a clan still gives -1 but turns on the special cloak, so the two fields are
    // independent.
    for (const Case c : {Case{0, 12, 0, -1, 0}, Case{5, 12, 0, 12, 0}, Case{0, 12, 1, -1, 1}}) {
        // A new kit for each case, so that a cloak from the case before cannot pass for this
        // one's.
        OwnKit kit;
        world::MyInfoDesc m = Me();
        m.clanId = c.clanId;
        m.cloak = c.cloak;
        m.rank = c.rank;
        kit.Feed(world::MyInfoAll(m));
        EXPECT_EQ(kit.own.m_iCloakCode, c.code) << c.clanId;
        EXPECT_EQ(kit.own.m_iSpecialCloak, c.special) << "the king wears cloak 99";
    }
}

TEST(MyInfo, EquipmentDressesTheModelAndTheRestTakesTheDefaults)
{
    OwnKit kit;
    world::MyInfoDesc m = Me();
    // The record's slots are not the model's numbers: slot 4 dresses part 0, slot 6 fills plug 0
    // and slot 8 plug 1.
    m.equipment[4] = {kCoat, 50, 1};
    m.equipment[6] = {kSword, 30, 1};
    m.equipment[8] = {kShield, 20, 1};
    m.equipment[10] = {kSword, 10, 1};   // a hand item where a part belongs
    m.equipment[12] = {kUnknown, 10, 1}; // no rows
    // One more than the other unknown id, so the two log lines, 990000 for the worn item and
    // 990001 for the carried one, can be told apart.
    m.bag[3] = {kUnknown + 1, 1, 1};
    // The order is item, durability, count: this ring has a durability of 20 and a count of 7.
    m.bag[5] = {kRing, 20, 7};
    m.skillPoints = {3, 1, 2, 0, 0, 0, 0, 0, 9};
    kit.Feed(world::MyInfoAll(m));
    const GameTables& t = kit.tables;
    EXPECT_EQ(kit.own.PartBasic(0), t.ItemBasic.Find(kCoat));
    EXPECT_EQ(kit.own.PlugBasic(0), t.ItemBasic.Find(kSword));
    EXPECT_EQ(kit.own.PlugBasic(1), t.ItemBasic.Find(kShield));
    EXPECT_TRUE(kit.log.Has("MyInfo - slot - Invalid Item"));
    EXPECT_TRUE(kit.log.Has("MyInfo - slot - Unknown Item 990000, IDNumber"));
    EXPECT_TRUE(kit.log.Has("MyInfo - Inv - Unknown Item 990001, IDNumber"));
    // No valid item covers parts 1 and 3, so the model must fall back to the race's default files
    // there instead of staying bare.
    EXPECT_EQ(kit.own.Model().PartFile(1), PlayerKit::Lower(kit.files.parts[1])) << "the default legs";
    EXPECT_EQ(kit.own.Model().PartFile(3), PlayerKit::Lower(kit.files.parts[3]));

    // The inventory holds every known item, worn or carried, with its count and durability.
    const CUIInventory& inventory = *kit.proc.m_pUIInventory;
    ASSERT_NE(inventory.equipment[4], nullptr);
    EXPECT_EQ(inventory.equipment[4]->basic, t.ItemBasic.Find(kCoat));
    EXPECT_EQ(inventory.equipment[4]->durability, 50);
    // The model refuses the sword in slot 10, but the inventory mirrors what the server says, so
    // the two differ on purpose for this slot.
    EXPECT_NE(inventory.equipment[10], nullptr) << "an item of the wrong kind is still placed";
    // Without a row in the item table there is nothing to build an entry from, so the slot stays
    // null, as does bag slot 3.
    EXPECT_EQ(inventory.equipment[12], nullptr);
    EXPECT_EQ(inventory.bag[3], nullptr);
    ASSERT_NE(inventory.bag[5], nullptr);
    EXPECT_EQ(inventory.bag[5]->count, 7);
    EXPECT_EQ(kit.proc.m_pUISkillTreeDlg->skillPoints, (std::array<int, 9>{3, 1, 2, 0, 0, 0, 0, 0, 9}));

    // A second record starts the inventory afresh.
    kit.Feed(world::MyInfoAll(Me()));
    // The second record carries no items. Slots it does not fill have to be emptied, or the coat
    // and the ring would remain from the first.
    EXPECT_EQ(inventory.equipment[4], nullptr);
    EXPECT_EQ(inventory.bag[5], nullptr);
}

TEST(MyInfo, StatImagesShowTheTwoStatsOfTheClass)
{
    struct Case {
        std::uint16_t classCode;
        std::vector<const char*> shown;
    };
    // The class picks two of the five images; 106 picks none, and then all five have to be hidden.
    const Case cases[] = {{101, {"img_str", "img_sta"}}, {207, {"img_sta", "img_dex"}},
                          {109, {"img_int", "img_map"}}, {211, {"img_str", "img_int"}},
                          {106, {}}};
    for (const Case& c : cases) {
        OwnKit kit;
        world::MyInfoDesc m = Me();
        m.classCode = c.classCode;
        kit.Feed(world::MyInfoAll(m));
        // All five images are asked about in every case, so one shown too many fails just as one
        // hidden wrongly does.
        for (const char* image : {"img_str", "img_sta", "img_dex", "img_int", "img_map"}) {
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [image](const char* s) {
                                      return std::string(s) == image;
                                  }) != c.shown.end();
            EXPECT_EQ(kit.Shown(image), expected) << c.classCode << " " << image;
        }
    }
}

TEST(MyInfo, ItemNamesCarryTheNameOfTheCharacterLoadedLast)
{
    OwnKit kit;
    std::vector<__TABLE_ITEM_BASIC> basics;
    // The rows are copied out, one name is changed and the whole set is loaded back, so the kit's
    // other items stay known.
    for (const auto& [key, row] : kit.tables.ItemBasic.Rows())
        basics.push_back(row);
    TableCol::ItemName(basics[0]) = "Sword of <selfname>";
    ASSERT_TRUE(fixtures::LoadRows(kit.tables.ItemBasic, basics));
    __TABLE_ITEM_EXT ext;
    ext.dwID = 0;
    TableCol::ExtName(ext) = "<selfname>'s edge";
    // The extension name goes into table 3, not the first one, to see that the replacement is not
    // limited to table 0.
    ASSERT_TRUE(fixtures::LoadRows(kit.tables.ItemExt[3], {ext}));

    world::MyInfoDesc first = Me();
    kit.Feed(world::MyInfoAll(first));
    // The first record has already turned the marker into "Wren". For the second to give "Ash",
    // the names have to be made from their original text again; searching the current text for the
    // marker would find nothing.
    world::MyInfoDesc second = Me();
    second.name = "Ash";
    kit.Feed(world::MyInfoAll(second));
    // The row is looked up again by its id, so the check reads what the table holds now and not
    // the copy made above.
    EXPECT_EQ(TableCol::ItemName(*kit.tables.ItemBasic.Find(basics[0].dwID)), "Sword of Ash");
    EXPECT_EQ(TableCol::ExtName(*kit.tables.ItemExt[3].Find(0)), "Ash's edge");
}

TEST(MyInfo, RunAndCameraModesComeFromTheCharactersSettings)
{
    struct Case {
        const char* what;
        std::optional<std::int32_t> run, camera;
        bool runningBefore, runningAfter;
        std::uint8_t engineMode, mode;
    };
    // A kept run value of 0 walks and 1 runs; with nothing kept the character runs, and 2 leaves
    // the mode as it was. Camera values 0 and 2 are used directly, while 7 is no mode and steps on
    // from the current one: 1 becomes 2, and 3 wraps round to 0.
    const Case cases[] = {
        {"nothing kept: run, camera 3", std::nullopt, std::nullopt, false, true, 1, 3},
        {"walking kept: a running character walks", 0, 2, true, false, 1, 2},
        {"a value of 2 changes nothing", 2, 0, false, false, 1, 0},
        {"camera 7 after mode 3 is mode 0", 1, 7, true, true, 3, 0},
        {"camera 7 after mode 1 is mode 2", 1, 7, true, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnKit kit;
        // An empty optional writes nothing. As the kit has removed both values, that is the case
        // of a character with nothing kept.
        if (c.run)
            CGameProcedure::RegPutSetting("UserRun", &*c.run, 4);
        if (c.camera)
            CGameProcedure::RegPutSetting("CameraMode", &*c.camera, 4);
        // Has to come after the kit is made, whose constructor sets mode 1.
        kit.engine.SetViewMode(c.engineMode);
        kit.own.m_bRunMode = c.runningBefore ? 1 : 0;
        kit.Feed(world::MyInfoAll(Me()));
        EXPECT_EQ(kit.own.m_bRunMode != 0, c.runningAfter);
        EXPECT_EQ(kit.engine.ViewMode(), c.mode);
    }
}

TEST(MyInfo, ACutRecordFillsWhatItHasAndZerosTheRest)
{
    OwnKit kit;
    world::MyInfoDesc m = Me();
    m.bag[0] = {kSword, 5, 1};
    const testserver::Bytes whole = world::MyInfoAll(m);
    // The first 40 bytes still hold the name but end before the maximum HP. That field reads as 0
    // rather than as 300, and nothing past the end is read.
    kit.Feed(world::Cut(whole, 40));
    EXPECT_EQ(kit.own.m_szName, "Wren");
    EXPECT_EQ(kit.own.m_iHPMax, 0);
    // A short record is still carried through to its last step; otherwise the zone would never be
    // reported as ready.
    EXPECT_EQ(kit.proc.m_iZoneReady, 1);
    // Just the packet's first byte: even the id is cut off, so it becomes 0 and does not keep the
    // 7 of the record before.
    kit.Feed(testserver::Bytes{0x0E});
    EXPECT_EQ(kit.own.m_iID, 0);
}

TEST(MyInfo, AbilityChangesFollowAnAcceptedMoveOnly)
{
    OwnKit kit;
    kit.Feed(world::MyInfoAll(Me()));
    // A result of 0 comes without values. If it were treated like an acceptance, the maximum HP
    // would no longer be 300.
    kit.Feed(world::AbilityChange(0));
    EXPECT_EQ(kit.own.m_iHPMax, 300);
    world::AbilityDesc a;
    a.attack = 55;
    a.defence = 56;
    a.weightMax = 1200;
    a.hpMax = 200; // below the HP: the HP comes down to it
    // Above the current MP of 80, which therefore stays. It is the counterpart to the HP, which
    // falls from 250 to the new maximum of 200.
    a.mpMax = 90;
    a.statBonuses = {1, 2, 3, 4, 5};
    a.resistances = {10, 11, 12, 13, 14, 15};
    kit.Feed(world::AbilityChange(1, a));
    EXPECT_EQ(kit.own.m_iAttack, 55);
    EXPECT_EQ(kit.own.m_iGuard, 56);
    EXPECT_EQ(kit.own.m_iWeightMax, 1200);
    EXPECT_EQ(kit.own.m_iHP, 200);
    EXPECT_EQ(kit.own.m_iMSP, 80);
    EXPECT_EQ(kit.own.m_iDexterity_Delta, 3);
    EXPECT_EQ(kit.own.m_iRegistFire, 10);
    EXPECT_EQ(kit.Page().Value("Text_HP"), (std::pair<std::int64_t, std::int64_t>{200, 200}));
    // The packet brings the bonus alone, here the third of the five, 3. The 10 beside it is the
    // base value left by the record.
    EXPECT_EQ(kit.Page().Value("Text_Dexterity"), (std::pair<std::int64_t, std::int64_t>{10, 3}));

    kit.Feed(world::WeightChange(444));
    EXPECT_EQ(kit.own.m_iWeight, 444);
    // The weight packet changes the first number; the 1200 is still the limit set by the ability
    // change before it.
    EXPECT_EQ(kit.Page().Value("Text_Weight"), (std::pair<std::int64_t, std::int64_t>{444, 1200}));
}

TEST(MyInfo, StatPointsRaiseOneStatAndNeverLowerHP)
{
    OwnKit kit;
    world::MyInfoDesc m = Me();
    m.statPoints = 3;
    kit.Feed(world::MyInfoAll(m));
    // Stat 2 is the stamina and 31 its new value, not an increase. The remaining points are
    // counted down here from 3 to 2, as the packet does not name them.
    kit.Feed(world::PointChange(2, 31, 100, 70, 60, 950));
    EXPECT_EQ(kit.own.m_iStamina, 31);
    EXPECT_EQ(kit.own.m_iBonusPointRemain, 2);
    EXPECT_EQ(kit.own.m_iHPMax, 100);
    // The maximum is now 100 and the HP stays above it at 250. This differs from the ability
    // change, which lowers the HP to a smaller maximum, so the two cannot share that step.
    EXPECT_EQ(kit.own.m_iHP, 250) << "not lowered";
    EXPECT_EQ(kit.own.m_iAttack, 60);
    EXPECT_EQ(kit.own.m_iWeightMax, 950);
    // 0 and 6 lie on either side of the five stats. No point is spent and no stat is set, but the
    // other values of the packet still count: the maximum HP goes from 100 to 120.
    for (std::uint8_t stat : {0, 6}) {
        kit.Feed(world::PointChange(stat, 99, 120, 70, 61, 950));
        EXPECT_EQ(kit.own.m_iBonusPointRemain, 2) << int(stat);
        EXPECT_EQ(kit.own.m_iHPMax, 120);
    }
}

TEST(MyInfo, LevelChangesOfTheOwnCharacterAndOfOthers)
{
    OwnKit kit;
    kit.Feed(world::MyInfoAll(Me()));
    world::LevelDesc l;
    l.id = 7;
    // The level the character already has, so the packet changes the values around it without
    // being a level gain.
    l.level = 12;
    l.statPoints = 5;
    l.expNeeded = 9000;
    l.exp = 10;
    l.hpMax = 400;
    l.hp = 400;
    kit.Feed(world::LevelChange(l));
    EXPECT_TRUE(kit.host.aimed.empty()) << "the same level: no effect";
    EXPECT_EQ(kit.own.m_iBonusPointRemain, 5);
    EXPECT_EQ(kit.own.m_iExpNext, 9000);
    // Here the HP comes from the packet: it rises from 250 to 400 along with its maximum.
    EXPECT_EQ(kit.own.m_iHP, 400);
    l.level = 13;
    kit.Feed(world::LevelChange(l));
    ASSERT_EQ(kit.host.aimed.size(), 1u);
    // Level 12 to 13 plays effect 10012 on the own character, who is both source and target.
    EXPECT_EQ(kit.host.aimed[0], (RecordingPlayerHost::Aimed{7, -1, 10012, 7, -1, 0, -1}));
    EXPECT_EQ(kit.Text("Text_Level"), "13");

    CPlayerOther* user = kit.AddUser(100, {0, 0, 0});
    user->m_eNation = 2;
    user->m_iLevel = 9;
    // The first packet raises 9 to 10 and plays the effect. The second repeats the level and must
    // play none, and 555 is nobody. So one effect is added to the earlier one, two in all.
    kit.FeedAll(world::LevelChangeOther(100, 10), world::LevelChangeOther(100, 10), world::LevelChangeOther(555, 10));
    EXPECT_EQ(user->m_iLevel, 10);
    ASSERT_EQ(kit.host.aimed.size(), 2u);
    EXPECT_EQ(kit.host.aimed[1], (RecordingPlayerHost::Aimed{100, -1, 10018, 100, -1, 0, -1}));
}

TEST(MyInfo, GoldChangesAndTheirLines)
{
    struct Case {
        std::uint8_t kind;
        std::string line;
        std::uint32_t colour;
    };
    const Case cases[] = {{1, "t6088 50", 0xFF6565FF}, {2, "t6089 50", 0xFFFF3B3B}, {3, "t6099 50", 0xFFFF3B3B},
                          {4, "", 0}};
    for (const Case& c : cases) {
        OwnKit kit;
        // 50 is the amount for the message and 1234 the new total. The gold is set to the total;
        // adding the amount to what was there would drift from the server.
        kit.Feed(world::GoldChange(c.kind, 50, 1234));
        EXPECT_EQ(kit.own.m_iGold, 1234);
        // Kind 4 still changes the gold but is silent, so the message list has to be empty and not
        // hold a blank line.
        if (c.line.empty())
            EXPECT_TRUE(kit.host.messages.empty());
        else
            EXPECT_EQ(kit.host.messages, (decltype(kit.host.messages){{c.line, c.colour}}));
    }
}

TEST(MyInfo, WhileAWindowHoldsTheBagTheRecordFillsThatWindowsPane)
{
    // The three windows that borrow the bag's entries while they are open. The same steps run for
    // each, as a record must find the borrowed bag whichever of them has it.
    enum Window { Shop, Ware, Trade };
    for (const Window w : {Shop, Ware, Trade}) {
        SCOPED_TRACE(int(w));
        OwnKit kit;
        CUIInventory& inventory = *kit.proc.m_pUIInventory;
        CUITransactionDlg& shop = *kit.proc.m_pUITransactionDlg;
        CUIWareHouseDlg& ware = *kit.proc.m_pUIWareHouseDlg;
        CSubProcPerTrade& trade = *kit.proc.m_pSubProcPerTrade;
        kit.proc.Host()->Install(); // the windows reach each other through it, as in play
        // Has to come before TradeWindow is used, which is taken by reference further down.
        trade.InitUI();            // its windows, as the interface set-up makes them
        ASSERT_NE(trade.TradeWindow(), nullptr);
        world::MyInfoDesc m = Me();
        m.bag[3] = {kRing, 20, 1};
        kit.Feed(world::MyInfoAll(m));
        ASSERT_NE(inventory.bag[3], nullptr);
        // The three panes have the same type, 28 slots like the bag, so the checks below need no
        // case of their own for each window.
        std::array<ItemSlot*, 28>& pane = w == Shop ? shop.pane : w == Ware ? ware.pane : trade.TradeWindow()->pane;
        switch (w) {
        case Shop: shop.EnterTransactionState(7000); break;
        // The warehouse is emptied and shown by hand before it takes the bag, in place of the
        // packet that would open it.
        case Ware:
            ware.ResetItems(0);
            ware.SetVisible(true);
            ware.EnterWareHouseState();
            break;
        case Trade: trade.EnterTrading(); break;
        }
        ASSERT_NE(pane[3], nullptr);

        // The same ring with durability 30 instead of 20, so the new entry can be told from the
        // one the pane held before.
        m.bag[3] = {kRing, 30, 1};
        kit.Feed(world::MyInfoAll(m));
        ASSERT_NE(pane[3], nullptr) << "the window shows what the record says";
        EXPECT_EQ(pane[3]->durability, 30);
        // The bag must stay empty while it is lent out. A ring here as well as in the pane would
        // become two when the window closes.
        EXPECT_EQ(inventory.bag[3], nullptr);

        // Each window gives the bag back in its own way; the result has to be the same.
        switch (w) {
        case Shop: shop.LeaveTransactionState(); break;
        case Ware: ware.LeaveWareHouseState(); break;
        case Trade: trade.CancelTrade(2); break;
        }
        int rings = 0;
        // The whole bag is searched, not just slot 3, so that a second ring put into any other
        // slot is found too.
        for (const ItemSlot* e : inventory.bag)
            rings += e && e->ItemID() == kRing;
        EXPECT_EQ(rings, 1);
        ASSERT_NE(inventory.bag[3], nullptr);
        EXPECT_EQ(inventory.bag[3]->durability, 30);
    }
}

TEST(MyInfo, LeavingPlayDuringATradeLeavesNoLoanOfTheBagForTheNextRecord)
{
    OwnKit kit;
    kit.proc.Host()->Install();
    CSubProcPerTrade& trade = *kit.proc.m_pSubProcPerTrade;
    trade.InitUI();
    world::MyInfoDesc m = Me();
    m.bag[3] = {kRing, 20, 1};
    kit.Feed(world::MyInfoAll(m));
    trade.EnterTrading();
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    // While the trade is open the loan points to slots other than the bag's own, which is where a
    // record would put its items.
    ASSERT_NE(inventory.bagLoan.Now().slots, &inventory.bag);
    kit.proc.Release(); // the trade's windows go with play
    // The trade's windows are gone after Release. If the loan still pointed to their pane, the
    // next record would write into it, so it has to be back on the inventory's own bag.
    EXPECT_EQ(inventory.bagLoan.Now().slots, &inventory.bag);
    // Run as a check in itself: with the loan ended it has to work on the bag and get through.
    inventory.ReleaseItem(); // as the next session's own record does first
}

// The server sends the own record again while an equip waits for its reply: the record rebuilds the
// inventory, so the move it answered ends first, and its late reply changes nothing.
TEST(MyInfo, ARecordDuringAnEquipEndsTheMoveBeforeItRebuilds)
{
    // The reply is tried as a refusal and as an acceptance, since either could act on the old
    // move: one by putting the sword back, the other by dressing the model.
    for (const std::uint8_t result : {0, 1}) {
        SCOPED_TRACE(int(result));
        OwnKit kit;
        world::MyInfoDesc m = Me();
        m.bag[0] = {kSword, 30, 1};
        kit.Feed(world::MyInfoAll(m));
        CUIInventory& inventory = *kit.proc.m_pUIInventory;
        ASSERT_NE(inventory.bag[0], nullptr);
        // The icon selected at the time of the move also holds a pointer to the entry, so the
        // record has to clear it along with the pending move.
        SelectedIconInfo = {{WndKindInventory, IconAreaBag, 0}, inventory.bag[0]};
        // Shows the sword in the right hand at once and sends the request; the two checks below
        // confirm that the move is shown and waiting.
        inventory.AutoMove(inventory.bag[0]);
        ASSERT_TRUE(g_WaitingForServer);
        ASSERT_NE(inventory.equipment[CUIInventory::kRightHand], nullptr);

        // This replaces the inventory's entries while the move's record still names one of them.
        // The record has to be dropped first, or the late reply would use an entry that no longer
        // exists.
        kit.Feed(world::MyInfoAll(m));
        EXPECT_EQ(PendingIconMove.moved, nullptr);
        EXPECT_EQ(PendingIconMove.swapped, nullptr);
        EXPECT_EQ(SelectedIconInfo.entry, nullptr);
        EXPECT_FALSE(g_WaitingForServer);

        world::AbilityDesc a;
        a.weightMax = 1200;
        a.hpMax = 300;
        // The answer to an equip arrives as an ability change, so this is the late reply. The
        // sword has to stay in bag slot 0 for both results.
        kit.Feed(world::AbilityChange(result, a));
        ASSERT_NE(inventory.bag[0], nullptr) << "the record's sword stays where the record put it";
        EXPECT_EQ(inventory.bag[0]->durability, 30);
        // The hand is empty because the record put the sword in the bag; neither the shown move
        // nor its acceptance may bring it back.
        EXPECT_EQ(inventory.equipment[CUIInventory::kRightHand], nullptr);
        EXPECT_EQ(kit.own.PlugBasic(0), nullptr) << "nothing was put on";
        // These three outlive the kit, so they are reset for the next round and the tests after
        // it.
        g_WaitingForServer = false;
        PendingIconMove = {};
        SelectedIconInfo = {};
    }
}
