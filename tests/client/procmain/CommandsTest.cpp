// Commands of the own character: the move report and moves, walk and run, auto-move, attack, sitting, the
// camera; the window toggles; target selection, the party buttons and the small requests.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/clan/CUICreateClanName.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIInn.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/procmain/HandsKit.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/CommandPackets.h"

#include <cmath>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Buttons of the command bar, by identifier, made as its layout would.
CR4UIButton* AddButton(CR4UIBase& parent, const std::string& id)
{
    auto* b = new CR4UIButton();
    b->Init(&parent);
    b->SetID(id);
    return b;
}

// Each test builds its own kit, so the buttons and their states start anew. The constructor puts
// seven buttons on the command bar before a test runs, because the commands press, show and hide
// them and the checks read the result there.
struct CommandKit : HandsKit {
    CommandKit()
    {
        for (const char* id : {"btn_walk", "btn_run", "btn_attack", "btn_sit", "btn_stand", "btn_invite", "btn_disband"})
            buttons[id] = AddButton(*proc.m_pUICmd, id);
        // The text id comes first in each pair. A text shows as t and its id, with an argument
        // behind it where one is used: 3002 with the target's name reads t3002 orc, while 3001
        // reads t3001.
        PutTexts({{3001, 0}, {3002, 1}, {3003, 0}, {3503, 0}, {3501, 2}});
    }
    // Pass only an id from the constructor's list. For any other, operator[] would add a null
    // pointer to the map and the call would go through it. The same holds for Shown.
    std::uint8_t State(const char* id) { return buttons[id]->State(); }
    bool Shown(const char* id) { return buttons[id]->IsVisible(); }
    // Plain pointers for the checks; the map does not delete the buttons.
    std::map<std::string, CR4UIButton*> buttons;
};

} // namespace

TEST(Commands, TheMoveReportSaysWhereTheCharacterWillBeIn1Point5Seconds)
{
    CommandKit kit;
    CPlayerMySelf& me = kit.own;
    me.SetPosition({10, 2, 20});
    me.m_fMoveSpeed = 4.5f; // running, facing +z
    // The first argument says whether the character moves, the second whether this is a repeated
    // report. True and false gives a start, true and true a periodic move, false and false a stop,
    // false and true a periodic stop.
    kit.proc.MsgSend_Move(true, false);
    me.SetPosition({11, 2, 21});
    kit.proc.MsgSend_Move(true, true);
    me.m_fMoveSpeed = -1.5f;
    kit.proc.MsgSend_Move(true, false);
    // A walk to a point is set up here so that the stop reports have something to cancel.
    me.m_bTargetOrPosMove = 1;
    me.m_iMoveTarget = 5;
    kit.proc.MsgSend_Move(false, false);
    kit.proc.MsgSend_Move(false, true);
    // Positions and speeds travel as tenths, cut to whole numbers. In the first report z is 20 +
    // 4.5 * 1.5 = 26.75, sent as 267; the second starts from 21 and gives 277. Backward it is 21 -
    // 1.5 * 1.5 = 18.75, sent as 187. The stops send speed 0 and the plain position, 210, although
    // the speed was last set to -1.5.
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{
                              play::MoveFromClient(100, 267, 20, 45, play::kMoveStart),         // 6.75 ahead
                              play::MoveFromClient(110, 277, 20, 45, play::kMovePeriodic),
                              play::MoveFromClient(110, 187, 20, -15, play::kMoveStart),        // backward
                              play::MoveFromClient(110, 210, 20, 0, play::kMoveStop),
                              play::MoveFromClient(110, 210, 20, 0, play::kMoveStopPeriodic),
                          }));
    EXPECT_EQ(me.m_bTargetOrPosMove, 0) << "a stop ends the walk to a point";
    EXPECT_EQ(me.m_iMoveTarget, -1);
    EXPECT_EQ(kit.proc.m_vPlayerPosSended, (__Vector3{11, 2, 21})) << "the position now, not the one ahead";

    kit.host.sent.clear();
    me.m_fTimeDead = 0.5f;
    kit.proc.MsgSend_Move(true, false);
    EXPECT_TRUE(kit.Sent().empty()) << "no move once the death timer runs";
    // Reset first, so that the next refusal comes from the dying state alone.
    me.m_fTimeDead = 0.0f;
    me.ActionDying(2, {0, 0, 1});
    kit.proc.MsgSend_Move(true, false);
    EXPECT_TRUE(kit.Sent().empty()) << "nor while dying";
    // Revived: the time it spent dying is no death timer.
    me.m_fTimeDying = 3.0f;
    // The return to standing ends the dying state that blocked the report above. If the 3 seconds
    // in m_fTimeDying were taken for m_fTimeDead, the revived character would stay silent.
    me.Action(PSA_STAND, true, nullptr, true);
    kit.proc.MsgSend_Move(true, false);
    EXPECT_EQ(kit.Sent().size(), 1u) << "a revived character reports its moves";
}

