// Fights as the server tells them: attacks between characters, unknown attackers asked for, the combat
// timer and the exit it cancels, deaths with their animations, the own death box and the death dialog and
// the revival that puts them away, and the HP of a character with the damage done.
#include "R4Base/shape/CR4ShapeExtra.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUITargetBar.h"
#include "client/npc/CUIDead.h"
#include "client/npc/NpcWindowKit.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UITypes.h"
#include "tools/testserver/CommandPackets.h"
#include "tests/client/procmain/WorldKit.h"
#include "tests/support/WidgetTree.h"

#include <cmath>
#include <utility>

namespace world = testserver::world;

namespace {

// Adds to the world kit the two characters most of these fights are between: a user with id 100 at
// the origin and a monster with id 10001 five units along +z. The own character is addressed by id
// 1 in the packets.
class FightKit : public WorldKit {
public:
    FightKit()
    {
        // Each pair is a text id and the number of its arguments. The finished text is "t", the id
        // and the arguments, so 3016 with two of them reads "t3016 npc 30".
        PutTexts({{3015, 1}, {3016, 2}, {3017, 2}, {3701, 0}, {7633, 0}});
        user = AddUser(100, {0, 0, 0});
        user->m_eNation = 2;
        npc = AddNPC(10001, {0, 0, 5});
        npc->m_eRace = CPlayerBase::kRaceMonster;
    }
    CPlayerOther* user = nullptr;
    CPlayerNPC* npc = nullptr;
};

} // namespace

TEST(Attack, AnAttackBetweenOthersTurnsTheAttackerAndLeavesTheCombatTimer)
{
    FightKit kit;
    // The arguments are the kind of attack, its result, the attacker and the target. Kind 1 puts
    // the attacker into PSA_ATTACK, kind 2 into PSA_CASTING; result 2 is a killing blow.
    kit.Feed(world::Attack(1, 1, 100, 10001));
    EXPECT_NEAR(kit.user->m_fYawNext, 0.0f, 1e-5f) << "the NPC lies along +z";
    EXPECT_EQ(kit.user->m_iIDTarget, 10001);
    EXPECT_EQ(kit.user->m_eState, PSA_ATTACK);
    EXPECT_TRUE(kit.host.messages.empty());
    // The timer rests at -1 until the own character takes part in a fight.
    EXPECT_EQ(kit.proc.m_fCombatTimer, -1.0f);

    kit.Feed(world::Attack(2, 1, 10001, 100));
    // From z = 5 back to the origin the direction is -z, half a turn away from yaw 0.
    EXPECT_NEAR(kit.npc->m_fYawNext, 3.1415927f, 1e-5f);
    EXPECT_EQ(kit.npc->m_eState, PSA_CASTING);

    // The user is still in PSA_ATTACK from the first packet. A killing result aimed at itself must
    // change neither that state nor the dead timer.
    const std::uint8_t state = kit.user->m_eState;
    kit.Feed(world::Attack(1, 2, 100, 100));
    EXPECT_EQ(kit.user->m_eState, state) << "attacker and target the same: nothing";
    EXPECT_EQ(kit.user->m_fTimeDead, 0.0f);
}

TEST(Attack, AnUnknownAttackerIsAskedForByItsIdRange)
{
    FightKit kit;
    // The attacker's id chooses the request: 12000 is asked for as an NPC with 0x1D, 200 and the
    // negative -5 as users with 0x16, and 5000 lies in neither range and brings no request of
    // either sort.
    kit.FeedAll(world::Attack(1, 0, 12000, 100), world::Attack(1, 0, 5000, 100), world::Attack(1, 0, 200, 100),
                world::Attack(1, 0, -5, 100));
    kit.user->Action(PSA_DEAD, false, nullptr, true);
    kit.Feed(world::Attack(1, 0, 100, 10001)); // a dead attacker counts as unknown
    EXPECT_EQ(kit.SentOf(0x1D), std::vector<testserver::Bytes>{world::RegionNPCInfoRequest({12000})});
    EXPECT_EQ(kit.SentOf(0x16), (std::vector<testserver::Bytes>{world::RegionUserInfoRequest({200}),
                                                               world::RegionUserInfoRequest({-5}),
                                                               world::RegionUserInfoRequest({100})}));
    EXPECT_EQ(kit.npc->m_eState, PSA_STAND);
}

