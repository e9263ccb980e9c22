/*
 * Shows up to three characters on a stage and turns the camera between their places until one is
 * chosen. Init builds the stage and asks for the character list, whose answer fills the slot
 * records and builds the models. Tick is a state machine: TURNING moves the eye, STILL reacts to
 * the pointer, and ACCEPTED plays the chosen model's animation before the game starts. Places
 * count from 1 while the model, record and spot arrays count from 0, so the place in front is at
 * m_eCurPos - 1. The interface is locked while a list or selection answer is awaited.
 */
#include "client/procedures/CGameProcCharacterSelect.h"

#include "client/app/ClientOptions.h"
#include "client/app/ScreenFrame.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/hud/CUILoading.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/procedures/CUICharacterSelect.h"
#include "client/procedures/FadeOverlay.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"
#include "platform/window/DikCodes.h"

#include <cmath>

namespace {

// One nation's stage. The arrays of three hold places 1 to 3 in order, so the entries of one place
// must be changed together: model position, turn, and the spot aimed at it.
struct NationScene {
    const char* chairs;
    __Vector3 baseEye;
    // Upper limit of the spot's inner cone angle and its change per tick. With 0.5 and 0.02 the
    // cone opens in about 25 ticks. The limit has to stay below spotPhi, the outer cone, as it
    // does in both rows.
    float spotMax, spotStep;
    __Vector3 modelPos[3];
    float modelTurn[3];
    // Cosines of the camera angle at which a turn to place 2 or 3 ends. A smaller value turns
    // further: 0.75 stops at about 41 degrees.
    float stopCos2, stopCos3;
    const char* lights[3];
    wf::gfx::Vec3F spotPos[3], spotDir[3];
    float spotPhi;
};

const NationScene kScenes[2] = {
    {"ChrSelect\\ka_chairs.r4shape", {0, -0.2f, 7.4f}, 0.5f, 0.02f,
     {{0, -1.16f, 2.72f}, {1.86f, -1.16f, 2.1f}, {-1.9f, -1.16f, 2.1f}}, {0, 0.7330383f, -0.7330383f}, 0.75f, 0.77f,
     {"ChrSelect\\ka_light_0.r4light", "ChrSelect\\ka_light_1.r4light", "ChrSelect\\ka_light_2.r4light"},
     {{0, 1.8f, 7.4f}, {5.87f, 2.4f, 4.73f}, {-5.87f, 2.4f, 4.73f}},
     {{0, -1.8f, -3.9f}, {-3.55f, -2.4f, -2.19f}, {3.55f, -2.4f, -2.19f}},
     0.6f},
    {"ChrSelect\\el_chairs.r4shape", {0, -0.2f, 7.0f}, 0.38f, 0.015f,
     {{0, -1.2f, 2.74f}, {1.86f, -1.2f, 2.0f}, {-1.9f, -1.2f, 2.0f}}, {0, 0.7330383f, -0.8028514f}, 0.74f, 0.73f,
     {"ChrSelect\\el_light_0.r4light", "ChrSelect\\el_light_1.r4light", "ChrSelect\\el_light_2.r4light"},
     {{0, 1.8f, 7.0f}, {5.6f, 2.4f, 4.68f}, {-5.6f, 2.4f, 4.68f}},
     {{0, -1.9f, -4.0f}, {-3.4f, -2.5f, -2.32f}, {3.2f, -2.5f, -2.45f}},
     0.45f},
};

const NationScene& Scene()
{
    // Nation 2 gets the second stage; other nations, or no own player, get the first.
    return kScenes[(OwnPlayer && OwnPlayer->m_eNation == 2) ? 1 : 0];
}

struct ModelFiles {
    const char* joint;
    const char* anim;
    const char* plug0;
    const char* plug1;
};

// The joint, animation and two plugs of a race and class; null when the pair builds nothing.
const ModelFiles* FilesFor(int race, int klass)
{
    // The sets are static because callers receive a pointer into them.
    static const ModelFiles r1{"ChrSelect\\upc_ka_at_wa.r4joint", "ChrSelect\\upc_ka_at_wa.r4anim",
                               "ChrSelect\\wea_ka_great_axe.r4cplug", ""};
    static const ModelFiles r2rog{"ChrSelect\\upc_ka_tu_rog.r4joint", "ChrSelect\\upc_ka_at_wa.r4anim",
                                  "ChrSelect\\wea_ka_bow.r4cplug", "ChrSelect\\wea_ka_quiver.r4cplug"};
    static const ModelFiles r2pri{"ChrSelect\\upc_ka_tu_pri.r4joint", "ChrSelect\\upc_ka_at_wa.r4anim",
                                  "ChrSelect\\wea_ka_mace.r4cplug", ""};
    static const ModelFiles r3{"ChrSelect\\upc_ka_wt_ma.r4joint", "ChrSelect\\upc_ka_at_wa.r4anim",
                               "ChrSelect\\wea_ka_staff.r4cplug", ""};
    static const ModelFiles r4{"ChrSelect\\upc_el_rf_pri.r4joint", "ChrSelect\\upc_el_rf_wa.r4anim",
                               "ChrSelect\\wea_ka_mace.r4cplug", ""};
    static const ModelFiles r11{"ChrSelect\\upc_el_ba_wa.r4joint", "ChrSelect\\upc_el_ba_wa.r4anim",
                                "ChrSelect\\wea_el_great_sword.r4cplug", ""};
    static const ModelFiles r12[4] = {
        {"ChrSelect\\upc_el_rm_wa.r4joint", "ChrSelect\\upc_el_rm_wa.r4anim", "ChrSelect\\wea_el_long_sword.r4cplug", ""},
        {"ChrSelect\\upc_el_rm_rog.r4joint", "ChrSelect\\upc_el_rm_rog.r4anim", "ChrSelect\\upc_el_rm_rog_bow.r4cplug",
         "ChrSelect\\wea_el_quiver.r4cplug"},
        {"ChrSelect\\upc_el_rm_ma.r4joint", "ChrSelect\\upc_el_rm_rog.r4anim", "ChrSelect\\upc_el_rm_wiz.r4cplug", ""},
        {"ChrSelect\\upc_el_rm_pri.r4joint", "ChrSelect\\upc_el_rm_rog.r4anim", "ChrSelect\\wea_el_wand.r4cplug", ""},
    };
    static const ModelFiles r13[4] = {
        {"ChrSelect\\upc_el_rf_wa.r4joint", "ChrSelect\\upc_el_rf_wa.r4anim",
         "ChrSelect\\wea_el_long_sword_left.r4cplug", ""},
        {"ChrSelect\\upc_el_rf_rog.r4joint", "ChrSelect\\upc_el_rf_wa.r4anim", "ChrSelect\\wea_el_rf_rog_bow.r4cplug",
         "ChrSelect\\wea_el_quiver.r4cplug"},
        {"ChrSelect\\upc_el_rf_wiz.r4joint", "ChrSelect\\upc_el_rf_wa.r4anim", "ChrSelect\\upc_el_rf_wiz.r4cplug", ""},
        {"ChrSelect\\upc_el_rf_pri.r4joint", "ChrSelect\\upc_el_rf_wa.r4anim", "ChrSelect\\wea_el_wand.r4cplug", ""},
    };
    // Second-nation classes 201..212 by line: warrior 201, 205, 206; rogue 202, 207, 208; mage 203, 209,
    // 210; priest 204, 211, 212.
    auto line = [](int c) {
        switch (c) {
        case 201: case 205: case 206: return 0;
        case 202: case 207: case 208: return 1;
        case 203: case 209: case 210: return 2;
        case 204: case 211: case 212: return 3;
        default: return -1;
        }
    };
    switch (race) {
    case 1: return &r1;
    case 2:
        if (klass == 102 || klass == 107 || klass == 108)
            return &r2rog;
        if (klass == 104 || klass == 111 || klass == 112)
            return &r2pri;
        return nullptr;
    case 3: return &r3;
    case 4: return &r4;
    case 11: return &r11;
    case 12: return line(klass) >= 0 ? &r12[line(klass)] : nullptr;
    case 13: return line(klass) >= 0 ? &r13[line(klass)] : nullptr;
    default: return nullptr;
    }
}

void SendOpcode(GameOpcode opcode)
{
    const std::uint8_t b = std::uint8_t(opcode);
    if (GameSocket)
        GameSocket->Send(&b, 1);
}

void EnableUI(bool enabled)
{
    if (UIManager)
        UIManager->SetEnabled(enabled);
}

// Device lights 0..3 belong to the engine lights of the scene, 4..6 to the spots over the three places.
constexpr std::uint32_t kDeviceLights = 8;
// Place 2 therefore uses device light 5, while its record is m_Spots[1].
constexpr std::uint32_t SpotIndex(int place) { return std::uint32_t(3 + place); }

// The record a spot starts as before the scene is built: a point light with everything zero.
wf::gfx::Light IdleSpot()
{
    wf::gfx::Light l;
    l.type = wf::gfx::LightType::Point;
    l.diffuse = {0, 0, 0, 0};
    l.direction = {0, 0, 0};
    return l;
}


} // namespace