TEST(Commands, MovesStartWithAStepAndABlockedStepSendsNothing)
{
    CommandKit kit;
    CPlayerMySelf& me = kit.own;
    // The run flag decides what the forward command turns into; with 1 it is PSM_RUN.
    me.m_bRunMode = 1;
    kit.proc.CommandMove(1, true);
    EXPECT_EQ(me.m_eStateMove, PSM_RUN);
    ASSERT_EQ(kit.SentOf(0x06).size(), 1u);
    // The kind of move is the last byte of the packet, so back() is enough to tell a start from a
    // stop.
    EXPECT_EQ(kit.SentOf(0x06)[0].back(), play::kMoveStart);
    // State 3 is a button held down, 2 one that is up. The run presses both buttons, although a
    // walk/run toggle leaves just one of them showing.
    EXPECT_EQ(kit.State("btn_run"), 3);
    EXPECT_EQ(kit.State("btn_walk"), 3);

    me.m_bMoveContinous = 1;
    kit.proc.CommandMove(0, true);
    EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    EXPECT_EQ(me.m_bMoveContinous, 0);
    EXPECT_EQ(kit.SentOf(0x06).back().back(), play::kMoveStop);
    EXPECT_EQ(kit.State("btn_run"), 2);

    // At the edge of the map: the first step backward is blocked.
    kit.host.sent.clear();
    me.SetPosition({0, 0, -1000});
    kit.proc.CommandMove(2, true);
    EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    EXPECT_TRUE(kit.SentOf(0x06).empty()) << "neither a move nor the blocked step's stop";
    // The walk button is down although the character stands still, so a pressed button is no proof
    // of movement.
    EXPECT_EQ(kit.State("btn_walk"), 3);

    // Stunned: the character stands up and goes nowhere.
    me.SetPosition({0, 0, 0});
    // The character is away from the edge again, so it is the stun alone that holds it.
    me.m_bStun = 1;
    kit.proc.CommandMove(1, true);
    EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    EXPECT_TRUE(kit.SentOf(0x06).empty());
}

TEST(Commands, WalkAndRunChangeTheAnimationOnlyWhileMoving)
{
    CommandKit kit;
    CPlayerMySelf& me = kit.own;
    // The answer is the new run flag, and the button left showing is the one for the other mode:
    // true shows btn_walk, and the second toggle below answers false and shows btn_run.
    EXPECT_TRUE(kit.proc.CommandToggleWalkRun());
    EXPECT_EQ(me.m_eStateMove, PSM_STOP) << "standing: only the flag";
    EXPECT_TRUE(kit.Shown("btn_walk"));
    EXPECT_FALSE(kit.Shown("btn_run"));
    EXPECT_EQ(kit.State("btn_walk"), 2);

    // The run is written straight into the state, without CommandMove, so that the toggle alone
    // accounts for the change to walking.
    me.m_eStateMove = PSM_RUN;
    me.m_bMoveContinous = 1;
    EXPECT_FALSE(kit.proc.CommandToggleWalkRun());
    EXPECT_EQ(me.m_eStateMove, PSM_WALK);
    EXPECT_EQ(me.Model().Animation(), PSM_WALK);
    EXPECT_TRUE(kit.Shown("btn_run"));
    EXPECT_EQ(kit.State("btn_run"), 3) << "down while auto-move runs";
}

