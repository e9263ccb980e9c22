// Commands of the own character (movement, attack, posture, camera, window toggles, targets) and the
// small requests of play.
//
// Move report (opcode 0x06, 10 bytes): [u16 x x 10][u16 z x 10][i16 y x 10][i16 speed x 10][u8 flag], flag
// 1 a move starts, 3 its periodic re-send, 0 a stop, 2 a periodic stop. A move reports where the own
// character will be in 1.5 s at its speed.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/Clock.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/character/CUIVarious.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIInn.h"
#include "client/clan/CUICreateClanName.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIList.h"
#include "platform/device/RenderDevice.h"
#include "client/net/PacketWriter.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"

#include <cfloat>

namespace {

// Carries out what the player orders: each command checks the own character's state, changes it,
// updates the command bar's buttons and sends a packet where the server must know. The commands
// call one another, so moving makes the character stand up, sitting down ends the attack, and
// choosing a new target does so too. Most state lives in OwnPlayer, which the functions fetch anew
// and test for null. The window toggles keep windows that share a place on the screen from being
// open together. Packets are built with PacketWriter and leave through SendPayload.
constexpr std::uint32_t kYellow = 0xFFFFFF00, kCyan = 0xFF00FFFF;
constexpr std::uint8_t kButtonNormal = 2, kButtonDown = 3;
// Cursor numbers: the attack cursor and the normal cursors of the two nations.
constexpr GameCursorHandle kAttackCursor = 1, kNormalCursor = 4, kNormalCursorNation2 = 5;
// Seconds that must pass between two rate-limited changes of posture.
constexpr float kSitDownInterval = 3.0f;
// The target bar's name colours: users and other kinds, of the own nation and of the other.
constexpr std::uint32_t kUserOwnNation = 0xFF6B9FFF, kUserOtherNation = 0xFFFF4040, kNpcOwnNation = 0xFF1064FF,
                        kNpcOtherNation = 0xFFFF6060;

void AddMessage(const std::string& text, std::uint32_t colour) { ThePlayerHost().AddMessage(text, colour); }

// Measured in all three dimensions, so a difference in height counts.
float Distance(const __Vector3& a, const __Vector3& b) { return (a - b).Length(); }

} // namespace

// --- helpers ---

bool CGameProcMain::TradeRunning() const
{
    // Any state but idle counts. The inventory, skill tree and command list toggles refuse to act
    // while this holds.
    return m_pSubProcPerTrade && m_pSubProcPerTrade->State() != PERTRADE_IDLE;
}

int CGameProcMain::ScreenWidth()
{
    // Without a device the width is 0, so callers get a usable number instead of having to test
    // for one.
    return EngineDevice ? static_cast<int>(EngineDevice->GetViewport().width) : 0;
}

void CGameProcMain::SetCmdButtonState(const char* id, std::uint8_t state)
{
    // A missing command bar and a missing button both end as null and are passed over, so callers
    // need not check for either.
    if (CR4UIBase* button = m_pUICmd ? m_pUICmd->FindChildButton(id) : nullptr)
        button->SetState(state);
}

void CGameProcMain::ShowCmdButton(const char* id, bool shown)
{
    if (CR4UIBase* button = m_pUICmd ? m_pUICmd->FindChildButton(id) : nullptr)
        button->SetVisible(shown);
}

CPlayerBase* CGameProcMain::OwnTargetCharacter() const
{
    // A negative id means that nothing is targeted.
    if (!OwnPlayer || !OtherPlayerMgr || OwnPlayer->m_iIDTarget < 0)
        return nullptr;
    // NPCs are searched before users, so an NPC wins if both had the id. Dead users are found too;
    // callers that need a living target must check that themselves.
    if (CPlayerBase* npc = OtherPlayerMgr->NPCGetByID(OwnPlayer->m_iIDTarget, false))
        return npc;
    return OtherPlayerMgr->UserGetByID(OwnPlayer->m_iIDTarget, false);
}

void CGameProcMain::SendPayload(const PacketWriter& payload)
{
    // A payload that did not fit is dropped whole rather than sent cut short. Callers get no sign
    // of it.
    if (!payload.Overflowed())
        ThePlayerHost().Send(payload.Data(), static_cast<int>(payload.Size()));
}

