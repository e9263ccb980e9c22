// The frame update of play: the shared input and packets, the own character, the world and the other
// characters, the sound listener, the minimap, the target bar, the music, the camera and lights, the
// skill manager, the war banner, the periodic timers and requests, the combat timer with the delayed exit,
// and the half turn.
//
// Requests of the update: rotation [0x09][i16 yaw * 100] at most every 4 s, the one-byte [0x37] every
// 1200 s and the client clock [0x41][0x00][f32] every 10 s.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/world/CR4WorldBase.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/hud/PartyMember.h"
#include "client/input/CGameInput.h"
#include "client/skills/CUIGenie.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/procedures/ReturnToCharacterSelect.h"
#include "client/procmain/CLightMgr.h"
#include "client/procmain/CWarMessage.h"
#include "client/ui/CUIManager.h"
#include "client/world/CR4WorldManager.h"
#include "platform/window/EventPump.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// Advances one frame of play and stops early when a leave message is pending or when the zone, the
// connection or the own character is not ready. The own character ticks before the others, so the
// distances, the sound listener, the markers and the target bar work with its position of this
// frame. The walk over the others also turns dead NPCs into corpses and returns the load that
// picks the level-of-detail row. The combat timer is advanced just before the delayed exit reads
// it, and that order must stay. s_Timers is static, so its counters belong to the class and
// outlive a single object.
CGameProcMain::RunTimers CGameProcMain::s_Timers;
// A replaceable hook. The delayed exit tests it before the call, because calling an empty
// std::function throws.
std::function<void(int)> CGameProcMain::PostQuit = [](int exitCode) { platform::EventPump::PostQuit(exitCode); };

namespace {

// Between 10 and 20 a character's sounds and fonts are neither loaded nor released, so one that
// wanders around either limit does not switch back and forth on each frame.
constexpr float kSoundsNear = 10.0f, kSoundsFar = 20.0f, kBattleRange = 12.0f;

// A character's share of the detail load: 4 at the finest level of detail down to 1 at the coarsest.
int DetailLoad(const CPlayerBase& c)
{
    const int lod = c.Model().ChrLOD();
    // Level 0 counts 4 and level 3 counts 1. A level outside 0..3 adds nothing to the load.
    return lod >= 0 && lod <= 3 ? 4 - lod : 0;
}

float Distance(const CPlayerBase& a, const __Vector3& b)
{
    return (a.Position() - b).Length();
}

} // namespace

void CGameProcMain::Tick()
{
    CGameProcedure::Tick();
    // This comes before the connection test, so a pending message is still shown when the socket
    // is already closed.
    if (!m_szLeaveMessage.empty()) {
        LeaveForCharacterSelect();
        return;
    }
    // TickCharacters, the minimap, the target bar, the timers and the half turn use OwnPlayer
    // without testing it, so this guard must stay ahead of them.
    if (!m_iZoneReady || !GameSocket || !GameSocket->IsConnected() || !OwnPlayer)
        return;

    ProcessLocalInput(GameInput ? GameInput->MouseFlag() : 0);
    if (m_pUIGenie)
        m_pUIGenie->GenieTick();

    const float now = GetTimeSeconds();
    if (now >= m_fMsgSendTimeMove + 1.5f && m_vPlayerPosSended != OwnPlayer->Position())
        MsgSend_Move(true, true);
    // A turn is reported by itself only while the character is alive and not in continuous
    // movement, and only if the yaw differs from the last one sent.
    if (!OwnPlayer->m_bMoveContinous && now >= m_fMsgSendTimeRot + 4.0f && OwnPlayer->m_fYaw != m_fPlayerYawSended
        && OwnPlayer->IsAlive()) {
        // Hundredths of a radian, cut toward zero and sent low byte first: a yaw of -1.5 becomes
        // -150, or 0xFF6A, and goes out as 6A FF.
        const auto yaw = std::int16_t(OwnPlayer->m_fYaw * 100.0f);
        const std::uint8_t out[3] = {std::uint8_t(GameOpcode::Rotation), std::uint8_t(yaw), std::uint8_t(yaw >> 8)};
        ThePlayerHost().Send(out, 3);
        m_fPlayerYawSended = OwnPlayer->m_fYaw;
        m_fMsgSendTimeRot = GetTimeSeconds();
    }

    OwnPlayer->Tick();
    if (CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr)
        world->Tick();

    const int load = TickCharacters();
    // The load sums users, NPCs and corpses without the own character. Twenty-five characters at
    // the finest level give 100 and so row 3; eight give 32 and so row 1.
    CharacterLodRow = load >= 100 ? 3 : load >= 60 ? 2 : load >= 30 ? 1 : 0;

    // The listener stands at the own character, not at the camera, so distances to sounds do not
    // change with the view.
    CR4SndObj::UpdateListenerPosition(OwnPlayer->Position());
    CR4SndObj::UpdateListenerOrientation(OwnPlayer->ForwardDirection(), {0, 1, 0});

    UpdateMiniMapMarkers();
    UpdateTargetBar();
    TickBattleMusic();
    UpdateCameraAndLight();
    if (m_pUIStateBarAndMiniMap)
        m_pUIStateBarAndMiniMap->UpdatePosition(OwnPlayer->Position(), OwnPlayer->m_fYaw);
    if (m_pMagicSkillMng)
        m_pMagicSkillMng->Tick();
    if (m_pWarMessage)
        m_pWarMessage->Tick();
    if (m_pLightMgr)
        m_pLightMgr->Tick();

    TickTimers();
    TickHalfTurn();
}

