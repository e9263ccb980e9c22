// The packet switch of play, bundles, the short handlers, and the overrides that serve the reconnection
// after a server change.
//
// Bundle (0x44): [0x44][u16 end][sub-packet]... with each sub-packet [u16 length][length bytes, opcode
// first]. Offsets count from the bundle's opcode byte, so the first length lies at offset 3; the bundle
// ends at `end`, at a length of 0 or not below `end`, at a missing length, and at a length that runs past
// the bundle's bytes. Each sub-packet goes through the whole ProcessPacket, the base opcodes included.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CUIAutoLoot.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/procedures/ReturnToCharacterSelect.h"
#include "client/ui/CUIMessageBox.h"
#include "client/npc/CUIEvents.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/world/CR4WorldManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Packets of play enter through ProcessPacket, which offers each one to the base procedure first
// and then picks a handler by opcode; a bundle feeds its sub-packets back into the same function.
// The short handlers store the new values in OwnPlayer and then pass them to whichever windows
// exist, reading the old value first where a message reports the difference. The last group
// carries a reconnection forward: the version reply triggers the character select request, and an
// accepted reply to that loads the zone and then sends the game start.
constexpr std::uint32_t kYellow = 0xFFFFFF00, kWhite = 0xFFFFFFFF, kLoss = 0xFFFF3B3B, kGain = 0xFF6565FF,
                        kRealmGain = 0xFFA2A0C8;

void AddMessage(const std::string& text, std::uint32_t colour)
{
    ThePlayerHost().AddMessage(text, colour);
}

// Null while there is no world manager, and possibly with one, so callers test the result before
// use.
CR4WorldBase* CurrentWorld()
{
    return WorldManager ? WorldManager->World() : nullptr;
}

void SendBytes(std::initializer_list<std::uint8_t> bytes)
{
    ThePlayerHost().Send(bytes.begin(), int(bytes.size()));
}

} // namespace

