// Keys and mouse of play: the frame's local input with its six mouse handlers and the key table, and the
// key routing that hands Enter to the chat line.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/app/ClientOptions.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIHelp.h"
#include "client/input/CGameInput.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/entries/ItemSlot.h"
#include "client/net/PacketWriter.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device/RenderDevice.h"
#include "platform/window/DikCodes.h"

#include <cfloat>
#include <cmath>

// Turns one frame's mouse flags and key states into commands for the own character, the camera,
// the hot-key bar and the windows. ProcessLocalInput runs the mouse handlers first, then turning
// at the screen's edges, the slot and camera keys, and last ProcessPlayKeys, which is skipped
// while a window or an edit field has the keyboard. A left press picks a character, object, corpse
// or ground point and may start a walk or an attack; holding the button steers that walk. The
// handlers work together through the own character's target and move fields, the time of the last
// left press and the area skill's ground point. View mode 3 is the free camera, where a click
// walks and turning moves the camera.
std::function<void(int x, int y)> CGameProcMain::WarpCursor;

namespace {

namespace dik = platform::dik;

constexpr float kPi = 3.14159265358979f, kTwoPi = 2.0f * kPi;
constexpr std::uint32_t kRefusal = 0xFFFF8080, kGmOn = 0xFF00FF00, kGmOff = 0xFFFFFF00;
// A ground point nearer than this to the own character does not start a walk.
constexpr float kMinWalk = 1.5f;
// A left press held this long after the press steers the walk.
constexpr float kSteerDelay = 0.1f;

// DirectInput codes of the keys of play not named in the platform's table.
constexpr int kKeyHome = 0xC7, kKeyUp = 0xC8, kKeyPageUp = 0xC9, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyEnd = 0xCF,
              kKeyDown = 0xD0, kKeyPageDown = 0xD1, kKeyRControl = 0x9D, kKeyF9 = 0x43;

// These three answer false while there is no input object, so callers need no check of their own.
// Held stays true in every frame the key is down; Pressed and Released serve actions that happen
// once.
bool Held(int key) { return GameInput && GameInput->IsKeyDown(key); }
bool Pressed(int key) { return GameInput && GameInput->IsKeyPressed(key); }
bool Released(int key) { return GameInput && GameInput->IsKeyReleased(key); }
bool CtrlHeld() { return Held(dik::LControl) || Held(kKeyRControl); }

// Null while there is no world manager or no world; callers test the result before picking.
CR4WorldBase* World() { return WorldManager ? WorldManager->World() : nullptr; }

float Distance(const __Vector3& a, const __Vector3& b) { return (a - b).Length(); }

// An angle brought into [-pi, pi): whole turns removed, then one turn taken off at pi or more.
float WrapFacing(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    // For example 5.0 is above pi, so one turn comes off and the result is about -1.283, the same
    // direction.
    if (angle >= kPi)
        angle -= kTwoPi;
    return angle;
}

// The NPC, else the user, of an id (dead ones included).
CPlayerBase* NpcOrUser(int id)
{
    if (!OtherPlayerMgr)
        return nullptr;
    // The NPC list is asked first, so an id found in both lists gives the NPC.
    if (CPlayerBase* npc = OtherPlayerMgr->NPCGetByID(id, false))
        return npc;
    return OtherPlayerMgr->UserGetByID(id, false);
}

bool DyingOrDead(const CPlayerBase& c) { return !c.IsAlive(); }

} // namespace

// The world's mouse handlers ask this first, so a click or drag on a window does not also act on
// the world behind it.
bool CGameProcMain::UITookMouse() { return UIManager && UIManager->MouseTaken(); }