TEST(Commands, AttackNeedsAnEnemyAndWarnsWhenOutOfReach)
{
    CommandKit kit;
    CPlayerMySelf& me = kit.own;
    CPlayerNPC* friendly = kit.AddNPC(10001, {0, 0, 1});
    // The own character belongs to nation 1 as well, which is what makes this NPC a friend.
    friendly->m_eNation = 1;
    me.m_iIDTarget = 10001;
    EXPECT_FALSE(kit.proc.CommandToggleAttack()) << "the own nation's NPC is no enemy";
    EXPECT_TRUE(kit.Lines().empty());

    CPlayerNPC* monster = kit.AddNPC(10002, {0, 0, 50});
    monster->m_szName = "orc";
    me.m_iIDTarget = 10002;
    EXPECT_TRUE(kit.proc.CommandToggleAttack());
    // The order matters: the line for the started attack comes first, then the warning with the
    // target's name. Distance 50 does not stop the attack from being switched on.
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"t3001", "t3002 orc"})) << "out of reach, and attacking anyway";
    EXPECT_EQ(kit.State("btn_attack"), 3);
    EXPECT_EQ(CurrentSystemCursor(), 1) << "the attack cursor";

    // Enabling is safe to repeat only if it checks the current state first; otherwise both lines
    // would appear a second time.
    kit.proc.CommandEnableAttack(true, monster);
    EXPECT_EQ(kit.Lines().size(), 2u) << "already attacking: nothing";
    EXPECT_FALSE(kit.proc.CommandToggleAttack());
    EXPECT_EQ(kit.Lines().back(), "t3003");
    EXPECT_EQ(kit.State("btn_attack"), 2);
    EXPECT_EQ(CurrentSystemCursor(), 4) << "the first nation's cursor";
}

TEST(Commands, SittingIsRateLimitedAndRefusedWhileMoving)
{
    CommandKit kit;
    CPlayerMySelf& me = kit.own;
    kit.proc.CommandSitDown(true, true);
    EXPECT_EQ(me.m_bSitDown, 1) << "the very first press is never blocked";
    EXPECT_EQ(me.m_eState, PSA_SIT);
    EXPECT_TRUE(kit.Shown("btn_stand"));
    EXPECT_FALSE(kit.Shown("btn_sit"));
    HandsKit::clock += 2.9f;
    kit.proc.CommandSitDown(true, false);
    EXPECT_EQ(me.m_bSitDown, 1) << "within 3 s of the last one";
    // This press comes 3.1 s after the first one and is accepted. The refused press at 2.9 s must
    // not restart the wait, or this one, just 0.2 s later, would be refused too.
    HandsKit::clock += 0.2f;
    kit.proc.CommandSitDown(true, false);
    EXPECT_EQ(me.m_bSitDown, 0);
    EXPECT_EQ(kit.SentOf(0x29), (std::vector<Bytes>{play::StateChangeFromClient(play::kStateSit, play::kSit),
                                                    play::StateChangeFromClient(play::kStateSit, play::kStand)}));

    me.m_eStateMove = PSM_RUN;
    kit.proc.CommandSitDown(false, true);
    EXPECT_EQ(me.m_bSitDown, 0) << "no sitting while running";
    me.m_bSitDown = 1;
    // The clock has not moved since the last accepted press, so a first argument of false also
    // skips the 3 s limit. That leaves the running state as the reason for the refusal above.
    kit.proc.CommandSitDown(false, false);
    EXPECT_EQ(me.m_bSitDown, 0) << "standing up works while running";
}

