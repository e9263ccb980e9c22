// Other players in the world: presence, region lists, movement, turning, looks, states and corpses.
//
// User record (0x07 kinds 1, 3 and 4; 0x16 in batches), 99 + n + m bytes:
//   i16 id | u8 n | n name | u8 nation | i16 clan id | u8 clan duty | 2 skipped | u8 m | m clan name |
//   u8 clan grade | u8 clan ranking | i16 symbol version | i16 cloak | u8 level | u8 race | u16 class |
//   u16 x*10 | u16 z*10 | i16 y*10 | u8 face | u8 hair | u8 posture | u32 size | u8 party seeking |
//   u8 authority | 5 skipped | u8 rank | u8 ranking place 1 | u8 ranking place 2 |
//   8 x (u32 item id | i16 durability | 1 skipped)
#include "client/procmain/CGameProcMain.h"

#include "R4Base/chr/CR4CPart.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "client/entries/ItemSlot.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "platform/base/CodePage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// The name colours depend on whether the user's nation equals that of the own character.
constexpr std::uint32_t kSameNationUser = 0xFF8080FF, kOtherNationUser = 0xFFFF6060;
constexpr std::uint32_t kPartyNote = 0xFF00FF00;
// A larger count, or a negative one, is taken as a broken packet, and none of its entries are
// read.
constexpr int kMaxRegionCount = 999;
constexpr float kPi = 3.14159265f, kTwoPi = 6.2831853f;
constexpr float kDeadOnArrival = 0.1f;
constexpr float kAttackSoundRange = 10.0f;

// The facing of a character that comes into view: a whole number of degrees, in -pi..pi.
float RandomFacing()
{
    // The user record carries no facing, so one is drawn. A draw of 270 degrees is 4.71 radians
    // and wraps to -1.57.
    return WrapAngle(float(R4Rand() % 360) * kPi / 180.0f);
}

// How an equipment entry of a user record dresses the model: the part it fills (or -1 for a plug), the
// plug of a held item, whether the race's default part fills it when empty, and the equipment position of
// its durability (0 none).
struct WornSlot {
    int part;
    int plug;
    bool defaultWhenEmpty;
    std::uint8_t durabilityPosition;
};
// The index is the place of the item in the user record. Entry 2 has no default because an empty
// one is filled by the hair part later on. Entry 5 names neither part nor plug, so it dresses only
// items that bring a part index of their own.
constexpr WornSlot kWornSlots[8] = {
    {0, -1, true, 4},   {1, -1, true, 10},  {5, -1, false, 1},  {3, -1, true, 12},
    {4, -1, true, 13},  {-1, -1, false, 0}, {-1, 0, false, 6},  {-1, 1, false, 8},
};

// The equipment positions of a look change (0x2D): the part or plug each one changes.
struct LookSlot {
    std::uint8_t position;
    int part;
    int plug;
};
// These pairs must agree with kWornSlots, or an item would move to another place when it is
// changed in view. Position 12, for example, is part 3 in both tables.
constexpr LookSlot kLookSlots[] = {{1, 5, -1}, {4, 0, -1}, {10, 1, -1}, {12, 3, -1}, {13, 4, -1}, {6, -1, 0}, {8, -1, 1}};

// The emote animations of 0x29 kind 4 by value.
int EmoteAnimation(std::uint32_t value)
{
    // Two runs: 1 to 3 give 104 to 106, and 11 to 13 give 108 to 110. The caller takes a negative
    // result as no emote.
    switch (value) {
    case 1: return 104;
    case 2: return 105;
    case 3: return 106;
    case 11: return 108;
    case 12: return 109;
    case 13: return 110;
    default: return -1;
    }
}