CGameProcCharacterSelect::CGameProcCharacterSelect()
{
    m_Spots.fill(IdleSpot());
    CursorLocked = false;
}

CGameProcCharacterSelect::~CGameProcCharacterSelect()
{
    CursorLocked = false;
    // Covers leaving without Release; after Release the pointer is already cleared and nothing is
    // deleted twice.
    if (m_pSndTurn)
        SndMgr.DeleteSound(m_pSndTurn);
}

void CGameProcCharacterSelect::Release()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    m_pCamera.reset();
    for (auto& light : m_pLights)
        light.reset();
    for (int i = 0; i < 3; ++i) {
        m_pChrs[std::size_t(i)].reset();
        m_InfoChrs[std::size_t(i)].Clear();
    }
    m_pChairs.reset();
    m_pUICharacterSelect.reset();
    SndMgr.DeleteSound(m_pSndTurn);
    ShowSystemCursor(true);
}

// The order matters: the nation's scene, the lights and the window have to exist before
// PrepareScene draws them, and the request to the server goes out last, when the places are ready
// to receive models.
void CGameProcCharacterSelect::Init()
{
    m_eCurPos = m_eDestPos = 1;
    m_eTurnState = STILL;
    m_fSpotFactor = m_fFadeAlpha = 0.0f;
    m_bFade = m_bAccepted = false;
    if (UIManager)
        UIManager->BringToFront(nullptr);
    // A sound left from an earlier Init is deleted first, otherwise its pointer would be
    // overwritten and the sound lost.
    SndMgr.DeleteSound(m_pSndTurn);
    m_pSndTurn = SndMgr.CreateSoundById(2501, SOUND_TYPE_3D);

    // Locked until RecvCharacterList unlocks it, so that no place can be chosen before its
    // contents are known.
    EnableUI(false);
    m_pCamera = std::make_unique<CR4Camera>();
    // Slot 0 is place 1, where the camera starts.
    CharacterSlotIndex = 0;

    m_pUICharacterSelect = std::make_unique<CUICharacterSelect>();
    m_pUICharacterSelect->Init(UIManager);
    if (OwnPlayer)
        if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(OwnPlayer->m_eNation))
            m_pUICharacterSelect->LoadFromFile(row->Column(24));
    m_pUICharacterSelect->SetPos(0, 0);
    if (UIManager)
        UIManager->BringToFront(m_pUICharacterSelect.get());

    const NationScene& scene = Scene();
    // m_vEyeBase keeps the unturned position. Tick measures the turn against it and returns to it
    // when the camera comes back to place 1.
    m_vEye = m_vEyeBase = scene.baseEye;
    m_vAt = {0, -0.4f, 0};
    m_vUp = {0, 1, 0};
    m_pChairs = std::make_unique<CR4Shape>();
    m_pChairs->LoadFromFile(scene.chairs);
    for (int i = 0; i < kEngineLights; ++i) {
        m_pLights[std::size_t(i)] = std::make_unique<CR4Light>();
        if (i < 3)
            m_pLights[std::size_t(i)]->LoadFromFile(scene.lights[i]);
    }
    for (int i = 0; i < 3; ++i) {
        wf::gfx::Light& spot = m_Spots[std::size_t(i)];
        spot = wf::gfx::Light{};
        spot.type = wf::gfx::LightType::Spot;
        spot.diffuse = {1, 1, 1, 0};
        spot.position = scene.spotPos[i];
        spot.direction = scene.spotDir[i];
        spot.range = 6.0f;
        spot.falloff = 20.0f;
        spot.attenuation0 = 0.1f;
        // The inner cone starts closed; Tick opens it through m_fSpotFactor.
        spot.theta = 0.0f;
        spot.phi = scene.spotPhi;
    }

    PrepareScene();
    // After a reconnect the list has to wait: the version answer leads to the game server login,
    // and the login answer asks for the list. Otherwise the list is requested at once.
    if (ReLogInPending)
        MsgSend_VersionCheck();
    else
        SendOpcode(GameOpcode::CharacterList);
}