TEST(Commands, TheCameraCyclesAndAWalkToAPointBecomesAutoMove)
{
    CommandKit kit;
    kit.engine.SetViewMode(0);
    const std::uint8_t expected[] = {1, 2, 3};
    // The command answers with the new mode. Starting from 0 it steps through 1, 2 and 3; the
    // fourth change, below, wraps round to 0.
    for (std::uint8_t mode : expected)
        EXPECT_EQ(kit.proc.CommandCameraChange(), mode);
    kit.own.m_bTargetOrPosMove = 1;
    EXPECT_EQ(kit.proc.CommandCameraChange(), 0);
    EXPECT_EQ(kit.own.m_bTargetOrPosMove, 0);
    EXPECT_EQ(kit.own.m_bMoveContinous, 1) << "the character runs on by itself";
    EXPECT_EQ(kit.own.m_eStateMove, PSM_WALK);

    // A stored mode out of range counts as the nearest end: below 0 (as a signed byte) as 0, above 3 as 3.
    const std::pair<std::uint8_t, std::uint8_t> stored[] = {{255, 1}, {128, 1}, {7, 0}, {4, 0}, {127, 0}};
    // Clamping comes before the step. 255 is -1 as a signed byte, counts as 0 and gives 1; 128 is
    // -128 and does the same. 4, 7 and 127 count as 3 and wrap to 0.
    for (const auto& [mode, next] : stored) {
        kit.engine.SetViewMode(mode);
        EXPECT_EQ(kit.proc.CommandCameraChange(), next) << int(mode);
    }
}

// --- window toggles ---