// The size and opacity a size state gives (1 normal, 2 double, 3 half, 4 translucent); other states none.
void ApplySizeState(CPlayerBase& c, std::uint32_t state)
{
    switch (state) {
    case 1:
        c.m_fScaleTarget = 1.0f;
        // The working scale starts from the model's present height scale, so the change begins at
        // the size now seen and heads for the target.
        c.m_fScale = c.Model().Scale().y;
        c.m_fAlpha = 1.0f;
        break;
    case 2:
        c.m_fScaleTarget = 2.0f;
        c.m_fScale = c.Model().Scale().y;
        break;
    case 3:
        c.m_fScaleTarget = 0.5f;
        c.m_fScale = c.Model().Scale().y;
        break;
    // Changes the opacity alone and keeps the size. The double and half sizes in turn leave the
    // opacity as it is; only state 1 restores both.
    case 4: c.m_fAlpha = 0.7f; break;
    default: break;
    }
}

// The party-seeking note: 1 removed, 2 the level range the character looks for; others nothing.
void ApplyPartySeeking(CPlayerBase& c, std::uint32_t value)
{
    if (value == 1)
        c.SetInfoText(std::string(), 0);
    else if (value == 2)
        c.SetInfoText(format_text_resource(6123, std::max(c.m_iLevel - 8, 0), std::min(c.m_iLevel + 8, 80)), kPartyNote);
}

// Dresses entry i of a user record: the item on its part or plug, the race's default part for an empty
// body entry. An item without both table rows is left out, without the default either.
void DressWornSlot(CPlayerOther& user, const __TABLE_PLAYER_LOOKS& looks, std::size_t i, std::uint32_t itemId,
                   std::int16_t durability)
{
    const WornSlot& slot = kWornSlots[i];
    if (itemId == 0) {
        // Hair and plug entries have no default and stay as they are when empty.
        if (slot.defaultWhenEmpty)
            user.SetPart(slot.part, TableCol::LooksPartFile(looks, slot.part), nullptr, nullptr);
        return;
    }
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(itemId, basic, ext))
        return;
    std::string file;
    std::uint8_t partIndex = 255, plugKind = 255;
    const int kind = CGameBase::BuildItemFileNames(basic, ext, &file, nullptr, partIndex, plugKind, user.m_eRace);
    // The part named by the table wins over the one the item reports. The reported index counts
    // only for kind 2 in an entry without a part, and the plug comes last.
    if (slot.part >= 0)
        user.SetPart(slot.part, file, basic, ext);
    else if (kind == 2)
        user.SetPart(partIndex, file, basic, ext);
    else if (slot.plug >= 0)
        user.SetPlug(slot.plug, file, basic, ext);
    if (slot.durabilityPosition != 0)
        user.SetDurability(slot.durabilityPosition, durability);
}

void SetFacing(CPlayerBase& c, float yaw)
{
    // Both yaws are set, so the character stands in its direction at once and has no turn left to
    // make.
    c.m_fYaw = c.m_fYawNext = yaw;
    // A quaternion about the vertical axis, built from half the angle: a yaw of pi/2 gives y and w
    // of about 0.707.
    c.Model().SetRotation(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
}

// The yaw of a rotation packet brought into -pi..pi: whole turns off, then one more turn when the rest
// still lies beyond a half turn.
float WireYaw(float yaw)
{
    // A yaw of 7.0 loses one whole turn and becomes 0.72. A yaw of 4.0 passes this step unchanged,
    // lies beyond pi, and the next step makes it -2.28; likewise -4.0 becomes 2.28.
    yaw -= std::trunc(yaw / kTwoPi) * kTwoPi;
    if (const float k = std::trunc(yaw / kPi); k != 0.0f)
        yaw -= k * kTwoPi;
    return yaw;
}

} // namespace

