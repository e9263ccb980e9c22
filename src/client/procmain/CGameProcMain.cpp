// Life cycle of the procedure of play: construction, entering play (Init), leaving it (Release),
// destruction, and the preload of character data behind the loading screen.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPartSkins.h"
#include "R4Base/chr/CR4Joint.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/ui/CR4UIBase.h"
#include "client/hud/CUILoading.h"
#include "client/items/CUIInventory.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/procmain/CLightMgr.h"
#include "client/procmain/CWarMessage.h"
#include "client/procmain/ChatCommandWords.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/ui/CUIManager.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

CGameProcMain::CGameProcMain()
{
    for (auto& buffer : m_BundlePackets)
        buffer = std::make_unique<Packet>();
    CreateWindows();
    try {
        m_pSubProcPerTrade = new CSubProcPerTrade();
        m_pMagicSkillMng = new CMagicSkillMng();
        m_pTargetSymbol = new CR4Shape();
        m_pWarMessage = new CWarMessage();
        m_pLightMgr = new CLightMgr();
        m_pHost = std::make_unique<GameMainProcHost>(*this);
    } catch (...) {
        // The destructor does not run for an object that was never made: what was made goes here.
        DeleteOwnedObjects();
        DeleteWindows();
        throw;
    }
}

void CGameProcMain::DeleteOwnedObjects()
{
    delete m_pSubProcPerTrade;
    delete m_pMagicSkillMng;
    delete m_pWarMessage;
    delete m_pTargetSymbol;
    delete m_pLightMgr;
    m_pSubProcPerTrade = nullptr;
    m_pMagicSkillMng = nullptr;
    m_pWarMessage = nullptr;
    m_pTargetSymbol = nullptr;
    m_pLightMgr = nullptr;
}

CGameProcMain::~CGameProcMain()
{
    CGameProcMain::Release();
    DeleteWindows();
    DeleteOwnedObjects();
}

void CGameProcMain::Release()
{
    ReleaseSound();
    ReleaseWindows();
    // The shared tooltip goes with play; Init makes it again for the next entry.
    CR4UIBase::DeleteTooltip();
    // No window holds the bag past play (the trade's windows go now; the next set-up loads the others).
    if (m_pUIInventory)
        m_pUIInventory->bagLoan.Clear();
    if (m_pSubProcPerTrade)
        m_pSubProcPerTrade->Release();
    if (m_pMagicSkillMng)
        m_pMagicSkillMng->Release();
    if (m_pWarMessage)
        m_pWarMessage->ReleaseFont();
    if (m_pTargetSymbol)
        m_pTargetSymbol->Release();
    if (m_pLightMgr)
        m_pLightMgr->Release();
    if (UIManager)
        UIManager->BringToFront(nullptr);
    if (m_pHost)
        m_pHost->Remove();
    // The next entry sets its zone up as the first did: the world, the minimap and the zone's lights,
    // whatever zone it is; and nothing of play runs until that zone has loaded.
    m_iZoneReady = 0;
    s_iLastZone = -1;
    m_szLeaveMessage.clear();
}

void CGameProcMain::Init()
{
    m_pHost->Install();
    if (UIManager)
        UIManager->BringToFront(nullptr);

    ResetLights();
    FillChatCommandWords();
    if (ProcedureMusic)
        SndMgr.DeleteMusic(ProcedureMusic);
    if (!CR4UIBase::s_pTooltip)
        if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(2))
            CR4UIBase::CreateTooltip(row->Column(25));
    m_pMagicSkillMng->Init();

    m_pWarMessage->InitFont();
    InitUI();
    // Without a zone to enter, play is left at the next update (see InitZone).
    if (!OwnPlayer || !InitZone(OwnPlayer->m_iZone, OwnPlayer->Position()))
        return;

    if (!m_pSnd_Battle) {
        m_pSnd_Battle = SndMgr.CreateMusicById(OwnPlayer && OwnPlayer->m_eNation == 1 ? 20002 : 20003);
        if (m_pSnd_Battle) {
            m_pSnd_Battle->Looping(true);
            m_pSnd_Battle->Stop(0);
        }
    }
    if (!m_pSnd_Town) {
        m_pSnd_Town = SndMgr.CreateMusicById(20000);
        if (m_pSnd_Town) {
            m_pSnd_Town->Looping(true);
            m_pSnd_Town->Play(nullptr, 3.0f, 0.0f);
        }
    }

    const double preloadStart = platform::SecondsSinceStart();
    PreloadCharacterData();
    m_EntryTimes.preload = platform::SecondsSinceStart() - preloadStart;
    MsgSend_GameStart();
}

namespace {

// The files of a folder below the game's folder whose extension is ext (any letter case), as names
// relative to the game's folder with a backslash ("Chr\name.ext"), in the order the folder lists them.
std::vector<std::string> FilesOf(const char* folder, const char* ext)
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path dir = platform::ResolveExisting(platform::WidenPath(BasePath + folder));
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    const std::string wanted = lower(ext);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        if (lower(it->path().extension().string()) == wanted)
            names.push_back(std::string(folder) + "\\" + name);
    }
    return names;
}

void Progress(const char* text, int percent)
{
    if (LoadingScreen)
        LoadingScreen->SetProgress(text, percent);
}

} // namespace

void CGameProcMain::PreloadCharacterData()
{
    Progress("Loading Character Data...", 0);
    for (const std::string& name : FilesOf("Chr", ".R4Anim"))
        CR4Mng<CR4AnimControl>::Instance().Get(name);
    Progress("Loading Character Data... 10 %", 10);
    for (const std::string& name : FilesOf("Item", ".dxt"))
        CR4Mng<CR4Texture>::Instance().Get(name, 0);
    Progress("Loading Character Data... 25 %", 25);
    for (const std::string& name : FilesOf("Chr", ".R4Joint"))
        CR4Mng<CR4Joint>::Instance().Get(name);
    Progress("Loading Character Data... 50 %", 50);
    for (const std::string& name : FilesOf("Item", ".R4CSkins"))
        CR4Mng<CR4CPartSkins>::Instance().Get(name);
    Progress("Loading Character Data... 75 %", 75);
    for (const std::string& name : FilesOf("Item", ".R4PMesh"))
        CR4Mng<CR4PMesh>::Instance().Get(name);
    Progress("Loading Character Data... 100 %", 100);
}