TEST(Toggles, TheInventoryOpensOnlyWhenNothingHoldsItBack)
{
    struct Case {
        const char* what;
        bool trading, npcMenu, warehouse, open;
        // The first is the command's answer, the second what is left on the screen. They differ in
        // the NPC menu case: the inventory was open and stays open, yet the command answers false
        // because it opened nothing.
        bool opened, openAfter;
    };
    const Case cases[] = {
        {"closed: opens", false, false, false, false, true, true},
        {"open: closes", false, false, false, true, false, false},
        {"while trading: nothing", true, false, false, false, false, false},
        {"with an NPC menu: nothing", false, true, false, true, false, true},
        {"with the warehouse: never opens", false, false, true, false, false, false},
        {"with the warehouse: closes", false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        CommandKit kit;
        CGameProcMain& p = kit.proc;
        if (c.trading)
            p.m_pSubProcPerTrade->EnterRequestSent(5, "x");
        // The qualified call goes to the base class directly and not to an override, so it sets
        // the flag without the work a window may do when it opens or closes. The tests below
        // prepare their windows in the same way.
        p.m_pUINpcEvent->CR4UIBase::SetVisible(c.npcMenu);
        p.m_pUIWareHouseDlg->CR4UIBase::SetVisible(c.warehouse);
        p.m_pUIInventory->CR4UIBase::SetVisible(c.open);
        // Shown in every case, so that an opening inventory has a skill tree to close.
        p.m_pUISkillTreeDlg->CR4UIBase::SetVisible(true);
        EXPECT_EQ(p.CommandToggleUIInventory(), c.opened) << c.what;
        // Closing slides the inventory out: it hides itself once it is off the screen.
        EXPECT_EQ(p.m_pUIInventory->IsVisible() && !p.m_pUIInventory->slide.slidingOut, c.openAfter) << c.what;
        if (c.opened) {
            EXPECT_TRUE(p.m_pUISkillTreeDlg->slide.slidingOut) << "opening the inventory closes the skill tree";
            // The slide begins with the window's left edge at 800, the width of the screen, so
            // that it comes into view from the right.
            EXPECT_EQ(p.m_pUIInventory->Region().left, 800) << "just right of the screen";
            EXPECT_EQ(p.m_pUIInventory->Region().top, 10);
            EXPECT_TRUE(p.m_pUIInventory->slide.slidingIn);
            EXPECT_EQ(p.m_pUIInventory->Mode(), 1);
        }
    }
}

TEST(Toggles, TheSkillTreeClosesTheStoresAndTheCommandListSelectsItsFirstEntry)
{
    CommandKit kit;
    CGameProcMain& p = kit.proc;
    p.m_pUIInventory->CR4UIBase::SetVisible(true);
    p.m_pUITransactionDlg->CR4UIBase::SetVisible(true);
    p.m_pUIWareHouseDlg->CR4UIBase::SetVisible(true);
    EXPECT_TRUE(p.CommandToggleUISkillTree());
    EXPECT_TRUE(p.m_pUIInventory->slide.slidingOut) << "the inventory slides out";
    EXPECT_FALSE(p.m_pUITransactionDlg->IsVisible());
    EXPECT_FALSE(p.m_pUIWareHouseDlg->IsVisible());
    EXPECT_TRUE(p.m_pUISkillTreeDlg->IsVisible());
    EXPECT_TRUE(p.m_pUISkillTreeDlg->slide.slidingIn);
    EXPECT_FALSE(p.CommandToggleUISkillTree());
    EXPECT_TRUE(p.m_pUISkillTreeDlg->slide.slidingOut) << "the second toggle closes it";
    // No frames run here, so the slide never finishes by itself. Hiding the window by hand gives
    // the state a finished slide would leave, which the toggle while trading relies on.
    p.m_pUISkillTreeDlg->CR4UIBase::SetVisible(false); // slid out

    // Makes a list inside the command window under the given id and selects its last entry: 3
    // entries give selection 2, none gives -1. Starting at the end makes a reset to the first
    // entry visible.
    const auto newList = [&](const char* id, int entries) {
        auto* list = new CR4UIList();
        list->Init(p.m_pUICmdListDlg);
        list->SetID(id);
        for (int i = 0; i < entries; ++i)
            list->AddString("entry");
        list->SetSelection(entries - 1);
        return list;
    };
    CR4UIList* categories = newList("list_curtailment", 3);
    CR4UIList* commands = newList("list_content", 0);
    EXPECT_TRUE(p.CommandToggleCmdList());
    EXPECT_EQ(commands->Selection(), -1) << "an empty list selects nothing";
    EXPECT_EQ(categories->Selection(), 2) << "the category stays";
    p.m_pUICmdListDlg->CR4UIBase::SetVisible(false);
    commands->AddString("first");
    commands->AddString("second");
    // Moved off the first entry, so that the 0 expected below can only come from opening the
    // window.
    commands->SetSelection(1);
    EXPECT_TRUE(p.CommandToggleCmdList());
    EXPECT_EQ(commands->Selection(), 0) << "the first command of the shown category";
    EXPECT_EQ(categories->Selection(), 2);
    EXPECT_EQ(p.m_pUICmdListDlg->Region().left, 800);
    EXPECT_FALSE(p.CommandToggleCmdList());
    EXPECT_TRUE(p.m_pUICmdListDlg->slide.slidingOut) << "slides out from where it shows";

    // While trading the skill tree and the command list stay as they are; the character window opens.
    p.m_pSubProcPerTrade->EnterRequestSent(5, "x");
    p.m_pUICmdListDlg->CR4UIBase::SetVisible(false);
    // While trading the answer is still true although nothing opens. It tells that the window was
    // hidden before the call, not that it shows now; the command list answers in the same way.
    EXPECT_TRUE(p.CommandToggleUISkillTree()) << "it was hidden";
    EXPECT_FALSE(p.m_pUISkillTreeDlg->IsVisible());
    EXPECT_TRUE(p.CommandToggleCmdList());
    EXPECT_FALSE(p.m_pUICmdListDlg->IsVisible());
    // The width sets where the slide starts: 300 wide means a left edge of -300.
    p.m_pUIVar->SetRect({0, 0, 300, 400});
    EXPECT_TRUE(p.CommandToggleUIState());
    EXPECT_TRUE(p.m_pUIVar->IsVisible());
    EXPECT_EQ(p.m_pUIVar->Region().left, -300) << "just left of the screen";
    EXPECT_EQ(p.m_pUIVar->Region().top, 80);
    EXPECT_FALSE(p.CommandToggleUIState());
    EXPECT_TRUE(p.m_pUIVar->slide.slidingOut);
    // The slide in had not moved yet and the left edge was at -300. Closing puts it at 0 first, so
    // that the slide out starts from the fully shown place.
    EXPECT_EQ(p.m_pUIVar->Region().left, 0);
}

TEST(Toggles, ChatAndMessageWindowsSwapWithTheirFoldedWindows)
{
    CommandKit kit;
    CGameProcMain& p = kit.proc;
    p.m_pUIChatDlg->CR4UIBase::SetVisible(true);
    p.m_pUIChatDlg2->CR4UIBase::SetVisible(false);
    p.CommandToggleUIChat();
    EXPECT_FALSE(p.m_pUIChatDlg->IsVisible());
    EXPECT_TRUE(p.m_pUIChatDlg2->IsVisible());
    p.CommandToggleUIChat();
    EXPECT_TRUE(p.m_pUIChatDlg->IsVisible());
    EXPECT_FALSE(p.m_pUIChatDlg2->IsVisible());

    EXPECT_FALSE(p.CommandToggleUIMiniMap()) << "no minimap group";
    // Added after the failed toggle, on the same kit: the group must be looked up anew each time,
    // not remembered as absent. It starts hidden, so the first toggle shows it and answers true.
    auto* group = new CR4UIBase();
    group->Init(p.m_pUIStateBarAndMiniMap);
    group->SetID("Group_MiniMap");
    group->SetVisible(false);
    EXPECT_TRUE(p.CommandToggleUIMiniMap());
    EXPECT_FALSE(p.CommandToggleUIMiniMap());
}

// --- targets ---

TEST(Targets, TheBarNamesTheTargetInTheColourOfItsKindAndNation)
{
    struct Case {
        const char* what;
        bool user;
        std::uint8_t nation;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"enemy user", true, 2, 0xFFFF4040},
        {"own nation's user", true, 1, 0xFF6B9FFF},
        {"own nation's NPC", false, 1, 0xFF1064FF},
        {"monster", false, 0, 0xFFFF6060},
    };
    for (const Case& c : cases) {
        CommandKit kit;
        // The casts give both branches one type; pointers to the two character classes have no
        // common type of their own.
        CPlayerBase* t = c.user ? static_cast<CPlayerBase*>(kit.AddUser(20, {0, 0, 3}))
                                : static_cast<CPlayerBase*>(kit.AddNPC(10001, {0, 0, 3}));
        t->m_eNation = c.nation;
        // A user with authority 0 counts as a game master and could not be targeted, so the user
        // cases need another value.
        t->m_iAuthority = 1;
        t->m_szName = "someone";
        kit.proc.TargetSelect(t);
        EXPECT_EQ(kit.own.m_iIDTarget, t->m_iID) << c.what;
        EXPECT_TRUE(kit.proc.m_pUITargetBar->IsVisible()) << c.what;
        EXPECT_EQ(kit.proc.m_pUITargetBar->TargetName(), "someone") << c.what;
        EXPECT_EQ(kit.proc.m_pUITargetBar->TargetNameColor(), c.colour) << c.what;
        // The request carries the id as a signed 16-bit number; 20 and 10001 both fit.
        EXPECT_EQ(kit.SentOf(0x22), (std::vector<Bytes>{play::TargetHPFromClient(std::int16_t(t->m_iID), 1)})) << c.what;
    }
}