void CGameProcMain::ProcessLocalInput(std::uint32_t flags)
{
    CPlayerMySelf* me = OwnPlayer;
    // From here on the own character and the input object are known to exist; ProcessPlayKeys
    // dereferences the character without testing it again.
    if (!m_iZoneReady || TradeRunning() || !WindowActive || !me || !GameInput)
        return;
    const UIPoint cursor = GameInput->MousePos();
    const UIPoint previous = GameInput->PrevMousePos();

    // Movement goes before the buttons, so a left press in the same frame confirms an area skill
    // at the point the cursor has just reached.
    OnMouseMove(cursor, previous);
    if (flags & MOUSE_RBCLICK)
        OnMouseRBtnPress(cursor);
    if (flags & MOUSE_RBDOWN)
        OnMouseRBtnHold(cursor, previous);
    if ((flags & MOUSE_RBDBLCLK) && !UITookMouse() && m_pUIHotKeyDlg)
        m_pUIHotKeyDlg->EffectTriggerByMouse();
    // The press goes before the hold: in view 3 it stamps m_fLBClickTime, and the hold measures
    // its delay from that stamp.
    if (flags & MOUSE_LBCLICK)
        OnMouseLBtnPress(cursor);
    if (flags & MOUSE_LBDOWN)
        OnMouseLBtnHold(cursor);
    // The interface is tested here because OnMouseLDblClick has no such test itself; the R key
    // calls it too, wherever the cursor is.
    if ((flags & MOUSE_LBDBLCLK) && !UITookMouse())
        OnMouseLDblClick();
    if (flags & MOUSE_MBCLICKED)
        m_fTurnAround = 0.0f;

    const std::uint8_t view = GameEngine ? GameEngine->ViewMode() : 0;
    // Edge turning is left out while the right button is down, since OnMouseRBtnHold then turns by
    // the drag.
    if (!(flags & MOUSE_RBDOWN) && EngineDevice) {
        const auto& vp = EngineDevice->GetViewport();
        const int width = static_cast<int>(vp.width), height = static_cast<int>(vp.height);
        // Just the outermost pixel column or row counts. In a viewport 1024 wide, x = 0 gives -2,
        // x = 1023 gives 2 and everything between gives 0.
        const float yaw = cursor.x == 0 ? -2.0f : cursor.x == width - 1 ? 2.0f : 0.0f;
        const float pitch = cursor.y == 0 ? -1.0f : cursor.y == height - 1 ? 1.0f : 0.0f;
        if (yaw != 0.0f) {
            // In view 3 the camera swings around and the character keeps its facing; in the other
            // views the character itself turns.
            if (view == 3) {
                if (GameEngine)
                    GameEngine->CameraYawAdd(yaw);
            } else {
                me->RotateBy(yaw);
            }
        }
        if (pitch != 0.0f && view != 3 && GameEngine)
            GameEngine->CameraPitchAdd(pitch);
    }

    // Keys 1 to 8 give slots 0 to 7. The loop stops at the first key found, so one frame uses at
    // most one slot and the lower key wins.
    for (int key = dik::Key1; key <= dik::Key1 + 7; ++key) {
        if (Pressed(key)) {
            UseHotKey(key - dik::Key1);
            break;
        }
    }
    if (Pressed(kKeyF9))
        CommandCameraChange();
    // The tilt keys work in the view F9 has just changed to.
    if (GameEngine && GameEngine->ViewMode() == 3) {
        // Home wins when both tilt keys are held.
        if (Held(kKeyHome))
            GameEngine->CameraPitchAdd(kPi / 4.0f);
        else if (Held(kKeyEnd))
            GameEngine->CameraPitchAdd(-kPi / 4.0f);
    }

    // The slot, F9 and tilt keys above run even when a window consumed a key. The letter keys
    // below must not, or typing in an edit field would also move the character and open windows.
    if (UIKeyDownConsumed || UIKeyUpConsumed || CR4UIEdit::FocusedEdit())
        return;
    ProcessPlayKeys();
}

// Uses the skill in a slot of the bar's current page on the current target. The slot is not
// range-checked here, so a caller must pass an index valid for a page; ProcessLocalInput passes 0
// to 7.
void CGameProcMain::UseHotKey(int slot)
{
    CUIHotKeyDlg* bar = m_pUIHotKeyDlg;
    // The edit focus is tested here as well, because ProcessLocalInput calls this before its own
    // focus test; without it, typing a digit in the chat would fire a skill.
    if (!bar || CR4UIEdit::FocusedEdit() || TradeRunning() || !m_pMagicSkillMng || !OwnPlayer)
        return;
    const int page = bar->Page();
    // This has to come before the cast to size_t below, which would turn a negative page into a
    // huge index.
    if (page < 0 || page >= CUIHotKeyDlg::kPages)
        return;
    const ItemSlot* entry = bar->entries[std::size_t(page)][std::size_t(slot)];
    // A slot whose icon is hidden counts as empty.
    if (!entry || !entry->icon || !entry->icon->IsVisible())
        return;
    if (const __TABLE_UPC_SKILL* skill = CUIHotKeyDlg::SkillRow(entry))
        m_pMagicSkillMng->UseSkill(OwnPlayer->m_iIDTarget, skill);
}