TEST(Attack, TheOwnCharactersFightsRunTheCombatTimerAndCancelAnExit)
{
    FightKit kit;
    // With the own character as attacker the timer goes from -1 to 0 and is marked as running, and
    // a message names the target.
    kit.Feed(world::Attack(1, 0, 1, 10001));
    EXPECT_EQ(kit.host.messages, (decltype(kit.host.messages){{"t3015 npc", 0xFFFFFFFF}}));
    EXPECT_EQ(kit.proc.m_iCombatTimerRunning, 1);
    EXPECT_EQ(kit.proc.m_fCombatTimer, 0.0f);
    EXPECT_EQ(kit.own.m_eState, PSA_STAND) << "the own strike is the own player's to show";

    // An exit already under way, with values unlike those expected later. Being attacked must take
    // the timer from 4 back to 0, clear the exit mode, set the shown count back to 10 and announce
    // the cancelled exit in the chat in red.
    kit.proc.m_fCombatTimer = 4.0f;
    kit.proc.m_iExitMode = 2;
    kit.proc.m_iExitCountdownShown = 3;
    kit.Feed(world::Attack(1, 0, 10001, 1));
    EXPECT_EQ(kit.proc.m_fCombatTimer, 0.0f);
    EXPECT_EQ(kit.proc.m_iExitMode, 0);
    EXPECT_EQ(kit.proc.m_iExitCountdownShown, 10);
    ASSERT_FALSE(kit.proc.m_pUIChatDlg->Messages().empty());
    EXPECT_EQ(kit.proc.m_pUIChatDlg->Messages().back().text, "t7633");
    EXPECT_EQ(kit.proc.m_pUIChatDlg->Messages().back().color, 0xFFFF0000u);
    EXPECT_EQ(kit.host.messages.size(), 1u) << "only the own strike names its target";
}

TEST(Attack, ASeatedOwnCharacterStandsUpWhenAttacked)
{
    FightKit kit;
    kit.proc.CommandSitDown(false, true);
    ASSERT_EQ(kit.own.m_eState, PSA_SIT);
    ASSERT_EQ(kit.SentOf(0x29).size(), 1u);
    kit.Feed(world::Attack(1, 1, 10001, 1));
    EXPECT_EQ(kit.own.m_bSitDown, 0);
    EXPECT_NE(kit.own.m_eState, PSA_SIT);
    // The third byte tells the two requests apart: 0x02 was sent by the sit command, 0x01 is the
    // standing up that the attack brought about.
    EXPECT_EQ(kit.SentOf(0x29), (std::vector<testserver::Bytes>{{0x29, 0x01, 0x02, 0x00}, {0x29, 0x01, 0x01, 0x00}}));

    // Sitting without the sit flag (a posture the server set): no sit is ever asked for.
    kit.own.Action(PSA_SIT, true, nullptr, true);
    kit.Feed(world::Attack(1, 1, 10001, 1));
    EXPECT_EQ(kit.SentOf(0x29).size(), 2u);
    EXPECT_EQ(kit.own.m_bSitDown, 0);
}

TEST(Attack, ACastingTargetIsMarkedBlocked)
{
    FightKit kit;
    // The target has to be casting before the packet arrives, because the mark is decided while
    // the attack is handled. The result counts as well: 0 sets the mark, and 3 takes it off the
    // same target.
    kit.npc->Action(PSA_CASTING, false, nullptr, true);
    kit.Feed(world::Attack(1, 0, 100, 10001));
    EXPECT_EQ(kit.npc->m_bAttackMissed, 1) << "the strike shows no hit on it";
    kit.Feed(world::Attack(1, 3, 100, 10001));
    EXPECT_EQ(kit.npc->m_bAttackMissed, 0) << "any other result clears it";
}