TEST(Targets, DyingTargetsGameMastersAndRepeatsAskForNoHP)
{
    CommandKit kit;
    CPlayerNPC* npc = kit.AddNPC(10001, {0, 0, 3});
    npc->m_iAuthority = 3;
    kit.proc.TargetSelect(npc);
    kit.proc.TargetSelect(npc);
    EXPECT_EQ(kit.SentOf(0x22).size(), 1u) << "the same target again asks nothing";

    CPlayerNPC* dying = kit.AddNPC(10002, {0, 0, 4});
    dying->m_iAuthority = 3;
    dying->m_eState = PSA_DYING;
    kit.proc.TargetSelect(dying);
    // A dying character still becomes the target, but the bar hides and no request goes out: the
    // count stays at the 1 from the first NPC.
    EXPECT_EQ(kit.own.m_iIDTarget, 10002);
    EXPECT_FALSE(kit.proc.m_pUITargetBar->IsVisible());
    EXPECT_EQ(kit.SentOf(0x22).size(), 1u);

    CPlayerOther* gm = kit.AddUser(30, {0, 0, 4});
    gm->m_iAuthority = 0;
    kit.proc.TargetSelect(gm);
    // The refusal clears the target as well; it does not leave the dying NPC, 10002, selected.
    EXPECT_EQ(kit.own.m_iIDTarget, -1) << "a game master cannot be targeted";

    kit.proc.TargetSelect(npc);
    kit.own.m_eState = PSA_CASTING;
    kit.proc.TargetSelect(nullptr);
    EXPECT_EQ(kit.own.m_iIDTarget, 10001) << "no targeting while casting";
}