void CGameProcMain::ProcessPlayKeys()
{
    CPlayerMySelf* me = OwnPlayer;
    const std::uint8_t view = GameEngine ? GameEngine->ViewMode() : 0;

    // Authority 0 is the one value that may switch the turbo move. For any other the flag is
    // cleared each frame, so it does not outlast a change of authority.
    if (me->m_iAuthority != 0) {
        me->m_bTempMoveTurbo = 0;
    } else if (Pressed(dik::Q)) {
        me->m_bTempMoveTurbo = me->m_bTempMoveTurbo ? 0 : 1;
        const bool on = me->m_bTempMoveTurbo != 0;
        ThePlayerHost().AddMessage(on ? "GM mode: ON (10x speed, walk through walls, no slope / map edge limits, "
                                        "ignored by monsters)"
                                      : "GM mode: OFF (monsters and guard towers attack you)",
                                   on ? kGmOn : kGmOff);
        // The server learns of the switch through an ordinary chat line, sent after the local flag
        // has changed, so both carry the same new state.
        MsgSend_Chat(ChatNormal, on ? "+gmmode 1" : "+gmmode 0");
    }

    // R stops a running attack; otherwise it takes the same path as a left double-click and
    // attacks the current target.
    if (Pressed(dik::R)) {
        if (me->m_bAttackContinous)
            CommandDisableAttack(nullptr);
        else
            OnMouseLDblClick();
    }
    if (Pressed(dik::T))
        CommandToggleWalkRun();
    if (Pressed(dik::Z)) {
        // With no enemy found, both calls below receive null.
        CPlayerBase* enemy = OtherPlayerMgr ? OtherPlayerMgr->FindNearestEnemy(me->Position()) : nullptr;
        TargetSelect(enemy);
        me->RotateTowards(enemy);
    }
    if (Pressed(dik::X))
        TargetSelectNearestPartyMember();
    if (Pressed(dik::B)) {
        CPlayerBase* npc = NearestNpcInView();
        TargetSelect(npc);
        me->RotateTowards(npc);
    }
    auto turn = [&](float rate) {
        // A dead character does not turn, but the turn key still closes an open loot window.
        if (!DyingOrDead(*me))
            me->RotateBy(rate);
        if (m_pUIDroppedItemDlg && m_pUIDroppedItemDlg->IsVisible())
            m_pUIDroppedItemDlg->Close();
    };
    if (Held(dik::A) || Held(kKeyLeft))
        turn(-kPi / 3.0f);
    if (Held(dik::D) || Held(kKeyRight))
        turn(kPi / 3.0f);

    // The start flag of a move: set when a key of the pair was pressed in this frame; in the free camera a
    // key press also ends a walk to a point or after a character, and a running attack.
    auto startFlag = [&](int a, int b) {
        if (!Pressed(a) && !Pressed(b))
            return false;
        if (view != 3)
            return true;
        // The flag is read before it is cleared. If a walk to a point or a chase was under way,
        // the result is false: the character is already moving, so the key takes the move over and
        // does not start a new one.
        const bool start = !me->m_bTargetOrPosMove;
        me->m_bTargetOrPosMove = 0;
        if (me->m_bAttackContinous)
            CommandToggleAttack();
        return start;
    };
    const bool forward = Held(dik::W) || Held(kKeyUp);
    const bool backward = Held(dik::S) || Held(kKeyDown);
    // Forward wins when both directions are held. startFlag is called just in the branch taken, so
    // pressing S while W is held does not reach its side effects; they happen before CommandMove
    // runs.
    if (forward)
        CommandMove(1, startFlag(dik::W, kKeyUp));
    else if (backward)
        CommandMove(2, startFlag(dik::S, kKeyDown));
    if (Pressed(dik::E) && !forward && !backward)
        CommandToggleMoveContinous();
    // The stop comes after the move commands, so in the frame of a release it is the last command
    // given, even if another move key is still down.
    if (Released(dik::W) || Released(kKeyUp) || Released(dik::S) || Released(kKeyDown))
        CommandMove(0, true);

    if (Pressed(dik::I))
        CommandToggleUIInventory();
    if (Pressed(dik::U))
        CommandToggleUIState();
    if (Pressed(dik::K))
        CommandToggleUISkillTree();
    if (Pressed(dik::H))
        CommandToggleCmdList();
    if (Pressed(dik::C))
        CommandSitDown(true, !me->m_bSitDown);
    if (Pressed(dik::F10) && m_pUIHelp)
        m_pUIHelp->SetVisible(!m_pUIHelp->IsVisible());
    if (Pressed(dik::M))
        CommandToggleUIMiniMap();
    if (CUIHotKeyDlg* bar = m_pUIHotKeyDlg) {
        if (Pressed(kKeyPageUp)) {
            // The page stops at the first one and does not wrap round: from 2 it goes to 1, from 0
            // it stays 0. Page Down does the same at the last page.
            const int page = bar->Page() > 0 ? bar->Page() - 1 : bar->Page();
            bar->SetHotKeyPage(page);
        }
        if (Pressed(kKeyPageDown)) {
            const int page = bar->Page() < CUIHotKeyDlg::kPages - 1 ? bar->Page() + 1 : bar->Page();
            bar->SetHotKeyPage(page);
        }
        // F1 selects page 0, F2 page 1 and so on. This relies on the key codes following one
        // another.
        for (int page = 0; page < CUIHotKeyDlg::kPages; ++page)
            if (Pressed(dik::F1 + page))
                bar->SetHotKeyPage(page);
    }
}