int CGameProcMain::TickCharacters()
{
    if (!OtherPlayerMgr)
        return 0;
    const __Vector3 own = OwnPlayer->Position();
    int load = 0;
    // This loop takes no user out of the map, dead or not: a user becomes a corpse through the
    // server's messages. That is why a plain range loop will do here.
    for (const auto& [id, user] : OtherPlayerMgr->Users()) {
        if (!user)
            continue;
        user->Tick();
        load += DetailLoad(*user);
        const float d = Distance(*user, own);
        // Repeated on each frame spent inside the near range, not just on entering it. The
        // argument is 0 for users and 1 for NPCs.
        if (d < kSoundsNear)
            user->InitSoundsAndFonts(0);
        else if (d > kSoundsFar)
            user->ReleaseSoundsAndFonts();
    }
    const auto& npcs = OtherPlayerMgr->NPCs();
    for (auto it = npcs.begin(); it != npcs.end();) {
        CPlayerNPC* npc = it->second.get();
        // Taken before the entry can be removed, since removal makes its iterator unusable for
        // stepping on.
        const auto next = std::next(it);
        if (npc) {
            npc->Tick();
            load += DetailLoad(*npc);
            // Read after the tick, so a death that completes during it is handled in the same
            // frame.
            if (npc->m_eState == PSA_DEAD) {
                // Only this entry leaves the map: the walk goes on from the next one.
                OtherPlayerMgr->NPCToCorpse(it->first);
            } else {
                const float d = Distance(*npc, own);
                if (d < kSoundsNear)
                    npc->InitSoundsAndFonts(1);
                else if (d > kSoundsFar)
                    npc->ReleaseSoundsAndFonts();
            }
        }
        it = next;
    }
    const auto& corpses = OtherPlayerMgr->Corpses();
    for (auto it = corpses.begin(); it != corpses.end();) {
        CPlayerBase* corpse = it->second.get();
        const auto next = std::next(it);
        if (corpse) {
            // Corpses give up their sounds and fonts at any distance, unlike the living.
            corpse->ReleaseSoundsAndFonts();
            corpse->Tick();
            load += DetailLoad(*corpse);
            // The corpse is deleted once m_fTimeDead reaches 90. Its load has already been added
            // and still counts for this frame.
            if (corpse->m_fTimeDead >= 90.0f)
                OtherPlayerMgr->DeleteCorpse(it->first);
        }
        it = next;
    }
    return load;
}

// Stops at the first hostile character strictly closer than the range, with NPCs searched before
// users. Without a manager or an own character the answer is false.
bool CGameProcMain::HostileNear(float range) const
{
    if (!OtherPlayerMgr || !OwnPlayer)
        return false;
    const __Vector3 own = OwnPlayer->Position();
    for (const auto& [id, npc] : OtherPlayerMgr->NPCs())
        if (npc && OwnPlayer->IsHostileTo(npc.get()) && Distance(*npc, own) < range)
            return true;
    for (const auto& [id, user] : OtherPlayerMgr->Users())
        if (user && OwnPlayer->IsHostileTo(user.get()) && Distance(*user, own) < range)
            return true;
    return false;
}

void CGameProcMain::TickBattleMusic()
{
    // The search for enemies stands last in the test, so the characters are walked only while
    // battle music is playing. This method ends that music but does not start it.
    if (!m_pSnd_Battle || !m_pSnd_Battle->IsPlaying() || HostileNear(kBattleRange))
        return;
    m_pSnd_Battle->Stop(3.0f);
    // Town music that is already playing is left alone, so it does not start over.
    if (m_pSnd_Town && !m_pSnd_Town->IsPlaying()) {
        m_pSnd_Town->SetMaxVolume(0.6f);
        m_pSnd_Town->Play(nullptr, 3.0f, 0.0f);
    }
}