TEST(Attack, AKillingBlowStartsTheDeadTimerAndRemovesAnObjectNPC)
{
    FightKit kit;
    kit.Feed(world::Attack(1, 2, 100, 10001));
    // The timer starts at 0.1 and not at 0, since 0 is what a living character holds, as after a
    // revival.
    EXPECT_FLOAT_EQ(kit.npc->m_fTimeDead, 0.1f);
    EXPECT_EQ(kit.npc->m_eState, PSA_STAND) << "the dying comes with the death packet";
    CR4ShapeExtra gate;
    CPlayerNPC* object = kit.AddNPC(10002, {3, 0, 3});
    // The reference to an extra shape is what makes this NPC an object. The killing blow alone
    // removes it, without waiting for a death packet.
    object->m_pShapeExtraRef = &gate;
    kit.Feed(world::Attack(1, 2, 100, 10002));
    EXPECT_EQ(kit.others.NPCGetByID(10002, false), nullptr);
    EXPECT_TRUE(kit.boxes.Boxes().empty());
}

TEST(Attack, DeathsPlayTheDyingOfTheirKindAndObjectNPCsVanish)
{
    FightKit kit;
    // The NPC walks first so that the stop checked below is a real change.
    kit.npc->ActionMove(PSM_WALK);
    // Two of these ids, -1 and 777, belong to nobody here and must be passed over without
    // upsetting the two real deaths.
    kit.FeedAll(world::Dead(10001), world::Dead(100), world::Dead(-1), world::Dead(777));
    EXPECT_EQ(kit.npc->m_eState, PSA_DYING);
    EXPECT_EQ(kit.npc->m_eStateMove, PSM_STOP);
    EXPECT_EQ(kit.npc->Model().Animation(), 10) << "NPCs and monsters";
    EXPECT_FLOAT_EQ(kit.npc->m_fTimeDead, 0.1f);
    EXPECT_EQ(kit.npc->m_eStateDying, 2) << "no knock-back";
    EXPECT_EQ(kit.user->m_eState, PSA_DYING);
    // The same packet gives the user animation 8 where the monster got 10, so the kind of
    // character picks the dying animation.
    EXPECT_EQ(kit.user->Model().Animation(), 8);

    CR4ShapeExtra gate;
    kit.AddNPC(10002, {3, 0, 3})->m_pShapeExtraRef = &gate;
    kit.Feed(world::Dead(10002));
    EXPECT_EQ(kit.others.NPCGetByID(10002, false), nullptr);
}

TEST(Attack, TheOwnDeathBoxAsksForTheRevivalAndTheRevivalClosesIt)
{
    FightKit kit;
    kit.Dress(kit.own, {0, 0, 0});
    // A post whose text already has a box reuses that box, so the blow and the death packet
    // together leave a single one.
    kit.Feed(world::Attack(1, 2, 10001, 1));
    kit.Feed(world::Dead(1));
    EXPECT_TRUE(kit.log.Has("Dead!!!"));
    ASSERT_EQ(kit.boxes.Boxes().size(), 1u) << "one box, whichever packet posted it first";
    CUIMessageBox* box = kit.Box("t3701");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->Behavior(), CUIMessageBox::BEHAVIOR_REGENERATION);
    EXPECT_EQ(kit.own.m_eState, PSA_DYING);

    // Return answers the box, and its regeneration behaviour turns that answer into one revival
    // request, caught by the box host.
    EXPECT_TRUE(box->HandleKeyDown(UIKEY_RETURN));
    ASSERT_EQ(kit.boxHost.packets.size(), 1u);
    EXPECT_EQ(kit.boxHost.packets[0], world::RevivalRequest());

    // Set by hand to values other than zero, so that the resets made by the revival can be seen.
    kit.own.m_fTimeDead = 5.0f;
    kit.own.m_iRegenerationState = 2;
    box->SetVisible(true); // still up when the answer comes
    // The packet carries x, z and y in tenths: 300, 400 and 20 become x = 30, z = 40 and y = 2,
    // which the vector below lists as 30, 2, 40.
    kit.Feed(world::Regeneration(300, 400, 20));
    EXPECT_FALSE(box->IsVisible()) << "closed by the text it was posted with";
    EXPECT_EQ(kit.own.Position(), (__Vector3{30, 2, 40}));
    EXPECT_EQ(kit.own.m_fTimeDead, 0.0f);
    EXPECT_EQ(kit.own.m_iRegenerationState, 0);
    EXPECT_TRUE(kit.log.Has("Receive Regeneration"));
    ASSERT_FALSE(kit.host.aimed.empty());
    EXPECT_EQ(kit.host.aimed.back(), (RecordingPlayerHost::Aimed{1, -1, 10020, 1, -1, 0, -1}));
}