// --- movement, attack, posture and camera ---

void CGameProcMain::MsgSend_Move(bool moving, bool periodic)
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return;
    __Vector3 position = me->Position();
    float speed = 0.0f;
    std::uint8_t flag = 0;
    if (moving) {
        // A dead character reports no moves, and the sent position and time stay as they were.
        // Stops are still reported, since this check covers moves only.
        if (me->m_fTimeDead > 0.0f || !me->IsAlive())
            return;
        speed = me->m_fMoveSpeed;
        // At a speed of 4 the reported point lies 4 x 1.5 = 6 units ahead of the character along
        // its facing.
        position = position + me->ForwardDirection() * (speed * 1.5f);
        flag = periodic ? 3 : 1;
    } else {
        // A stop, periodic or not, also ends any walk towards a target or a chosen point.
        me->m_bTargetOrPosMove = 0;
        me->m_iMoveTarget = -1;
        flag = periodic ? 2 : 0;
    }
    PacketWriter w(0x06);
    // The height y goes last of the three coordinates. A value of 12.3 is sent as 123.
    w.Tenths(position.x).Tenths(position.z).Tenths(position.y).Tenths(speed).U8(flag);
    SendPayload(w);
    // Keeps where the character really stands, not the point ahead that was sent. The time below
    // is renewed by moves only.
    m_vPlayerPosSended = me->Position();
    if (moving)
        m_fMsgSendTimeMove = GetTimeSeconds();
}

void CGameProcMain::CommandMove(std::uint8_t direction, bool start)
{
    CPlayerMySelf* me = OwnPlayer;
    // A blocked first step stops the character through this command; the call that tried the step
    // stands it itself and reports nothing.
    if (!me || !me->IsAlive() || m_bTryingFirstStep)
        return;
    // 1 is forward, 2 backward and 0 stop. Any other value skips both branches and reaches only
    // the attack check at the end.
    if (direction == 1 || direction == 2) {
        HideAutoCloseWindows();
        // Stands a sitting character up, without the rate limit so that the step is not held back.
        // It does nothing for one that already stands.
        CommandSitDown(false, false, true);
        // Tested after the windows are hidden and the character has stood up, so a stunned
        // character still does both but takes no step.
        if (me->m_bStun)
            return;
        me->ActionMove(direction == 2 ? PSM_WALK_BACKWARD : me->m_bRunMode ? PSM_RUN : PSM_WALK);
        // Only the start of a move tries a step and reports it; calls with start false just set
        // the action and the buttons.
        if (start) {
            m_bTryingFirstStep = true;
            const float speed = me->MoveStep();
            m_bTryingFirstStep = false;
            // A speed of 0 means that the first step was blocked. The character is stopped here,
            // and the server hears nothing of a move that did not happen.
            if (speed == 0.0f)
                me->ActionMove(PSM_STOP);
            else
                MsgSend_Move(true, false);
        }
        SetCmdButtonState("btn_run", kButtonDown);
        SetCmdButtonState("btn_walk", kButtonDown);
    } else if (direction == 0) {
        // Stopping also ends the automatic run, otherwise it would set the character moving again.
        me->m_bMoveContinous = 0;
        me->ActionMove(PSM_STOP);
        SetCmdButtonState("btn_run", kButtonNormal);
        SetCmdButtonState("btn_walk", kButtonNormal);
        MsgSend_Move(false, false);
    }
    // While attack mode is on, each move command that gets this far strikes again if the target is
    // within reach. This is how an attack begun out of range starts once the character has come
    // closer.
    if (me->m_bAttackContinous) {
        CPlayerBase* target = OwnTargetCharacter();
        if (target && me->IsInAttackRange(target, true))
            me->Action(PSA_ATTACK, false, target, false);
    }
}