// Scans all NPCs for the closest one within the view distance option, that distance included. Of
// two equally near, the first met stays. Hostile and dead ones are not filtered out. The result is
// a plain pointer to an NPC the manager holds, or null.
CPlayerBase* CGameProcMain::NearestNpcInView() const
{
    if (!OtherPlayerMgr || !OwnPlayer)
        return nullptr;
    const float reach = static_cast<float>(Options.ViewDistance);
    CPlayerBase* nearest = nullptr;
    float best = FLT_MAX;
    for (const auto& [id, npc] : OtherPlayerMgr->NPCs()) {
        if (!npc)
            continue;
        const float d = Distance(npc->Position(), OwnPlayer->Position());
        if (d <= reach && d < best) {
            best = d;
            nearest = npc.get();
        }
    }
    return nearest;
}

// --- mouse ---

bool CGameProcMain::OnMouseMove(const UIPoint& cursor, const UIPoint& previous)
{
    // False means the interface has the mouse; every other way out of this handler gives true.
    if (UITookMouse())
        return false;
    CPlayerMySelf* me = OwnPlayer;
    // The rest is needed just while an area skill waits for its place, and a cursor at rest keeps
    // the point found before.
    if (cursor == previous || !me || !m_pMagicSkillMng || m_pMagicSkillMng->m_iMyRegionTargetMode != CMagicSkillMng::AREA_CHOOSING)
        return true;
    CR4WorldBase* world = World();
    if (!world)
        return true;
    // The line to the aimed point starts at half the character's height, not at its feet, where
    // the ground itself is.
    __Vector3 eye = me->Position();
    eye.y += me->Height() * 0.5f;
    world->PickGround(cursor.x, cursor.y, m_vMouseSkillPos);
    __Vector3 dir = m_vMouseSkillPos - eye;
    const float length = dir.Length();
    // A point exactly at the start leaves the direction zero and avoids a division by zero.
    if (length != 0.0f)
        dir = dir / length;
    // If a shape stands in the way, the aimed point becomes the place where the line meets it. Its
    // height is then taken from the ground there, so the marker lies on the ground and not on a
    // wall.
    if (world->CheckShapeCollisionAlongMove(eye, dir, length, &m_vMouseSkillPos, nullptr, nullptr)) {
        m_vMouseSkillPos.y = world->GetHeight(m_vMouseSkillPos.x, m_vMouseSkillPos.z);
    } else if (OtherPlayerMgr) {
        // With a clear line the character under the cursor becomes the target, NPCs before users.
        // The id stays -1 when neither pick finds one, and null is passed on.
        std::int32_t id = -1;
        if (!OtherPlayerMgr->PickNPC(cursor.x, cursor.y, id, nullptr))
            OtherPlayerMgr->PickUser(cursor.x, cursor.y, id, nullptr);
        TargetSelect(id >= 0 ? NpcOrUser(id) : nullptr);
    }
    if (FXManager)
        FXManager->SetTargetPos(m_pMagicSkillMng->AreaMarkerEffect(), m_pMagicSkillMng->AreaMarkerEffect(), m_vMouseSkillPos);
    return true;
}

