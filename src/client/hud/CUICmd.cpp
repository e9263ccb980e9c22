/*
 * Turns presses on the command bar into commands of the main procedure. Load binds the buttons by
 * identifier, and ReceiveMessage compares the sender with them and calls the matching command. Two
 * buttons do more work here: the invite checks the current target before it sends the target's
 * name, and the leave button picks a yes/no question from the player's place in the party.
 */
#include "client/hud/CUICmd.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/PartyMember.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIMessageBox.h"

CUICmd::CUICmd() = default;

CUICmd::~CUICmd() = default;

bool CUICmd::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnControl = FindChildButton("btn_control");
    m_pBtnWalk = FindChildButton("btn_walk");
    m_pBtnRun = FindChildButton("btn_run");
    m_pBtnAttack = FindChildButton("btn_attack");
    m_pBtnStand = FindChildButton("btn_stand");
    m_pBtnSit = FindChildButton("btn_sit");
    m_pBtnCharacter = FindChildButton("btn_character");
    m_pBtnInventory = FindChildButton("btn_inventory");
    m_pBtnOption = FindChildButton("btn_option");
    m_pBtnCamera = FindChildButton("btn_camera");
    m_pBtnInvite = FindChildButton("btn_invite");
    m_pBtnDisband = FindChildButton("btn_disband");
    m_pBtnSkill = FindChildButton("btn_skill");
    m_pBtnExit = FindChildButton("btn_exit");
    m_pBtnMap = FindChildButton("btn_map");
    if (m_pBtnStand)
        m_pBtnStand->SetVisible(false);
    return true;
}

bool CUICmd::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    MainProcHost& host = TheMainProcHost();
    // The null test on sender matters for the comparisons below: a button missing from the layout
    // is null too, and a null sender would match the first such button.
    if (code != UIMSG_PRESSED || !sender || host.NpcShopOpen())
        return true;
    // A press on this button is consumed without any command.
    if (sender == m_pBtnControl)
        return true;
    // Both buttons call the same toggle, so the one pressed does not choose the gait; the host
    // does.
    if (sender == m_pBtnWalk || sender == m_pBtnRun)
        host.CommandToggleWalkRun();
    else if (sender == m_pBtnAttack)
        host.CommandToggleAttack();
    else if (sender == m_pBtnStand)
        host.CommandSitDown(true, false, false);
    else if (sender == m_pBtnSit)
        host.CommandSitDown(true, true, false);
    else if (sender == m_pBtnCharacter)
        host.CommandToggleUIState();
    else if (sender == m_pBtnInventory)
        host.CommandToggleUIInventory();
    else if (sender == m_pBtnOption)
        host.CommandToggleCmdList();
    else if (sender == m_pBtnCamera)
        host.CommandCameraChange();
    else if (sender == m_pBtnInvite)
        InviteTarget();
    else if (sender == m_pBtnDisband)
        ConfirmLeave();
    else if (sender == m_pBtnSkill)
        host.CommandToggleUISkillTree();
    else if (sender == m_pBtnExit) {
        if (CUIExitMenu* menu = host.Windows().exitMenu)
            menu->SetVisible(true);
    } else if (sender == m_pBtnMap)
        host.CommandToggleUIMiniMap();
    return true;
}

void CUICmd::InviteTarget()
{
    if (!OwnPlayer || !OtherPlayerMgr)
        return;
    // Looks the target up afresh at each press, since only its id is kept and the character may be
    // gone by now.
    CPlayerOther* user = OtherPlayerMgr->UserGetByID(OwnPlayer->m_iIDTarget, false);
    // The null test must stay first, as the other two use the character. A dead or hostile target
    // ends the invitation without a message.
    if (!user || user->m_eState == PSA_DEAD || OwnPlayer->IsHostileTo(user))
        return;
    TheMainProcHost().MsgSend_PartyOrForceCreate(user->m_szName);
}

void CUICmd::ConfirmLeave()
{
    MainProcHost& host = TheMainProcHost();
    // These start as no party and nobody selected, and the host call below fills them by
    // reference.
    bool leader = false, inParty = false;
    int member = -1;
    CPlayerBase* target = nullptr;
    // The member's own record names it, also when it is dead or out of sight.
    const PartyMember* record = host.PartyOrForceConditionGet(leader, inParty, member, target);
    std::string text;
    // The order of the tests decides the question. A leader with member 2 selected is asked about
    // that member by name; with member 0 or -1 the next case applies, about the whole party. A
    // member who is not the leader gets the third text, and a player without a party gets no box.
    // The name comes from the record, else from the target character, else it is empty.
    if (leader && member > 0)
        text = GetText(3402) + (record ? record->name : target ? target->m_szName : std::string());
    else if (leader)
        text = GetText(3401);
    else if (inParty)
        text = GetText(3403);
    else
        return;
    // Only the text differs between the three questions; the behaviour code is the same, so it
    // does not tell which one was asked.
    host.MessageBoxPost(text, "", CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_PARTY_DISBAND);
}

bool CUICmd::HandleKeyDown(int key) { return CUIChat::HandleEscapeKey(*this, key); }