bool CGameProcCharacterSelect::ProcessPacket(Packet& packet)
{
    if (ProcessBasePacket(packet))
        return true;
    switch (static_cast<GameOpcode>(packet.ReadUInt8())) {
    case GameOpcode::CharacterList:
        RecvCharacterList(packet);
        return true;
    case GameOpcode::DeleteCharacter:
        RecvDeleteCharacter(packet);
        return true;
    default:
        return false;
    }
}

void CGameProcCharacterSelect::RecvCharacterList(Packet& packet)
{
    // A status other than 1 carries no list to read here, so the list is requested again and the
    // interface is unlocked meanwhile.
    if (packet.ReadUInt8() != 1) {
        SendOpcode(GameOpcode::CharacterList);
        EnableUI(true);
        return;
    }
    // The eight item pairs arrive in this order of the P entries.
    static constexpr int kItemOrder[8] = {2, 0, 3, 6, 7, 1, 4, 5};
    // Three records follow one another without offsets, so an empty place has to be read in full
    // too. Each takes 57 bytes plus the name: 2 for the name length, 7 for race to zone, and eight
    // item pairs of 6 bytes. Dropping or reordering a read would shift everything after it.
    for (int k = 0; k < 3; ++k) {
        CharacterSlotInfo& info = m_InfoChrs[std::size_t(k)];
        info.Clear();
        const int n = packet.ReadUInt16();
        // A name that cannot be read is emptied, which makes the place count as empty below.
        if (!packet.ReadString(info.name, n))
            info.name.clear();
        info.race = packet.ReadUInt8();
        info.klass = std::uint8_t(packet.ReadUInt16());
        info.level = packet.ReadUInt8();
        info.face = packet.ReadUInt8();
        info.hair = packet.ReadUInt8();
        info.zone = packet.ReadUInt8();
        // The first pair on the wire lands in items[2], the head item, and the second in items[0],
        // the upper body.
        for (int i : kItemOrder) {
            info.items[std::size_t(i)].number = packet.ReadInt32();
            info.items[std::size_t(i)].durability = packet.ReadInt16();
        }
    }
    for (int k = 0; k < 3; ++k)
        if (!m_InfoChrs[std::size_t(k)].name.empty())
            BuildCharacterModel(k + 1, m_InfoChrs[std::size_t(k)]);
    EnableUI(true);
}