// The direction from the own character to the cursor as seen on the screen, given as a world
// facing. OwnPlayer must exist; both callers test it first.
float CGameProcMain::CursorFacing(const UIPoint& cursor) const
{
    const __CameraData& cam = CurrentCameraData;
    const ScreenPoint own = WorldToScreen(OwnPlayer->Position(), cam.mtxView, cam.mtxProjection,
                                          static_cast<int>(cam.vp.Width), static_cast<int>(cam.vp.Height));
    const float dx = static_cast<float>(cursor.x - own.x);
    // Screen y grows downwards, so the difference is reversed to make up positive.
    const float dy = static_cast<float>(own.y - cursor.y);
    // The free camera may look from any side, so the screen direction is turned by its yaw. With
    // 100 pixels to the right and yaw 0 the result is (1, 0); with yaw pi/2 it is (0, -1). In
    // other views t is 0 and the direction stays as it is.
    const float t = GameEngine && GameEngine->ViewMode() == 3 ? GameEngine->Yaw3() : 0.0f;
    float x = dx * std::cos(t) + dy * std::sin(t);
    float z = dy * std::cos(t) - dx * std::sin(t);
    const float length = std::sqrt(x * x + z * z);
    // A cursor exactly on the character has no direction; (0, 0) goes on undivided.
    if (length != 0.0f) {
        x /= length;
        z /= length;
    }
    return AngleFromSinCos(x, z);
}

// Asks for the loot of a corpse and returns true just when the request was sent. A null corpse,
// one without a bundle and one too far away give false, so callers can pass a pick's result
// straight in.
bool CGameProcMain::OpenCorpseLoot(CPlayerBase* corpse)
{
    CPlayerMySelf* me = OwnPlayer;
    if (!corpse || !me || corpse->m_iDroppedItemID <= 0)
        return false;
    // The reach grows with the corpse: radius 1 gives 8, and a distance of exactly 8 is already
    // too far.
    if (Distance(corpse->Position(), me->Position()) >= corpse->Radius() * 2.0f + 6.0f)
        return false;
    // The dead time is raised to 80 but not lowered: 30 becomes 80, 95 stays 95.
    if (corpse->m_fTimeDead < 80.0f)
        corpse->m_fTimeDead = 80.0f;
    MsgSend_ItemBundleOpen(static_cast<std::uint32_t>(corpse->m_iDroppedItemID));
    return true;
}

void CGameProcMain::MsgSend_ItemBundleOpen(std::uint32_t bundleId)
{
    // The loot window is given the bundle's id before the request goes out.
    if (m_pUIDroppedItemDlg)
        m_pUIDroppedItemDlg->BundleId = static_cast<std::int32_t>(bundleId);
    SendPayload(PacketWriter(0x24).U32(bundleId));
}