// Builds a user from one record and hands it to the manager. The result is true only if a user was
// added; the own id and ids already present give false. The revived flag affects nothing but the
// effect played at the end.
bool CGameProcMain::MsgRecv_UserIn(Packet& packet, bool revived)
{
    UserRecord& r = m_UserRecord;
    // The record is read in full before any test. Region packets hold records back to back, so
    // leaving early without reading would put the next one out of step. The member record is
    // overwritten by each call.
    ReadUserRecord(packet, r);
    if (!OwnPlayer || !OtherPlayerMgr)
        return false;
    const __Vector3 at{r.position.x, RecordHeight(r.position), r.position.z};
    if (r.id == OwnPlayer->m_iID)
        return false;
    // The user already in the world is kept as it is, and nothing from the new record is applied
    // to it.
    if (OtherPlayerMgr->UserGetByID(r.id, false)) {
        WriteLog("User In - Duplicated ID ({}, {}) Pos({:.2f},{:.2f},{:.2f})", r.id, r.name, at.x, at.y, at.z);
        return false;
    }

    auto user = std::make_unique<CPlayerOther>();
    user->m_eKind = CHR_KIND_USER;
    user->SetIDAndName(r.id, r.name, r.nation == OwnPlayer->m_eNation ? kSameNationUser : kOtherNationUser);
    user->m_eNation = r.nation;
    user->m_eClass = std::uint8_t(r.classCode);
    user->m_iLevel = r.level;
    user->m_iAuthority = r.authority;
    user->m_eRace = r.race;
    user->m_iFace = r.face;
    user->m_iHair = r.hair;

    // A race without a looks row is only logged. The user is still added, but without parts or
    // items.
    if (const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(r.race)) {
        user->InitChr(looks);
        // The loop index goes straight into kWornSlots, so the record must not hold more than its
        // eight entries.
        for (std::size_t i = 0; i < r.equipment.size(); ++i)
            DressWornSlot(*user, *looks, i, r.equipment[i].itemId, r.equipment[i].durability);
        user->SetFacePart();
        // Hair is added only if its part is missing or has no skins, so an item that already fills
        // that part is not replaced.
        if (!user->Model().Part(CPlayerBase::kHairPart) || !user->Model().Part(CPlayerBase::kHairPart)->Skins())
            user->SetHairPart();
    } else {
        WriteLog("CPlayerOther::Init() Basic Resource Pointer is NULL Race({})", r.race);
    }

    user->SetClanAddOn(r.clanId, r.clanName, r.clanGrade, r.clanRanking);
    user->m_iSpecialCloak = r.rank;
    user->m_iClanBar = r.clanDuty;
    user->m_iClanSymbolVersion = r.clanSymbolVersion;
    // A user without a clan gets -1 in place of the cloak from the record.
    user->SetCloak(r.clanId > 0 ? r.cloak : -1);

    // Position, ground height and destination are set to the same point, so the newcomer has no
    // way left to walk.
    user->SetPosition(at);
    user->m_fGroundHeight = at.y;
    user->m_vPosDest = at;
    SetFacing(*user, RandomFacing());
    user->m_iRank1 = r.rankPlace1;
    user->m_iRank2 = r.rankPlace2;
    // Ownership passes to the manager and the local pointer is empty from here on. The steps below
    // work through the returned pointer.
    CPlayerOther* placed = OtherPlayerMgr->AddUser(std::move(user));

    if (revived && r.authority != 0) {
        // Nation 1 gets effect 10020 and nation 2 gets 10019. Another nation, or a user of
        // authority 0, appears without one.
        const int fx = r.nation == 1 ? 10020 : r.nation == 2 ? 10019 : 0;
        if (fx)
            ThePlayerHost().TriggerBundle(r.id, -1, fx, r.id, -1, 0, -1);
    }
    switch (r.posture) {
    case 1:
        placed->Action(PSA_STAND, false, nullptr, true);
        placed->ActionMove(PSM_STOP);
        break;
    case 2:
        placed->Action(PSA_SIT, false, nullptr, true);
        placed->ActionMove(PSM_STOP);
        break;
    case 3:
        placed->Action(PSA_DEAD, false, nullptr, true);
        // The time dead starts slightly above zero for a user who is already dead on coming into
        // view.
        placed->m_fTimeDead = kDeadOnArrival;
        break;
    default: break;
    }
    ApplySizeState(*placed, r.sizeState);
    // Needs the level set further up, since the note is worked out from it.
    ApplyPartySeeking(*placed, r.partySeeking);
    return true;
}

