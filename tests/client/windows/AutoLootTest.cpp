// Automatic loot: the switch and the filters in section "AutoLoot" of Option.ini, which items the filters
// take, the bundle notices and the picks they send (byte for byte), the switch sent once per set-up and
// again after every change, and the launcher button and settings panel under the mouse.
#include "client/items/CUIAutoLoot.h"
#include "client/net/Packet.h"
#include "client/ui/CUIManager.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/ItemRows.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedOptionFile.h"
#include "tools/testserver/GeneratorPackets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testserver::Bytes;
using namespace testserver::play;
using namespace item_rows;

// Item rows of the filter's kinds (basic ids below the shared rows' own).
constexpr std::uint32_t kSword = 120001000, kArmour = 120002000, kRing = 120003000, kPotion = 120004000,
                        kScrollKind = 120005000, kNamedScroll = 120006000, kJunk = 120007000, kBow = 120008000;
// Extension ids of table 0 added here: grades 2 (rare), 5 with class bonuses 0 and 3, and 7.
constexpr std::uint32_t kRareExt = 502, kUpgradeBonus0 = 510, kUpgradeBonus3 = 513, kGrade7 = 507;
constexpr std::uint32_t kGoldId = 900000000;

// The order must follow the filter index, as the tests use one number for both: types are 0 to 6,
// rarities 7 to 12 and classes 13 to 15. Index 14, for example, is Class_2.
const char* const kFilterKeys[CUIAutoLoot::FilterCount] = {
    "Type_Coins",   "Type_Weapons",  "Type_Armors",  "Type_Accessories", "Type_Scrolls",   "Type_Potions",
    "Type_Other",   "Rarity_Normal", "Rarity_Magic", "Rarity_Rare",      "Rarity_Craft",   "Rarity_Unique",
    "Rarity_Upgrade", "Class_1",     "Class_2",      "Class_3"};

struct AutoLoot : ::testing::Test {
    void SetUp() override
    {
        // Fills one basic row. Items without a class of their own get 0, which takes them out of
        // the class filters.
        const auto row = [this](std::uint32_t id, int kind, const char* name, int upgradeClass = 0) {
            __TABLE_ITEM_BASIC& b = items.Basic(id);
            TableCol::ItemKind(b) = std::uint8_t(kind);
            TableCol::ItemName(b) = name;
            TableCol::ItemUpgradeClass(b) = std::uint8_t(upgradeClass);
        };
        row(kSword, 11, "sword", 2);
        row(kBow, 71, "bow");
        row(kArmour, 220, "armour");
        row(kRing, 93, "ring");
        row(kPotion, 97, "potion");
        row(kScrollKind, 98, "paper");
        row(kNamedScroll, 11, "Old SCROLL of return");
        row(kJunk, 150, "junk");
        const auto ext = [this](std::uint32_t id, int grade, int bonus) {
            TableCol::ExtGrade(items.Ext(id)) = std::uint8_t(grade);
            TableCol::ExtUpgradeClassBonus(items.Ext(id)) = std::uint8_t(bonus);
        };
        ext(kRareExt, 2, 0);
        ext(kUpgradeBonus0, 5, 0);
        ext(kUpgradeBonus3, 5, 3);
        ext(kGrade7, 7, 0);
        // Rows and extensions are filled in before this call, so anything added to the fixture
        // belongs above it.
        items.Reload();
        UIManager = &manager;
        loot.Init(&manager);
        // This small rectangle does not limit where the mouse is taken: the launcher and the panel
        // lie outside it and still answer clicks.
        loot.SetRect({0, 0, 1, 1});
        loot.SetVisible(true);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the global is cleared while the
        // manager it points to still exists.
        UIManager = nullptr;
    }
    fs::path File() const { return options.File(); }
    std::string Written(const char* key) const { return options.Written(key); }
    // Feeds a packet as the dispatcher would. The handler expects the opcode to be read already,
    // and without that step it would take the opcode for the sub-code.
    void Recv(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt8(); // the opcode
        loot.MsgRecv_AutoLoot(p);
    }
    // Finds a control by its id in what loot offers at that moment and clicks its centre. The
    // result is what the mouse handling returned, with 0 for a click nobody took.
    std::uint32_t Click(int id) { return recorder.Click(loot, recorder.Centre(loot, id)); }