// Picks in a fixed order: a character, then an object's shape, then a corpse, then the ground.
// After that it confirms a waiting area skill, and last it walks or attacks according to the view.
bool CGameProcMain::OnMouseLBtnPress(const UIPoint& cursor)
{
    if (UITookMouse())
        return false;
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return true;
    float facing = CursorFacing(cursor);

    CPlayerBase* character = nullptr;
    if (OtherPlayerMgr) {
        std::int32_t id = -1;
        if (OtherPlayerMgr->PickCharacter(cursor.x, cursor.y, id, &m_vMouseLBClickedPos))
            character = NpcOrUser(id);
    }
    TargetSelect(character);

    bool lootOpened = false;
    if (!character) {
        // A press that hits no character ends a running attack.
        if (me->m_bAttackContinous)
            CommandDisableAttack(nullptr);
        CR4WorldBase* world = World();
        // The object is remembered, or cleared, at each press that hits no character.
        // OnMouseRBtnPress acts on a world shape just when it is this one.
        me->m_pObjectTarget = world ? world->PickShape(cursor.x, cursor.y, true, &m_vMouseLBClickedPos) : nullptr;
        if (!me->m_pObjectTarget) {
            std::int32_t id = -1;
            CPlayerBase* corpse = OtherPlayerMgr ? OtherPlayerMgr->PickCorpse(cursor.x, cursor.y, id) : nullptr;
            lootOpened = OpenCorpseLoot(corpse);
            if (!lootOpened && world)
                world->PickGround(cursor.x, cursor.y, m_vMouseLBClickedPos);
        }
    }

    // The press turns choosing into confirmed at the point OnMouseMove last found. It does not end
    // here, so the same press can also start a walk or an attack.
    if (m_pMagicSkillMng && m_pMagicSkillMng->m_iMyRegionTargetMode == CMagicSkillMng::AREA_CHOOSING) {
        if (FXManager)
            FXManager->SetTargetPos(m_pMagicSkillMng->AreaMarkerEffect(), m_pMagicSkillMng->AreaMarkerEffect(),
                                    m_vMouseSkillPos);
        m_pMagicSkillMng->m_iMyRegionTargetMode = CMagicSkillMng::AREA_CONFIRMED;
    }
    // A dead character can still select and open loot, but goes no further.
    if (DyingOrDead(*me))
        return true;

    const std::uint8_t view = GameEngine ? GameEngine->ViewMode() : 0;
    if (view == 3) {
        m_fLBClickTime = GetTimeSeconds();
        CommandSitDown(false, false, false);
        if (!character) {
            // The press was spent on the corpse, so it does not also walk there.
            if (lootOpened)
                return true;
            facing = WrapFacing(facing);
            // Both yaws are set, so the current facing and the next agree. This happens before the
            // ground pick, so a click on the sky still turns the character.
            me->m_fYaw = me->m_fYawNext = facing;
            // The sky, or ground beyond the pick's reach: nowhere to go.
            __Vector3 point{0, 0, 0};
            CR4WorldBase* world = World();
            if (!world || !world->PickGround(cursor.x, cursor.y, point))
                return true;
            const float d = Distance(point, me->Position());
            // A point 2.0 away starts a walk, or redirects one already running without a new
            // start. A point 1.0 away starts nothing and stops a running walk.
            if (d > kMinWalk) {
                if (!me->m_bTargetOrPosMove)
                    CommandMove(1, true);
                SetWalkPoint(point);
            } else if (me->m_bTargetOrPosMove) {
                CommandMove(0, true);
            }
        } else if (!CtrlHeld()) {
            // Selecting a character without Ctrl stops the walk, unless the walk is already a
            // chase of that same character. A walk to a point has move target -1 and so stops.
            if (me->m_bTargetOrPosMove && me->m_iMoveTarget != character->m_iID)
                CommandMove(0, true);
        } else if (me->IsInAttackRange(character, false)) {
            if (me->m_bTargetOrPosMove)
                CommandMove(0, true);
            CommandEnableAttack(true, character);
        } else {
            ChaseOwnTarget();
        }
        return true;
    }
    // In the other views a press does not walk; beyond selecting, it acts just with Ctrl on a
    // character.
    if (!character || !CtrlHeld())
        return true;
    if (me->IsInAttackRange(character, false)) {
        if (me->m_bTargetOrPosMove)
            CommandMove(0, true);
        CommandEnableAttack(true, character);
    } else {
        AttackAnew();
    }
    return true;
}

// Makes the walk one to a ground point. The move target of -1 drops any chase, since
// m_bTargetOrPosMove stands for both kinds. Callers issue CommandMove first, so the values written
// here are the ones that stand.
void CGameProcMain::SetWalkPoint(const __Vector3& point)
{
    OwnPlayer->m_vTargetPos = point;
    OwnPlayer->m_iMoveTarget = -1;
    OwnPlayer->m_bTargetOrPosMove = 1;
}

// Walks after the current target. The move fields are written after CommandMove, for the same
// reason as with SetWalkPoint.
void CGameProcMain::ChaseOwnTarget()
{
    CommandMove(1, true);
    OwnPlayer->m_iMoveTarget = OwnPlayer->m_iIDTarget;
    OwnPlayer->m_bTargetOrPosMove = 1;
}

void CGameProcMain::AttackAnew()
{
    // The flag is cleared first so that the toggle starts from off; with an attack already running
    // it would otherwise start from on.
    OwnPlayer->m_bAttackContinous = 0;
    CommandToggleAttack();
}

bool CGameProcMain::OnMouseLBtnHold(const UIPoint& cursor)
{
    if (UITookMouse())
        return false;
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return true;
    const float facing = WrapFacing(CursorFacing(cursor));
    const std::uint8_t view = GameEngine ? GameEngine->ViewMode() : 0;
    // Steering belongs to the free camera and gives way to a held W. A click released after 0.05 s
    // leaves the press's walk alone; at 0.15 s the walk follows the cursor.
    if (view != 3 || DyingOrDead(*me) || Held(dik::W) || GetTimeSeconds() - m_fLBClickTime <= kSteerDelay)
        return true;
    // Steering over the sky, or ground beyond the pick's reach, changes nothing.
    __Vector3 point{0, 0, 0};
    CR4WorldBase* world = World();
    if (!world || !world->PickGround(cursor.x, cursor.y, point))
        return true;
    // A walk under way goes on without a new start, just with a new facing and point. The minimum
    // distance is not applied here.
    if (me->m_bTargetOrPosMove) {
        if (me->m_bAttackContinous)
            CommandToggleAttack();
        CommandSitDown(false, false, false);
        me->m_fYaw = me->m_fYawNext = facing;
        CommandMove(1, false);
        SetWalkPoint(point);
        return true;
    }
    if (me->m_bAttackContinous)
        CommandToggleAttack();
    me->m_fYaw = me->m_fYawNext = facing;
    // From standing, a cursor near the character turns it on the spot; a walk starts beyond 1.5.
    if (Distance(point, me->Position()) > kMinWalk) {
        CommandMove(1, true);
        SetWalkPoint(point);
    }
    return true;
}