void CGameProcMain::MsgRecv_UserInOut(Packet& packet)
{
    // An empty packet has no kind byte to read.
    if (packet.Remaining() == 0)
        return;
    const std::uint8_t kind = packet.ReadUInt8();
    switch (kind) {
    case 1:
    case 4: MsgRecv_UserIn(packet, false); break;
    case 3: MsgRecv_UserIn(packet, true); break;
    case 2: {
        const std::int32_t id = packet.ReadInt16();
        if (!OtherPlayerMgr)
            return;
        const CPlayerOther* user = OtherPlayerMgr->UserGetByID(id, false);
        if (!user)
            return;
        // A user who leaves while dying or dead stays behind as a corpse; a living one is removed
        // at once.
        if (user->m_eState == PSA_DYING || user->m_eState == PSA_DEAD)
            OtherPlayerMgr->UserToCorpse(id);
        else
            OtherPlayerMgr->DeleteCharacter(id);
        break;
    }
    default: break;
    }
}

int CGameProcMain::RegionCount(Packet& packet, std::string_view report)
{
    // Read as a signed number, so 0xFFFF arrives as -1 and is refused. The result is then 0, which
    // makes the callers' loops do nothing, and the report goes to the log and the server.
    const int count = packet.ReadInt16();
    if (count >= 0 && count <= kMaxRegionCount)
        return count;
    MsgSend_DebugText(fmt::format(fmt::runtime(report), count));
    return 0;
}

void CGameProcMain::MsgRecv_RegionUserInfo(Packet& packet)
{
    // The results of the single records are ignored: a duplicate or the own id is skipped and the
    // next record still follows.
    const int count = RegionCount(packet, "영역정보 받기 오류 - 플레이어 갯수 {}");
    for (int i = 0; i < count; ++i)
        MsgRecv_UserIn(packet, false);
}

void CGameProcMain::MsgRecv_RegionUserList(Packet& packet)
{
    if (packet.Remaining() < 2)
        return;
    const int count = RegionCount(packet, "영역 요청 오류 - 플레이어 갯수 {}");
    // A count of 0, which also stands for a refused count, changes nothing. It differs from a list
    // holding only the own id, which ends up empty and releases all users below.
    if (count == 0)
        return;
    const std::int32_t own = OwnPlayer ? OwnPlayer->m_iID : -1;
    m_RegionIds.clear();
    // The id is read inside the condition, so the own id is taken from the packet too and merely
    // not stored.
    for (int i = 0; i < count; ++i)
        if (const std::int32_t id = packet.ReadInt16(); id != own)
            m_RegionIds.push_back(id);
    if (!OtherPlayerMgr)
        return;
    if (m_RegionIds.empty()) {
        OtherPlayerMgr->ReleaseUsers();
        return;
    }
    // Afterwards m_UnknownIds holds the listed ids that have no user yet. Their records are
    // requested in one packet.
    OtherPlayerMgr->KeepListedUsers(m_RegionIds, m_UnknownIds);
    if (!m_UnknownIds.empty())
        MsgSend_RegionUserInfoRequest(m_UnknownIds);
}

void CGameProcMain::MsgRecv_Corpse(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    if (!OwnPlayer || !OtherPlayerMgr || id == OwnPlayer->m_iID)
        return;
    OtherPlayerMgr->UserToCorpse(id);
    // A target that has become a corpse is no longer selected.
    if (id == OwnPlayer->m_iIDTarget)
        OwnPlayer->m_iIDTarget = -1;
}

void CGameProcMain::MsgRecv_UserMove(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    // Coordinates come in tenths: 12345 is 1234.5. x and z are unsigned and reach 6553.5, while
    // the height and the speed are signed.
    const float x = float(packet.ReadUInt16()) / 10.0f;
    const float z = float(packet.ReadUInt16()) / 10.0f;
    const float y = float(packet.ReadInt16()) / 10.0f;
    const float speed = float(packet.ReadInt16()) / 10.0f;
    const std::uint8_t flag = packet.ReadUInt8();
    if (!OwnPlayer || !OtherPlayerMgr)
        return;
    // 255 marks a position to be taken at once. With other flags the character walks there, and an
    // id that is not found is ignored without a request.
    if (flag != 255) {
        if (id == OwnPlayer->m_iID) {
            // For the own character an ordinary move sets the destination and leaves the position
            // alone.
            OwnPlayer->m_vPosDest = {x, y, z};
            return;
        }
        if (CPlayerOther* user = OtherPlayerMgr->UserGetByID(id, true))
            user->MoveTo(x, y, z, speed, flag != 0);
        return;
    }
    if (id == OwnPlayer->m_iID) {
        SetPlayerPosition({x, y, z});
        return;
    }
    // This lookup is not limited to users. An id it cannot find is asked for through the user
    // request, with m_UnknownIds reused as a list of one.
    CPlayerNPC* c = OtherPlayerMgr->CharacterGetByID(id, true);
    if (!c) {
        m_UnknownIds.assign(1, id);
        MsgSend_RegionUserInfoRequest(m_UnknownIds);
        return;
    }
    // The dying and the dead stay where they fell.
    if (c->m_eState == PSA_DYING || c->m_eState == PSA_DEAD)
        return;
    // A teleport or correction: where the server says, its height included.
    const __Vector3 at{x, y, z};
    // The destination moves along with the position, or the character would walk back toward its
    // old goal.
    c->m_vPosDest = at;
    c->SetPosition(at);
    c->m_fGroundHeight = at.y;
}