TEST(Targets, PartyButtonsFollowTheLeaderAndTheTarget)
{
    CommandKit kit;
    CUIPartyOrForce& party = *kit.proc.m_pUIPartyOrForce;
    // Must match the id of the first member added below, which makes the own character the party's
    // leader.
    kit.own.m_iID = 1;
    party.MemberAdd(1, "me", 1, 101, 1, 1, 1, 1);
    party.MemberAdd(21, "a", 1, 101, 1, 1, 1, 1);
    party.MemberAdd(22, "b", 1, 101, 1, 1, 1, 1);
    CPlayerOther* member = kit.AddUser(22, {0, 0, 3});
    member->m_iAuthority = 1;
    kit.proc.TargetSelect(member);
    EXPECT_FALSE(kit.Shown("btn_invite"));
    EXPECT_TRUE(kit.Shown("btn_disband")) << "the leader targets a member";
    // Rows count from 0 in the order of adding: ids 1, 21 and 22 are rows 0, 1 and 2.
    EXPECT_EQ(party.SelectedRow, 2);

    CPlayerOther* stranger = kit.AddUser(40, {0, 0, 3});
    stranger->m_iAuthority = 1;
    kit.proc.TargetSelect(stranger);
    EXPECT_TRUE(kit.Shown("btn_invite"));
    EXPECT_FALSE(kit.Shown("btn_disband"));

    // With two members and none of them in view the nearest-member key clears the target.
    party.MemberClear();
    party.MemberAdd(1, "me", 1, 101, 1, 1, 1, 1);
    // Id 50 is in the party but no character was added for it, so there is nobody to select. The
    // target was 40 until now, which makes the clearing visible.
    party.MemberAdd(50, "away", 1, 101, 1, 1, 1, 1);
    kit.proc.TargetSelectNearestPartyMember();
    EXPECT_EQ(kit.own.m_iIDTarget, -1);
}

TEST(Targets, SmallRequestsSendTheirBytes)
{
    CommandKit kit;
    CGameProcMain& p = kit.proc;
    // Only this one of the four goes out. 100 is the highest amount accepted, so 101 is dropped,
    // and so are kinds 4 and 0, on either side of the valid ones.
    p.MsgSend_Weather(2, 100);
    p.MsgSend_Weather(2, 101);
    p.MsgSend_Weather(4, 50);
    p.MsgSend_Weather(0, 50);
    p.MsgSend_ObjectEvent(1001, 10005);
    p.MsgSend_PerTradeReq(33, 1);
    p.MsgSend_ClientTime(1);
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::WeatherFromClient(2, 100), play::ObjectEventFromClient(1001, 10005),
                                              play::TradeRequestFromClient(33, 1),
                                              play::ClientTimeFromClient(1, HandsKit::clock)}));

    kit.host.sent.clear();
    p.m_pUITransactionDlg->CR4UIBase::SetVisible(true);
    p.MsgSend_PerTradeBBSReq("seller", 44);
    EXPECT_TRUE(kit.Sent().empty()) << "not while the NPC shop is open";
    p.m_pUITransactionDlg->CR4UIBase::SetVisible(false);
    p.m_pUINpcEvent->CR4UIBase::SetVisible(true);
    p.m_pUIQuestTalk->CR4UIBase::SetVisible(true);
    p.MsgSend_PerTradeBBSReq("seller", 44);
    // The request from the trade board goes out with 2 as its last value, where the direct request
    // above passed 1.
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::TradeRequestFromClient(44, 2)}));
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"sellert3503"}));
    EXPECT_FALSE(p.m_pUINpcEvent->IsVisible());
    EXPECT_TRUE(p.m_pUIQuestTalk->IsVisible()) << "the request hides the NPC menu only";
    // The kit counts as trading from here on, so checks that need an idle trade belong before this
    // point.
    EXPECT_EQ(p.m_pSubProcPerTrade->State(), PERTRADE_REQUEST_SENT);
}