    // Declared first and so destroyed last: the option file stays in place for as long as the loot
    // window and the other members exist.
    ScopedOptionFile options{"AutoLoot"};
    CodeDrawnRecorder recorder;
    ItemTables items;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIAutoLoot loot;
};

TEST_F(AutoLoot, SettingsDefaultToOffWithEveryFilterOnAndAreWrittenAsOnesAndZeros)
{
    loot.LoadSettings();
    EXPECT_FALSE(loot.Enabled());
    for (int i = 0; i < CUIAutoLoot::FilterCount; ++i)
        EXPECT_TRUE(loot.Filter(i)) << kFilterKeys[i];

    // Any value but 0 is on; a value that is no number reads 0; other sections and keys stay.
    ASSERT_TRUE(options.Put("AttackMode", "1", "Genie"));
    // Any number but 0 switches on, so 5 and -1 both count as on, while "abc" reads as 0 and
    // switches Class_2 off.
    ASSERT_TRUE(options.Put("Enabled", "5"));
    ASSERT_TRUE(options.Put("Type_Weapons", "0"));
    ASSERT_TRUE(options.Put("Class_2", "abc"));
    ASSERT_TRUE(options.Put("Rarity_Rare", "-1"));
    // A second object makes sure the values come from the file and not from what the fixture's
    // window loaded before.
    CUIAutoLoot read;
    read.LoadSettings();
    EXPECT_TRUE(read.Enabled());
    EXPECT_FALSE(read.Filter(CUIAutoLoot::Weapons));
    EXPECT_FALSE(read.Filter(CUIAutoLoot::TypeCount + CUIAutoLoot::RarityCount + 1));
    EXPECT_TRUE(read.Filter(CUIAutoLoot::TypeCount + CUIAutoLoot::Rare));
    EXPECT_TRUE(read.Filter(CUIAutoLoot::Coins));

    // Saving brings the file into a plain form: the 5 under Enabled becomes 1 and "abc" becomes 0.
    read.SaveSettings();
    EXPECT_EQ(Written("Enabled"), "1");
    for (int i = 0; i < CUIAutoLoot::FilterCount; ++i)
        EXPECT_EQ(Written(kFilterKeys[i]), read.Filter(i) ? "1" : "0") << kFilterKeys[i];
    EXPECT_EQ(platform::GetPrivateProfileString("Genie", "AttackMode", "", File()), "1");
}