// Attacks the current target, not what lies under the cursor, which is why the R key can share it.
// Returns false when there is nothing to attack.
bool CGameProcMain::OnMouseLDblClick()
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return false;
    CPlayerBase* target = nullptr;
    if (me->m_iIDTarget >= 0 && OtherPlayerMgr) {
        // These lookups pass true where NpcOrUser passes false to include the dead.
        target = OtherPlayerMgr->NPCGetByID(me->m_iIDTarget, true);
        if (!target)
            target = OtherPlayerMgr->UserGetByID(me->m_iIDTarget, true);
    }
    // A target that is gone, or one with authority 0, is dropped by setting the id to -1.
    if (!target || target->m_iAuthority == 0) {
        me->m_iIDTarget = -1;
        return false;
    }
    // In view 3 the range decides between attacking at once and chasing. The other views start the
    // attack at any distance.
    if (GameEngine && GameEngine->ViewMode() == 3) {
        if (me->IsInAttackRange(target, false)) {
            CommandMove(0, true);
            CommandEnableAttack(true, target);
        } else {
            ChaseOwnTarget();
        }
    } else {
        AttackAnew();
    }
    return true;
}

// Acts on what was selected beforehand, trying an NPC, then a corpse, then an object of the world.
// With Ctrl it triggers the hot-key bar instead.
bool CGameProcMain::OnMouseRBtnPress(const UIPoint& cursor)
{
    if (UITookMouse())
        return false;
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return true;
    if (CtrlHeld()) {
        if (m_pUIHotKeyDlg)
            m_pUIHotKeyDlg->EffectTriggerByMouse();
        return true;
    }
    std::int32_t id = -1;
    if (CPlayerNPC* npc = OtherPlayerMgr ? OtherPlayerMgr->PickNPC(cursor.x, cursor.y, id, nullptr) : nullptr) {
        // An NPC that is not yet the target takes the press without effect, and nothing behind it
        // is tried.
        if (npc->m_iID != me->m_iIDTarget)
            return true;
        const float distance = Distance(npc->Position(), me->Position());
        // An NPC with a shape of its own is worked like an object: its event is sent and no talk
        // begins.
        if (const CR4Shape* shape = npc->m_pShapeExtraRef) {
            const float shapeRadius = shape->Radius() * shape->Scale().y;
            // With own radius 1 and a shape of radius 2 scaled by 1.5, the reach is 2 * (1 + 3) =
            // 8.
            if (Distance(shape->Position(), me->Position()) > 2.0f * (me->Radius() + shapeRadius))
                ThePlayerHost().AddMessage(GetText(1914), kRefusal);
            else
                MsgSend_ObjectEvent(shape->m_iObjectId, npc->m_iID);
            return true;
        }
        if (me->IsHostileTo(npc))
            return true;
        // Talking reaches three times the two radii together, so two characters of radius 1 may
        // stand 6 apart.
        if (distance > (me->Radius() + npc->Radius()) * 3.0f) {
            ThePlayerHost().AddMessage(GetText(6116), kRefusal);
            return true;
        }
        me->ActionMove(PSM_STOP);
        npc->RotateTowards(me);
        SendPayload(PacketWriter(0x20).U16(static_cast<std::uint16_t>(npc->m_iID)));
        // The shop window is told which NPC was addressed.
        if (m_pUITransactionDlg)
            m_pUITransactionDlg->NpcId = npc->m_iID;
        return true;
    }
    if (OtherPlayerMgr) {
        id = -1;
        if (OpenCorpseLoot(OtherPlayerMgr->PickCorpse(cursor.x, cursor.y, id)))
            return true;
    }
    CR4WorldBase* world = World();
    CR4Shape* shape = world ? world->PickShape(cursor.x, cursor.y, true, nullptr) : nullptr;
    // The shape must be the one the last left press picked and must carry an object id; plain
    // scenery has no effect.
    if (!shape || shape != me->m_pObjectTarget || shape->m_iObjectId == 0)
        return true;
    const float shapeRadius = shape->Radius() * shape->Scale().y;
    if (Distance(shape->Position(), me->Position()) > 2.0f * (me->Radius() + shapeRadius)) {
        ThePlayerHost().AddMessage(GetText(shape->m_iObjectKind == 0 ? 1002 : 1914), kRefusal);
        return true;
    }
    // Kind 0 asks a yes or no question first and sends nothing here, kind 5 sends its event at
    // once, and other kinds do nothing.
    if (shape->m_iObjectKind == 0)
        MessageBoxPost(GetText(3901), "", CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_EXECUTE_OPTION_EVENT);
    else if (shape->m_iObjectKind == 5)
        MsgSend_ObjectEvent(shape->m_iObjectId, shape->m_iObjectParam);
    return true;
}