bool CGameProcMain::CommandToggleWalkRun()
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return false;
    me->m_bRunMode = me->m_bRunMode ? 0 : 1;
    // A forward move under way changes its gait at once, state and animation together. When
    // standing or walking backward only the mode changes, and CommandMove uses it for the next
    // forward move.
    if (me->m_bRunMode && me->m_eStateMove == PSM_WALK) {
        me->m_eStateMove = PSM_RUN;
        me->Model().SetAnimation(PSM_RUN, false, FRAME_ADVANCE, 0.0f, true);
    } else if (!me->m_bRunMode && me->m_eStateMove == PSM_RUN) {
        me->m_eStateMove = PSM_WALK;
        me->Model().SetAnimation(PSM_WALK, false, FRAME_ADVANCE, 0.0f, true);
    }
    // The button shown offers the other gait: in run mode the walk button, in walk mode the run
    // button.
    ShowCmdButton("btn_walk", me->m_bRunMode != 0);
    ShowCmdButton("btn_run", me->m_bRunMode == 0);
    const std::uint8_t state = me->m_bMoveContinous ? kButtonDown : kButtonNormal;
    SetCmdButtonState("btn_walk", state);
    SetCmdButtonState("btn_run", state);
    return me->m_bRunMode != 0;
}

bool CGameProcMain::CommandToggleMoveContinous()
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me || !me->IsAlive())
        return false;
    // The flag is flipped first and read afterwards, so the branch below follows the new state.
    me->ToggleAutoMove();
    if (me->m_bMoveContinous) {
        CommandMove(1, true);
        SetCmdButtonState("btn_run", kButtonDown);
        SetCmdButtonState("btn_walk", kButtonDown);
    } else {
        CommandMove(0, true);
        SetCmdButtonState("btn_run", kButtonNormal);
        SetCmdButtonState("btn_walk", kButtonNormal);
    }
    // Read again at the end, so the answer holds even if the move command changed the flag.
    return me->m_bMoveContinous != 0;
}

bool CGameProcMain::CommandToggleAttack()
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return false;
    // OwnTargetCharacter searches only the manager of the other characters, so the own character
    // as a target is recognised here.
    CPlayerBase* target = me->m_iIDTarget == me->m_iID ? me : OwnTargetCharacter();
    CommandEnableAttack(!me->m_bAttackContinous, target);
    // The state after the attempt, not the one asked for: enabling can be refused by a missing
    // target, a stun or a target that is not hostile.
    return me->m_bAttackContinous != 0;
}

void CGameProcMain::CommandEnableAttack(bool on, CPlayerBase* target)
{
    CPlayerMySelf* me = OwnPlayer;
    // A request for the state that already holds is ignored, so the message, the cursor and the
    // music are not repeated.
    if (!me || on == (me->m_bAttackContinous != 0))
        return;
    // Enabling without a target ends up here as well. Attack mode is then off already, and
    // CommandDisableAttack returns at once.
    if (!target || !on) {
        CommandDisableAttack(target);
        return;
    }
    HideAutoCloseWindows();
    if (me->m_bStun)
        return;
    // The character turns before the hostility check, so it also faces a target it may not attack.
    me->RotateTowards(target);
    if (!me->IsHostileTo(target))
        return;
    // Being too far away only gives a message; attack mode still goes on, and CommandMove strikes
    // when the range is right.
    if (!me->IsInAttackRange(target, true))
        AddMessage(GetText(3001), kYellow);
    me->m_bAttackContinous = 1;
    SetGameCursor(kAttackCursor);
    AddMessage(format_text_resource(3002, target->m_szName), kCyan);
    PlayBGM_Battle();
    // Takes the standing action with the target; the strike itself is not started here.
    me->Action(PSA_STAND, true, target, false);
    SetCmdButtonState("btn_attack", kButtonDown);
}

void CGameProcMain::CommandDisableAttack(CPlayerBase* target)
{
    CPlayerMySelf* me = OwnPlayer;
    // Does nothing when no attack is on, so callers may use it at any time without repeating the
    // message.
    if (!me || !me->m_bAttackContinous)
        return;
    me->m_bAttackContinous = 0;
    SetGameCursor(me->m_eNation == 2 ? kNormalCursorNation2 : kNormalCursor);
    me->Action(PSA_STAND, true, target, false);
    AddMessage(GetText(3003), kCyan);
    SetCmdButtonState("btn_attack", kButtonNormal);
}