TEST_F(AutoLoot, FiltersJudgeItemsByTypeThenRarityThenUpgradeClass)
{
    using L = CUIAutoLoot;
    // The rarity filters start at index 7 and the class filters at 13, which lets the table name
    // any filter by one number.
    constexpr int kRarity = L::TypeCount, kClass = L::TypeCount + L::RarityCount;
    // One filter is off in each row, so a refused item shows that this very filter judges it, and
    // an accepted one shows that it does not. The sword with the bonus 0 extension is refused by
    // Class_2 and passes with Class_1 or Class_3 off.
    const struct {
        std::uint32_t itemId;
        int filterOff; // -1: every filter on
        bool wanted;
    } cases[] = {
        {kGoldId, -1, true},
        {kGoldId, L::Coins, false},
        {kGoldId, kRarity + L::Normal, true}, // coins ignore rarity and class
        {999999000, L::Other, false},         // no row: Other
        {999999000, L::Weapons, true},
        {kNamedScroll + kPlain, L::Weapons, true}, // the name makes it a scroll whatever its kind
        {kNamedScroll + kPlain, L::Scrolls, false},
        {kScrollKind + kPlain, L::Scrolls, false},
        {kPotion + kPlain, L::Potions, false},
        {kJunk + kPlain, L::Other, false},
        {kSword + kPlain, L::Weapons, false},
        {kBow + kPlain, -1, true},
        {kSword + kPlain, kRarity + L::Normal, false},
        {kSword + kGrade7, kRarity + L::Normal, false}, // grade 6 and above count as Normal
        {kSword + kGrade7, kRarity + L::Magic, true},
        {kSword + kRareExt, kRarity + L::Rare, false},
        {kArmour + kRareExt, L::Armors, false},
        {kArmour + kRareExt, kRarity + L::Normal, true},
        {kRing + kRareExt, L::Accessories, false},
        {kSword + 999, kRarity + L::Normal, true}, // no extension row: wanted
        {kSword + kUpgradeBonus0, kClass + 0, true}, // class 2 + 0 = 2 follows Class_2
        {kSword + kUpgradeBonus0, kClass + 2, true},
        {kSword + kUpgradeBonus0, kClass + 1, false},
        {kSword + kUpgradeBonus3, kClass + 2, false}, // 2 + 3 = 5 is held to 3: Class_3
        {kSword + kUpgradeBonus3, kClass + 1, true},
        {kBow + kUpgradeBonus0, kClass + 0, true}, // class 0: wanted whatever the class filters
        {kBow + kUpgradeBonus0, kRarity + L::Upgrade, false},
    };
    for (const auto& c : cases) {
        // All filters are set anew for each row, so nothing is left over from the row before.
        for (int i = 0; i < L::FilterCount; ++i)
            loot.SetFilter(i, i != c.filterOff);
        // For the class-0 case every class filter is off.
        if (c.itemId == kBow + kUpgradeBonus0 && c.filterOff == kClass + 0)
            for (int j = 0; j < L::ClassCount; ++j)
                loot.SetFilter(kClass + j, false);
        // The bow has class 0 and the extension adds 0, so it must be wanted even with the three
        // class filters off together.
        EXPECT_EQ(loot.IsWanted(c.itemId), c.wanted) << c.itemId << " with filter " << c.filterOff << " off";
    }
}

TEST_F(AutoLoot, BundleNoticesAskForTheWantedAmongTheFirstSixItems)
{
    loot.SetEnabled(true);
    loot.SetFilter(CUIAutoLoot::Potions, false);
    // Four different bytes make a wrong byte order visible in the pick packets.
    const std::int32_t bundle = 0x01020304;
    // Of the first six entries gold, sword and ring are picked and the two potions are skipped.
    // The entry with id 0 uses up a place but counts as neither. Armour and bow are wanted too,
    // but they stand in places seven and eight and are not asked for.
    Recv(AutoLootBundle(bundle, {{std::int32_t(kGoldId), 500},
                                 {std::int32_t(kPotion + kPlain), 3},
                                 {0, 0},
                                 {std::int32_t(kSword + kPlain), 1},
                                 {std::int32_t(kPotion + kPlain), 1},
                                 {std::int32_t(kRing + kRareExt), 1},
                                 {std::int32_t(kArmour + kPlain), 1},
                                 {std::int32_t(kBow + kPlain), 1}}));
    const std::vector<Bytes> expected = {AutoLootPick(bundle, std::int32_t(kGoldId)),
                                         AutoLootPick(bundle, std::int32_t(kSword + kPlain)),
                                         AutoLootPick(bundle, std::int32_t(kRing + kRareExt))};
    EXPECT_EQ(players.sent, expected);
    // After the opcode and the sub-code come the bundle and the item id, lowest byte first. Gold
    // is 900000000 = 0x35A4E900, hence 00 E9 A4 35.
    EXPECT_EQ(players.sent[0], (Bytes{0x7E, 0x03, 0x04, 0x03, 0x02, 0x01, 0x00, 0xE9, 0xA4, 0x35}));
    EXPECT_EQ(loot.Picked(), 3);
    EXPECT_EQ(loot.Skipped(), 2);

    // Switched off: nothing is asked for and nothing counted; other subs and short notices do nothing.
    players.sent.clear();
    loot.SetEnabled(false);
    Recv(AutoLootBundle(7, {{std::int32_t(kGoldId), 1}, {std::int32_t(kPotion), 1}}));
    loot.SetEnabled(true);
    // A pick is what the client sends. Coming in as a notice it has another sub-code, so it is
    // ignored.
    Recv(AutoLootPick(7, std::int32_t(kGoldId)));
    Recv(AutoLootBundle(7, {}, 200));
    Bytes cut = AutoLootBundle(7, {{std::int32_t(kGoldId), 1}});
    // Three bytes are missing from the end, so the single entry is incomplete and must not lead to
    // a pick.
    cut.resize(cut.size() - 3);
    Recv(cut);
    EXPECT_TRUE(players.sent.empty());
    // The totals are those of the first bundle, so the ignored notices did not count as skipped
    // either.
    EXPECT_EQ(loot.Picked(), 3);
    EXPECT_EQ(loot.Skipped(), 2);
}