void CGameProcMain::MsgRecv_Rotation(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const float yaw = float(packet.ReadInt16()) / 100.0f;
    if (!OwnPlayer || !OtherPlayerMgr || id < 0 || id == OwnPlayer->m_iID)
        return;
    // Only the next yaw is set, so the character is not snapped round here. The value is the
    // reverse of the sender's scaling: 150 gives 1.5 radians.
    if (CPlayerNPC* c = OtherPlayerMgr->CharacterGetByID(id, true))
        c->m_fYawNext = WireYaw(yaw);
}

void CGameProcMain::MsgRecv_UserLookChange(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const std::uint8_t position = packet.ReadUInt8();
    const std::uint32_t itemId = packet.ReadUInt32();
    const std::int16_t durability = packet.ReadInt16();
    if (!OwnPlayer || !OtherPlayerMgr || id == OwnPlayer->m_iID)
        return;
    CPlayerOther* user = OtherPlayerMgr->UserGetByID(id, false);
    if (!user)
        return;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    // An unknown item ends the change before anything is touched. Item id 0 means the place is now
    // empty and goes on with both rows null.
    if (itemId != 0 && !FindItemRows(itemId, basic, ext))
        return;
    const auto slot = std::find_if(std::begin(kLookSlots), std::end(kLookSlots),
                                   [position](const LookSlot& s) { return s.position == position; });
    if (slot == std::end(kLookSlots)) {
        // The position is logged as a signed byte, so 255 appears as -1.
        WriteLog("CGameProcMain::MsgRecv_UserLookChange() - Unknown Slot({}) Item({})", int(std::int8_t(position)), itemId);
        return;
    }
    std::string file;
    // For an emptied place the file name stays empty, and the plug branch below passes it on that
    // way.
    if (itemId != 0) {
        std::uint8_t partIndex = 255, plugKind = 255;
        CGameBase::BuildItemFileNames(basic, ext, &file, nullptr, partIndex, plugKind, user->m_eRace);
    }
    if (slot->part >= 0) {
        if (itemId != 0) {
            user->SetPart(slot->part, file, basic, ext);
            user->SetDurability(position, durability);
            return;
        }
        const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(user->m_eRace);
        if (!looks) {
            WriteLog("CGameProcMain::MsgRecv_UserLookChange() - failed find table : Race ({})", user->m_eRace);
            return;
        }
        // An emptied position 1 shows the hair again. The other body positions go back to the
        // race's default part, as they do when a user record has no item there.
        if (position == 1)
            user->SetHairPart();
        else
            user->SetPart(slot->part, TableCol::LooksPartFile(*looks, slot->part), nullptr, nullptr);
        return;
    }
    user->SetPlug(slot->plug, file, basic, ext);
    // An emptied plug has its durability set to 0, whatever number the packet carried.
    user->SetDurability(position, itemId != 0 ? durability : 0);
    // The attack sound follows the new item only for users within 10 of the own character.
    if ((user->Position() - OwnPlayer->Position()).Length() < kAttackSoundRange)
        user->SetAttackSound(basic);
}