void CGameProcMain::TickTimers()
{
    const float clock = GetTimeSeconds();
    RunTimers& t = s_Timers;
    // The first call takes the present clock as the previous one. Its step is then 0 and not the
    // whole time the clock has been running.
    if (!t.started) {
        t.previousClock = clock;
        t.started = true;
    }
    const float dt = clock - t.previousClock;

    // -1 means idle. The timer climbs to 10 and becomes idle on the call after the one that
    // reached it, so the exit countdown sees the full value for one frame.
    if (m_iCombatTimerRunning && m_fCombatTimer != -1.0f) {
        if (m_fCombatTimer < 10.0f) {
            m_fCombatTimer += dt;
        } else {
            m_fCombatTimer = -1.0f;
            m_iCombatTimerRunning = 0;
        }
    }
    // Must follow the step above. A timer that has just reached 10.02 gives int(-0.02), which is 0
    // seconds left, and the idle timer of the next frame also counts as 0 left.
    TickDelayedExit();

    t.request37 += dt;
    t.clientTime += dt;
    t.tip += dt;
    t.notice += dt;
    m_fRequest37Elapsed += dt;
    // The counters are set back to 0 and not reduced by their interval, so a very long frame leads
    // to one request and not to several in a row.
    if (t.request37 > 1200.0f) {
        const std::uint8_t out = 0x37;
        ThePlayerHost().Send(&out, 1);
        t.request37 = 0;
    }
    if (t.clientTime > 10.0f) {
        MsgSend_ClientTime(0);
        t.clientTime = 0;
    }
    // Tips are for levels below 12. The heading 5034 is followed by one of the texts 5001 to 5033,
    // as the remainder runs from 0 to 32.
    if (OwnPlayer->m_iLevel < 12 && t.tip > 20.0f) {
        ThePlayerHost().AddMessage(GetText(5034), 0xFFFFFF00);
        ThePlayerHost().AddMessage(GetText(5001 + std::rand() % 33), 0xFFFFFF00);
        t.tip = 0;
    }
    if (t.notice > 5.0f) {
        if (m_pUIChatDlg)
            m_pUIChatDlg->ShowContinuousMsg();
        t.notice = 0;
    }
    t.previousClock = clock;
}

void CGameProcMain::TickDelayedExit()
{
    if (m_iExitMode == 0)
        return;
    // With the combat timer idle the countdown has nothing left to wait for.
    const float timer = m_fCombatTimer < 0.0f ? 10.0f : m_fCombatTimer;
    // Cut to whole seconds: a timer of 3.2 leaves int(6.8), so 6 is shown.
    const int left = int(10.0f - timer);
    // Only a number lower than the last one shown goes on, so each second is announced once. If
    // the combat timer starts again, the chat stays silent until the count falls below that
    // number.
    if (left >= m_iExitCountdownShown)
        return;
    m_iExitCountdownShown = left;
    if (m_pUIChatDlg)
        m_pUIChatDlg->AddChatMsg(ChatNormal, format_text_resource(7632, left), 0xFFFF0000);
    if (left > 0)
        return;
    // Mode 2 quits the program. The number shown stays at 0, so another 0 on a later frame returns
    // above and the quit is not posted twice.
    if (m_iExitMode == 2) {
        if (PostQuit)
            PostQuit(0);
        return;
    }
    // Everything is back at its idle value before the procedure changes, so the next exit counts
    // down from 10 again.
    m_iExitMode = 0;
    m_iExitCountdownShown = 10;
    m_iCombatTimerRunning = 0;
    m_fCombatTimer = -1.0f;
    ReturnToCharacterSelect();
}

void CGameProcMain::TickHalfTurn()
{
    // m_fTurnAround holds the angle turned so far, and a negative value means no turn is running.
    // The frame time must be positive because it is a divisor below.
    if (m_fTurnAround < 0.0f || (UIManager && UIManager->MouseTaken()) || FrameTime <= 0.0f)
        return;
    constexpr float kPi = std::numbers::pi_v<float>;
    // A full turn per second, so the half turn takes half a second.
    float d = FrameTime * 2.0f * kPi;
    m_fTurnAround += d;
    if (m_fTurnAround > kPi) {
        // The last step is trimmed to end at exactly pi: going from 3.10 by 0.10 overshoots by
        // 0.058, so only 0.042 is turned.
        d -= m_fTurnAround - kPi;
        m_fTurnAround = -1.0f;
    }
    // The angle has been counted by now, so the half turn runs out on time even if the character
    // is dead or stunned and does not move.
    if (d == 0.0f || !OwnPlayer->IsAlive())
        return;
    // The step is handed over as a speed in radians per second: 2 pi on a full frame, less on the
    // trimmed last one.
    const float rate = d / FrameTime;
    if (GameEngine && GameEngine->ViewMode() == 3)
        GameEngine->CameraYawAdd(rate);
    else if (!OwnPlayer->m_bStun)
        OwnPlayer->RotateBy(rate);
}