// Returns true when the packet was taken, which includes packets whose handler or window had
// nothing to do with them. The opcode is read here only after the base has declined, so this
// relies on the read position still standing at the opcode byte.
bool CGameProcMain::ProcessPacket(Packet& packet)
{
    if (ProcessBasePacket(packet))
        return true;
    const auto opcode = static_cast<GameOpcode>(packet.ReadUInt8());
    // Opcodes 0x00 to 0x05 and 0xFF are turned away before the switch.
    if (std::uint8_t(opcode) < 0x06 || std::uint8_t(opcode) > 0xFE)
        return false;

    switch (opcode) {
    case GameOpcode::UserMove: MsgRecv_UserMove(packet); return true;
    case GameOpcode::UserInOut: MsgRecv_UserInOut(packet); return true;
    case GameOpcode::Attack: MsgRecv_Attack(packet); return true;
    case GameOpcode::Rotation: MsgRecv_Rotation(packet); return true;
    case GameOpcode::NPCInOut: MsgRecv_NPCInOut(packet); return true;
    case GameOpcode::NPCMove: MsgRecv_NPCMove(packet); return true;
    case GameOpcode::GameStart: MsgRecv_GameStart(packet); return true;
    case GameOpcode::MyInfo_All: MsgRecv_MyInfo_All(packet); return true;
    case GameOpcode::Chat: MsgRecv_Chat(packet); return true;
    case GameOpcode::Dead: MsgRecv_Dead(packet); return true;
    case GameOpcode::Regeneration:
        MsgRecv_Regeneration(packet);
        // The death box was posted with text 3701.
        MessageBoxClose(GetText(3701));
        if (m_pUITargetBar)
            m_pUITargetBar->SetVisible(false);
        return true;
    case GameOpcode::Time: MsgRecv_Time(packet); return true;
    case GameOpcode::Weather: MsgRecv_Weather(packet); return true;
    case GameOpcode::RegionUserList: MsgRecv_RegionUserList(packet); return true;
    case GameOpcode::RegionUserInfo: MsgRecv_RegionUserInfo(packet); return true;
    case GameOpcode::MyInfo_HP: MsgRecv_MyInfo_HP(packet); return true;
    case GameOpcode::MyInfo_MP: MsgRecv_MyInfo_MP(packet); return true;
    case GameOpcode::MyInfo_Exp: MsgRecv_MyInfo_Exp(packet); return true;
    case GameOpcode::LevelChange: MsgRecv_LevelChange(packet); return true;
    case GameOpcode::RegionNPCList: MsgRecv_RegionNPCList(packet); return true;
    case GameOpcode::RegionNPCInfo: MsgRecv_RegionNPCInfo(packet); return true;
    case GameOpcode::Warp: MsgRecv_Warp(packet); return true;
    case GameOpcode::MyInfo_AbilityChange: MsgRecv_MyInfo_AbilityChange(packet); return true;
    case GameOpcode::ItemTradeResult: MsgRecv_ItemTradeResult(packet); return true;
    case GameOpcode::TargetHP: MsgRecv_TargetHP(packet); return true;
    case GameOpcode::ItemBundleDrop: MsgRecv_ItemBundleDrop(packet); return true;
    case GameOpcode::ItemBundleOpen: MsgRecv_ItemBundleOpen(packet); return true;
    case GameOpcode::NpcEvent: MsgRecv_NpcEvent(packet); return true;
    case GameOpcode::ItemBundleTake: MsgRecv_ItemBundleTake(packet); return true;
    case GameOpcode::ZoneChange: MsgRecv_ZoneChange(packet); return true;
    case GameOpcode::PointChange: MsgRecv_PointChange(packet); return true;
    case GameOpcode::UserStateChange: MsgRecv_UserStateChange(packet); return true;
    case GameOpcode::MyInfo_RealmPoint: MsgRecv_MyInfo_RealmPoint(packet); return true;
    case GameOpcode::UserLookChange: MsgRecv_UserLookChange(packet); return true;
    case GameOpcode::Notice: MsgRecv_Notice(packet); return true;
    case GameOpcode::PartyOrForce: MsgRecv_PartyOrForce(packet); return true;
    case GameOpcode::PerTrade: MsgRecv_PerTrade(packet); return true;
    case GameOpcode::MagicProcess: MsgRecv_MagicProcess(packet); return true;
    case GameOpcode::SkillChange: MsgRecv_SkillChange(packet); return true;
    case GameOpcode::ObjectEvent: MsgRecv_ObjectEvent(packet); return true;
    case GameOpcode::ClassChange: MsgRecv_ClassChange(packet); return true;
    case GameOpcode::ChatSelectTarget: MsgRecv_ChatSelectTarget(packet); return true;
    case GameOpcode::CountQuery: MsgRecv_CountQuery(packet); return true;
    case GameOpcode::ItemDurabilityChange: MsgRecv_ItemDurabilityChange(packet); return true;
    case GameOpcode::RepairNpcEvent: MsgRecv_RepairNpcEvent(packet); return true;
    case GameOpcode::ItemRepair: MsgRecv_ItemRepair(packet); return true;
    case GameOpcode::Clan: MsgRecv_Clan(packet); return true;
    case GameOpcode::ItemCountChange: MsgRecv_ItemCountChange(packet); return true;
    case GameOpcode::ClanList: MsgRecv_ClanList(packet); return true;
    case GameOpcode::ItemDestroy: MsgRecv_ItemDestroy(packet); return true;
    case GameOpcode::PacketBundle: MsgRecv_PacketBundle(packet); return true;
    case GameOpcode::WareHouse: MsgRecv_WareHouse(packet); return true;
    case GameOpcode::GoldChange: MsgRecv_GoldChange(packet); return true;
    case GameOpcode::WarpList: MsgRecv_WarpList(packet); return true;
    case GameOpcode::Corpse: MsgRecv_Corpse(packet); return true;
    case GameOpcode::WeightChange: MsgRecv_WeightChange(packet); return true;
    case GameOpcode::ItemUpgrade: MsgRecv_ItemUpgrade(packet); return true;
    case GameOpcode::ZoneAbility: MsgRecv_ZoneAbility(packet); return true;
    // Unlike the other handlers, this one decides the result itself: a packet it does not accept
    // is reported as not handled.
    case GameOpcode::QuestStart: return MsgRecv_QuestStart(packet);
    case GameOpcode::DebugText: MsgRecv_DebugText(packet); return true;
    // Receivers of the windows: a packet for a window the procedure does not hold is dropped.
    case GameOpcode::FriendStatus:
        if (CUIFriends* friends = m_pUIVar ? m_pUIVar->FriendsPage() : nullptr)
            friends->MsgRecv_FriendStatus(packet);
        return true;
    case GameOpcode::PartyBBS:
        if (m_pUIPartyBBS)
            m_pUIPartyBBS->MsgRecv_PartyBBS(packet);
        return true;
    case GameOpcode::TradeBBS:
        if (m_pUITradeBBS)
            m_pUITradeBBS->MsgRecv_TradeBBS(packet);
        return true;
    case GameOpcode::QuestMenu:
        if (m_pUIQuestMenu)
            m_pUIQuestMenu->MsgRecv_QuestMenu(packet);
        return true;
    case GameOpcode::QuestTalk:
        if (m_pUIQuestTalk)
            m_pUIQuestTalk->MsgRecv_QuestTalk(packet);
        return true;
    case GameOpcode::PowerUpStore:
        if (m_pUIPowerUpStore)
            m_pUIPowerUpStore->MsgRecv_PowerUpStore(packet);
        return true;
    case GameOpcode::Events:
        if (m_pUIEvents)
            m_pUIEvents->MsgRecv_Events(packet);
        return true;
    case GameOpcode::DropInfo:
        if (m_pUIDropInfo)
            m_pUIDropInfo->MsgRecv_DropInfo(packet);
        return true;
    case GameOpcode::AutoLoot:
        if (m_pUIAutoLoot)
            m_pUIAutoLoot->MsgRecv_AutoLoot(packet);
        return true;
    // The two count as handled; any other opcode without a case returns false.
    default:
        // Two opcodes the server sends that play has no use for.
        return std::uint8_t(opcode) == 0x5F || std::uint8_t(opcode) == 0x69;
    }
}