TEST(Attack, TheDeathDialogShowsClearOfTheDeathBoxAtEachDeathAndGoesWithTheRevival)
{
    FightKit kit;
    kit.PutTexts({{3701, 0}, {6600, 0}, {6601, 0}, {6602, 0}});
    CUIDead& dead = *kit.proc.m_pUIDead;
    ASSERT_TRUE(widgets::LoadWidgetTree(dead, widgets::WidgetTree("dead", {0, 0, 320, 150},
                                                                  {{6, "Text_Alive", {30, 50, 290, 80}, 0, "face"},
                                                                   {6, "Text_Town", {30, 92, 290, 122}, 0, "face"}})));
    ASSERT_TRUE(widgets::LoadWidgetTree(dead.MessageBox(), widgets::WidgetTree("question", {0, 0, 300, 180}, {})));
    dead.SetVisible(false); // as the set-up of play leaves it
    kit.boxes.Create("t3701");
    ASSERT_NE(kit.Box("t3701"), nullptr); // the death box's layout, before it is posted
    CR4UIString* town = dead.FindChildString("Text_Town");
    CR4UIString* alive = dead.FindChildString("Text_Alive");
    const int screenW = npcwnd::ScreenWidth();

    // The second round starts from what the revival left behind, which shows that the dialog, the
    // box and the regeneration state are all ready for another death.
    for (int death = 1; death <= 2; ++death) {
        kit.Feed(world::Dead(1));
        const UIRect& box = kit.Box("t3701")->Region();
        ASSERT_TRUE(kit.Box("t3701")->IsVisible());
        ASSERT_TRUE(dead.IsVisible()) << death;
        EXPECT_GE(dead.Region().top, box.bottom) << "below the box, which is drawn over it";
        // Centred by the width of 320 given in the widget tree; a screen 1024 wide would give
        // (1024 - 320) / 2 = 352.
        EXPECT_EQ(dead.Region().left, (screenW - 320) / 2);
        // Its question stands over the dialog, not under the box.
        dead.ReceiveMessage(alive, UIMSG_STRING_CLICK);
        EXPECT_TRUE(dead.MessageBox().IsVisible());
        EXPECT_GE(dead.MessageBox().Region().top, box.bottom);

        // The town: one request, and the revival puts the dialog and its question away.
        dead.ReceiveMessage(town, UIMSG_STRING_CLICK);
        // The second click must send nothing. The sent packets add up over the rounds, so there is
        // one 0x12 request after the first death and two after the second, although the town was
        // clicked four times.
        dead.ReceiveMessage(town, UIMSG_STRING_CLICK);
        EXPECT_EQ(kit.SentOf(0x12), std::vector<testserver::Bytes>(std::size_t(death), {0x12, 0x01})) << death;
        kit.Feed(world::Regeneration(300, 400, 20));
        EXPECT_FALSE(dead.IsVisible());
        EXPECT_FALSE(dead.MessageBox().IsVisible());
        EXPECT_EQ(kit.own.m_iRegenerationState, 0) << "the state the death box and the dialog both read";
    }
}