void CGameProcMain::LeaveForCharacterSelect()
{
    const std::string text = std::move(m_szLeaveMessage);
    // A moved-from string has unspecified contents. If any text stayed behind, Tick would leave
    // again on the next frame.
    m_szLeaveMessage.clear();
    ReturnToCharacterSelect();
    MessageBoxPost(text, "", 0, 0);
}

void CGameProcMain::UpdateMiniMapMarkers()
{
    CUIStateBar* bar = m_pUIStateBarAndMiniMap;
    if (!bar || !bar->IsVisible() || !OtherPlayerMgr)
        return;
    // The markers are built anew on each update, so characters that are gone need no removal of
    // their own.
    bar->ClearMiniMapMarkers();
    for (const auto& [id, npc] : OtherPlayerMgr->NPCs())
        if (npc)
            bar->AddMiniMapMarker(id, npc->Position(), OwnPlayer->IsHostileTo(npc.get()) ? 0xFF800000 : 0xFF00A0FF,
                                  false);
    const __TABLE_ZONE* row = Tables().Zones.Find(std::uint32_t(OwnPlayer->m_iZone));
    // Hostile users are left off the map only if the zone has a row and that row says 0. A zone
    // without a row shows them.
    const bool hostileShown = !(row && TableCol::ZoneShowsHostileUsers(*row) == 0);
    for (const auto& [id, user] : OtherPlayerMgr->Users()) {
        if (!user)
            continue;
        const bool hostile = OwnPlayer->IsHostileTo(user.get());
        if (hostile && user->m_eState == PSA_SIT) {
            // A sitting enemy hides: no name and no marker.
            user->m_bShowName = 0;
            continue;
        }
        // Brings the name back once the enemy stands up. Names of friendly users are not touched.
        if (hostile)
            user->m_bShowName = 1;
        // Users of authority 0 get no marker. The test comes after the name handling, which
        // applies to them too.
        if (user->m_iAuthority == 0)
            continue;
        if (hostile) {
            if (hostileShown)
                bar->AddMiniMapMarker(id, user->Position(), 0xFFFF4040, false);
        } else if (PartyHasMember(id)) {
            bar->AddMiniMapMarker(id, user->Position(), 0xFFFFFF00, true);
        } else {
            bar->AddMiniMapMarker(id, user->Position(), 0xFF0040FF, false);
        }
    }
}

// Without a party window nobody counts as a member.
bool CGameProcMain::PartyHasMember(int id) const
{
    if (!m_pUIPartyOrForce)
        return false;
    for (const PartyMember& m : m_pUIPartyOrForce->Members())
        if (m.id == id)
            return true;
    return false;
}

void CGameProcMain::UpdateTargetBar()
{
    CUITargetBar* bar = m_pUITargetBar;
    if (!bar || !bar->IsVisible() || !OtherPlayerMgr)
        return;
    const int id = OwnPlayer->m_iIDTarget;
    // NPCs are searched before users, and the flag is passed on to both lookups.
    auto find = [id](bool aliveOnly) -> CPlayerBase* {
        if (CPlayerBase* npc = OtherPlayerMgr->NPCGetByID(id, aliveOnly))
            return npc;
        return OtherPlayerMgr->UserGetByID(id, aliveOnly);
    };
    // A dead target hides the bar but stays selected. Only when the second lookup finds nobody is
    // the target id itself dropped.
    if (const CPlayerBase* target = find(false); target && target->m_eState == PSA_DEAD) {
        bar->SetVisible(false);
        return;
    }
    if (find(true)) {
        const float now = GetTimeSeconds();
        // Asks for the target's health at most once in 2 seconds. The time is kept in the bar, so
        // changing the target does not reset it here.
        if (now > bar->LastHPRequestTime + 2.0f) {
            MsgSend_TargetHPRequest(std::int16_t(id), 0);
            bar->LastHPRequestTime = now;
        }
    } else {
        OwnPlayer->m_iIDTarget = -1;
        bar->SetVisible(false);
    }
}