void CGameProcMain::ClearStateBarMagic()
{
    if (m_pUIStateBarAndMiniMap)
        m_pUIStateBarAndMiniMap->ClearMagic();
}

// --- bundles ---

void CGameProcMain::MsgRecv_PacketBundle(Packet& packet)
{
    // The limit keeps the index into m_BundlePackets in range and bounds the recursion through
    // ProcessPacket. It returns before the depth is raised, so the counter stays balanced.
    if (m_iBundleDepth >= kMaxBundleDepth) {
        WriteLog("MsgRecv_PacketBundle - bundle nested deeper than {}, dropped", kMaxBundleDepth);
        return;
    }
    // Each depth has its own packet. When a sub-packet is itself a bundle, the inner call is still
    // reading from this one, and a shared buffer would be overwritten under it.
    Packet& sub = *m_BundlePackets[std::size_t(m_iBundleDepth)];
    ++m_iBundleDepth;
    // ProcessPacket has already consumed the opcode, hence the step back by one. With the opcode
    // at position 0 and an end of 20, the first length is read at 3; if it is 5, its bytes are 5
    // to 9 and the next length is read at 10.
    const std::uint64_t base = packet.ReadPosition() - 1; // the bundle's opcode byte
    const std::uint64_t end = base + packet.ReadUInt16();
    while (packet.ReadPosition() < end) {
        if (packet.Remaining() < 2)
            break;
        const std::uint16_t length = packet.ReadUInt16();
        if (length == 0 || base + length >= end)
            break;
        // Has to come before the Append below, which takes length bytes from a raw pointer and
        // would otherwise read past the packet's data.
        if (length > packet.Remaining()) {
            WriteLog("MsgRecv_PacketBundle - a sub-packet of {} bytes runs past the bundle's {} bytes", length,
                     packet.Size());
            break;
        }
        sub.Clear();
        sub.Append(packet.Data() + packet.ReadPosition(), length);
        // The position moves on before the sub-packet is handled, and the handler reads from sub
        // alone. A handler that reads too little therefore cannot shift the start of the next
        // sub-packet.
        packet.SetReadPosition(packet.ReadPosition() + length);
        // The result is ignored, so an unknown sub-packet does not stop the ones after it.
        ProcessPacket(sub);
    }
    // Every break of the loop ends up here, which lowers the depth again. An early return from
    // inside the loop would use up one level for good.
    sub.Clear();
    --m_iBundleDepth;
}

// --- short handlers ---

void CGameProcMain::MsgRecv_GameStart(Packet&)
{
    // Nothing is read from the packet; its arrival alone triggers the answer. The second byte is
    // 0x02 here and 0x01 in MsgSend_GameStart.
    SendBytes({std::uint8_t(GameOpcode::GameStart), 0x02});
}

void CGameProcMain::MsgSend_GameStart()
{
    SendBytes({std::uint8_t(GameOpcode::GameStart), 0x01});
}