void CGameProcMain::MsgRecv_UserStateChange(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const std::uint8_t kind = packet.ReadUInt8();
    const std::uint32_t value = packet.ReadUInt32();
    if (!OwnPlayer || !OtherPlayerMgr)
        return;
    const bool own = id == OwnPlayer->m_iID;
    // The two sides are different pointer types, so the cast gives the conditional a common base
    // type.
    CPlayerBase* c = own ? static_cast<CPlayerBase*>(OwnPlayer) : OtherPlayerMgr->UserGetByID(id, false);
    if (!c)
        return;
    switch (kind) {
    case 1:
        // Posture changes for the own character are not applied from this packet, while the other
        // kinds do apply to it.
        if (own)
            break;
        if (value == 1)
            c->Action(PSA_STAND, false, nullptr, false);
        else if (value == 2)
            c->Action(PSA_SIT, false, nullptr, false);
        else if (value == 3)
            c->Action(PSA_DYING, false, nullptr, true);
        break;
    case 2: ApplyPartySeeking(*c, value); break;
    case 3: ApplySizeState(*c, value); break;
    case 4:
        // An unlisted value leaves the running animation and its queue untouched. For a listed one
        // the queue is emptied first, so older entries do not follow the emote.
        if (const int anim = EmoteAnimation(value); anim >= 0) {
            c->ClearAnimationQueue();
            c->Model().SetAnimation(anim, false, FRAME_ADVANCE, 0.0f, true);
        }
        break;
    case 5:
        // Visibility changes apply only to characters of authority 0. With 255 such a character
        // stays visible only if the own character has authority 0 as well; other values change
        // nothing.
        if (c->m_iAuthority != 0)
            break;
        if (value == 0)
            c->m_bVisible = 1;
        else if (value == 255)
            c->m_bVisible = OwnPlayer->m_iAuthority == 0 ? 1 : 0;
        break;
    default: break;
    }
}

// --- requests and reports ---

void CGameProcMain::MsgSend_RegionUserInfoRequest(const std::vector<std::int32_t>& ids)
{
    MsgSend_RegionInfoRequest(std::uint8_t(GameOpcode::RegionUserInfo), ids);
}

void CGameProcMain::MsgSend_RegionNPCInfoRequest(const std::vector<std::int32_t>& ids)
{
    MsgSend_RegionInfoRequest(std::uint8_t(GameOpcode::RegionNPCInfo), ids);
}

void CGameProcMain::MsgSend_RegionInfoRequest(std::uint8_t opcode, const std::vector<std::int32_t>& ids)
{
    // The packet is the opcode, a 16-bit count and the 16-bit ids, each low byte first: ids 300
    // and 5 give 02 00, 2C 01, 05 00 after the opcode. The buffer is shared with the debug text,
    // so old contents must be cleared.
    m_SendBuffer.clear();
    m_SendBuffer.push_back(opcode);
    const auto put16 = [this](std::uint16_t v) {
        m_SendBuffer.push_back(std::uint8_t(v & 0xFF));
        m_SendBuffer.push_back(std::uint8_t(v >> 8));
    };
    put16(std::uint16_t(ids.size()));
    for (std::int32_t id : ids)
        put16(std::uint16_t(std::int16_t(id)));
    ThePlayerHost().Send(m_SendBuffer.data(), int(m_SendBuffer.size()));
}

void CGameProcMain::MsgSend_DebugText(const std::string& utf8)
{
    if (utf8.empty())
        return;
    // Converted before the length is taken, because the length field counts the converted bytes
    // and not the UTF-8 ones.
    const std::string text = platform::Utf8ToCodePage(utf8);
    CLogWriter::Write(text);
    // The opcode and a 16-bit length, low byte first: 300 bytes of text give 2C 01. Assigning also
    // drops whatever the last packet left in the buffer.
    m_SendBuffer.assign({std::uint8_t(GameOpcode::DebugText), std::uint8_t(text.size() & 0xFF),
                         std::uint8_t((text.size() >> 8) & 0xFF)});
    m_SendBuffer.insert(m_SendBuffer.end(), text.begin(), text.end());
    ThePlayerHost().Send(m_SendBuffer.data(), int(m_SendBuffer.size()));
}