void CGameProcMain::CommandSitDown(bool rateLimited, bool sit, bool forced)
{
    CPlayerMySelf* me = OwnPlayer;
    // Already in the wanted posture: no action and no packet.
    if (!me || sit == (me->m_bSitDown != 0))
        return;
    if (rateLimited) {
        const float now = GetTimeSeconds();
        if (!s_Timers.sitDownUsed) {
            // Dates the first use 4 s back, more than the interval of 3 s, so it always passes. At
            // a clock of 0.5 the stored time is -3.5 and the difference is 4.
            s_Timers.sitDown = now - 4.0f;
            s_Timers.sitDownUsed = true;
        }
        if (now - s_Timers.sitDown < kSitDownInterval)
            return;
        // Taken before the checks for sitting below, so a sit refused because of movement or
        // casting still starts the interval. An attempt refused by the interval does not prolong
        // it.
        s_Timers.sitDown = now;
    }
    std::uint16_t value = 1;
    std::uint8_t state = PSA_STAND;
    if (sit) {
        // Sitting needs a character that stands still and is not casting; standing up has no such
        // condition.
        if (me->m_eStateMove != PSM_STOP || (m_pMagicSkillMng && m_pMagicSkillMng->IsCasting()))
            return;
        // The attack is ended before the sit action, because ending it makes the character take
        // the standing action, which would undo the sitting.
        CommandDisableAttack(nullptr);
        state = PSA_SIT;
        // The server is sent 2 for sitting and 1 for standing up.
        value = 2;
    }
    me->m_bSitDown = sit ? 1 : 0;
    me->Action(state, true, nullptr, forced);
    ShowCmdButton("btn_sit", !sit);
    ShowCmdButton("btn_stand", sit);
    SetCmdButtonState("btn_sit", kButtonDown);
    SetCmdButtonState("btn_stand", kButtonDown);
    PacketWriter w(0x29);
    w.U8(0x01).U16(value);
    SendPayload(w);
}

std::uint8_t CGameProcMain::CommandCameraChange()
{
    CPlayerMySelf* me = OwnPlayer;
    if (!GameEngine)
        return 0;
    // On leaving mode 3, a walk to a target or point becomes an automatic run. The continuous flag
    // is cleared first so that the toggle switches it on and not off. Mode 3 is followed by 0, as
    // (3 + 1) % 4 is 0.
    if (me && GameEngine->ViewMode() == 3 && me->m_bTargetOrPosMove) {
        me->m_bMoveContinous = 0;
        me->m_bTargetOrPosMove = 0;
        CommandToggleMoveContinous();
    }
    // The engine keeps the mode within 0..3 whatever it was given (a saved setting included).
    GameEngine->SetViewMode(static_cast<std::uint8_t>((GameEngine->ViewMode() + 1) % 4));
    // Read back from the engine, so the caller gets the mode really in force.
    return GameEngine->ViewMode();
}

// --- window toggles ---

void CGameProcMain::CommandToggleUIChat()
{
    if (!m_pUIChatDlg || !m_pUIChatDlg2)
        return;
    // The first window alone decides. Both are then set to opposite states, so exactly one is
    // shown afterwards, even if they were out of step before.
    const bool shown = m_pUIChatDlg->IsVisible();
    m_pUIChatDlg->SetVisibleQuiet(!shown);
    m_pUIChatDlg2->SetVisibleQuiet(shown);
}

void CGameProcMain::CommandToggleUIMsgWnd()
{
    if (!m_pUIMsgDlg || !m_pUIMsgDlg2)
        return;
    // The same exchange as for the chat windows, with the first message window deciding.
    const bool shown = m_pUIMsgDlg->IsVisible();
    m_pUIMsgDlg->SetVisibleQuiet(!shown);
    m_pUIMsgDlg2->SetVisibleQuiet(shown);
}

bool CGameProcMain::CommandToggleUIState()
{
    CUIVarious* window = m_pUIVar;
    if (!window)
        return false;
    if (window->IsVisible()) {
        // Put at its resting place first, so the slide out starts from there even if the window
        // was moved or still sliding. The window is not hidden here; only the slide begins.
        window->SetPos(0, 80);
        window->slide.StartOut();
        if (CR4SndObj* sound = window->CloseSound())
            sound->Play(nullptr, 0.0f, 0.0f);
        return false;
    }
    if (UIManager)
        UIManager->BringToFront(window);
    window->SetVisible(true);
    // Starts one window width left of the screen, so a window 300 wide begins at x = -300 and
    // slides in from outside.
    window->SetPos(-window->Region().Width(), 80);
    window->slide.StartIn();
    return true;
}