bool CGameProcMain::OnMouseRBtnHold(const UIPoint& cursor, const UIPoint& previous)
{
    if (UITookMouse())
        return false;
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return true;
    // Each pixel is worth 0.02 pi, so a drag of 10 pixels gives about 0.628.
    const float yaw = static_cast<float>(cursor.x - previous.x) * 0.02f * kPi;
    const float pitch = static_cast<float>(cursor.y - previous.y) * 0.02f * kPi;
    const std::uint8_t view = GameEngine ? GameEngine->ViewMode() : 0;
    // Death blocks the sideways turn in every view, while a stun blocks it just where the
    // character itself would turn.
    if (yaw != 0.0f && !DyingOrDead(*me)) {
        if (view == 3) {
            if (GameEngine)
                GameEngine->CameraYawAdd(yaw);
        } else if (!me->m_bStun) {
            me->RotateBy(yaw);
        }
    }
    if (pitch != 0.0f && GameEngine) {
        // Up and down zooms in the free camera, with the sign reversed, and tilts the camera in
        // the other views.
        if (view == 3)
            GameEngine->CameraZoom(-pitch);
        else
            GameEngine->CameraPitchAdd(pitch);
    }
    // The cursor goes back to where the frame began, so a long drag does not run into the screen's
    // edge.
    if (yaw != 0.0f || pitch != 0.0f)
        KeepCursorInPlace(previous);
    return true;
}

void CGameProcMain::KeepCursorInPlace(const UIPoint& previous)
{
    SetGameCursor(0);
    // The function may be unset, and calling an empty std::function throws.
    if (WarpCursor)
        WarpCursor(previous.x, previous.y);
    // The stored position has to go back too, or the next frame would measure the drag from the
    // wrong place.
    if (GameInput)
        GameInput->SetMousePos(previous);
}

// --- keys ---

void CGameProcMain::ProcessUIKeyInput(bool enabled)
{
    CUIChat* chat = m_pUIChatDlg;
    if (!chat)
        return;
    CR4UIEdit* edit = chat->EditField();
    // While the chat line has the focus, the general key routing is skipped. Play keys stay
    // blocked all the same, because ProcessLocalInput tests for a focused edit.
    if (edit && edit->HasFocus()) {
        UIKeyDownConsumed = false;
        // Once the line is sent, the field is emptied and gives up the focus, which hands the
        // keyboard back to play.
        if (chat->LineSentFlag) {
            chat->LineSentFlag = 0;
            chat->EnteredLine().clear();
            edit->SetString("");
            edit->SetCaretPos(0);
            if (edit->HasFocus())
                edit->KillFocus();
        }
        return;
    }
    // The windows get the key first; an Enter one of them consumes does not open the chat below.
    CGameProcedure::ProcessUIKeyInput(enabled);
    // The Enter of another window's focused edit (the drop finder's search) was that edit's own.
    const CR4UIEdit* other = CR4UIEdit::FocusedEdit();
    if (GameInput && GameInput->IsKeyPressed(dik::Return) && !UIKeyDownConsumed && edit && !other) {
        // A sent flag left standing would make the next call empty the field and take the focus
        // away again.
        chat->LineSentFlag = 0;
        chat->EnteredLine().clear();
        edit->SetString("");
        edit->SetCaretPos(0);
        edit->SetFocus();
    }
}