TEST_F(AutoLoot, TheSwitchIsSentOnceInPlayAndAgainWhenAConnectionComes)
{
    // Two things are needed before the switch is sent: the player is in play and there is a
    // connection. The test brings them in one after the other.
    host.exists = false;
    loot.Tick();
    EXPECT_TRUE(players.sent.empty()) << "not in play";
    host.exists = true;
    players.connected = false;
    loot.Tick();
    // A Tick without a connection must not mark the state as sent, or the server would never hear
    // of it once the connection is there.
    EXPECT_FALSE(loot.StateSent());
    players.connected = true;
    loot.Tick();
    loot.Tick();
    // Two Ticks give one packet, because the first one marks the state as sent.
    EXPECT_EQ(players.sent, std::vector<Bytes>{AutoLootState(false)});
    // The last byte is the switch, 0 for off. The server is told even when the setting is off.
    EXPECT_EQ(players.sent[0], (Bytes{0x7E, 0x01, 0x00}));
    // A new set-up of the windows sends it again.
    loot.SetEnabled(true);
    // Init forgets that the state was sent, and the next Tick then tells the server again with the
    // current value.
    loot.Init(&manager);
    loot.SetVisible(true);
    loot.Tick();
    EXPECT_EQ(players.sent.back(), AutoLootState(true));
}