bool CGameProcMain::CommandToggleUIInventory()
{
    CUIInventory* inventory = m_pUIInventory;
    if (!inventory || TradeRunning())
        return false;
    // The inventory does not open or close by this command while one of these three windows is up.
    for (const CR4UIBase* menu : {static_cast<const CR4UIBase*>(m_pUINpcEvent), static_cast<const CR4UIBase*>(m_pUIInn),
                                  static_cast<const CR4UIBase*>(m_pUICreateClanName)})
        if (menu && menu->IsVisible())
            return false;
    // Stops only the opening further down; an inventory that is already open can still be closed
    // beside a shop or the warehouse.
    const bool storeOpen = (m_pUIWareHouseDlg && m_pUIWareHouseDlg->IsVisible())
                        || (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible());
    if (inventory->IsVisible()) {
        inventory->Close(true);
        return false;
    }
    if (storeOpen)
        return false;
    // The skill tree slides in at the same place on the right, so it has to make room.
    if (m_pUISkillTreeDlg && m_pUISkillTreeDlg->IsVisible())
        m_pUISkillTreeDlg->Close();
    if (UIManager)
        UIManager->BringToFront(inventory);
    inventory->Open(1);
    // Placed just beyond the right edge, from where it slides in.
    inventory->SetPos(ScreenWidth(), 10);
    inventory->slide.StartIn();
    inventory->rightPressSlot = -1;
    return true;
}

bool CGameProcMain::CommandToggleUISkillTree()
{
    CUISkillTreeDlg* tree = m_pUISkillTreeDlg;
    if (!tree)
        return false;
    const bool wasHidden = !tree->IsVisible();
    // During a trade nothing changes, yet the result is true for a hidden tree. A true result is
    // therefore no proof that the tree was opened.
    if (TradeRunning())
        return wasHidden;
    if (!wasHidden) {
        tree->Close();
        return false;
    }
    // Unlike the inventory, which refuses to open beside a shop, the skill tree closes the
    // inventory and leaves the shop or warehouse to get its place.
    if (m_pUIInventory && m_pUIInventory->IsVisible())
        m_pUIInventory->Close(false);
    if (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible())
        m_pUITransactionDlg->LeaveTransactionState();
    if (m_pUIWareHouseDlg && m_pUIWareHouseDlg->IsVisible())
        m_pUIWareHouseDlg->LeaveWareHouseState();
    if (UIManager)
        UIManager->BringToFront(tree);
    tree->SetVisible(true);
    tree->SetPos(ScreenWidth(), 10);
    tree->slide.StartIn();
    tree->rightPressSlot = -1;
    return true;
}

bool CGameProcMain::CommandToggleCmdList()
{
    CUICmdList* list = m_pUICmdListDlg;
    if (!list)
        return false;
    const bool wasHidden = !list->IsVisible();
    // As with the skill tree, a trade blocks the change but the result still tells whether the
    // list was hidden.
    if (TradeRunning())
        return wasHidden;
    if (!wasHidden) {
        // Set flush with the right edge before the slide out: a list 200 wide on a screen of 1024
        // starts at x = 824.
        list->SetPos(ScreenWidth() - list->Region().Width(), 10);
        list->slide.StartOut();
        return false;
    }
    if (UIManager)
        UIManager->BringToFront(list);
    list->SetVisible(true);
    list->SetPos(ScreenWidth(), 10);
    list->slide.StartIn();
    // Each opening starts at the first command; -1 selects nothing in an empty list.
    if (CR4UIList* commands = list->FindChildList("list_content"))
        commands->SetSelection(commands->ItemCount() > 0 ? 0 : -1);
    return true;
}