void CGameProcMain::MsgRecv_Time(Packet& packet)
{
    const int year = packet.ReadInt16();
    const int month = packet.ReadInt16();
    const int day = packet.ReadInt16();
    const int hour = packet.ReadInt16();
    const int minute = packet.ReadInt16();
    // Without a world the time is dropped; it is not kept for a world loaded later.
    if (CR4WorldBase* world = CurrentWorld())
        world->SetGameTime(year, month, day, hour, minute);
}

void CGameProcMain::MsgRecv_Weather(Packet& packet)
{
    const int kind = packet.ReadUInt8();
    // The amount may be missing from the packet and then counts as 20. The clamp brings a sent
    // value into the same range: 5 becomes 20 and 250 becomes 100.
    int amount = packet.Remaining() >= 2 ? packet.ReadInt16() : 20;
    amount = std::clamp(amount, 20, 100);
    if (CR4WorldBase* world = CurrentWorld())
        world->SetWeather(kind, amount);
    const float a = float(amount) / 100.0f;
    float factor = 1.0f;
    // More weather means a shorter view. With an amount of 60, a is 0.6, so kind 1 gives 0.4 * 0.5
    // + 0.5 = 0.7, and kinds 2 and 3 give 0.4 * 0.75 + 0.25 = 0.55. At 100 they reach their lowest
    // values, 0.5 and 0.25. Any other kind keeps the full factor of 1.
    if (kind == 1)
        factor = (1.0f - a) * 0.5f + 0.5f;
    else if (kind == 2 || kind == 3)
        factor = (1.0f - a) * 0.75f + 0.25f;
    if (GameEngine)
        GameEngine->SetFarTarget(std::clamp(factor, 0.25f, 1.0f));
}

void CGameProcMain::MsgRecv_MyInfo_HP(Packet& packet)
{
    const int maximum = packet.ReadInt16();
    const int hp = packet.ReadInt16();
    if (!OwnPlayer)
        return;
    // Taken before the new value is stored. A drop from 500 to 420 gives -80 and is shown as a
    // loss of 80; an unchanged value, as when only the maximum moves, shows no message.
    const int d = hp - OwnPlayer->m_iHP;
    if (d < 0)
        AddMessage(format_text_resource(3009, -d), kLoss);
    else if (d > 0)
        AddMessage(format_text_resource(3010, d), kGain);
    OwnPlayer->m_iHPMax = maximum;
    OwnPlayer->m_iHP = hp;
    if (CUIState* page = StatePage())
        page->UpdateHP(hp, maximum);
    if (m_pUIStateBarAndMiniMap)
        m_pUIStateBarAndMiniMap->UpdateHP(hp, maximum, false);
}

void CGameProcMain::MsgRecv_MyInfo_MP(Packet& packet)
{
    const int maximum = packet.ReadInt16();
    const int mp = packet.ReadInt16();
    if (!OwnPlayer)
        return;
    const int d = mp - OwnPlayer->m_iMSP;
    const int group = GetClassGroup(OwnPlayer->m_eClass);
    // Class groups 0 and 1 get texts 3013 and 3014 for gain and loss, the other groups 3011 and
    // 3012. Only the wording differs; the value is kept in m_iMSP either way.
    const bool secondPair = group == 0 || group == 1;
    if (d < 0)
        AddMessage(format_text_resource(secondPair ? 3014 : 3012, -d), kLoss);
    else if (d > 0)
        AddMessage(format_text_resource(secondPair ? 3013 : 3011, d), kGain);
    OwnPlayer->m_iMSPMax = maximum;
    OwnPlayer->m_iMSP = mp;
    if (CUIState* page = StatePage())
        page->UpdateMSP(mp, maximum);
    if (m_pUIStateBarAndMiniMap)
        m_pUIStateBarAndMiniMap->UpdateMSP(mp, maximum, false);
    // Both windows are called after m_iMSP is set, so a check that reads it there gets the new
    // value.
    if (m_pUISkillTreeDlg)
        m_pUISkillTreeDlg->UpdateDisableCheck();
    if (m_pUIHotKeyDlg)
        m_pUIHotKeyDlg->UpdateDisableCheck();
}

