// Zone change: tearing the old zone down, building the new one, the camera and the own character's place
// in it; and the two music objects of play.
//
// Zone change (0x27): [0x27][u8 sub] with sub 2 answered by [0x27][0x02], and sub 3 followed by
// [u8 zone / 10][1 byte skipped][u16 x * 10][u16 z * 10][i16 y * 10][u8 loading-screen kind]; every sub 3
// is answered by [0x27][0x01], a zone the data lacks too (the rules are in docs/play-zones.md).
#include "client/procmain/CGameProcMain.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/app/ScreenFrame.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUILoading.h"
#include "client/hud/CUIStateBar.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/npc/CUIDead.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/procedures/ReturnToCharacterSelect.h"
#include "client/procmain/CLightMgr.h"
#include "client/ui/CUIMessageBox.h"
#include "client/world/CR4WorldManager.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"

#include <cfloat>
#include <fmt/format.h>

int CGameProcMain::s_iLastZone = -1;

namespace {

void Send(std::initializer_list<std::uint8_t> bytes)
{
    ThePlayerHost().Send(bytes.begin(), int(bytes.size()));
}

} // namespace

bool CGameProcMain::InitZone(int zone, const __Vector3& position)
{
    if (m_pSnd_Battle)
        m_pSnd_Battle->Stop(0);
    if (m_pSnd_Town)
        m_pSnd_Town->Stop(0);
    MsgSend_ClientTime(1);

    const bool newZone = zone != s_iLastZone;
    if (newZone) {
        // Looked up before anything of the old zone goes: a zone the data does not know tears nothing
        // down, but play cannot go on (see ZoneMissing).
        const __TABLE_ZONE* row = Tables().Zones.Find(std::uint32_t(zone));
        if (!row) {
            ZoneMissing(zone);
            return false;
        }
        ResetLights();
        if (m_pUIChatDlg)
            m_pUIChatDlg->ChangeChatMode(ChatNormal);
        if (m_pUIPartyOrForce)
            m_pUIPartyOrForce->MemberClear();
        UpdateUI_PartyOrForceButtons();
        if (OwnPlayer) {
            OwnPlayer->m_bMoveContinous = 1;
            CommandToggleMoveContinous();
            // A dying or dead character's toggle changes nothing; the flag must not outlive the zone, or
            // the character would count as running on (no yaw reports, and E would stop, not start).
            OwnPlayer->m_bMoveContinous = 0;
        }
        WriteLog("CGameProcMain::InitZone -> Zone Change ({} -> {}) Position({:.1f}, {:.1f}, {:.1f})", s_iLastZone,
                 zone, position.x, position.y, position.z);
        m_iZoneReady = 0;
        if (m_pMagicSkillMng)
            m_pMagicSkillMng->RemoveAllBuffs();
        if (FXManager)
            FXManager->ClearAll();
        if (LoadingScreen)
            LoadingScreen->SetProgress("", 0);
        if (OwnPlayer)
            OwnPlayer->m_iZone = zone;
        s_iLastZone = zone;
        // The world holder releases the other characters with the old world.
        const double worldStart = platform::SecondsSinceStart();
        if (WorldManager)
            WorldManager->InitWorld(zone);
        m_EntryTimes.world = platform::SecondsSinceStart() - worldStart;
        SetUpMiniMap(*row);
        LoadZoneLights(TableCol::ZoneLightFile(*row));
        m_iZoneReady = 1;
    }

    if (GameEngine && OwnPlayer) {
        if (CR4Camera* camera = GameEngine->CurrentCamera()) {
            const __Vector3 at = OwnPlayer->Position();
            camera->SetFOV(1.2217305f);
            camera->SetNear(0.5f);
            camera->SetFar(512.0f);
            camera->SetEyePos({at.x, at.y, at.z - 1.0f});
            camera->SetAtPos(at);
            camera->SetUpVector({0, 1, 0});
            camera->Tick(FLT_MIN);
            camera->Apply();
        }
    }
    // A zone refused before is forgotten: play goes on here.
    m_szLeaveMessage.clear();
    WriteLog("InitPlayerPosition() Position({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
    SetPlayerPosition(position);
    RebuildOwnCollision();
    if (OtherPlayerMgr)
        OtherPlayerMgr->Release();

    // The first frame of the new zone is prepared behind the loading screen, so it does not stall on
    // building the device's programs and buffers.
    if (newZone) {
        const double start = platform::SecondsSinceStart();
        PrepareScreenFrame([this] { DrawPlay(false); });
        m_EntryTimes.preparedFrame = platform::SecondsSinceStart() - start;
    }
    return true;
}

void CGameProcMain::ZoneMissing(int zone)
{
    WriteLog("can't find zone data. (zone : {})", zone);
    if (OwnPlayer && s_iLastZone >= 0)
        OwnPlayer->m_iZone = s_iLastZone;
    // The server counts the character in a zone this client cannot show: no frame of play runs on the
    // world left behind, and the next update leaves for the character list, where the box can be seen.
    m_iZoneReady = 0;
    m_szLeaveMessage = fmt::format("The game data holds no zone {}: the zone cannot be entered.", zone);
}

bool CGameProcMain::ZoneKnown(int zone)
{
    return zone == s_iLastZone || Tables().Zones.Find(std::uint32_t(zone)) != nullptr;
}

void CGameProcMain::ResetLights()
{
    // The lamps of the zone left behind go out with their lights: the manager's update only touches the
    // slots that hold a light.
    if (EngineDevice)
        for (std::uint32_t i = 0; i < CLightMgr::kSlots; ++i)
            EngineDevice->LightEnable(i, false);
    if (!m_pLightMgr)
        return;
    m_pLightMgr->Release();
    if (GameEngine)
        GameEngine->SetLights(m_pLightMgr->Slot(0), m_pLightMgr->Slot(1), m_pLightMgr->Slot(2));
}

void CGameProcMain::LoadZoneLights(const std::string& file)
{
    if (file.empty() || !m_pLightMgr)
        return;
    FileReader reader;
    if (!reader.Open(platform::WidenPath(BasePath + file))) {
        WriteLog("CGameProcMain::InitZone - no light file {}", file);
        return;
    }
    m_pLightMgr->LoadZoneLights(reader);
}

void CGameProcMain::MsgRecv_ZoneChange(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    if (sub == 2) {
        Send({std::uint8_t(GameOpcode::ZoneChange), 0x02});
        return;
    }
    if (sub != 3)
        return;
    const int zone = packet.ReadUInt8() * 10;
    packet.ReadUInt8();
    const float x = packet.ReadUInt16() / 10.0f;
    const float z = packet.ReadUInt16() / 10.0f;
    const float y = packet.ReadInt16() / 10.0f;
    const int loadingKind = packet.ReadUInt8();
    SetLoadingScreen(loadingKind);
    // A zone that cannot be entered revives nobody: the character stays as it is until play is left.
    if (OwnPlayer && ZoneKnown(zone)) {
        OwnPlayer->m_fTimeDead = 0.0f;
        OwnPlayer->m_iRegenerationState = 0;
        if (m_pUIDead)
            m_pUIDead->OnRegenerated();
        if (OwnPlayer->m_eState == PSA_DYING || OwnPlayer->m_eState == PSA_DEAD) {
            ClearStateBarMagic();
            if (m_pMagicSkillMng)
                m_pMagicSkillMng->RemoveAllBuffs();
            if (FXManager)
                FXManager->StopOwnBundles();
            TriggerRevivalEffect();
        }
    }
    // The server waits for this answer whether or not the zone could be loaded.
    InitZone(zone, {x, y, z});
    Send({std::uint8_t(GameOpcode::ZoneChange), 0x01});
}

void CGameProcMain::TriggerRevivalEffect()
{
    if (!OwnPlayer)
        return;
    const int fx = OwnPlayer->m_eNation == 1 ? 10020 : OwnPlayer->m_eNation == 2 ? 10019 : 0;
    if (fx)
        ThePlayerHost().TriggerBundle(OwnPlayer->m_iID, -1, fx, OwnPlayer->m_iID, -1, 0, -1);
}

void CGameProcMain::PlayBGM_Battle()
{
    if (m_pSnd_Town)
        m_pSnd_Town->Stop(3.0f);
    if (m_pSnd_Battle && !m_pSnd_Battle->IsPlaying()) {
        m_pSnd_Battle->SetMaxVolume(0.8f);
        m_pSnd_Battle->Play(nullptr, 3.0f, 0.0f);
    }
}

void CGameProcMain::ReleaseSound()
{
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (CR4SkyMng* sky = world ? world->GetSkyMng() : nullptr)
        sky->DeleteWeatherSounds();
    SndMgr.DeleteMusic(m_pSnd_Town);
    SndMgr.DeleteMusic(m_pSnd_Battle);
}

void CGameProcMain::RebuildOwnCollision()
{
    if (!OwnPlayer)
        return;
    CR4Chr& model = OwnPlayer->Model();
    model.FindMinMax();
    if (CR4VMesh* mesh = model.CollisionMesh())
        mesh->CreateCube(model.Min(), model.Max());
}

void CGameProcMain::SetUpMiniMap(const __TABLE_ZONE& row)
{
    CUIStateBar* bar = m_pUIStateBarAndMiniMap;
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (!bar || !world)
        return;
    const float width = world->GetWidth();
    bar->SetMiniMapSize(width, width);
    bar->SetMiniMapPicture(TableCol::ZoneMiniMapFile(row));
    bar->SetMiniMapZoom(OwnPlayer && GetClassGroup(OwnPlayer->m_eClass) == 1 ? 3.0f : 6.0f);
}