bool CGameProcMain::CommandToggleUIMiniMap()
{
    CR4UIBase* map = UIChildById(m_pUIStateBarAndMiniMap, "Group_MiniMap");
    if (!map)
        return false;
    map->SetVisible(!map->IsVisible());
    return map->IsVisible();
}

// --- target selection and small requests ---

void CGameProcMain::TargetSelect(CPlayerBase* target)
{
    CPlayerMySelf* me = OwnPlayer;
    // The target must not change during a cast, so the selection is refused altogether.
    if (!me || me->m_eState == PSA_CASTING)
        return;
    // The old id tells a new target from the same one chosen again. For the same one the attack
    // goes on, and neither the bar nor the request for its health is repeated.
    const std::int32_t old = me->m_iIDTarget;
    me->m_iIDTarget = -1;
    me->m_pObjectTarget = nullptr;
    // A target with authority 0 cannot be selected and is treated like none: the bar is hidden and
    // the attack ends.
    if (target && target->m_iAuthority != 0) {
        me->m_iIDTarget = target->m_iID;
        if (target->m_iID != old) {
            CommandDisableAttack(nullptr);
            const bool ownNation = target->m_eNation == me->m_eNation;
            const std::uint32_t colour = target->m_eKind == CHR_KIND_USER
                                             ? (ownNation ? kUserOwnNation : kUserOtherNation)
                                             : (ownNation ? kNpcOwnNation : kNpcOtherNation);
            // A dead target stays selected, but it has no bar and its health is not asked for.
            if (!target->IsAlive()) {
                if (m_pUITargetBar)
                    m_pUITargetBar->SetVisible(false);
            } else {
                if (m_pUITargetBar) {
                    m_pUITargetBar->SetVisible(true);
                    m_pUITargetBar->SetTargetName(target->m_szName, colour);
                }
                MsgSend_TargetHPRequest(static_cast<std::int16_t>(target->m_iID), 1);
            }
        }
    } else {
        if (m_pUITargetBar)
            m_pUITargetBar->SetVisible(false);
        CommandDisableAttack(nullptr);
    }
    // An idle character takes the standing action anew, this time without a target. One that moves
    // or does something else is not interrupted.
    if (me->m_eState == PSA_STAND && me->m_eStateMove == PSM_STOP)
        me->Action(PSA_STAND, true, nullptr, false);
    // Must come last, since the buttons depend on the target id stored above.
    UpdateUI_PartyOrForceButtons();
}

void CGameProcMain::TargetSelectNearestPartyMember()
{
    CPlayerMySelf* me = OwnPlayer;
    CUIPartyOrForce* party = m_pUIPartyOrForce;
    if (!me)
        return;
    // With no party to search, the present target is dropped instead of kept.
    if (!party || party->Members().empty() || !OtherPlayerMgr) {
        TargetSelect(nullptr);
        return;
    }
    CPlayerBase* nearest = nullptr;
    float best = FLT_MAX;
    for (const PartyMember& m : party->Members()) {
        CPlayerBase* user = OtherPlayerMgr->UserGetByID(m.id, false);
        // Members that the manager does not know have no position to compare and are skipped.
        if (!user)
            continue;
        const float d = Distance(user->Position(), me->Position());
        // The comparison is strict, so of two members equally far away the one earlier in the list
        // wins.
        if (d < best) {
            best = d;
            nearest = user;
        }
    }
    // If no member was found this is null and clears the target.
    TargetSelect(nearest);
    if (nearest && nearest != me)
        me->RotateTowards(nearest);
}

const PartyMember* CGameProcMain::PartyOrForceConditionGet(bool& leader, bool& inParty, int& memberIndex,
                                                           CPlayerBase*& target)
{
    // All outputs are set before the first return, so callers can use them whatever the result.
    leader = inParty = false;
    memberIndex = -1;
    target = nullptr;
    CPlayerMySelf* me = OwnPlayer;
    if (me && OtherPlayerMgr && me->m_iIDTarget >= 0) {
        target = OtherPlayerMgr->NPCGetByID(me->m_iIDTarget, true);
        if (!target)
            target = OtherPlayerMgr->UserGetByID(me->m_iIDTarget, true);
    }
    CUIPartyOrForce* party = m_pUIPartyOrForce;
    // A list of one member or none does not count as a party. The target has been filled in by
    // then and stays valid for the caller.
    if (!party || party->Members().size() <= 1 || !me)
        return nullptr;
    inParty = true;
    // The leader is the first member of the list, so its order must not be changed.
    leader = party->Members().front().id == me->m_iID;
    int index = 0;
    for (const PartyMember& m : party->Members()) {
        // With members 7, 9 and 12 and target 12, the index is 2. The pointer returned refers to
        // the party's own list and must not be kept beyond a change to it.
        if (m.id == me->m_iIDTarget) {
            memberIndex = index;
            return &m;
        }
        ++index;
    }
    return nullptr;
}