void CGameProcCharacterSelect::RecvDeleteCharacter(Packet& packet)
{
    const int result = packet.ReadUInt8();
    const int index = packet.ReadUInt8();
    // Both values are unsigned bytes, so the upper bound is enough to protect the arrays.
    if (result != 1 || index > 2)
        return;
    if (m_pChrs[std::size_t(index)]) {
        m_pChrs[std::size_t(index)]->Release();
        m_pChrs[std::size_t(index)].reset();
        m_InfoChrs[std::size_t(index)].Clear();
    }
    // A model stands for an existing character here. When the last one is gone, the player is sent
    // to choose a nation.
    if (!m_pChrs[0] && !m_pChrs[1] && !m_pChrs[2])
        ProcActiveSet(ProcNationSelect);
}

// Dresses the model of one place, numbered from 1. A model already there is emptied and used
// again. The joint, animation and plugs come from the race and class, the parts from the items,
// with the race's default looks filling the gaps. A pair without model files still gets its parts.
void CGameProcCharacterSelect::BuildCharacterModel(int place, const CharacterSlotInfo& info)
{
    if (place < 1 || place > 3)
        return;
    const int i = place - 1;
    auto& model = m_pChrs[std::size_t(i)];
    if (model)
        model->Release();
    else
        model = std::make_unique<CR4Chr>();
    model->AllocParts(6);
    model->AllocPlugs(4);
    if (const ModelFiles* files = FilesFor(info.race, info.klass)) {
        if (model->JointFile() != files->joint)
            model->SetJoint(files->joint);
        model->SetAnimControl(files->anim);
        model->SetPlug(0, files->plug0);
        model->SetPlug(1, files->plug1);
    }
    const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(info.race);
    // An item that covers the part next to its own: upper-body armour hides the lower body, a head item
    // takes the hair's place.
    const auto covers = [](std::int32_t item) {
        // The last three digits of an item number are its extension, the rest its base row:
        // 123456789 has base row 123456000 and extension 789.
        const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(std::uint32_t(item / 1000 * 1000));
        return basic && TableCol::ItemCovers(*basic) != 0;
    };
    SetCharacterPart(i, looks, 0, info.items[0].number, info.items[0].durability);
    if (covers(info.items[0].number))
        model->SetPart(1, std::string());
    else
        SetCharacterPart(i, looks, 1, info.items[1].number, info.items[1].durability);
    SetCharacterPart(i, looks, 3, info.items[4].number, info.items[4].durability);
    SetCharacterPart(i, looks, 4, info.items[5].number, info.items[5].durability);
    if (looks) {
        const std::string face = CPlayerBase::IndexedPartFile(*looks, CPlayerBase::kFacePart, info.face);
        if (!face.empty() && model->PartFile(CPlayerBase::kFacePart) != face)
            model->SetPart(CPlayerBase::kFacePart, face);
    }
    // A head item that does not cover is not shown at all: the hair chosen by info.hair stays in
    // view.
    if (covers(info.items[2].number))
        SetCharacterPart(i, looks, CPlayerBase::kHairPart, info.items[2].number, info.items[2].durability);
    else
        model->SetPart(CPlayerBase::kHairPart,
                       looks ? CPlayerBase::IndexedPartFile(*looks, CPlayerBase::kHairPart, info.hair) : std::string());

    const NationScene& scene = Scene();
    model->SetPosition(scene.modelPos[i]);
    // A quaternion takes half the angle. A turn of 0.7330383, which is 42 degrees, about the
    // vertical axis gives roughly (0, 0.358, 0, 0.934).
    const float half = scene.modelTurn[i] * 0.5f;
    model->SetRotation(0.0f, std::sin(half), 0.0f, std::cos(half));
    for (auto& m : m_pChrs)
        if (m) {
            m->SetAnimation(0, 1, 0.0f, 0.0f, true);
            m->Tick(FRAME_ADVANCE);
        }
}

