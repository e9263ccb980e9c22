// Zone change: tearing the old zone down, building the new one, the camera and the own character's place
// in it; and the two music objects of play.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/base/StandIn.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/world/CR4WorldBase.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/world/CR4WorldManager.h"

int CGameProcMain::s_iLastZone = -1;

void CGameProcMain::InitZone(int zone, const __Vector3& position)
{
    WF_STANDIN(CGameProcMain::InitZone);
    static_cast<void>(zone);
    static_cast<void>(position);
}

void CGameProcMain::MsgRecv_ZoneChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ZoneChange);
    static_cast<void>(packet);
}

void CGameProcMain::PlayBGM_Battle()
{
    WF_STANDIN(CGameProcMain::PlayBGM_Battle);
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
