// Seeds of the world's and the own character's packets, from the test server's builders, short and
// lying ones among them: single packets for the procedure target (fuzz_procedure_packets, play chosen by
// the first byte) and runs for the play target (fuzz_play_packets) in which characters come, move, fight,
// die and go across packets.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <string>
#include <vector>

namespace world = testserver::world;
using testserver::Bytes;

namespace {

constexpr std::uint8_t kPlayProcedure = 4; // the procedure target's choice of play
// kNpc + 1 is 10031, the id written out as a number in the NPC lists below.
constexpr std::int16_t kOwn = 1, kUser = 20, kNpc = 10030;

// Puts one length byte before the packet, so that several packets can be joined into one run and
// still be told apart. A byte holds lengths up to 255 only: a 200-byte packet gets 0xC8, but 256
// bytes would be announced as 0.
std::string Framed(const Bytes& packet) { return std::string(1, char(packet.size())) + std::string(packet.begin(), packet.end()); }

// The valid user that the seeds start from; fields not set here keep the descriptor's defaults.
// Callers that need a malformed record change their own copy, as the result is returned by value.
world::UserRecordDesc User(std::int16_t id)
{
    world::UserRecordDesc u;
    u.id = id;
    u.name = "u";
    u.clanId = 3;
    u.clanName = "c";
    u.x10 = 8150;
    u.z10 = 4320;
    u.equipment[0] = {110000, 30};
    u.equipment[6] = {120000, 20};
    return u;
}

world::NPCRecordDesc Npc(std::int16_t id, std::uint8_t kind = 0)
{
    world::NPCRecordDesc n;
    n.id = id;
    n.kind = kind;
    // Any nonzero kind switches the resource to 8121; kind 0 uses 1. The coordinates below are 10
    // above those of User() on both axes.
    n.resourceId = kind ? 8121 : 1;
    n.objectState = 1;
    n.x10 = 8160;
    n.z10 = 4330;
    n.rightHand = 110000;
    return n;
}

} // namespace