// Puts an item's part file on a model, or the race's default part when the item yields no file,
// and then adds dust by wear. The part actually changed can differ from the one asked for, because
// the item's own part index decides; worn remembers it for the dust.
void CGameProcCharacterSelect::SetCharacterPart(int index, const __TABLE_PLAYER_LOOKS* looks, int part,
                                                std::int32_t itemNumber, std::int32_t durability)
{
    if (index < 0 || index > 2 || !m_pChrs[std::size_t(index)] || !looks)
        return;
    CR4Chr& model = *m_pChrs[std::size_t(index)];
    const GameTables& tables = Tables();
    const __TABLE_ITEM_BASIC* basic = tables.ItemBasic.Find(std::uint32_t(itemNumber / 1000 * 1000));
    // An unknown item number leaves the part as it is. Number 0 means no item and goes on, so that
    // the default look can be set.
    if (itemNumber != 0 && !basic)
        return;
    const __TABLE_ITEM_EXT* ext = nullptr;
    // The extension table number comes from item data and is checked before it indexes the array;
    // out of range, the item is built without an extension.
    if (basic && basic->byExtIndex < GameTables::ItemExtCount)
        ext = tables.ItemExt[basic->byExtIndex].Find(std::uint32_t(itemNumber % 1000));
    std::string file;
    std::uint8_t partIndex = 255, plugKind = 255;
    CGameBase::BuildItemFileNames(basic, ext, &file, nullptr, partIndex, plugKind, m_InfoChrs[std::size_t(index)].race);
    // The item names the part it is worn on; a plug item (part index with bit 0x80) changes no part.
    int worn = -1;
    if (file.empty()) {
        worn = part;
        if (part >= 0 && part < CPlayerBase::kParts)
            model.SetPart(part, TableCol::LooksPartFile(*looks, part));
    } else if (!(partIndex & 0x80)) {
        worn = partIndex;
        if (model.PartFile(worn) != file)
            model.SetPart(worn, file);
    }
    // Wear needs an existing part and an item with a maximum durability above zero, which also
    // keeps the division below from dividing by zero.
    if (worn < 0 || worn >= model.PartCount() || !basic || TableCol::ItemMaxDurability(*basic) <= 0)
        return;
    // The product is taken in 64 bits so that a large durability cannot overflow, and the result
    // is cut to a whole percent. With a maximum of 10000, 3099 gives 30 and hard dust, 3100 gives
    // 31 and soft dust, and 7100 gives 71 and no dust.
    const int percent = int(std::int64_t(durability) * 100 / TableCol::ItemMaxDurability(*basic));
    const char* wear = percent <= 30 ? "Misc\\Dust_Hard.dxt" : percent <= 70 ? "Misc\\Dust_Soft.dxt" : "";
    model.Part(worn)->SetTexture2(wear);
}

// A place with a model is selected, and an empty one opens character creation. The zone and name
// are copied into the own player before the request is sent. Open message boxes are closed in both
// cases.
void CGameProcCharacterSelect::CharacterSelectOrCreate()
{
    MessageBoxCloseAll();
    const int i = CharacterSlotIndex;
    if (i >= 0 && i < 3 && m_pChrs[std::size_t(i)]) {
        if (OwnPlayer) {
            OwnPlayer->m_iSelectKind = 1;
            OwnPlayer->m_iZone = m_InfoChrs[std::size_t(i)].zone;
            OwnPlayer->SetIDAndName(-1, m_InfoChrs[std::size_t(i)].name, 0xFFFFFFFF);
        }
        MsgSend_CharacterSelect();
    } else {
        ProcActiveSet(ProcCharacterCreate);
    }
}

void CGameProcCharacterSelect::MsgSend_CharacterSelect()
{
    CGameProcedure::MsgSend_CharacterSelect();
    // Locked so that a second choice cannot be sent while the first is unanswered; a refusal
    // unlocks it in MsgRecv_CharacterSelect.
    EnableUI(false);
}

int CGameProcCharacterSelect::MsgRecv_VersionCheck(Packet& packet)
{
    const int version = CGameProcedure::MsgRecv_VersionCheck(packet);
    // The next step follows when the server's version equals this client's: the login after a
    // reconnect, otherwise the character selection. With another version nothing more is sent here
    // and the caller gets the number.
    if (version == kClientVersion) {
        if (ReLogInPending)
            MsgSend_GameServerLogIn();
        else
            MsgSend_CharacterSelect();
    }
    return version;
}