void CGameProcMain::UpdateUI_PartyOrForceButtons()
{
    bool leader = false, inParty = false;
    int index = -1;
    CPlayerBase* target = nullptr;
    PartyOrForceConditionGet(leader, inParty, index, target);
    CUIPartyOrForce* party = m_pUIPartyOrForce;
    // Marks the targeted member's row. This comes before the test for the command bar, as it does
    // not need one.
    if (party && index >= 0 && index < static_cast<int>(party->Members().size()))
        party->SelectedRow = index;
    if (!m_pUICmd)
        return;
    // Invite is offered to a player without a party, and to a leader whose living target is
    // outside the party (-1) or in its first row (0). A leader targeting row 2 and an ordinary
    // member get the disband button instead, so one of the two is shown each time.
    const bool invite = (leader && target && (index == 0 || index == -1)) || (!leader && !inParty);
    ShowCmdButton("btn_invite", invite);
    ShowCmdButton("btn_disband", !invite);
}

void CGameProcMain::MsgSend_ObjectEvent(int eventNumber, int value)
{
    PacketWriter w(0x33);
    // Both numbers are cut to their low 16 bits.
    w.U16(static_cast<std::uint16_t>(eventNumber)).U16(static_cast<std::uint16_t>(value));
    SendPayload(w);
}

void CGameProcMain::MsgSend_Weather(unsigned kind, unsigned amount)
{
    // Values outside kind 1 to 3 or amount 0 to 100 are not sent. Both are unsigned, so a negative
    // number passed in arrives as a huge one and is refused too.
    if (kind < 1 || kind > 3 || amount > 100)
        return;
    PacketWriter w(0x14);
    w.U8(static_cast<std::uint8_t>(kind)).U16(static_cast<std::uint16_t>(amount));
    SendPayload(w);
}

void CGameProcMain::MsgSend_PerTradeReq(int targetId, std::uint8_t direct)
{
    PacketWriter w(0x30);
    // Turns the flag into the wire value: direct 1 gives (1 ^ 1) + 1 = 1, and direct 0 gives (0 ^
    // 1) + 1 = 2.
    w.U8(0x01).U16(static_cast<std::uint16_t>(targetId)).U8(static_cast<std::uint8_t>((direct ^ 1) + 1));
    SendPayload(w);
}

void CGameProcMain::MsgSend_PerTradeBBSReq(const std::string& sellerName, int sellerId)
{
    // A trade is not requested while the shop window is open, nor while the trade procedure
    // reports itself busy. Both checks precede the message and the packet.
    if (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible())
        return;
    if (m_pSubProcPerTrade && m_pSubProcPerTrade->RefuseRequestWhileBusy())
        return;
    AddMessage(sellerName + GetText(3503), kYellow);
    // Not direct, so the request carries the value 2.
    MsgSend_PerTradeReq(sellerId, 0);
    if (m_pUINpcEvent && m_pUINpcEvent->IsVisible())
        m_pUINpcEvent->SetVisible(false);
    // Entered only after the request has gone out, with the seller's id and name for the trade
    // procedure.
    if (m_pSubProcPerTrade)
        m_pSubProcPerTrade->EnterRequestSent(sellerId, sellerName);
}

void CGameProcMain::MsgSend_ClientTime(std::uint8_t sub)
{
    PacketWriter w(0x41);
    // The time is the client's own clock in seconds, sent as a float; the sub-opcode is passed
    // through unchanged.
    w.U8(sub).F32(GetTimeSeconds());
    SendPayload(w);
}