TEST_F(AutoLoot, TheLauncherOpensThePanelWhoseControlsChangeAndSaveTheSettings)
{
    // Control ids used here: 1 is the launcher, 2 the close button, 3 the switch, 4 turns every
    // filter on and 5 turns every filter off. A result of 5 means the click was taken.
    EXPECT_EQ(Click(2), 0u) << "the closed panel has no close button";
    EXPECT_EQ(Click(1), 5u);
    EXPECT_TRUE(loot.PanelOpen());
    // A panel 380 wide centred on a screen 1024 wide starts at x 322.
    EXPECT_EQ(loot.PanelPos(), (UIPoint{(1024 - 380) / 2, 110}));

    // One click on the switch has four effects that must agree: the state in memory, the file, the
    // packet to the server and the message to the player.
    EXPECT_EQ(Click(3), 5u);
    EXPECT_TRUE(loot.Enabled());
    EXPECT_EQ(Written("Enabled"), "1");
    EXPECT_EQ(players.sent.back(), AutoLootState(true));
    EXPECT_EQ(players.messages.back(), (std::pair<std::string, std::uint32_t>{"Auto Loot: ON", 0xFF4CE070}));
    Click(3);
    EXPECT_EQ(players.messages.back(), (std::pair<std::string, std::uint32_t>{"Auto Loot: OFF", 0xFFFFFF00}));
    EXPECT_EQ(players.sent.back(), AutoLootState(false));

    // Starts the single filters from a known state, all off and already saved.
    Click(5);
    for (const char* key : kFilterKeys)
        EXPECT_EQ(Written(key), "0") << key;
    // Filter ids are 100, 200 or 300 plus the place in the group, so 204 is the fifth rarity,
    // Unique. Three clicks take a filter from off to on, off and on again, which also shows that
    // each click toggles.
    for (int id : {101, 204, 302}) {
        Click(id);
        Click(id);
        Click(id);
    }
    EXPECT_EQ(Written("Type_Weapons"), "1");
    EXPECT_EQ(Written("Rarity_Unique"), "1");
    EXPECT_EQ(Written("Class_3"), "1");
    // A filter nobody clicked keeps the value the all-off button gave it.
    EXPECT_EQ(Written("Type_Coins"), "0");
    Click(4);
    for (const char* key : kFilterKeys)
        EXPECT_EQ(Written(key), "1") << key;

    // The statistics and the status dot of a switched-on launcher.
    loot.SetEnabled(true);
    recorder.NewFrame();
    loot.Render();
    EXPECT_TRUE(recorder.Drew("Picked 0  /  skipped 0"));
    const UIRect b = loot.ButtonRect();
    // The dot is 5 by 5 pixels and leaves a gap of 2 to the top and right edges of the button. It
    // has the same green as the "Auto Loot: ON" message.
    EXPECT_TRUE(recorder.HasQuad(b.right - 7, b.top + 2, 5, 5, 0xFF4CE070, 0xFF4CE070));

    EXPECT_EQ(Click(2), 5u);
    EXPECT_FALSE(loot.PanelOpen());
}

TEST_F(AutoLoot, DraggingTheTitleBarKeepsThePanelOnTheScreen)
{
    Click(1);
    const UIPoint start = loot.PanelPos();
    // The panel is gripped 100 right and 10 below its corner. Every later position is the mouse
    // minus this offset, held to the screen.
    const UIPoint grip{start.x + 100, start.y + 10};
    recorder.NewFrame();
    loot.Render();
    EXPECT_EQ(loot.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, grip, grip), 5u);
    // Without the limit the corner would go to (4900, -310). It is held to x 1024 - 380 = 644 and
    // y 0.
    EXPECT_EQ(loot.HandleMouse(MOUSE_LBDOWN, {5000, -300}, grip), 5u);
    EXPECT_EQ(loot.PanelPos(), (UIPoint{1024 - 380, 0}));
    // The opposite corner: (-150, 4990) is held to x 0 and y 768 - 420 = 348, so the whole panel
    // stays visible.
    loot.HandleMouse(MOUSE_LBDOWN, {-50, 5000}, grip);
    EXPECT_EQ(loot.PanelPos(), (UIPoint{0, 768 - 420}));
    // A mouse message without the held button ends the drag. The point is the same as before, so
    // the panel does not move by it.
    loot.HandleMouse(0, {-50, 5000}, grip);
    loot.HandleMouse(MOUSE_LBDOWN, {300, 300}, grip);
    EXPECT_EQ(loot.PanelPos(), (UIPoint{0, 768 - 420})) << "the drag ended with the button";

    // A press lower in the panel on no control starts no drag; outside it the mouse is not taken.
    recorder.NewFrame();
    loot.Render();
    const UIPoint body{loot.PanelPos().x + 370, loot.PanelPos().y + 200};
    // The panel takes this press although no control is there, so it does not fall through to
    // whatever lies behind.
    EXPECT_EQ(loot.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, body, body), 5u);
    loot.HandleMouse(MOUSE_LBDOWN, {900, 100}, body);
    EXPECT_EQ(loot.PanelPos(), (UIPoint{0, 768 - 420}));
    // The panel now covers x 0 to 380 and y 348 to 768, and this point is far outside it.
    EXPECT_EQ(loot.HandleMouse(0, {1000, 20}, body), 0u);
}

} // namespace