int CGameProcCharacterSelect::MsgRecv_GameServerLogIn(Packet& packet)
{
    const int result = packet.ReadUInt8();
    // On 255 the box ends the program and the reconnect stays pending. Other results count as
    // logged in and request the list that Init had put off.
    if (result == 255) {
        MessageBoxPost(format_text_resource(2906, "Current", result), "", CUIMessageBox::STYLE_OK,
                       CUIMessageBox::BEHAVIOR_EXIT);
    } else {
        SendOpcode(GameOpcode::CharacterList);
        ReLogInPending = false;
    }
    return result;
}

bool CGameProcCharacterSelect::MsgRecv_CharacterSelect(Packet& packet)
{
    const bool ok = CGameProcedure::MsgRecv_CharacterSelect(packet);
    ReLogInPending = false;
    if (ok) {
        CR4Chr* model = m_pChrs[std::size_t(m_eCurPos - 1)].get();
        // An answer that comes during a turn does not start the animation, since the place in
        // front is not settled. m_bAccepted is set all the same, so Return can start the game once
        // the turn has ended.
        if (m_eTurnState == STILL && model) {
            m_eTurnState = ACCEPTED;
            model->SetAnimation(1, 1, 0.6f, 0.0f, true);
            model->Tick(FRAME_ADVANCE);
            m_fSpotFactor = Scene().spotMax;
            LightCurrentSpot();
        }
        m_bAccepted = true;
        EnableUI(false);
    } else {
        m_bAccepted = false;
        MessageBoxPost(GetText(6066), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_EXIT);
        EnableUI(true);
    }
    return ok;
}

// Turns the eye around the vertical axis through m_vAt, keeping its height and distance. Both
// offsets are taken before either coordinate is written, as each result needs both. From (0, 7.4)
// in x and z, an angle of 0.1 leads to about (0.74, 7.36), so positive angles go toward +x, the
// side of place 2.
void CGameProcCharacterSelect::RotateBy(float a)
{
    const float dx = m_vEye.x - m_vAt.x, dz = m_vEye.z - m_vAt.z;
    m_vEye.x = m_vAt.x + std::cos(a) * dx + std::sin(a) * dz;
    m_vEye.z = m_vAt.z - std::sin(a) * dx + std::cos(a) * dz;
}

void CGameProcCharacterSelect::RotateLeft()
{
    // Scaling by the frame time keeps the turning speed independent of the frame rate.
    RotateBy(1.2f * FrameTime);
}

void CGameProcCharacterSelect::RotateRight()
{
    RotateBy(-1.2f * FrameTime);
}

bool CGameProcCharacterSelect::InCentre(bool strict) const
{
    if (!EngineDevice || !GameInput)
        return false;
    const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
    const UIPoint p = GameInput->MousePos();
    const float w = float(vp.width), h = float(vp.height);
    // The strict test compares fractions and leaves out the borders, the other cuts them to whole
    // pixels. In a view 1024 wide the left border is 368.64: strict starts at pixel 369, while the
    // rectangle's left edge is 368. Tick uses strict for hovering and the rectangle for double
    // clicks.
    if (strict)
        return p.x > w * 0.36f && p.x < w * 0.64f && p.y > h * 0.44f && p.y < h * 0.86f;
    const UIRect r{int(w * 0.36f), int(h * 0.44f), int(w * 0.64f), int(h * 0.86f)};
    return r.Contains(p);
}

// Has to run after Tick has switched the device lights off, or the spot would go dark again in the
// same tick.
void CGameProcCharacterSelect::LightCurrentSpot()
{
    wf::gfx::Light& spot = m_Spots[std::size_t(m_eCurPos - 1)];
    spot.theta = m_fSpotFactor;
    if (EngineDevice) {
        EngineDevice->LightEnable(SpotIndex(m_eCurPos), true);
        EngineDevice->SetLight(SpotIndex(m_eCurPos), spot);
    }
}

void CGameProcCharacterSelect::GoToPlay()
{
    SndMgr.DeleteMusic(ProcedureMusic);
    ProcActiveSet(ProcMain);
}