TEST(Attack, TheTargetsHPAndTheDamageLines)
{
    FightKit kit;
    // The last three arguments are the maximum, the current HP and the change. A change of -30 is
    // reported as 30 through text 3016, +10 through text 3017, and 0 adds no line.
    kit.Feed(world::TargetHP(10001, 1, 200, 50, -30));
    EXPECT_EQ(kit.npc->m_iHP, 50);
    EXPECT_EQ(kit.npc->m_iHPMax, 200);
    EXPECT_EQ(kit.host.messages, (decltype(kit.host.messages){{"t3016 npc 30", 0xFFFFFFFF}}));
    kit.Feed(world::TargetHP(10001, 1, 200, 60, 10));
    EXPECT_EQ(kit.host.messages.back(), (std::pair<std::string, std::uint32_t>{"t3017 npc 10", 0xFF6565FF}));
    kit.Feed(world::TargetHP(10001, 1, 200, 60, 0));
    EXPECT_EQ(kit.host.messages.size(), 2u);

    // A maximum of 0 is logged as invalid, yet the values are stored. The HP of 60 expected once
    // the NPC is dead was therefore there before the later packet offered 10.
    kit.Feed(world::TargetHP(10001, 1, 0, 60, 0));
    EXPECT_TRUE(kit.log.Has("Invalid HP Change - 0 ID(npc)"));
    EXPECT_EQ(kit.npc->m_iHPMax, 0) << "still stored";
    kit.npc->Action(PSA_DEAD, false, nullptr, true);
    kit.Feed(world::TargetHP(10001, 1, 100, 10, -5));
    EXPECT_EQ(kit.npc->m_iHP, 60) << "the dead are not updated";
    kit.Feed(world::TargetHP(1, 1, 100, 10, -5));
    EXPECT_EQ(kit.own.m_iHP, 0) << "nor the own character";
}

TEST(Attack, TheOwnTargetsBarShowsItsHPInPercentWithinBounds)
{
    FightKit kit;
    CUITargetBar& bar = *kit.proc.m_pUITargetBar;
    // The bar follows the own character's target, so the id must be set before any HP packet can
    // move it.
    kit.own.m_iIDTarget = 10001;
    struct Case {
        std::int32_t hpMax, hp;
        int percent;
    };
    // HP beyond 21 million would overflow a 32-bit product; HP above the maximum stays at 100.
    for (const Case c : {Case{200, 50, 25}, Case{2000000000, 1999999999, 99}, Case{100, 250, 100}}) {
        // The percentage is cut off, not rounded: 50 of 200 gives 25, and 1999999999 of 2000000000
        // gives 99 although it is almost the whole. 250 of 100 would be 250 and is held at 100.
        kit.Feed(world::TargetHP(10001, 1, c.hpMax, c.hp, 0));
        EXPECT_EQ(bar.TargetHP(), c.percent) << c.hp << " of " << c.hpMax;
    }
    // A value that none of the following packets would produce; the one for 10002, for example,
    // would give 50. A bar still at 33 shows that all three were passed over.
    bar.SetTargetHP(33, true);
    kit.FeedAll(world::TargetHP(10001, 1, 0, 50, 0), world::TargetHP(10001, 1, 100, -1, 0),
                world::TargetHP(10002, 1, 100, 50, 0));
    EXPECT_EQ(bar.TargetHP(), 33) << "no maximum, negative HP or another character: the bar stays";
}

TEST(Attack, TheTargetHPRequest)
{
    FightKit kit;
    kit.proc.MsgSend_TargetHPRequest(10001, 0);
    // The whole list is compared, so the request must also be the only packet sent.
    EXPECT_EQ(kit.host.sent, std::vector<testserver::Bytes>{testserver::play::TargetHPFromClient(10001, 0)});
}
