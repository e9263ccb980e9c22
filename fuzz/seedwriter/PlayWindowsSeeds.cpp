// Seeds of the play-windows target (fuzz_play_windows): one run per packet of play with a well-formed body,
// every opcode play handles, from the test server's builders and in the demo zone's terms (its own
// character, user, NPCs and items); runs that open the shop, the warehouse, a trade, the clan bank, the
// loot, the skill tree and the inventory, drag between their slots and send their answers, with records
// arriving in the middle; and the inputs of the faults the target found.
#include "client/entries/UIIconCodes.h"
#include "fuzz/client/PlayWindowsInput.h"
#include "fuzz/seedwriter/SeedFolder.h"
#include "platform/window/DikCodes.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/testserver/BoardPackets.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/GeneratorPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/PlayGenerator.h"
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/PlayShop.h"
#include "tools/testserver/PlayUpgrade.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/SocialPackets.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/WindowStorePackets.h"
#include "tools/testserver/WorldPackets.h"

#include <string>
#include <utility>
#include <vector>

using testserver::Bytes;
using testserver::PlayZone;
using namespace playwindows;
namespace play = testserver::play;
namespace world = testserver::world;
namespace boards = testserver::boards;
namespace dik = platform::dik;

namespace {

// Ids come from the demo zone so that packets speak of players and creatures the zone knows. Ids
// 30 and 10500 are the exceptions: the records of Newcomer and Wolf introduce those.
constexpr std::int16_t kOwn = PlayZone::kOwnId, kUser = PlayZone::kDemoUserId, kMonster = PlayZone::kFirstMonster;
// The shop runs target this NPC before its menu arrives, and the quest menu packets name it as the
// speaker.
constexpr std::int16_t kMerchant = testserver::PlayShop::kMerchant;
// The own character's place, from which the other places are reckoned. Newcomer stands at 8180,
// 4300 and Wolf at 8190, 4360, close by, while the harbour warp leads 500 units away to 8650.
// Moving this pair moves them all together.
constexpr std::uint16_t kX10 = 8150, kZ10 = 4320;
// The casts give the demo's items one unsigned type, so a code can be added to, as OwnRecord does
// with kSword + kDemoPlus8. Builders that take signed codes need a cast back, as in the auto loot
// entry.
constexpr auto kSword = std::uint32_t(demo::kDemoSword), kBow = std::uint32_t(demo::kDemoBow),
               kPotion = std::uint32_t(demo::kDemoPotion), kCoat = std::uint32_t(demo::kDemoLongCoat),
               kShopList = std::uint32_t(demo::kDemoShopList), kGem = std::uint32_t(demo::kDemoGem);

// One packet arriving, as a step of a run. Steps are strings and a run is their sum, so the order
// of the additions is the order of events, and a packet can be put between any two user steps.
std::string FromServer(const Bytes& p) { return Item(p); }
// The id travels as two bytes, low byte first: 10500 is 0x2904 and goes out as 0x04, 0x29. The
// shop, repair and asked-for trade runs begin with this step, because what follows is meant for
// the chosen NPC or user.
std::string Target(std::int16_t id) { return Act(kTarget, {std::uint8_t(id), std::uint8_t(std::uint16_t(id) >> 8)}); }
// The runs in this file leave mode at 0. Number-row codes follow one another, so Key1 + 2 is the
// third number key, which the hot key run presses after putting a skill in slot 2, counted from 0.
std::string Key(std::uint8_t key, std::uint8_t mode = 0) { return Act(kKey, {key, mode}); }
// The name goes as text after the byte arguments, so a click does not depend on the widget's place
// in the tree, unlike ClickWidgets. It has to be a name the window's layout uses.
std::string Click(Window w, const std::string& name) { return Act(kMouseOnNamed, {w, kLeftClick}, name); }
// A drag from one slot area of an icon window to another (of the same or another window).
std::string Drag(IconWindow from, UIAreaType fromArea, std::uint8_t fromSlot, IconWindow to, UIAreaType toArea,
                 std::uint8_t toSlot)
{
    // Press on the source, move over the goal, release there: three separate steps. Runs that want
    // a packet or a key in the middle of a drag can't use this helper and write the three steps
    // out themselves, as the inventory and hot key runs do.
    return Act(kMouseOnArea, {from, std::uint8_t(fromArea), fromSlot, kLeftDown})
           + Act(kMouseOnArea, {to, std::uint8_t(toArea), toSlot, kMove})
           + Act(kMouseOnArea, {to, std::uint8_t(toArea), toSlot, kLeftUp});
}
// Answers a box that asks for a number, such as how many potions to buy, so the step before it
// must have brought that box up. The chat line tour writes its own steps, since it presses Return
// before the text as well.
std::string TypeAndEnter(const std::string& text) { return Act(kType, {}, text) + Key(dik::Return); }
// A click on each of a window's first widgets in tree order (0 is the window itself).
std::string ClickWidgets(Window w, int count)
{
    // Stays empty for a count of zero or less, which adds nothing to the run.
    std::string out;
    // The count is inclusive: ClickWidgets(kWndInn, 6) clicks indexes 1 to 6. The index is sent as
    // one byte, so a count of 256 would wrap to 0 and click the window itself; the largest count
    // used here is 40.
    for (int i = 1; i <= count; ++i)
        out += Act(kMouseOnWidget, {w, std::uint8_t(i), 0, kLeftClick});
    // No frame is added between or after the clicks. A run that needs the window drawn again
    // before its next step adds Act(kFrame) itself.
    return out;
}
// A frame to lay a code-drawn window out, then clicks over a grid of its launcher or panel.
std::string ClickDrawn(DrawnWindow w, std::uint8_t part)
{
    // The frame has to come first: until the window is laid out there is nothing for the clicks to
    // land on.
    std::string out = Act(kFrame);
    // Positions are parts of 256, with 128 as the middle, so these four values are the centres of
    // four equal strips (0 to 64 has its centre at 32). Crossed, they give sixteen clicks, row by
    // row from the top, which fit a panel of whatever size without knowing its buttons.
    for (std::uint8_t y : {32, 96, 160, 224})
        for (std::uint8_t x : {32, 96, 160, 224})
            out += Act(kMouseOnDrawn, {w, part, x, y, kLeftClick});
    // The last frame draws what the clicks changed, so an answer that follows meets a panel
    // already in its new state. ClickDrawn can be called twice in a row for this reason, the
    // second grid falling on what the first one opened.
    return out + Act(kFrame);
}

// A code-drawn window's launcher clicked once in its middle, between frames that lay it out.
std::string OpenDrawn(DrawnWindow w) { return Act(kFrame) + Act(kMouseOnDrawn, {w, 0, 128, 128, kLeftClick}) + Act(kFrame); }

// A user who enters by a full record, in 07_user_in and 16_user_records. The region list of
// 15_region_users names the same id, 30, so a change of id here must be made there too.
world::UserRecordDesc Newcomer()
{
    // Fields left out keep the defaults of the record type, here and in the two records below.
    world::UserRecordDesc u;
    u.id = 30;
    u.name = "Newcomer";
    u.level = 40;
    u.x10 = kX10 + 30;
    u.z10 = kZ10 - 20;
    // The coat is at index 0 here, while OwnRecord puts it at index 4; the sword is at 6 in both.
    // Indexes of armour are therefore not to be copied from one record to the other.
    u.equipment[0] = {kCoat, 100};
    u.equipment[6] = {kSword, 100};
    return u;
}

// A monster brought in by its record, in 0a_npc_in and 1d_npc_records. Its id is also written as a
// plain number in 1c_region_npcs, beside the zone's own monster and merchant, and the two must
// stay equal.
world::NPCRecordDesc Wolf()
{
    // Only identity, level and place are given; the looks and health stay at the defaults, which
    // is enough for a well-formed record.
    world::NPCRecordDesc n;
    n.id = 10500;
    n.name = "Grey wolf";
    n.level = 12;
    n.x10 = kX10 + 40;
    n.z10 = kZ10 + 40;
    return n;
}

// The whole own character in one packet. Besides having its own entry, it is sent in the middle of
// the warehouse and inventory runs, where it replaces the bag while a move is pending, and again
// after play is entered anew. The slots filled here are the ones the drags start from, so moving
// an item means changing those runs.
world::MyInfoDesc OwnRecord()
{
    // The record is built anew on each call, so a caller may alter its copy without touching
    // another run.
    world::MyInfoDesc r;
    r.id = kOwn;
    r.name = "Player";
    r.x10 = kX10;
    r.z10 = kZ10;
    r.level = 12;
    // The experience, 1200, lies below the 5000 needed, as in an honest record. The runs at the
    // end of the file break this relation on purpose.
    r.expNeeded = 5000;
    r.exp = 1200;
    // The totals in later replies follow from this sum: taking 250 from a bundle reports 77250,
    // and the gold change of 500 reports 77500.
    r.gold = 77000;
    // Clan 1 with the name Wardens is the clan that the clan packets below create, list and join.
    // If the id or name changed here alone, those packets would speak of a clan that is not the
    // player's.
    r.clanId = 1;
    r.clanDuty = 1;
    r.clanName = "Wardens";
    r.skillPoints = {3, 1, 0, 0, 0, 2, 0, 0, 0};
    // Each entry is the item, its condition and its count, in that order.
    r.equipment[4] = {kCoat, 80, 1};
    // An upgraded item is the base code plus the grade's number, so this is the same sword as the
    // plain kSword elsewhere, under a different code.
    r.equipment[6] = {kSword + std::uint32_t(demo::kDemoPlus8), 90, 1};
    r.bag[0] = {kBow, 50, 1};
    // The stack the count records aim at: they name slot 3 and kPotion, with 9, 8, 2 or 0 as the
    // new count. It must be a stack in this slot, or the split, the hot key and the emptied drag
    // would meet a different item.
    r.bag[3] = {kPotion, 1, 25};
    // A second stack, of four, which the inventory run drags from slot 4 to slot 9.
    r.bag[4] = {kGem, 1, 4};
    return r;
}

// One run per packet of play, each with a well-formed body.
std::vector<std::pair<std::string, Bytes>> EveryOpcode()
{
    // The skill is looked up in the demo's own skills, so the cast, effect and fail entries of
    // 0x31 name one the client can find. The builders take it signed, hence the casts there.
    const std::uint32_t skill = demo::DemoLevelSkill(101, 0);
    // A regular rise by one level, from the 12 of OwnRecord to 13. The health is full and the
    // other values lie under their limits: 40 experience of 9000, 100 mana of 120, weight 300 of
    // 1200.
    world::LevelDesc level;
    level.id = kOwn;
    level.level = 13;
    level.statPoints = 3;
    level.skillPoints = 1;
    level.expNeeded = 9000;
    level.exp = 40;
    level.hpMax = 400;
    level.hp = 400;
    level.mpMax = 120;
    level.mp = 100;
    level.weightMax = 1200;
    level.weight = 300;
    // The limits are a little above those of the level packet (1300 to 1200, 420 to 400, 130 to
    // 120), so the change can be seen. The point change entry carries the same three limits and an
    // attack of 41 after the 40 here.
    world::AbilityDesc ability;
    ability.attack = 40;
    ability.defence = 30;
    ability.weightMax = 1300;
    ability.hpMax = 420;
    ability.mpMax = 130;
    // A warp needs both texts: the name for the list and the agreement for the question before the
    // journey. The goal differs from the own place in x alone.
    world::WarpDesc warp;
    warp.id = 3;
    warp.name = "Harbour";
    warp.agreement = "Travel to the harbour?";
    warp.price = 300;
    warp.x10 = kX10 + 500;
    warp.z10 = kZ10;
    // One event with one start time, the smallest list that still has a row to show. The events
    // tour further down uses two events with two start times each.
    play::EventFields event;
    event.id = 4;
    event.state = 2;
    event.secondsToChange = 600;
    event.name = "Border";
    event.description = "Hold the keep";
    event.rewards = "Gold";
    event.starts = {{0x7F, 23, 0}};
    // The name begins with the packet's opcode in hex, so the seeds sort by opcode and a gap is
    // easy to see. Names must differ, since each becomes part of a seed's name. Every entry is
    // written as a run of its own, so nothing carries over: a reply such as 21_shop_done arrives
    // with no shop open and no request made, and the longer runs below cover the case where it was
    // asked for.
    return {
        {"06_user_move", world::UserMove(kUser, kX10 + 40, kZ10 + 40, 0, 45, 1)},
        {"07_user_in", world::UserIn(Newcomer())},
        {"07_user_out", world::UserOut(kUser)},
        {"08_attack_on_own", world::Attack(1, 1, kMonster, kOwn)},
        {"08_own_attack_kills", world::Attack(1, 2, kOwn, kMonster)},
        {"09_rotation", world::Rotation(kUser, 157)},
        {"0a_npc_in", world::NPCIn(Wolf())},
        {"0a_npc_out", world::NPCOut(kMonster)},
        {"0b_npc_move", world::NPCMove(kMonster, kX10 + 60, kZ10 + 10, 20)},
        {"0d_game_start", play::GameStart()},
        {"0e_own_record", world::MyInfoAll(OwnRecord())},
        {"10_chat", play::Chat({play::kChatNormal, 1, kUser, "Rowan", "well met"})},
        {"10_chat_private", play::Chat({play::kChatPrivate, 1, kUser, "Rowan", "a word"})},
        {"10_chat_war_banner", play::Chat({play::kChatWarBanner, 1, 0, "", "The keep is under attack"})},
        {"11_dead_npc", world::Dead(kMonster)},
        {"11_dead_own", world::Dead(kOwn)},
        {"12_regeneration", world::Regeneration(kX10, kZ10, 0)},
        {"13_time", play::Time(2024, 6, 1, 22, 30)},
        {"14_weather", play::Weather(2, 80)},
        {"15_region_users", world::RegionUserList({kOwn, kUser, 30})},
        {"16_user_records", world::RegionUserInfo({Newcomer()})},
        {"17_hp", play::MyInfoHP(400, 120)},
        {"18_mp", play::MyInfoMP(120, 15)},
        {"1a_experience", play::MyInfoExp(4321)},
        {"1b_level", world::LevelChange(level)},
        {"1b_level_other", world::LevelChangeOther(kUser, 31)},
        {"1c_region_npcs", world::RegionNPCList({kMonster, kMerchant, 10500})},
        {"1d_npc_records", world::RegionNPCInfo({Wolf()})},
        {"1e_warp", play::Warp(kX10 + 100, kZ10 + 100)},
        {"1f_ability", world::AbilityChange(1, ability)},
        {"21_shop_refused", world::ShopRefused(2)},
        {"21_shop_done", world::ShopDone(70000)},
        {"21_shop_pane_move", world::ShopPaneMove(false)},
        {"22_target_hp", world::TargetHP(kMonster, 1, 90, 40, -10)},
        {"23_bundle_drop", world::ItemBundleDrop(kMonster, 555)},
        {"24_bundle_open", world::ItemBundleOpen({{{kPotion, 3}, {kSword, 1}, {std::uint32_t(demo::kDemoGold), 250}}})},
        {"25_npc_event", world::NpcEvent(kShopList)},
        {"26_bundle_take", world::ItemBundleTake(1, 5, kPotion, 3, 0)},
        {"26_bundle_take_gold", world::ItemBundleTake(2, 0, std::uint32_t(demo::kDemoGold), 0, 77250)},
        {"26_bundle_take_name", world::ItemBundleTakeName(kSword, "Rowan")},
        {"27_zone_change_ask", play::ZoneChangeAsk(2)},
        {"28_point_change", world::PointChange(1, 11, 420, 130, 41, 1300)},
        {"29_user_state", world::UserStateChange(kUser, 1, 2)},
        {"2a_realm_points", play::RealmPoint(40, 2)},
        {"2d_user_looks", world::UserLookChange(kUser, 6, kSword, 100)},
        {"2e_notice", play::Notice({"Welcome", "Mind the wolves"})},
        {"2f_party_invitation", play::PartyInvitation(kUser, "Rowan")},
        {"2f_party_member", play::PartyMemberJoined({kUser, "Rowan", 300, 250, 12, 101, 200, 150})},
        {"2f_party_hp", play::PartyHPMP(kUser, 300, 120, 200, 20)},
        {"2f_party_left", play::PartyMemberLeft(kUser)},
        {"30_trade_request", play::TradeRequest(kUser)},
        {"30_trade_partner_offer", play::TradePartnerOffer(kPotion, 5, 1)},
        {"30_trade_done", play::TradeDone(70500, {{0, kSword, 1, 90}, {1, kPotion, 5, 1}})},
        {"31_skill_casting", play::SkillCasting(std::int32_t(skill), kUser, kOwn)},
        {"31_skill_effecting", play::SkillEffecting(std::int32_t(skill), kOwn, kOwn)},
        {"31_skill_fail", play::SkillFail(std::int32_t(skill), kOwn, kOwn, -103)},
        {"31_buff_end", play::SkillBuffEnd(1)},
        {"32_skill_change", play::SkillChange(5, 3)},
        {"33_object_event", play::ObjectEvent(play::kEventLever, 1, PlayZone::kLeverNpc, 1)},
        {"34_repoint_menu", world::RepointMenu()},
        {"34_class_promotion", world::ClassPromotion(1)},
        {"34_stat_reset", world::StatReset(1, 60000, {{20, 20, 20, 20, 20}, 400, 100, 30, 1200, 12})},
        {"34_skill_reset", world::SkillReset(1, 60000, 11)},
        {"34_class_changed", world::ClassChanged(105, std::uint16_t(kOwn))},
        {"35_chat_target", play::ChatSelectTarget("Rowan")},
        {"36_count", play::CountQuery(12)},
        {"38_durability", world::ItemDurabilityChange(6, 0)},
        {"3a_repair_event", world::RepairNpcEvent(PlayZone::kSmithShopList)},
        {"3b_repair", world::ItemRepair(1, 76900)},
        {"3c_clan_created", play::ClanCreated(kOwn, 1, "Wardens", 2, 1, 70000)},
        {"3c_clan_members", play::ClanMemberList(1, 1, {{"Rowan", 2, 12, 101, 1}})},
        {"3c_clan_join", play::ClanJoined(play::kClanJoin, kUser, 1, 3, "Wardens", 2, 1)},
        {"3c_clan_join_own", play::ClanJoined(play::kClanJoin, kOwn, 1, 3, "Wardens", 2, 1)},
        {"3c_clan_remove", play::ClanJoined(play::kClanRemove, kUser, 1, 3, "Wardens", 2, 1)},
        {"3c_clan_withdraw", play::ClanWithdrawn(kOwn, 0, 0)},
        {"3c_clan_disband", play::ClanResult(play::kClanDisband, 1)},
        {"3c_clan_appoint", play::ClanAppointed(1, 2)},
        {"3c_clan_grades", play::ClanGradeList({{1, 2, 1}, {7, 1, 3}})},
        {"3c_clan_duty", play::ClanDutyChange(kUser, 1, 2)},
        {"3c_clan_cloak", play::ClanCloak(1, 2, 17)},
        {"3c_mantle_result", play::ClanMantleResult(1, 17, 70000)},
        {"3c_ranking_places", play::ClanRankingPlaces({{kOwn, 1, 2}, {kUser, 3, 0}})},
        {"3c_clan_king", play::ClanKing(kOwn, 1)},
        {"3c_clan_invitation", play::ClanInvitation(kUser, 7, "Rowan")},
        {"3c_clan_bank", play::ClanBankReply(1, 1, true, {{0, kSword, 90, 1}, {5, kPotion, 1, 20}})},
        {"3c_rankings", play::Rankings(1, 1, 60, {{1, "Rowan", "Wardens", 1, 0, 2, 40, 101, 0, 900}}, 4, 300)},
        {"3c_mantle", play::ClanMantleOpen()},
        {"3d_count_change", world::ItemCountChange({{1, 3, kPotion, 9, 0, 1}})},
        {"3e_clan_list", play::ClanListAll({{1, "Wardens"}, {7, "Ox"}})},
        {"3e_clan_list_add", play::ClanListAdd(9, "Heron")},
        {"3e_clan_list_delete", play::ClanListDelete(7)},
        {"3f_destroy", world::ItemDestroy(1)},
        {"42_compressed", testserver::TestServer::Compressed(play::MyInfoHP(400, 333))},
        {"44_bundle", play::Bundle({play::MyInfoHP(400, 200), world::ItemCountChange({{1, 3, kPotion, 8, 0, 1}})})},
        {"45_warehouse_open", world::WareHouseOpen(1000, {{kPotion, 1, 30}, {kSword, 50, 1}})},
        {"45_warehouse_put", world::WareHouseResult(2, 1)},
        {"45_inn", world::WareHouseInn()},
        {"49_friends", play::FriendStatus({{"Rowan", kUser, 3}, {"Away", -1, 0}})},
        {"4a_gold", world::GoldChange(1, 500, 77500)},
        {"4b_warp_list", world::WarpList({warp})},
        {"4b_warp_result", world::WarpResult(2, 1)},
        {"4e_corpse", world::Corpse(kMonster)},
        {"4f_party_board", boards::PartyBoard(1, 1, {{"Rowan", 12, 101}}, 0, 1)},
        {"50_trade_board", boards::TradeBoardPage(1, 1, {{kUser, "Rowan", "Sword", "sharp", 9000, 1}}, 0, 1)},
        {"54_weight", world::WeightChange(700)},
        {"55_quest_menu", boards::QuestMenu(std::uint16_t(kMerchant), 100, {1, 2, -1, -1, -1, -1, -1, -1, -1, -1})},
        {"56_quest_talk", boards::QuestTalk({1, 2, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"5b_upgrade_select", world::UpgradeSelect(testserver::PlayUpgrade::kNpc)},
        {"5b_generator_open", play::GeneratorOpen(testserver::PlayGenerator::kNpc, {kGem})},
        {"5b_generator_results", play::GeneratorResults(kGem, {{kSword, 2500, 100}, {kPotion, 7500, 5}})},
        {"5e_zone_ability", play::ZoneAbility(1, 2, 1, 7)},
        {"64_quest_start", play::QuestStart(3, 1)},
        {"6a_power_up_list", play::PowerUpList(5000, {{1, 1, 1, kPotion, 3, 100}})},
        {"7c_events", play::EventList(6, 23, 59, 30, {event})},
        {"7d_drop_search", play::DropMonsterSearch({{1, 10001, 5, "Wolf"}})},
        {"7e_auto_loot", play::AutoLootBundle(555, {{std::int32_t(kPotion), 2}})},
        {"fe_debug_text", play::DebugText("note")},
    };
}

} // namespace

// The runs are independent of each other, so the Write calls may be put in another order, but the
// steps inside a run may not. A new packet belongs in EveryOpcode and a new window in tours; a run
// of its own is for sequences where a packet has to arrive at a certain moment. The server's side
// is scripted too: no request made by a click gets an answer unless the run adds it.
void WritePlayWindowsSeeds(const SeedFolder& out)
{
    // All the runs below go to this one target, whatever group they belong to.
    const std::string target = "fuzz_play_windows";
    // The prefix keeps single packets apart from the named runs: 0d_game_start becomes
    // packet_0d_game_start.
    for (const auto& [name, packet] : EveryOpcode())
        out.Write(target, "packet_" + name, FromServer(packet));

    // The shop: the merchant's menu, a purchase, a sale, a potion bought by the count, a record that
    // changes the bag while the shop holds it, and the shop closed with a reply still to come.
    out.Write(target, "shop",
              Target(kMerchant) + FromServer(world::NpcEvent(kShopList)) + Click(kWndNpcMenu, "Btn_Sale")
                  + Drag(kIconShop, AreaTypeStore, 0, kIconShop, AreaTypeStorePane, 8) + FromServer(world::ShopDone(76000))
                  + Drag(kIconShop, AreaTypeStorePane, 0, kIconShop, AreaTypeStore, 0) + FromServer(world::ShopDone(76500))
                  + Drag(kIconShop, AreaTypeStore, 6, kIconShop, AreaTypeStorePane, 9) + TypeAndEnter("5")
                  + FromServer(world::ItemCountChange({{1, 3, kPotion, 9, 0, 1}})) + FromServer(world::ShopRefused(2))
                  + Drag(kIconShop, AreaTypeStorePane, 3, kIconShop, AreaTypeStore, 1) + Key(dik::Escape)
                  + FromServer(world::ShopDone(77100)));
    // The repair at the smith: the repair menu, the inventory in repair mode, a repair and its reply after
    // the inventory closed.
    out.Write(target, "repair",
              Target(PlayZone::kSmith) + FromServer(world::RepairNpcEvent(PlayZone::kSmithShopList))
                  + Click(kWndNpcMenu, "Btn_Repair") + Act(kMouseOnArea, {kIconInventory, AreaTypeEquipment, 6, kLeftClick})
                  + Key(dik::Escape) + FromServer(world::ItemRepair(1, 76900)));
    // The warehouse: opened by its packet, an item put in and one taken out, the whole record while a move
    // waits, and the window closed before the last reply.
    out.Write(target, "warehouse",
              FromServer(world::WareHouseOpen(1000, {{kPotion, 1, 30}, {kSword, 50, 1}}))
                  + Drag(kIconWareHouse, AreaTypeStorePane, 0, kIconWareHouse, AreaTypeStore, 5)
                  + FromServer(world::WareHouseResult(2, 1))
                  + Drag(kIconWareHouse, AreaTypeStore, 1, kIconWareHouse, AreaTypeStorePane, 10)
                  + FromServer(world::MyInfoAll(OwnRecord())) + FromServer(world::WareHouseResult(3, 1))
                  + Drag(kIconWareHouse, AreaTypeStore, 0, kIconWareHouse, AreaTypeStorePane, 11) + TypeAndEnter("12")
                  + Key(dik::Escape) + FromServer(world::WareHouseResult(3, 0)));
    // A trade the partner asks for: accepted through the message box, an item and gold offered, both sides
    // confirm, the trade done.
    out.Write(target, "trade_asked",
              FromServer(play::TradeRequest(kUser)) + Click(kWndMessageBox, "Btn_Yes")
                  + Drag(kIconTrade, AreaTypeTradePane, 0, kIconTrade, AreaTypeTradeOffer, 0)
                  + FromServer(play::TradeOfferResult(1)) + FromServer(play::TradePartnerOffer(kPotion, 5, 1))
                  + FromServer(play::TradePartnerOffer(play::kGoldItem, 400, 0)) + Click(kWndTrade, "btn_gold")
                  + TypeAndEnter("300") + FromServer(play::TradeOfferResult(1)) + Click(kWndTrade, "btn_trade_my")
                  + FromServer(play::TradePartnerConfirmed())
                  + FromServer(play::TradeDone(76700, {{0, kPotion, 5, 1}, {1, kSword, 1, 90}})));
    // A trade the player asks for by chat command: accepted, a stack offered by the count, the request made
    // again in the middle of the trade, a record of the bag, and the partner leaving.
    out.Write(target, "trade_asking",
              Target(kUser) + Act(kChatCommand, {12}) + FromServer(play::TradeAnswer(1))
                  + Drag(kIconTrade, AreaTypeTradePane, 3, kIconTrade, AreaTypeTradeOffer, 1) + TypeAndEnter("10")
                  + Act(kChatCommand, {12}) + FromServer(world::ItemCountChange({{1, 3, kPotion, 2, 0, 1}}))
                  + FromServer(play::TradeOfferResult(0)) + FromServer(play::TradePartnerCancelled())
                  + FromServer(play::TradeAnswer(1)));
    // The clan bank: the character window's clan page, its launcher, the bank's contents, clicks on its
    // panel and the answers to them.
    out.Write(target, "clan_bank",
              Key(dik::U) + Click(kWndCharacter, "btn_clan") + Act(kFrame) + Act(kMouseOnDrawn, {kDrawnClanBank, 0, 128, 128, kLeftClick})
                  + FromServer(play::ClanBankReply(1, 1, true, {{0, kSword, 90, 1}, {5, kPotion, 1, 20}})) + Act(kFrame)
                  + Act(kMouseOnDrawn, {kDrawnClanBank, 1, 40, 90, kLeftClick}) + Act(kMouseOnDrawn, {kDrawnClanBank, 1, 200, 90, kLeftClick})
                  + FromServer(play::ClanBankReply(3, 1, true, {{5, kPotion, 1, 20}})) + Act(kFrame)
                  + FromServer(play::ClanBankReply(2, 4, false, {})) + Act(kMouseOnDrawn, {kDrawnClanBank, 0, 128, 128, kLeftClick}));
    // Loot: a bundle dropped by a monster, its window, an item and the gold taken, the window closed.
    out.Write(target, "loot",
              FromServer(world::Dead(kMonster)) + FromServer(world::ItemBundleDrop(kMonster, 555))
                  + FromServer(world::ItemBundleOpen({{{kPotion, 3}, {kSword, 1}, {std::uint32_t(demo::kDemoGold), 250}}}))
                  + Drag(kIconLoot, AreaTypeLoot, 0, kIconInventory, AreaTypeBag, 3) + FromServer(world::ItemBundleTake(1, 3, kPotion, 28, 0))
                  + Act(kMouseOnArea, {kIconLoot, AreaTypeLoot, 2, kLeftClick})
                  + FromServer(world::ItemBundleTake(2, 0, std::uint32_t(demo::kDemoGold), 0, 77250)) + Key(dik::Escape));
    // The inventory: an item worn by a drag, the whole record and the move's reply after it, a stack
    // split, a use by hot key while dragging.
    out.Write(target, "inventory",
              Key(dik::I) + Drag(kIconInventory, AreaTypeBag, 0, kIconInventory, AreaTypeEquipment, 6)
                  + FromServer(world::MyInfoAll(OwnRecord())) + FromServer(world::AbilityChange(0))
                  + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 3, kLeftDown}) + Key(dik::Key1)
                  + FromServer(world::ItemCountChange({{1, 3, kPotion, 0, 0, 1}})) + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 7, kLeftUp})
                  + Drag(kIconInventory, AreaTypeBag, 4, kIconInventory, AreaTypeBag, 9) + FromServer(world::AbilityChange(1)));
    // The skill tree and the hot keys: a skill dragged onto the bar, the bar emptied by a skill reset while
    // a key is dragged, the tree closed in the middle of a drag.
    out.Write(target, "hot_keys",
              Key(dik::K) + Drag(kIconSkillTree, AreaTypeSkillTree, 0, kIconHotKeys, AreaTypeHotKey, 2)
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 2, kLeftDown})
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 5, kMove}) + FromServer(world::SkillReset(1, 60000, 11))
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 5, kLeftUp}) + Key(dik::Key1 + 2) + Act(kFrame)
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 0, kLeftDown}) + Key(dik::K)
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 4, kLeftUp}));
    // The other windows of play, each opened the way play opens it, its widgets clicked, and the answers
    // its requests get.
    testserver::PlayUpgrade::Materials materials{};
    // Only the first material is filled; the empty braces above leave the rest at zero. The
    // upgrade tour hands the array to the result packet, which comes after the clicks and the
    // drag.
    materials[0] = {std::uint32_t(demo::kDemoBlessingStone), 9};
    // The same warp as in EveryOpcode but without a goal, because the tour names the place itself:
    // after the warp's result it sends the move to kX10 + 500.
    world::WarpDesc harbour;
    harbour.id = 3;
    harbour.name = "Harbour";
    harbour.agreement = "Travel to the harbour?";
    harbour.price = 300;
    // This event starts in state 1 so that the tour can change it: EventState(4, 2, 600) moves it
    // to state 2 with 600 seconds in place of 90. That packet and the join result find it by id 4,
    // so the id must match.
    play::EventFields border;
    border.id = 4;
    border.state = 1;
    border.secondsToChange = 90;
    border.name = "Border";
    border.description = "Hold the keep until the bell";
    border.rewards = "Gold and honour";
    border.starts = {{0x7F, 23, 0}, {0x01, 6, 30}};
    // Copied once border is complete, so it takes over the texts, both start times and the 90
    // seconds; a field set on border after this line would not reach it. The id has to differ, or
    // the state change for event 4 would fit both rows.
    play::EventFields harvest = border;
    harvest.id = 5;
    harvest.state = 2;
    harvest.name = "Harvest";
    // Each tour opens its window first, then mixes clicks with answers. Clicks before an answer
    // meet the window empty or waiting, those after it meet it filled, and both orders are wanted,
    // so a tour often clicks the same grid twice. The launchers tour sends no answers at all,
    // which leaves those panels waiting for their data. Windows with named widgets go through
    // ClickWidgets, code-drawn ones through OpenDrawn and ClickDrawn.
    const std::vector<std::pair<std::string, std::string>> tours = {
        // The code-drawn panels opened by their launchers, filled by their answers, drawn and clicked through.
        {"events", OpenDrawn(kDrawnEvents) + FromServer(play::EventList(2, 22, 58, 30, {border, harvest}))
                       + ClickDrawn(kDrawnEvents, 1) + FromServer(play::EventState(4, 2, 600))
                       + FromServer(play::EventJoinResult(4, 1))
                       + FromServer(play::EventScores(true, "Border", 120, 95, 500, "Hold|the keep", 300))
                       + FromServer(play::EventQuest(true, "Patrol", {{"Walk the wall", true}, {"Ring the bell", false}}, "Soon"))
                       + ClickDrawn(kDrawnEvents, 1) + ClickDrawn(kDrawnEvents, 1)},
        {"rankings", OpenDrawn(kDrawnRankings)
                         + FromServer(play::Rankings(1, 1, 60, {{1, "Rowan", "Wardens", 1, 0, 2, 40, 101, 0, 900},
                                                                {2, "Player", "Wardens", 1, 0, 2, 12, 101, 0, 400}}, 2, 400))
                         + ClickDrawn(kDrawnRankings, 1)
                         + FromServer(play::Rankings(3, 2, 7200, {{1, "Wardens", "Rowan", 1, 0, 3, 0, 0, 12, 9000}}, 0, 0))
                         + ClickDrawn(kDrawnRankings, 1)},
        {"drop_finder", OpenDrawn(kDrawnDropFinder)
                            + FromServer(play::DropMonsterSearch({{1, 10001, 5, "Wolf"}, {1, 10002, 9, "Boar"}}))
                            + ClickDrawn(kDrawnDropFinder, 1)
                            + FromServer(play::DropMonsterDrops(play::DropMonsterFields{1, 10001, 5, "Wolf"}, 10, 90,
                                                                {{0, std::int32_t(kPotion), "Potion", 5000, 4000}}))
                            + ClickDrawn(kDrawnDropFinder, 1)
                            + FromServer(play::DropItemSearch({{kSword, "Sword"}, {kPotion, "Potion"}}))
                            + ClickDrawn(kDrawnDropFinder, 1)
                            + FromServer(play::DropItemSources(kSword, "Sword", {{{1, 10001, 5, "Wolf"}, 100, 100}}))
                            + ClickDrawn(kDrawnDropFinder, 1)},
        {"upgrade", FromServer(world::UpgradeSelect(testserver::PlayUpgrade::kNpc)) + ClickWidgets(kWndUpgradeSelect, 6)
                        + ClickWidgets(kWndItemUpgrade, 24)
                        + Drag(kIconInventory, AreaTypeBag, 0, kIconInventory, AreaTypeBag, 1)
                        + FromServer(testserver::PlayUpgrade::Result(1, kSword, 6, materials))},
        {"generator", FromServer(play::GeneratorOpen(testserver::PlayGenerator::kNpc, {kGem}))
                          + ClickDrawn(kDrawnGenerator, 1)
                          + FromServer(play::GeneratorResults(kGem, {{kSword, 2500, 100}, {kPotion, 7500, 5}}))
                          + ClickDrawn(kDrawnGenerator, 1)
                          + FromServer(play::GeneratorBreakResult(1, kGem, 2, 50, {{kSword, 0}, {kPotion, 2}}))},
        {"power_up_store", FromServer(play::PowerUpList(5000, {{1, 1, 1, kPotion, 3, 100}, {2, 2, 0, kSword, 1, 900}}))
                               + ClickWidgets(kWndPowerUpStore, 20) + FromServer(play::PowerUpResult(1, 4900, kPotion))
                               + FromServer(play::PowerUpBalance(4000)) + Key(dik::Escape)},
        {"mantle", FromServer(play::ClanMantleOpen()) + ClickWidgets(kWndMantle, 12)
                       + FromServer(play::ClanMantleResult(1, 17, 70000)) + Key(dik::Escape)},
        {"warp_list", FromServer(world::WarpList({harbour})) + ClickWidgets(kWndWarpList, 12)
                          + FromServer(world::WarpResult(2, 1)) + FromServer(play::Warp(kX10 + 500, kZ10))},
        {"death", FromServer(world::Attack(1, 2, kMonster, kOwn)) + FromServer(world::Dead(kOwn)) + ClickWidgets(kWndDeath, 8)
                      + FromServer(world::Regeneration(kX10, kZ10, 0))},
        {"repoint", FromServer(world::RepointMenu()) + ClickWidgets(kWndRepoint, 10) + FromServer(world::RepointPrice(20000))
                        + Click(kWndMessageBox, "Btn_Yes") + FromServer(world::SkillReset(1, 57000, 11))},
        {"class_change", FromServer(world::ClassPromotion(1)) + ClickWidgets(kWndClassChange, 8)
                             + FromServer(world::ClassChanged(105, std::uint16_t(kOwn)))},
        {"quests", FromServer(boards::QuestMenu(std::uint16_t(kMerchant), 100, {1, 2, -1, -1, -1, -1, -1, -1, -1, -1}))
                       + ClickWidgets(kWndQuestMenu, 10) + FromServer(boards::QuestTalk({1, 2, 0, 0, 0, 0, 0, 0, 0, 0}))
                       + ClickWidgets(kWndQuestTalk, 10)},
        {"boards", FromServer(boards::PartyBoard(1, 1, {{"Rowan", 12, 101}}, 0, 1)) + ClickWidgets(kWndPartyBoard, 16)
                       + FromServer(boards::TradeBoardPage(1, 1, {{kUser, "Rowan", "Sword", "sharp", 9000, 1}}, 0, 1))
                       + ClickWidgets(kWndTradeBoard, 16) + ClickWidgets(kWndTradeSelector, 4)},
        {"inn", FromServer(world::WareHouseInn()) + ClickWidgets(kWndInn, 6)},
        {"exit_menu", Key(dik::Escape) + ClickWidgets(kWndExitMenu, 6)},
        {"character_pages", Key(dik::U) + Click(kWndCharacter, "btn_clan") + ClickWidgets(kWndCharacter, 30)
                                + Click(kWndCharacter, "Btn_Friends") + FromServer(play::FriendStatus({{"Rowan", kUser, 3}}))
                                + ClickWidgets(kWndCharacter, 30) + Click(kWndCharacter, "Btn_Quest")
                                + Click(kWndCharacter, "Btn_State") + ClickWidgets(kWndCharacter, 40)},
        {"clan_page", FromServer(play::ClanCreated(kOwn, 1, "Wardens", 2, 1, 70000)) + Key(dik::U)
                          + Click(kWndCharacter, "btn_clan") + FromServer(play::ClanMemberList(1, 1, {{"Rowan", 2, 12, 101, 1}}))
                          + FromServer(play::ClanJoined(play::kClanJoin, kUser, 1, 3, "Wardens", 2, 1))
                          + FromServer(play::ClanDutyChange(kUser, 1, 2)) + FromServer(play::ClanAppointed(1, 1))
                          + FromServer(play::ClanGradeList({{1, 2, 1}})) + FromServer(play::ClanCloak(1, 2, 17))
                          + FromServer(play::ClanKing(kOwn, 1)) + ClickWidgets(kWndCharacter, 30) + Act(kFrame)
                          + FromServer(play::ClanJoined(play::kClanRemove, kUser, 1, 3, "Wardens", 2, 1))
                          + FromServer(play::ClanWithdrawn(kOwn, 0, 0)) + FromServer(play::ClanResult(play::kClanDisband, 1))
                          + Act(kFrame)},
        {"command_bar", ClickWidgets(kWndCommandBar, 20) + ClickWidgets(kWndHotKeys, 20) + ClickWidgets(kWndStateBar, 20)},
        {"chat_line", Key(dik::Return) + Act(kType, {}, "hello there") + Key(dik::Return) + Key(dik::Return)
                          + Act(kType, {}, "/trade") + Key(dik::Return) + ClickWidgets(kWndChat, 12)
                          + ClickWidgets(kWndMessages, 8)},
        {"party", FromServer(play::PartyInvitation(kUser, "Rowan")) + Click(kWndMessageBox, "Btn_Yes")
                      + FromServer(play::PartyMemberJoined({kUser, "Rowan", 300, 250, 12, 101, 200, 150}))
                      + ClickWidgets(kWndParty, 10) + FromServer(play::PartyMemberLeft(kUser))},
        {"launchers", Key(dik::U) + OpenDrawn(kDrawnRankings) + ClickDrawn(kDrawnRankings, 1) + OpenDrawn(kDrawnEvents)
                          + ClickDrawn(kDrawnEvents, 1) + OpenDrawn(kDrawnDropFinder) + ClickDrawn(kDrawnDropFinder, 1) + OpenDrawn(kDrawnHelper)
                          + ClickDrawn(kDrawnHelper, 1) + ClickDrawn(kDrawnAutoLoot, 1)},
        {"skill_tree", Key(dik::K) + ClickWidgets(kWndSkillTree, 40) + FromServer(play::SkillChange(5, 3))
                           + ClickWidgets(kWndCommandList, 10)},
    };
    // The prefix again keeps names apart: the party tour becomes window_party.
    for (const auto& [name, run] : tours)
        out.Write(target, "window_" + name, run);

    // Leaving play for the character list and coming back: with the warehouse open, in the middle of a drag
    // of an item and of a hot key, during a trade, and with a purchase waiting for its answer.
    const std::string again = Act(kEnterAgain, {'R', 'E'});
    // The warehouse and the inventory are both open when play is left. The own record comes only
    // after the return, so it fills the bag of the new visit, and the skill tree is opened last to
    // show that keys still reach the windows.
    out.Write(target, "enter_again",
              Key(dik::I) + FromServer(world::WareHouseOpen(1000, {{kPotion, 1, 30}})) + again
                  + FromServer(world::MyInfoAll(OwnRecord())) + Key(dik::K));
    // The first drag is pressed before leaving and released after the return, so the release
    // reaches windows that saw no press during this visit. The second drag, from the skill tree
    // over the hot keys, gets no release at all: the run ends on a frame drawn while the icon is
    // still held.
    out.Write(target, "enter_again_dragging",
              Key(dik::I) + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 0, kLeftDown})
                  + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 5, kMove}) + again
                  + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 5, kLeftUp}) + Key(dik::K)
                  + Act(kMouseOnArea, {kIconSkillTree, AreaTypeSkillTree, 0, kLeftDown})
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 3, kMove}) + Act(kFrame));
    // The item is offered but its answer is held back until after the return. The offer's result
    // and the partner's leaving then arrive in a visit where no trade was begun, and the last
    // frame draws whatever they left behind.
    out.Write(target, "enter_again_trading",
              FromServer(play::TradeRequest(kUser)) + Click(kWndMessageBox, "Btn_Yes")
                  + Drag(kIconTrade, AreaTypeTradePane, 0, kIconTrade, AreaTypeTradeOffer, 0) + again
                  + FromServer(play::TradeOfferResult(1)) + FromServer(play::TradePartnerCancelled()) + Act(kFrame));
    // The same purchase as in the shop run, up to the moment the item is dropped in the bag. Its
    // answer comes after the return, when neither the shop nor the bought item's pending move
    // belongs to the current visit.
    out.Write(target, "enter_again_buying",
              Target(kMerchant) + FromServer(world::NpcEvent(kShopList)) + Click(kWndNpcMenu, "Btn_Sale")
                  + Drag(kIconShop, AreaTypeStore, 0, kIconShop, AreaTypeStorePane, 8) + again
                  + FromServer(world::ShopDone(76000)) + Act(kFrame));

    // The inputs of the faults the target found (kept in fuzz/seeds/fuzz_play_windows by
    // make-play-windows-seeds.sh): the experience percent of a level packet that needs 1 and has 0x640064FF,
    // and of an experience report far beyond what the level needs; a count record that empties the stack
    // being dragged; a skill reset that empties the hot-key bar while one of its keys is dragged.
    world::LevelDesc lying;
    // The own id makes this the player's own level change, which the experience display has to
    // show.
    lying.id = kOwn;
    lying.level = 2;
    // One and not zero, so that a percent of it is a huge number and not a division by zero.
    lying.expNeeded = 1;
    // As a percent, experience * 100 / needed, this is 1677747455 * 100 = 167774745500, about 39
    // times what 32 bits can hold.
    lying.exp = 0x640064FF;
    // The health is kept ordinary so that the experience is the only odd value in the packet.
    lying.hpMax = lying.hp = 100;
    out.Write(target, "found_level_experience_percent", FromServer(world::LevelChange(lying)));
    // 0x991A071A is 2568619802, above the largest signed 32-bit number, so it turns negative if it
    // is read as signed. No level packet goes before it, so it is measured against what the level
    // already needs.
    out.Write(target, "found_experience_report_percent", FromServer(play::MyInfoExp(0x991A071A)));
    // The own record comes first to make sure that slot 3 holds the 25 potions. The order after
    // that is the point: the press picks the stack up, the count of 0 removes it, and the release
    // in slot 7 then ends a drag whose item is gone. With the count record before the press there
    // would be nothing to drag.
    out.Write(target, "found_count_record_frees_dragged_stack",
              FromServer(world::MyInfoAll(OwnRecord())) + Key(dik::I)
                  + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 3, kLeftDown})
                  + FromServer(world::ItemCountChange({{1, 3, kPotion, 0, 0, 1}}))
                  + Act(kMouseOnArea, {kIconInventory, AreaTypeBag, 7, kLeftUp}));
    // The first drag puts a skill in slot 2, since an empty slot would give the press nothing to
    // hold. The reset then clears the bar between press and release. Unlike the hot key run there
    // is no move in between, so the release on slot 5 is the first mouse step after the reset.
    out.Write(target, "found_skill_reset_empties_dragged_hot_key",
              Key(dik::K) + Drag(kIconSkillTree, AreaTypeSkillTree, 0, kIconHotKeys, AreaTypeHotKey, 2)
                  + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 2, kLeftDown})
                  + FromServer(world::SkillReset(1, 60000, 11)) + Act(kMouseOnArea, {kIconHotKeys, AreaTypeHotKey, 5, kLeftUp}));
}