void CGameProcCharacterSelect::Tick()
{
    CGameProcedure::Tick();
    const __Vector3 look = m_vAt - m_vEye;
    const float len = look.Length();
    CR4SndObj::UpdateListenerPosition(m_vEye);
    // With eye and target on the same point the length is zero, and the vector is passed on
    // undivided.
    CR4SndObj::UpdateListenerOrientation(len > 0 ? look / len : look, {0, 1, 0});
    if (m_pChairs)
        m_pChairs->Tick(FRAME_ADVANCE);

    if (UIManager && !UIManager->MouseTaken() && UIManager->IsEnabled()) {
        UIManager->BringToFront(m_pUICharacterSelect.get());
        // Double clicks do not count during a turn, when no place is settled in front of the
        // camera.
        if (GameInput && (GameInput->MouseFlag() & MOUSE_LBCLICK) && m_eTurnState != TURNING && InCentre(false))
            CharacterSelectOrCreate();
    }

    if (EngineDevice) {
        // The lights are set up anew each tick: everything goes off, the engine lights switch on
        // by their own numbers, and the state code below lights a spot if needed. TURNING lights
        // none, so the spots are dark while the camera moves.
        for (std::uint32_t i = 0; i < kDeviceLights; ++i)
            EngineDevice->LightEnable(i, false);
        for (int i = 0; i < 2; ++i) {
            CR4Light* light = m_pLights[std::size_t(i)].get();
            if (!light)
                continue;
            light->Tick(light->FrameCurrent());
            const __LightRecord& r = light->Record();
            const std::uint32_t index = std::uint32_t(r.nNumber);
            EngineDevice->LightEnable(index, r.bOn != 0);
            const auto type = std::uint32_t(r.Light.type);
            // Types 1 to 3 are Direct3D's point, spot and directional lights; a record with
            // another type is not handed to the device.
            if (r.bOn && type >= 1 && type <= 3)
                EngineDevice->SetLight(index, r.Light);
        }
    }

    const NationScene& scene = Scene();
    switch (m_eTurnState) {
    case TURNING: {
        if (m_eDestPos == m_eCurPos)
            break;
        const __Vector3 base = m_vEyeBase - m_vAt;
        const float baseLen = base.Length();
        // Looks one small step ahead without moving the eye: the cosine between the starting view
        // and the view after a further turn by a. A zero length gives 1, which reads as no turn
        // yet.
        auto testCos = [&](float a) {
            const float dx = m_vEye.x - m_vAt.x, dz = m_vEye.z - m_vAt.z;
            const __Vector3 t{std::cos(a) * dx + std::sin(a) * dz, m_vEye.y - m_vAt.y, -std::sin(a) * dx + std::cos(a) * dz};
            const float tl = t.Length();
            return (tl > 0 && baseLen > 0) ? t.Dot(base) / (tl * baseLen) : 1.0f;
        };
        auto finish = [&] {
            m_eTurnState = STILL;
            m_eCurPos = m_eDestPos;
        };
        if (m_eCurPos == 1 && m_eDestPos == 2) {
            // The cosine falls as the camera moves away from the start. With a limit of 0.75 the
            // turn covers about 0.72 radians, or some 0.6 seconds at 1.2 radians per second.
            if (testCos(0.01f) < scene.stopCos2)
                finish();
            else
                RotateLeft();
        } else if (m_eCurPos == 1 && m_eDestPos == 3) {
            if (testCos(-0.01f) < scene.stopCos3)
                finish();
            else
                RotateRight();
        } else if (m_eCurPos == 2 && m_eDestPos == 1) {
            // At place 2 the eye has a positive x, so the way back ends when x reaches zero or
            // passes it. The eye is then set to its exact starting position, which removes the
            // overshoot and rounding errors gathered while turning. Place 3 mirrors this with the
            // signs swapped.
            if (m_vEye.x > 0) {
                RotateRight();
            } else {
                m_vEye = m_vEyeBase;
                finish();
            }
        } else if (m_eCurPos == 3 && m_eDestPos == 1) {
            if (m_vEye.x < 0) {
                RotateLeft();
            } else {
                m_vEye = m_vEyeBase;
                finish();
            }
        }
        break;
    }
    case STILL: {
        CR4Chr* model = m_pChrs[std::size_t(m_eCurPos - 1)].get();
        CR4UIString* text = m_pUICharacterSelect ? m_pUICharacterSelect->Text() : nullptr;
        if (InCentre(true)) {
            if (model) {
                model->SetAnimation(0, 1, 1.175494e-38f, 0.0f, true);
                model->Tick(FRAME_ADVANCE);
            }
            // The spot opens while the pointer is over the centre and closes at the same rate
            // after it leaves. Clamping at both ends keeps it between 0 and spotMax.
            m_fSpotFactor = std::min(m_fSpotFactor + scene.spotStep, scene.spotMax);
            if (text) {
                const CharacterSlotInfo& info = m_InfoChrs[std::size_t(m_eCurPos - 1)];
                if (model) {
                    std::string klass;
                    GetTextByClass(info.klass, klass);
                    text->SetString(format_text_resource(1201, info.level, klass, info.name));
                } else {
                    text->SetString(GetText(1202));
                }
                text->SetVisible(true);
            }
        } else {
            if (model) {
                model->SetAnimation(2, 1, 1.175494e-38f, 0.0f, true);
                model->Tick(FRAME_ADVANCE);
            }
            m_fSpotFactor = std::max(m_fSpotFactor - scene.spotStep, 0.0f);
            if (text)
                text->SetVisible(false);
        }
        for (wf::gfx::Light& spot : m_Spots)
            spot.theta = 0.0f;
        // The exact comparison works because the clamp above yields precisely 0.0f when the spot
        // has closed.
        if (m_fSpotFactor == 0.0f) {
            if (EngineDevice)
                EngineDevice->LightEnable(SpotIndex(m_eCurPos), false);
        } else {
            LightCurrentSpot();
        }
        break;
    }
    case ACCEPTED: {
        LightCurrentSpot();
        CR4Chr* model = m_pChrs[std::size_t(m_eCurPos - 1)].get();
        // While the play count is not above zero, the animation is requested again and the fade
        // goes on. Once the count rises, or when there is no model to wait for, the game starts.
        if (model && model->PlayCount() <= 0) {
            model->SetAnimation(1, 1, 0.6f, 0.0f, true);
            model->Tick(FRAME_ADVANCE);
            m_bFade = true;
            const float fps = FramesPerSecond > 0 ? FramesPerSecond : 30.0f;
            // The step is scaled by the frame rate: 1.5 per tick at 30 frames per second and 0.75
            // at 60, so about 45 per second either way. An unknown rate counts as 30, and the cap
            // keeps the value within a byte.
            m_fFadeAlpha = std::min(m_fFadeAlpha + (30.0f / fps) * 1.5f, 255.0f);
        } else {
            GoToPlay();
        }
        break;
    }
    default:
        break;
    }

    // Return starts the game without waiting for the animation, provided the server has accepted
    // and the interface has not used the key itself. The check on ActiveProcedure matters because
    // the ACCEPTED state above may already have switched procedures in this same tick.
    if (GameInput && (GameInput->IsKeyPressed(platform::dik::Return)) && !UIKeyDownConsumed && !UIKeyUpConsumed &&
        m_bAccepted && m_eTurnState != TURNING && ActiveProcedure == this) {
        m_fSpotFactor = scene.spotMax;
        LightCurrentSpot();
        GoToPlay();
        if (LoadingScreen)
            LoadingScreen->SetProgress("Loading data...", 0);
    }
}