void CGameProcMain::MsgRecv_MyInfo_Exp(Packet& packet)
{
    const std::uint32_t value = packet.ReadUInt32();
    if (!OwnPlayer)
        return;
    // Kept because the next line overwrites it, while the message further down needs the
    // difference.
    const std::int64_t old = OwnPlayer->m_iExp;
    OwnPlayer->m_iExp = std::int64_t(value);
    if (CUIState* page = StatePage())
        page->UpdateExp(OwnPlayer->m_iExp, OwnPlayer->m_iExpNext);
    if (m_pUIStateBarAndMiniMap)
        m_pUIStateBarAndMiniMap->UpdateExp(OwnPlayer->m_iExp, OwnPlayer->m_iExpNext, false);
    // m_iLevelAtExp is the level at the previous experience packet. If the level has changed
    // since, the two values belong to different levels and no difference is shown: going from 900
    // at level 10 to 50 at level 11 would otherwise read as a loss of 850.
    if (OwnPlayer->m_iLevel == OwnPlayer->m_iLevelAtExp && OwnPlayer->m_iExp != old) {
        // The smaller value is subtracted from the larger in both branches, because an unsigned
        // difference the other way round would wrap to a huge number.
        if (std::uint64_t(OwnPlayer->m_iExp) > std::uint64_t(old))
            AddMessage(format_text_resource(3007, std::uint64_t(OwnPlayer->m_iExp) - std::uint64_t(old)), kYellow);
        else
            AddMessage(format_text_resource(3008, std::uint64_t(old) - std::uint64_t(OwnPlayer->m_iExp)), kYellow);
    }
    // Updated on every packet, with or without a message, so the next one at this level is
    // compared again.
    OwnPlayer->m_iLevelAtExp = OwnPlayer->m_iLevel;
}

void CGameProcMain::MsgRecv_Warp(Packet& packet)
{
    // Coordinates arrive in tenths as unsigned 16-bit values: 12345 is 1234.5, and the largest
    // possible is 6553.5.
    const float x = packet.ReadUInt16() / 10.0f;
    const float z = packet.ReadUInt16() / 10.0f;
    // The packet carries no height. The current one is the fallback without a world; otherwise the
    // higher of terrain and shape is used, so that the character lands on top of a shape and not
    // inside it.
    float y = OwnPlayer ? OwnPlayer->Position().y : 0.0f;
    if (CR4WorldBase* world = CurrentWorld())
        y = std::max(world->GetHeight(x, z), world->GetShapeHeightAt(x, z, nullptr));
    SetPlayerPosition({x, y, z});
    if (OwnPlayer)
        ThePlayerHost().TriggerBundle(OwnPlayer->m_iID, -1, OwnPlayer->m_eNation == 1 ? 10046 : 10047,
                                      OwnPlayer->m_iID, -1, 0, -1);
}

void CGameProcMain::MsgRecv_MyInfo_RealmPoint(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    if (sub == 1) {
        const std::uint32_t points = packet.ReadUInt32();
        const std::uint32_t monthly = packet.ReadUInt32();
        if (!OwnPlayer)
            return;
        // Both values are widened to signed 64 bits before the subtraction, so a fall from 100 to
        // 70 gives -30 and not a wrapped unsigned number.
        const std::int64_t d = std::int64_t(points) - std::int64_t(OwnPlayer->m_iRealmPoint);
        if (d > 0)
            AddMessage(format_text_resource(6100, d), kRealmGain);
        else
            AddMessage(format_text_resource(6104, -d), kLoss);
        OwnPlayer->m_iRealmPoint = points;
        OwnPlayer->m_iRealmPointMonthly = monthly;
        if (CUIState* page = StatePage())
            page->UpdateRealmPoint(int(points), int(monthly));
    } else if (sub == 2) {
        // The value is read for the log line alone; no field of the player changes.
        WriteLog("Got manner update packet but didn't update UI since there is no manner feature. New Manner: {}.",
                 packet.ReadUInt32());
    } else {
        WriteLog("Unhandled MsgRecv_MyInfo_RealmPoint subOpcode: 0x{:02X}.", sub);
    }
}

void CGameProcMain::MsgRecv_ChatSelectTarget(Packet& packet)
{
    // This byte and the following 16-bit value are not used, but must be read to reach the length
    // of the name.
    packet.ReadUInt8();
    packet.ReadUInt16();
    const int length = packet.ReadInt16();
    std::string name;
    packet.ReadString(name, length);
    // An empty name means that no partner was selected: text 1101 is shown and the chat goes back
    // to normal mode. With a name it is text 1102 and private mode.
    const bool none = name.empty();
    AddMessage(name + " " + GetText(none ? 1101 : 1102), kYellow);
    if (m_pUIChatDlg)
        m_pUIChatDlg->ChangeChatMode(none ? ChatNormal : ChatPrivate);
}