void WriteWorldSeeds(const SeedFolder& out)
{
    // User 21 still carries the one-character name "u" but declares 200, so the declared length
    // and the actual name disagree.
    world::UserRecordDesc lying = User(kUser + 1);
    lying.declaredNameLength = 200;
    world::NPCRecordDesc lyingNpc = Npc(kNpc + 1);
    lyingNpc.declaredNameLength = 250;
    world::MyInfoDesc me;
    me.name = "me";
    me.clanId = 5;
    me.clanName = "clan";
    me.equipment[4] = {140000, 10, 1};
    me.bag[0] = {110000, 5, 1};
    world::WarpDesc warp;
    warp.name = "hill";
    warp.agreement = "go";
    // Copied once warp is filled in, so "hill" and "go" stay and just the declared lengths differ:
    // one negative, one far beyond the two characters of text. The list below puts it after the
    // good warp, so a reader meets a valid entry first.
    world::WarpDesc badWarp = warp;
    badWarp.declaredNameLength = -3;
    badWarp.declaredTextLength = 400;
    // The position in this array becomes the number in the seed's file name: the plain UserIn is
    // world_0 and the lying one world_1. An entry inserted in the middle therefore renumbers all
    // later files.
    const Bytes singles[] = {
        world::UserIn(User(kUser)), world::UserIn(lying, 3), world::UserOut(kUser), world::Corpse(kUser),
        world::RegionUserList({kOwn, kUser, 30}), world::RegionUserList({}, 1000), world::RegionUserInfo({User(kUser)}, 5),
        world::NPCIn(Npc(kNpc)), world::NPCIn(Npc(kNpc, 1)), world::NPCIn(lyingNpc), world::NPCOut(kNpc),
        world::NPCMove(kNpc, 8170, 4340, 20), world::RegionNPCList({kNpc, 10031}), world::RegionNPCInfo({Npc(kNpc)}, -1),
        world::Attack(1, 2, kUser, kNpc), world::Attack(2, 0, 12000, kOwn), world::Dead(kOwn), world::Dead(kNpc),
        world::Regeneration(8150, 4320, 120), world::TargetHP(kNpc, 1, 2000000000, 1999999999, -30),
        world::UserMove(kUser, 8170, 4330, 120, 30, 255), world::UserMove(kUser, 1, 1, 1, 1, std::nullopt),
        world::Rotation(kNpc, -400), world::UserLookChange(kUser, 6, 0, 0), world::UserStateChange(kUser, 4, 11),
        world::MyInfoAll(me), world::Cut(world::MyInfoAll(me), 100), world::AbilityChange(1, {}), world::WeightChange(50),
        world::LevelChange({}), world::LevelChangeOther(kUser, 9), world::PointChange(2, 30, 100, 50, 20, 900),
        world::GoldChange(1, 50, 900), world::ItemBundleDrop(kNpc, 7), world::ItemBundleOpen({{{110000, 1}}}),
        world::NpcEvent(3), world::RepairNpcEvent(3), world::ShopRefused(2), world::ShopDone(5), world::ShopPaneMove(false),
        world::ItemBundleTake(1, 40, 110000, 1, 0), world::ItemBundleTakeName(110000, "x", 900),
        world::ItemBundleTakeName(110000, "x", -9), world::ItemDurabilityChange(20, 5), world::ItemRepair(1, 9),
        world::ItemCountChange({{1, 3, 110000, 2, 'd', 5}, {4, 99, 1, 1, 0, 0}}, 40), world::ItemDestroy(1),
        world::WareHouseOpen(9, {{110000, 5, 1}}), world::WareHouseResult(4, 0), world::WareHouseResult(5, 0),
        world::WareHouseInn(), world::UpgradeSelect(kNpc), world::ItemUpgrade(2, {1, 2, 3}), world::ItemUpgrade(5, {}),
        world::WarpList({warp, badWarp}, 30), world::WarpResult(2), world::RepointMenu(), world::ClassPromotion(1),
        world::StatReset(1, 5, {}), world::SkillReset(1, 5, 3), world::RepointPrice(10), world::ClassChanged(105, kOwn),
    };
    int n = 0;
    for (const Bytes& p : singles) {
        // These seeds hold the play selector and then the bare packet, without the length byte
        // that Framed() adds.
        std::string seed(1, char(kPlayProcedure));
        seed.append(p.begin(), p.end());
        out.Write("fuzz_procedure_packets", "world_" + std::to_string(n++), seed);
    }

    // Runs carry no selector byte: their first byte is already the length of the first packet.
    const std::string target = "fuzz_play_packets";
    // The order matters: kUser and kNpc are brought in before the packets that move, turn or
    // change them. The closing lists name only 10031 and kOwn, so neither character is listed any
    // more although no UserOut or NPCOut was sent for them.
    out.Write(target, "world_comes_and_goes",
              Framed(world::RegionUserList({kOwn, kUser})) + Framed(world::UserIn(User(kUser)))
                  + Framed(world::NPCIn(Npc(kNpc))) + Framed(world::UserMove(kUser, 8180, 4330, 120, 30, 1))
                  + Framed(world::NPCMove(kNpc, 8170, 4340, 20)) + Framed(world::Rotation(kUser, 700))
                  + Framed(world::UserStateChange(kUser, 1, 2)) + Framed(world::UserLookChange(kUser, 6, 110000, 40))
                  + Framed(world::RegionNPCList({10031})) + Framed(world::RegionUserList({kOwn})));
    // Both fighters come in before the first blow, and each Dead precedes what follows from it:
    // the bundle drop for kNpc, the UserOut for kUser. The later attack on kOwn still names kNpc,
    // whose Dead has already been sent, so a dead character also appears in an attack.
    // Regeneration comes last, after the own character's death.
    out.Write(target, "world_fight_to_the_death",
              Framed(world::UserIn(User(kUser))) + Framed(world::NPCIn(Npc(kNpc))) + Framed(world::Attack(1, 0, kUser, kNpc))
                  + Framed(world::TargetHP(kNpc, 0, 100, 10, -90)) + Framed(world::Attack(1, 2, kUser, kNpc))
                  + Framed(world::Dead(kNpc)) + Framed(world::ItemBundleDrop(kNpc, 3)) + Framed(world::Dead(kUser))
                  + Framed(world::UserOut(kUser)) + Framed(world::Attack(1, 2, kNpc, kOwn)) + Framed(world::Dead(kOwn))
                  + Framed(world::Regeneration(8150, 4320, 120)));
    // Both NPCs are of kind 1 and so use resource 8121. One ends through Dead and the other
    // through NPCOut, which takes this kind through both endings in one run.
    out.Write(target, "world_object_npcs",
              Framed(world::NPCIn(Npc(kNpc, 1))) + Framed(world::NPCIn(Npc(kNpc + 1, 1))) + Framed(world::Dead(kNpc))
                  + Framed(world::NPCOut(kNpc + 1)));
}