void CGameProcCharacterSelect::Render()
{
    DrawScreenFrame([this] { DrawScene(); });
}

void CGameProcCharacterSelect::DrawScene()
{
    // The camera has to be applied before the stage and the models are drawn, since they use its
    // view. The interface comes after them, and the fade goes last so that it darkens everything.
    if (m_pCamera) {
        m_pCamera->SetEyePos(m_vEye);
        m_pCamera->SetAtPos(m_vAt);
        m_pCamera->SetUpVector({0, 1, 0});
        m_pCamera->SetNear(0.1f);
        m_pCamera->SetFar(100.0f);
        m_pCamera->SetFOV(0.96f);
        m_pCamera->Tick();
        if (EngineDevice)
            m_pCamera->Apply();
    }
    if (m_pChairs)
        m_pChairs->Render();
    for (auto& m : m_pChrs)
        if (m) {
            m->ResetLOD();
            m->Render();
        }
    if (m_pUICharacterSelect) {
        // Interface drawing changes render states, so they are saved and put back for what is
        // drawn afterwards.
        SaveUIRenderStates();
        m_pUICharacterSelect->Render();
        RestoreUIRenderStates();
    }
    CGameProcedure::Render();
    if (m_bFade && EngineDevice)
        DrawFadeOverlay(*EngineDevice, std::uint8_t(int(m_fFadeAlpha)));
}

// Runs the scene through PrepareScreenFrame twice, first with the lights as they are and then with
// the front spot switched on, so that both kinds of lighting have been drawn before the first real
// frame. The spot's old record and switch are put back afterwards, leaving the lights to Tick.
// Without a device there is nothing to prepare.
void CGameProcCharacterSelect::PrepareScene()
{
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device)
        return;
    PrepareScreenFrame([this] { DrawScene(); });
    const std::uint32_t spot = SpotIndex(m_eCurPos);
    const bool wasOn = device->GetLightEnable(spot);
    const wf::gfx::Light was = device->GetLight(spot);
    device->SetLight(spot, m_Spots[std::size_t(m_eCurPos - 1)]);
    device->LightEnable(spot, true);
    PrepareScreenFrame([this] { DrawScene(); });
    device->SetLight(spot, was);
    device->LightEnable(spot, wasOn);
}