void CGameProcMain::MsgRecv_CountQuery(Packet& packet)
{
    AddMessage(format_text_resource(2101, packet.ReadInt16()), kYellow);
}

void CGameProcMain::MsgRecv_ZoneAbility(Packet& packet)
{
    // Any other first byte ends the handler with the zone values unchanged, though ProcessPacket
    // still counts the packet as handled.
    if (packet.ReadUInt8() != 1)
        return;
    const std::uint8_t trade = packet.ReadUInt8();
    const std::uint8_t rule = packet.ReadUInt8();
    const std::uint8_t chat = packet.ReadUInt8();
    const std::uint16_t value = packet.ReadUInt16();
    if (!OwnPlayer)
        return;
    OwnPlayer->m_byZoneTradeOtherNation = trade;
    OwnPlayer->m_byZoneRule = rule;
    OwnPlayer->m_byZoneChatOtherNation = chat;
    OwnPlayer->m_wZoneAbilityValue = value;
}

bool CGameProcMain::MsgRecv_QuestStart(Packet& packet)
{
    packet.ReadUInt8();
    const std::uint16_t quest = packet.ReadUInt16();
    // Any value but 1 shows nothing and returns false, which ProcessPacket passes on as its own
    // result.
    if (packet.ReadUInt8() != 1)
        return false;
    AddMessage(fmt::format("You have started quest: {}", quest), kWhite);
    return true;
}

void CGameProcMain::MsgRecv_DebugText(Packet& packet)
{
    const int length = packet.ReadInt16();
    std::string text;
    packet.ReadString(text, length);
    AddMessage("DEBUG: " + text, kYellow);
}

// --- the reconnection after a server change ---

int CGameProcMain::MsgRecv_VersionCheck(Packet& packet)
{
    // The base reads the reply first; the character select request then follows at once, without
    // any input from the player and whatever version was returned.
    const int version = CGameProcedure::MsgRecv_VersionCheck(packet);
    MsgSend_CharacterSelect();
    return version;
}

void CGameProcMain::MsgSend_CharacterSelect()
{
    CGameProcedure::MsgSend_CharacterSelect();
    // Buffs and running effects are dropped as soon as the request is out, without waiting for the
    // reply, so they are gone even if the selection is then refused.
    if (m_pMagicSkillMng)
        m_pMagicSkillMng->RemoveAllBuffs();
    if (FXManager)
        FXManager->ClearAll();
}

bool CGameProcMain::MsgRecv_CharacterSelect(Packet& packet)
{
    // Must be taken before the base handler runs, since that puts the character at the place given
    // in the reply. It is needed again if the zone cannot be entered.
    const __Vector3 before = OwnPlayer ? OwnPlayer->Position() : __Vector3{0, 0, 0};
    const bool accepted = CGameProcedure::MsgRecv_CharacterSelect(packet);
    if (!accepted) {
        // Refused after a server change: there is no zone to enter; back to the character list, where the
        // player sees why.
        ReturnToCharacterSelect();
        MessageBoxPost(GetText(6066), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        return false;
    }
    if (OwnPlayer) {
        // The reply's place, before the revival holds it to the map of the world still loaded.
        const __Vector3 asked = OwnPlayer->Position();
        const bool dead = OwnPlayer->m_eState == PSA_DYING || OwnPlayer->m_eState == PSA_DEAD;
        // The zone is tested first so that a character is not revived for a zone that cannot be
        // loaded. InitZone gets asked and not the current position, which the revival may have
        // changed.
        if (dead && ZoneKnown(OwnPlayer->m_iZone))
            ReviveOwn(asked);
        if (!InitZone(OwnPlayer->m_iZone, asked)) {
            // A zone the data does not know: play is left (no game start); the character stays where it was.
            OwnPlayer->SetPosition(before);
            return accepted;
        }
    }
    // Sent last, once InitZone has succeeded, so the server does not get the game start for a zone
    // that failed to load. Without an own player the zone step is skipped and it is sent right
    // away.
    MsgSend_GameStart();
    return accepted;
}
